// The file-system calls of the portable build (POSIX).
#include "storage/utils/FileUtilsPlatform.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

bool PathExists(const char* path)
{
    return access(path, F_OK) == 0;
}

bool MakeDirectory(const char* path)
{
    return mkdir(path, 0777) == 0;
}

bool MoveOver(const char* from, const char* to)
{
    return std::rename(from, to) == 0;
}

bool SyncDirectoryOf(const char* path)
{
    // A rename reaches the disk with its directory.
    std::string dir = std::filesystem::path(path).parent_path().string();
    int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

bool CopyModificationTime(const char* from, const char* to)
{
    struct stat st;
    if (stat(from, &st) != 0)
        return false;
    const struct timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    return utimensat(AT_FDCWD, to, times, 0) == 0;
}

bool CopyContents(const char* from, const char* to)
{
    const int in = open(from, O_RDONLY);
    const int out = in >= 0 ? open(to, O_WRONLY | O_TRUNC) : -1;
    bool ok = out >= 0;
    // In the kernel, without the bytes passing through this process; each
    // piece starts on its way to the disk while the next is copied, so that
    // the sync at the end has little left to wait for.
    constexpr std::size_t Piece = std::size_t(8) << 20;
    off_t done = 0;
    for (ssize_t n = 1; ok && n != 0;) {
        n = copy_file_range(in, nullptr, out, nullptr, Piece, 0);
        ok = n >= 0 || errno == EINTR;
        if (n > 0)
            sync_file_range(out, done, n, SYNC_FILE_RANGE_WRITE);
        done += n > 0 ? n : 0;
    }
    ok = ok && fsync(out) == 0;
    if (out >= 0)
        ok = close(out) == 0 && ok;
    if (in >= 0)
        close(in);
    return ok;
}

bool SetArchiveOnly(const char* path)
{
    // No archive attribute here; the read-only one is the owner's write bit.
    struct stat st;
    return stat(path, &st) == 0 && chmod(path, st.st_mode | S_IWUSR) == 0;
}

bool RemoveFile(const char* path)
{
    return std::remove(path) == 0;
}

bool RemoveFileAside(const char* path)
{
    // The name goes at once; the last close frees the pages.
    const int fd = open(path, O_RDONLY);
    const bool removed = std::remove(path) == 0;
    if (fd >= 0)
        std::thread([fd] { close(fd); }).detach();
    return removed;
}

std::vector<std::string> FileNames(const char* dir, const char* prefix)
{
    std::vector<std::string> names;
    DIR* d = opendir(dir);
    if (!d)
        return names;
    const std::size_t n = std::strlen(prefix);
    while (const dirent* entry = readdir(d))
        if (std::strncmp(entry->d_name, prefix, n) == 0)
            names.emplace_back(entry->d_name);
    closedir(d);
    return names;
}

string CurrentDirectory()
{
    std::error_code error;
    std::string dir = std::filesystem::current_path(error).string();
    return error ? string() : string(dir);
}

bool ChangeDirectory(const char* path)
{
    return chdir(path) == 0;
}

string ProgramPath()
{
    std::error_code error;
    std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    return error ? string() : string(path);
}

string TempDirectory()
{
    std::error_code error;
    std::string dir = std::filesystem::temp_directory_path(error).string();
    if (error || dir.empty())
        return string();
    return string(dir.back() == '/' ? dir : dir + "/");
}

unsigned long ProcessId()
{
    return static_cast<unsigned long>(getpid());
}

bool ProcessRunning(unsigned long id)
{
    return id <= 0x7FFFFFFF && (kill(pid_t(id), 0) == 0 || errno == EPERM);
}

}  // namespace platform
