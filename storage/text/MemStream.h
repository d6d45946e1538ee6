// Collects bytes in one block that grows as it is written, so that a text of
// any length ends up in one piece for the clipboard or a file. The block is
// zero-filled and always has one hidden zero byte past BlockSize(), so the
// data collected are terminated however full the block is.
//
// With a file, data move to the file when the block would pass MaxSize or
// cannot grow; without one, a failed growth stops the stream: every later
// write gives -1, and the data collected so far stay readable at Data().
#pragma once

#include "support/TFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class TMemStream {
public:
    static constexpr std::int32_t InitialSize = 64000;
    static constexpr std::int32_t DefaultGrowBy = 64000;

    // Allocates a zero-filled block of n bytes, or gives null; tests replace it.
    using Allocator = std::unique_ptr<char[]> (*)(std::size_t n);

    explicit TMemStream(TFile* file = nullptr, std::int32_t maxSize = 0, Allocator allocate = nullptr);
    ~TMemStream();
    TMemStream(const TMemStream&) = delete;
    TMemStream& operator=(const TMemStream&) = delete;

    // Writes count bytes at Position(): the count written, 0 for a count of
    // 0, -1 for a negative count, a stopped stream or a failure.
    std::int32_t Write(const void* bytes, std::int32_t count);

    const char* Data() const { return data_.get(); }
    std::int32_t Length() const { return length_; }
    std::int32_t Position() const { return position_; }
    std::int32_t BlockSize() const { return blockSize_; }
    bool InMemory() const { return inMemory_; }
    bool Locked() const { return locked_; }
    bool FileEnabled() const { return fileEnabled_; }
    void SetFileEnabled(bool enabled) { fileEnabled_ = enabled; }
    // Called once when the stream stops collecting in memory (a beep).
    void SetOnStop(void (*onStop)()) { onStop_ = onStop; }

private:
    bool Grow(std::int32_t end);
    bool SpillToFile();
    std::int32_t WriteToFile(const void* bytes, std::int32_t count);
    void Stop();

    Allocator allocate_;
    std::unique_ptr<char[]> data_;
    bool inMemory_ = true;
    bool locked_ = false;
    bool fileEnabled_ = true;
    std::int32_t blockSize_ = 0;
    std::int32_t length_ = 0;
    std::int32_t position_ = 0;
    std::int32_t growBy_ = DefaultGrowBy;
    std::int32_t maxSize_ = 0;
    TFile* file_ = nullptr;
    void (*onStop_)() = nullptr;
};
