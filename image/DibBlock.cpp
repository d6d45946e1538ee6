/*
 * Allocates, moves and frees the memory of packed bitmaps, with one size limit shared by the whole
 * process and held in an atomic. A failed allocation comes back as an empty block, so callers test
 * the block itself.
 */
#include "image/DibBlock.h"

#include <atomic>
#include <cstring>
#include <new>

namespace {
std::atomic<uint64_t> sizeLimit{DibBlock::DefaultSizeLimit};
}

DibBlock::DibBlock(DibBlock&& other) noexcept
    : data_(std::move(other.data_)), size_(other.size_)
{
    other.size_ = 0;
}

DibBlock& DibBlock::operator=(DibBlock&& other) noexcept
{
    // Without this test a self-move would keep the data but set its size to 0.
    if (this != &other) {
        data_ = std::move(other.data_);
        size_ = other.size_;
        other.size_ = 0;
    }
    return *this;
}

DibBlock DibBlock::Allocate(uint64_t size, bool zeroed)
{
    DibBlock block;
    // The limit may be set above 4 GB, but size_ has 32 bits.
    if (size == 0 || size > sizeLimit.load() || size > UINT32_MAX)
        return block;
    block.data_.reset(new (std::nothrow) uint8_t[size]);
    if (!block.data_)
        return block;
    block.size_ = uint32_t(size);
    if (zeroed)
        std::memset(block.data_.get(), 0, size);
    return block;
}

void DibBlock::Reset()
{
    data_.reset();
    size_ = 0;
}

void DibBlock::SetSizeLimit(uint64_t limit) { sizeLimit = limit; }
uint64_t DibBlock::SizeLimit() { return sizeLimit.load(); }

DibBlock DuplicateGlobal(const DibBlock& block)
{
    if (!block)
        return {};
    DibBlock copy = DibBlock::Allocate(block.Size(), true);
    if (copy)
        std::memcpy(copy.Data(), block.Data(), block.Size());
    return copy;
}
