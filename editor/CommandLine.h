// What the editor's command line asks for. Exactly two words are a file and
// a mode number (the database program's hand-over, with its modes); any
// other number of words names documents to open.
#pragma once

#include "exchange/mergefile/EditorCommand.h"

#include <cstdint>
#include <string>
#include <vector>

// words: the arguments after the program's own path.
bool IsFileAndMode(const std::vector<std::string>& words);

// The mode word as a 32-bit decimal number, read as far as it is one
// (leading blanks and a sign allowed); a word that is no number gives 0.
std::int32_t ModeNumber(const std::string& word);

// A command-line word split at its last backslash or colon: the directory
// (with its separator, empty without one) and the file name.
struct TDocumentPath {
    std::string Directory;
    std::string FileName;
};
TDocumentPath SplitDocumentPath(const std::string& word);
