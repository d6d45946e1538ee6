// The recent-files list of the File menu: at most five full paths in lower
// case (A-Z only), oldest first, kept in an INI section as the keys FILE0 to
// FILE4, each of at most 255 characters.
#pragma once

#include "support/string.h"

#include <vector>

constexpr int RecentFileCount = 5;

// The list as read from the values of FILE0 to FILE4: the non-empty ones, in
// lower case.
std::vector<string> RecentFilesFromValues(const std::vector<string>& values);

// Adds path (in lower case) at the end unless it is listed already, dropping
// the oldest entry when the list is full.
void AddRecentFile(std::vector<string>& list, const char* path);

// The menu text of entry i: "&1 c:\daten\adressen.klx"; a "&" of the path
// is doubled so that it shows.
string RecentFileMenuText(int index, const string& entry);

// The text with A-Z made a-z; umlauts and every other byte stay.
string LowerCaseAZ(const string& text);
