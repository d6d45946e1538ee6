/*
 * Buffers the values of one record between its callers and the data file. A Begin call fixes the
 * direction, the base offset and whether the block is used; Read, Take, Write and Seek then move a
 * position relative to that base. When buffering is not possible or a write outgrows the block,
 * ToPassThrough flushes, places the file at the current position and lets later calls go directly
 * to it. The failure flag stays set until the next Begin call that starts something.
 */
#include "storage/datafile/ReadWriteCache.h"

#include <algorithm>
#include <cstring>

TReadWriteCache::TReadWriteCache(std::int32_t size) : requestedSize_(size) { Allocate(size); }

void TReadWriteCache::Allocate(std::int32_t size)
{
    // The old block goes before the new one is requested, so its contents are lost. If calloc
    // fails, size_ stays 0 and reads and writes pass through.
    block_.reset();
    size_ = 0;
    if (size <= 0)
        return;
    block_.reset(static_cast<std::uint8_t*>(std::calloc(std::size_t(size), 1)));
    if (block_)
        size_ = size;
}

bool TReadWriteCache::SetSize(std::int32_t size)
{
    if (size == requestedSize_ || size < MinimumSize)
        return true;
    Allocate(size);
    return IsValid();
}

bool TReadWriteCache::BeginRead(std::int32_t count, TFile* file)
{
    reading_ = true;
    writing_ = false;
    passThrough_ = false;
    failed_ = false;
    position_ = 0;
    readLimit_ = 0;
    file_ = file;
    // Taken before the file is read, since the read moves the file position.
    base_ = file ? file->Position() : 0;
    if (!BuffersRead(count) || !FileUsable()) {
        passThrough_ = true;
        return false;
    }
    source_ = block_.get();
    const std::size_t got = file->Read(block_.get(), std::size_t(count));
    // After a short read the bytes that did arrive can still be served, up to this limit, while
    // Failed() reports the shortage.
    readLimit_ = std::int32_t(got);
    if (got != std::size_t(count)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool TReadWriteCache::BeginReadFrom(const std::uint8_t* bytes, std::int32_t count, TFile* file,
                                    std::int64_t base)
{
    // Checked before any state changes, so a refusal leaves the previous read or write as it was.
    if (!bytes || !BuffersRead(count))
        return false;
    reading_ = true;
    writing_ = false;
    passThrough_ = false;
    failed_ = false;
    position_ = 0;
    readLimit_ = count;
    // The bytes are not copied: they must stay valid until this read is over.
    source_ = bytes;
    file_ = file;
    base_ = base;
    return true;
}

std::int32_t TReadWriteCache::Read(void* dest, std::int32_t count)
{
    if (count < 0)
        return -1;
    if (passThrough_) {
        if (!FileUsable() || file_->Read(dest, std::size_t(count)) != std::size_t(count)) {
            failed_ = true;
            return -1;
        }
        return count;
    }
    // Compared by subtraction so that the sum cannot overflow. With a limit of 100 and position
    // 90, a request for 20 gives -1 and the position stays at 90.
    if (count > readLimit_ - position_)
        return -1;
    std::memcpy(dest, source_ + position_, std::size_t(count));
    position_ += count;
    return count;
}

const std::uint8_t* TReadWriteCache::Take(std::int32_t count)
{
    if (passThrough_ || !reading_ || count < 0 || count > readLimit_ - position_)
        return nullptr;
    const std::uint8_t* bytes = source_ + position_;
    position_ += count;
    return bytes;
}

bool TReadWriteCache::BeginWrite(TFile* file)
{
    writing_ = true;
    reading_ = false;
    passThrough_ = false;
    failed_ = false;
    file_ = file;
    base_ = file ? file->Position() : 0;
    highWater_ = 0;
    position_ = 0;
    if (!writeBehind_ || !IsValid() || !FileUsable()) {
        passThrough_ = true;
        return false;
    }
    return true;
}

std::int32_t TReadWriteCache::Write(const void* src, std::int32_t count)
{
    if (count < 0)
        return -1;
    // With a block of 16000 and position 15990, 10 more bytes fit; a write of 20 first flushes the
    // block and then goes to the file whole.
    if (!passThrough_ && count <= size_ - position_) {
        std::memcpy(block_.get() + position_, src, std::size_t(count));
        position_ += count;
        // Writing again after a Seek back must not shorten what goes out: 100 bytes written, then
        // 4 at offset 10, leave the position at 14 and the mark at 100.
        highWater_ = std::max(highWater_, position_);
        return count;
    }
    if (!passThrough_ && !ToPassThrough())
        return -1;
    if (!FileUsable() || file_->Write(src, std::size_t(count)) != std::size_t(count)) {
        failed_ = true;
        return -1;
    }
    return count;
}

bool TReadWriteCache::Overwrite(std::int32_t at, const void* src, std::int32_t count)
{
    // Only bytes already written can be replaced, and the position does not move.
    if (!writing_ || passThrough_ || at < 0 || count < 0 || count > highWater_ - at)
        return false;
    std::memcpy(block_.get() + at, src, std::size_t(count));
    return true;
}

bool TReadWriteCache::Drain()
{
    if (!writing_ || failed_)
        return false;
    if (passThrough_) {
        if (!FileUsable())
            return false;
        base_ = file_->Position();
        // A write that outgrew the block returns to buffering here, if the block and the switch
        // allow it.
        passThrough_ = !writeBehind_ || !IsValid();
    } else {
        // Kept because Flush sets the mark to 0. A base of 1000 with 300 bytes written becomes
        // 1300.
        const std::int32_t written = highWater_;
        if (!Flush())
            return false;
        base_ += written;
    }
    position_ = 0;
    return true;
}

bool TReadWriteCache::EndWrite()
{
    // The result is not needed here, because a failed Flush sets failed_, which decides the return
    // value.
    if (writing_ && !passThrough_)
        Flush();
    writing_ = false;
    return !failed_;
}

bool TReadWriteCache::Flush()
{
    if (highWater_ == 0)
        return true;
    // Seeks first, as the block belongs at the base wherever the file stands now.
    const bool ok = FileUsable() && file_->Seek(base_)
        && file_->Write(block_.get(), std::size_t(highWater_)) == std::size_t(highWater_);
    // Cleared even after a failure, so the same bytes are not sent a second time.
    highWater_ = 0;
    if (!ok)
        failed_ = true;
    return ok;
}

// The rest of this read or write goes to the file, from where the position
// stands: what a write buffered goes out first.
bool TReadWriteCache::ToPassThrough()
{
    if (passThrough_)
        return true;
    if (writing_ && !Flush())
        return false;
    passThrough_ = true;
    // The position can lie before the end of the flushed bytes: base 1000, 300 bytes buffered and
    // position 10 put the file at 1010, not 1300.
    if (!FileUsable() || !file_->Seek(base_ + position_)) {
        failed_ = true;
        return false;
    }
    return true;
}

std::int32_t TReadWriteCache::Seek(std::int32_t base, std::int32_t offset)
{
    // Added in 64 bits, so a sum beyond the 32-bit result is refused instead of wrapping.
    const std::int64_t target = std::int64_t(base) + offset;
    if (target < 0 || target > INT32_MAX)
        return -1;
    if (!passThrough_ && offset >= 0) {
        const std::int32_t limit = reading_ ? readLimit_ : size_;
        if (offset <= limit) {
            position_ = offset;
            return std::int32_t(target);
        }
    }
    // A buffered read cannot leave the bytes it covers; a buffered write can, by switching to the
    // file.
    if (!passThrough_ && (reading_ || !ToPassThrough()))
        return -1;
    if (!FileUsable() || !file_->Seek(target))
        return -1;
    return std::int32_t(target);
}

std::int32_t TReadWriteCache::Tell(std::int32_t base) const
{
    if (passThrough_)
        return file_ ? std::int32_t(file_->Position()) : -1;
    return std::int32_t(std::int64_t(base) + position_);
}

std::int64_t TReadWriteCache::Offset() const
{
    if (passThrough_)
        return file_ ? file_->Position() : -1;
    return base_ + position_;
}

TFile* TReadWriteCache::DirectFile()
{
    // Works for reads too: the file is moved to the offset the buffered position stands for, which
    // may be behind what was read ahead.
    return ToPassThrough() && FileUsable() ? file_ : nullptr;
}
