// The rules of the backup apart from its windows and files: where a file's
// copy goes, when an existing copy is current, the totals text and when a
// target is the source itself.
#pragma once

#include "support/string.h"

#include <cstdint>

// The copy of source in the target directory: its name alone, or with
// subDirectories its directory path (without the drive) below the target.
string BackupTarget(const string& backupPath, const string& source, bool subDirectories);

// Whether a copy written at targetTime is as new as a source written at
// sourceTime (times in any one ascending unit): then it is not copied again.
constexpr bool IsCopyCurrent(std::int64_t sourceTime, std::int64_t targetTime)
{
    return targetTime >= sourceTime;
}

// "3 Dateien/375kB" (the count of every listed name, the total of the files
// shown in kB of 1000 bytes); empty when the total is 0.
string BackupTotalsText(std::size_t count, std::int64_t totalBytes);

// "[40%]": the share of the run done with file i (0-based) of n.
string BackupPercent(std::size_t i, std::size_t n);

// Whether the two full paths name the same file: the same text after "/"
// became "\" and A-Z were folded.
bool IsSamePath(const string& a, const string& b);
