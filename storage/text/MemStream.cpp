#include "storage/text/MemStream.h"

#include <cstring>
#include <new>

namespace {

// One byte more than asked, zero, so that the data are always terminated.
std::unique_ptr<char[]> AllocateZeroed(std::size_t n)
{
    return std::unique_ptr<char[]>(new (std::nothrow) char[n + 1]());
}

} // namespace

TMemStream::TMemStream(TFile* file, std::int32_t maxSize, Allocator allocate)
    : allocate_(allocate ? allocate : AllocateZeroed), maxSize_(maxSize), file_(file)
{
    data_ = allocate_(InitialSize);
    if (data_) {
        blockSize_ = InitialSize;
        locked_ = true;
    } else {
        inMemory_ = false;
    }
}

TMemStream::~TMemStream()
{
    SpillToFile();
}

std::int32_t TMemStream::Write(const void* bytes, std::int32_t count)
{
    if (count < 0 || !locked_)
        return -1;
    if (count == 0)
        return 0;
    if (!inMemory_)
        return WriteToFile(bytes, count);
    if (count > INT32_MAX - position_)
        return -1;
    std::int32_t end = position_ + count;
    if (end > length_ && !fileEnabled_)
        return -1;
    if (end > blockSize_) {
        bool room = false;
        if (maxSize_ != 0 && end > maxSize_) {
            // Empty the block into the file and start it again from the front;
            // bytes more than the whole block go on to the file.
            room = SpillToFile();
            if (room && count > blockSize_)
                return WriteToFile(bytes, count);
            end = count;
        } else {
            room = Grow(end);
        }
        if (!room) {
            Stop();
            return WriteToFile(bytes, count);
        }
    }
    std::memcpy(data_.get() + position_, bytes, std::size_t(count));
    position_ = end;
    if (end > length_)
        length_ = end;
    return count;
}

// A new block of the larger of BlockSize + GrowBy and end; on failure the
// old block, its data and Data() stay as they were.
bool TMemStream::Grow(std::int32_t end)
{
    std::int64_t size = std::int64_t(blockSize_) + growBy_;
    if (size < end)
        size = end;
    if (size > INT32_MAX)
        return false;
    auto block = allocate_(std::size_t(size));
    if (!block)
        return false;
    std::memcpy(block.get(), data_.get(), std::size_t(length_));
    data_ = std::move(block);
    blockSize_ = std::int32_t(size);
    return true;
}

// Appends the data at the end of the file; the block is empty afterwards.
bool TMemStream::SpillToFile()
{
    if (!fileEnabled_ || !file_ || length_ == 0)
        return false;
    if (!file_->Seek(0, TFile::End) || file_->Write(data_.get(), std::size_t(length_)) != std::size_t(length_))
        return false;
    std::memset(data_.get(), 0, std::size_t(length_));
    length_ = 0;
    position_ = 0;
    return true;
}

std::int32_t TMemStream::WriteToFile(const void* bytes, std::int32_t count)
{
    if (!fileEnabled_ || !file_)
        return -1;
    std::size_t put = file_->Write(bytes, std::size_t(count));
    return put == std::size_t(count) ? count : -1;
}

// The block cannot take more: what it holds goes to the file, if there is
// one, and every later write goes straight there.
void TMemStream::Stop()
{
    SpillToFile();
    inMemory_ = false;
    if (onStop_)
        onStop_();
    if (file_)
        file_->Seek(0, TFile::End);
}
