// The file-system calls of the Win32 programs (ANSI code page paths).
#include "storage/utils/FileUtilsPlatform.h"

#include <windows.h>

#include <cstdio>

namespace platform {

bool PathExists(const char* path)
{
    // Directories count as well as files; a path whose attributes cannot be read counts as absent.
    return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool MakeDirectory(const char* path)
{
    // Creates the last part of the path only, and gives false when the directory is there already.
    return CreateDirectoryA(path, nullptr) != 0;
}

bool MoveOver(const char* from, const char* to)
{
    // The window system would write over a read-only file here; it must not.
    DWORD attributes = GetFileAttributesA(to);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return false;
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool SyncDirectoryOf(const char*)
{
    // Every rename goes through MoveFileEx with MOVEFILE_WRITE_THROUGH.
    return true;
}

bool CopyModificationTime(const char* from, const char* to)
{
    WIN32_FILE_ATTRIBUTE_DATA source;
    if (!GetFileAttributesExA(from, GetFileExInfoStandard, &source))
        return false;
    HANDLE file = CreateFileA(to, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The null arguments leave the creation and access times of the target as they are.
    bool ok = SetFileTime(file, nullptr, nullptr, &source.ftLastWriteTime) != 0;
    // CloseHandle stands first because && would skip it after a failed SetFileTime and leak the
    // handle.
    return CloseHandle(file) && ok;
}

bool CopyContents(const char* from, const char* to)
{
    // CopyFile brings the source's attributes along: the copy is made
    // writable again before it is flushed to disk.
    if (!CopyFileA(from, to, FALSE) || !SetFileAttributesA(to, FILE_ATTRIBUTE_ARCHIVE))
        return false;
    // FlushFileBuffers needs a handle with write access, which a copy still marked read-only would
    // refuse.
    HANDLE file = CreateFileA(to, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // A failed flush makes the whole copy a failure, though the file stays at its place.
    bool ok = FlushFileBuffers(file) != 0;
    return CloseHandle(file) && ok;
}

bool SetArchiveOnly(const char* path)
{
    // This replaces the whole set of attributes, so read-only, hidden and system are cleared.
    return SetFileAttributesA(path, FILE_ATTRIBUTE_ARCHIVE) != 0;
}

bool RemoveFile(const char* path)
{
    // A read-only file is not deleted; SetArchiveOnly takes that attribute away.
    return DeleteFileA(path) != 0;
}

// An open file cannot lose its name here.
bool RemoveFileAside(const char* path)
{
    return RemoveFile(path);
}

std::vector<std::string> FileNames(const char* dir, const char* prefix)
{
    std::vector<std::string> names;
    std::string pattern = dir;
    // An empty dir gets no separator, so the search runs in the current directory and not in the
    // root.
    if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/')
        pattern += '\\';
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((pattern + prefix + "*").c_str(), &found);
    // A search without a match and one that fails both give an empty list.
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        // cFileName has no directory part, so the caller gets bare names.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.emplace_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

string CurrentDirectory()
{
    char buffer[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    // With too small a buffer the call gives the size it needs, and on failure 0; both become an
    // empty string.
    return n > 0 && n < sizeof buffer ? string(buffer, n) : string();
}

bool ChangeDirectory(const char* path)
{
    return SetCurrentDirectoryA(path) != 0;
}

string ProgramPath()
{
    char buffer[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
    // A path too long comes back cut, with n equal to the buffer size, so the comparison also
    // rejects a shortened path.
    return n > 0 && n < sizeof buffer ? string(buffer, n) : string();
}

string TempDirectory()
{
    char dir[MAX_PATH];
    DWORD n = GetTempPathA(sizeof dir, dir);
    return n > 0 && n < sizeof dir ? string(dir, n) : string();
}

unsigned long ProcessId()
{
    return GetCurrentProcessId();
}

bool ProcessRunning(unsigned long id)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(id));
    // Access denied means that the process exists but may not be queried, so it counts as running;
    // other errors count as not running.
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    // An ended process can still be opened while someone holds a handle to it, so the exit code
    // has to decide.
    bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

}  // namespace platform
