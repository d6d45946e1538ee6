// The program-wide list of the open documents' paths, so that one file set
// is never opened twice. Paths name the same file when their full forms
// agree with "/" read as "\" and the letters A-Z folded (umlauts and ß
// never: the file system's own rule for the names the program makes).
#pragma once

#include "support/string.h"

#include <cstddef>

class TDocPathNameContainer {
public:
    static bool Contains(const string& path);
    // False (nothing added) when the path is in the list already.
    static bool Add(const string& path);
    // False when the path was not in the list.
    static bool Remove(const string& path);
    static std::size_t Count();
};

// The form in which the open list keeps and compares a path.
string OpenListKey(const string& path);
