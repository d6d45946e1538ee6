// The few file-system and process calls the file utilities need, one file
// per platform. Paths are in the file system's own narrow code page.
#pragma once

#include "support/string.h"

#include <string>
#include <vector>

namespace platform {

bool PathExists(const char* path);
bool MakeDirectory(const char* path);
// Puts from in the place of to, replacing it when it exists.
bool MoveOver(const char* from, const char* to);
// Makes the last renames and removals in the directory of path durable
// (where a rename is not durable by itself).
bool SyncDirectoryOf(const char* path);
// Gives to the modification time of from, to the full precision the file
// system keeps.
bool CopyModificationTime(const char* from, const char* to);
// Makes to, an existing file, a copy of the bytes of from by the system's
// own whole-file copy, on disk when it returns true. False when the system
// has none for these files or it failed: to must then be written again.
bool CopyContents(const char* from, const char* to);
// Leaves the file with the archive attribute alone (not read-only).
bool SetArchiveOnly(const char* path);
bool RemoveFile(const char* path);
// As RemoveFile; where the system lets a file live on without its name
// while it is open, the memory that held its bytes is given back beside
// the caller, which a large file of written pages makes slow.
bool RemoveFileAside(const char* path);
// The names of the files in the directory that start with prefix.
std::vector<std::string> FileNames(const char* dir, const char* prefix);
string CurrentDirectory();
bool ChangeDirectory(const char* path);
// The full path of the running program file.
string ProgramPath();
// The system's temporary directory with its trailing separator; empty when
// there is none.
string TempDirectory();
unsigned long ProcessId();
// Whether a process of that number runs (also when it is another user's).
bool ProcessRunning(unsigned long id);

}  // namespace platform

namespace platform {

struct ScreenInfo {
    int width = 0;
    int height = 0;
    int colorBits = 0;  // bits per pixel times colour planes
};
ScreenInfo Screen();
// The system directory without, the Windows directory with its trailing
// separator; empty when there is none.
string SystemDirectory();
string WindowsDirectory();

}  // namespace platform
