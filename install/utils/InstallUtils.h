// The installer's path, file and progress routines. Paths are strings of
// any length the system allows; the program directory comes from
// GetProgramDir of the shared file utilities (ending in a separator).
#pragma once

#include "storage/utils/FileUtils.h"
#include "support/string.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Creates every missing directory along path that a backslash follows
// (C:\APP\SUB makes C:\APP, C:\APP\SUB\ makes both; a drive root never);
// false when one could not be made.
bool MakePathDirs(const string& path);

// Whether a file or directory of that name exists.
bool PathExists(const string& path);

// Copies source over target, keeping the source's date and time and
// leaving the target with the archive attribute alone. The copy is written
// beside the target and put in place only when every byte, the flush and
// the close succeeded; otherwise the old target stays and false comes back.
bool CopyFileWithTime(const string& source, const string& target);

// The growth of the whole-number percentage done * 100 / total since the
// previous call (process-wide); total 0 starts a new run and gives 0.
std::int16_t PercentStep(std::int32_t done, std::int32_t total);

// The name and extension that path gives the installed file, or empty when
// that is no plain file name (empty, "." or "..", or holding a separator or
// a drive colon), so that nothing lands outside the chosen directory.
string InstalledFileName(const string& path);

// Whether the texts are equal when the case of a-z is ignored.
bool SameIgnoringCase(const char* a, const char* b);

// Lower case in the ANSI character set (A-Z and the accented capitals).
string LowerAnsi(const string& text);

// Reads at most limit bytes of the file from its start; false when it
// could not be opened or read.
bool ReadFileStart(const string& path, std::size_t limit, std::vector<std::uint8_t>& out);
