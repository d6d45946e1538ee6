// Compressing and expanding whole files, and the names of compressed files
// on the installation disks.
#pragma once

#include "support/string.h"

#include <cstdint>

// Codes source into target; the target is replaced only when the coded
// file is complete, and carries the source's date and time. size gets
// the compressed length. False when a file could not be opened, read or
// written (then the old target stays as it was).
bool CompressFile(const string& source, const string& target, std::int32_t& size);
// The same with the expander.
bool DecompressFile(const string& source, const string& target);

// The name of a compressed file on the disks: an extension (with its point)
// of at most one character becomes "._", otherwise its last character "_"
// (KARTOLIX.EXE -> KARTOLIX.EX_, README -> README._, FILE.C -> FILE._).
string CompressedName(const string& nameAndExtension);
