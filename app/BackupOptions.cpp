/*
 * Keeps the backup's settings and file list in a profile in the given directory. Save writes what
 * Load reads: the COMMON section with the options and NUMFILES, and the FILES section with the
 * keys FILE1, FILE2 and so on, counted from 1. AddFile and RemoveFile keep the list free of
 * duplicates, and Load adds through AddFile too.
 */
#include "app/BackupOptions.h"
#include "framework/Profile.h"
#include "storage/utils/FileUtils.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace {

constexpr unsigned PathBuffer = 260;

string ProfilePath(const char* directory)
{
    // The name is simply appended, so the directory must end with its separator.
    return string(directory) + TBackupOptions::FileName;
}

} // namespace

void TBackupOptions::Load(const char* directory)
{
    if (!directory)
        return;
    Files.clear();
    const string file = ProfilePath(directory);
    TProfile common("COMMON", file.c_str());
    char path[PathBuffer] = "";
    // The present path is the default, so a profile without the key leaves it unchanged.
    if (common.GetString("BACKUP_PATH", path, sizeof path, BackupPath.c_str()) && path[0])
        BackupPath = path;
    OnlySelFiles = std::uint16_t(common.GetInt("ONLYSELFILES", 0));
    OverwritePrompt = std::uint16_t(common.GetInt("OVERWRITEPROMPT", 0));
    OnlyNewerFiles = std::uint16_t(common.GetInt("ONLYNEWERFILES", 1));
    CreateSubDir = std::uint16_t(common.GetInt("CREATESUBDIR", 1));
    const int count = common.GetInt("NUMFILES", 0);
    TProfile files("FILES", file.c_str());
    for (int i = 1; i <= count; ++i) {
        char name[PathBuffer] = "";
        files.GetString(("FILE" + std::to_string(i)).c_str(), name, sizeof name, "");
        // A missing entry ends the list, but a file gone from the disk is only left out: of three
        // entries, with the second file deleted, the first and third are loaded.
        if (!name[0])
            break;
        if (FileExists(name))
            AddFile(name);
    }
}

void TBackupOptions::Save(const char* directory) const
{
    if (!directory)
        return;
    const string file = ProfilePath(directory);
    if (!FileExists(file.c_str()))
        std::ofstream(file.c_str(), std::ios::binary);
    TProfile common("COMMON", file.c_str());
    if (!common.WriteString("BACKUP_PATH", BackupPath.c_str()))
        return;
    common.WriteInt("ONLYSELFILES", OnlySelFiles != 0);
    common.WriteInt("OVERWRITEPROMPT", OverwritePrompt != 0);
    common.WriteInt("ONLYNEWERFILES", OnlyNewerFiles != 0);
    common.WriteInt("CREATESUBDIR", CreateSubDir != 0);
    // Entries of a longer earlier list stay in the section, but this count keeps Load from reading
    // them: after a cut from 3 files to 1, FILE2 and FILE3 are ignored.
    common.WriteInt("NUMFILES", int(Files.size()));
    TProfile files("FILES", file.c_str());
    for (std::size_t i = 0; i < Files.size(); ++i)
        if (!files.WriteString(("FILE" + std::to_string(i + 1)).c_str(), Files[i].c_str()))
            return;
}

bool TBackupOptions::AddFile(const string& path)
{
    if (std::find(Files.begin(), Files.end(), path) != Files.end())
        return false;
    Files.push_back(path);
    return true;
}

bool TBackupOptions::RemoveFile(const string& path)
{
    // One match is enough, since AddFile lets no path in twice.
    const auto found = std::find(Files.begin(), Files.end(), path);
    if (found == Files.end())
        return false;
    Files.erase(found);
    return true;
}
