/*
 * Wraps a system file descriptor, with macros giving the Windows and POSIX calls common names.
 * Open sets the descriptor and the position, and Read, Write and SeekTo then move at_ in step with
 * the system's own position. Failures in these calls gather in error_.
 */
#include "support/TFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#define kx_open _open
#define kx_close _close
#define kx_read _read
#define kx_write _write
#define kx_seek _lseeki64
#define kx_commit _commit
#define kx_cut(fd) (_chsize_s(fd, 0) == 0)
#else
#include <unistd.h>
#define kx_open open
#define kx_close close
#define kx_read read
#define kx_write write
#define kx_seek lseek
#define kx_commit fsync
#define kx_cut(fd) (ftruncate(fd, 0) == 0)
#endif

#ifndef O_BINARY
// Zero changes nothing in the flags; on Windows the real flag stops the translation of line ends.
#define O_BINARY 0
#endif

namespace {

// One system call moves at most this much, so the count fits its int.
constexpr std::size_t MaxChunk = 1u << 30;

int OpenFlags(TFile::Mode mode)
{
    switch (mode) {
    case TFile::ReadOnly: return O_RDONLY | O_BINARY;
    case TFile::ReadWrite: return O_RDWR | O_BINARY;
    case TFile::Create: return O_RDWR | O_CREAT | O_BINARY;
    case TFile::CreateNew: return O_RDWR | O_CREAT | O_EXCL | O_BINARY;
    }
    return -1;
}

} // namespace

bool TFile::Open(const char* path, Mode mode)
{
    Close();
    // Cleared after Close, which may itself set the error for the old file.
    error_ = false;
    path_ = path;
    int flags = OpenFlags(mode);
    if (!path || flags < 0) {
        error_ = true;
        return false;
    }
    fd_ = kx_open(path, flags, 0666);
    at_ = fd_ >= 0 ? 0 : -1;
    // A file made anew is emptied only when it holds bytes: some file
    // systems write a file cut to nothing out at its close, at once and
    // whole, which the temporary files made empty beside (the work copies,
    // most of all) never need.
    if (fd_ >= 0 && mode == Create && Length() != 0 && !kx_cut(fd_))
        Close();
    // This also catches a failed cut, since Close has set fd_ back to -1.
    if (fd_ < 0)
        error_ = true;
    return fd_ >= 0;
}

bool TFile::Close()
{
    if (fd_ < 0)
        return false;
    bool ok = kx_close(fd_) == 0;
    // The descriptor is given up even when closing fails, so it is never closed twice.
    fd_ = -1;
    at_ = -1;
    if (!ok)
        error_ = true;
    return ok;
}

std::size_t TFile::Read(void* buffer, std::size_t n)
{
    std::size_t done = 0;
    // One call may move less than asked, so the loop goes on until all is done. An interrupted
    // call is repeated.
    while (fd_ >= 0 && done < n) {
        std::size_t chunk = n - done < MaxChunk ? n - done : MaxChunk;
        auto got = kx_read(fd_, static_cast<char*>(buffer) + done, unsigned(chunk));
        if (got < 0 && errno == EINTR)
            continue;
        // 0 is the end of the file. The bytes read so far are kept and counted, and Advance
        // records the shortfall as an error.
        if (got <= 0)
            break;
        done += std::size_t(got);
    }
    Advance(done, n);
    return done;
}

std::size_t TFile::Write(const void* buffer, std::size_t n)
{
    std::size_t done = 0;
    while (fd_ >= 0 && done < n) {
        std::size_t chunk = n - done < MaxChunk ? n - done : MaxChunk;
        auto put = kx_write(fd_, static_cast<const char*>(buffer) + done, unsigned(chunk));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        done += std::size_t(put);
    }
    Advance(done, n);
    return done;
}

bool TFile::Seek(std::int64_t offset, Origin origin)
{
    return SeekTo(offset, origin) >= 0;
}

void TFile::Advance(std::size_t done, std::size_t asked)
{
    // After a partial transfer the position still moves by what was done.
    at_ += std::int64_t(done);
    if (done < asked)
        error_ = true;
}

std::int64_t TFile::SeekTo(std::int64_t offset, Origin origin)
{
    // A seek from the end always asks the system, since the length may have changed. The test of
    // fd_ below is needed because a closed file has at_ = -1, which an offset of -1 would match.
    const bool stays = (origin == Begin && offset == at_) || (origin == Current && offset == 0);
    if (fd_ >= 0 && stays)
        return at_;
    int whence = origin == Begin ? SEEK_SET : origin == Current ? SEEK_CUR : SEEK_END;
    const std::int64_t reached = fd_ < 0 ? -1 : std::int64_t(kx_seek(fd_, offset, whence));
    if (reached < 0) {
        error_ = true;
        return -1;
    }
    at_ = reached;
    return reached;
}

std::int64_t TFile::Position() const
{
    return at_;
}

// Asks the system each time; a failure gives -1 without setting error_.
std::int64_t TFile::Length() const
{
    if (fd_ < 0)
        return -1;
#ifdef _WIN32
    struct _stati64 info;
    if (_fstati64(fd_, &info) != 0)
        return -1;
#else
    struct stat info;
    if (fstat(fd_, &info) != 0)
        return -1;
#endif
    return std::int64_t(info.st_size);
}

// Waits for the system to commit the file's data to the device; a closed file counts as an error.
bool TFile::Flush()
{
    if (fd_ < 0 || kx_commit(fd_) != 0) {
        error_ = true;
        return false;
    }
    return true;
}
