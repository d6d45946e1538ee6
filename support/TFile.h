// A binary file with a sticky error state: any failed or short read, write
// or seek sets Error(), which stays set until ClearError() or the next Open,
// so a run of reads or writes can be checked once at its end.
#pragma once

#include "support/string.h"

#include <cstddef>
#include <cstdint>

class TFile {
public:
    enum Mode {
        ReadOnly,   // existing file, read only
        ReadWrite,  // existing file, read and write
        Create,     // create or truncate, read and write
        CreateNew,  // a new file, read and write; fails when the name exists
    };
    enum Origin { Begin, Current, End };

    TFile() = default;
    TFile(const char* path, Mode mode) { Open(path, mode); }
    ~TFile() { Close(); }
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Closes a file already open; clears the error state.
    bool Open(const char* path, Mode mode);
    bool Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Bytes actually moved; fewer than n sets the error state.
    std::size_t Read(void* buffer, std::size_t n);
    std::size_t Write(const void* buffer, std::size_t n);

    bool Seek(std::int64_t position) { return Seek(position, Begin); }
    bool Seek(std::int64_t offset, Origin origin);
    // As Seek, giving the position reached (-1 on failure) in the same call;
    // a seek to where the file stands does not ask the system.
    std::int64_t SeekTo(std::int64_t offset, Origin origin);
    std::int64_t Position() const;  // -1 when closed
    std::int64_t Length() const;    // -1 when closed
    bool Flush();

    bool Error() const { return error_; }
    void ClearError() { error_ = false; }
    // For readers that find a value the file cannot hold (a length past its end).
    void SetError() { error_ = true; }

    const string& Path() const { return path_; }

private:
    // Moves the kept position past the bytes done; fewer than asked is an error.
    void Advance(std::size_t done, std::size_t asked);

    int fd_ = -1;
    // Where the file stands, kept as reads, writes and seeks move it, so
    // that asking for it or seeking to it costs no system call; -1 while
    // the file is closed.
    std::int64_t at_ = -1;
    bool error_ = false;
    string path_;
};
