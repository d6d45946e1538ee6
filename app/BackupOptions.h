// What the backup copies and how: the list of files and the choices, kept
// in Backup.Ini in the data directory.
#pragma once

#include "support/string.h"

#include <cstdint>
#include <vector>

class TBackupOptions {
public:
    static constexpr const char* FileName = "Backup.Ini";

    // Reads Backup.Ini of the directory (ending in a backslash); the list
    // loses the files that no longer exist. Nothing without a directory.
    void Load(const char* directory);
    // Writes the choices and the list; the rest only when the target path
    // could be written.
    void Save(const char* directory) const;
    // Appends path unless the list has it already (then false).
    bool AddFile(const string& path);
    // Removes path from the list; false when it is not there.
    bool RemoveFile(const string& path);

    std::uint16_t OnlySelFiles = 0;
    std::uint16_t OverwritePrompt = 0;
    std::uint16_t OnlyNewerFiles = 1;
    std::uint16_t CreateSubDir = 1;
    string BackupPath = "A:\\";
    std::vector<string> Files;  // full paths, none twice
};
