#pragma once
// A memory block of our own holding one packed device-independent bitmap:
//
//   offset 0   BITMAPINFOHEADER, 40 bytes (layout in image/Dib.h)
//   40         three 32-bit colour masks red, green, blue, only with compression 3
//   40 (+12)   colour table: colour count x 4 bytes, each blue, green, red, 0
//   then       pixel rows, bottom row first, each padded with zeros to a multiple of 4 bytes
//
// The block keeps its size and address for its whole life. An empty block
// stands for "no bitmap" (the handle 0 of the global-memory form that the
// Win32 entry hands out). Blocks are moved, never copied; DuplicateGlobal
// makes a copy on purpose.
#include <cstdint>
#include <memory>

class DibBlock {
public:
    DibBlock() = default;
    DibBlock(DibBlock&& other) noexcept;
    DibBlock& operator=(DibBlock&& other) noexcept;
    DibBlock(const DibBlock&) = delete;
    DibBlock& operator=(const DibBlock&) = delete;

    // A new block of `size` bytes, zero-filled when asked; empty when the
    // size is 0, above the size limit, or the memory is not there.
    static DibBlock Allocate(uint64_t size, bool zeroed);

    explicit operator bool() const { return data_ != nullptr; }
    uint8_t* Data() { return data_.get(); }
    const uint8_t* Data() const { return data_.get(); }
    uint32_t Size() const { return size_; }
    void Reset();

    // The largest block handed out (every size of a picture is checked
    // against it before anything is allocated). Fuzz targets lower it.
    static constexpr uint64_t DefaultSizeLimit = 256u << 20;
    static void SetSizeLimit(uint64_t limit);
    static uint64_t SizeLimit();

private:
    std::unique_ptr<uint8_t[]> data_;
    uint32_t size_ = 0;
};

// A new zero-initialised block of the same size holding a copy of the given
// one; empty for an empty block or when the memory is not there.
DibBlock DuplicateGlobal(const DibBlock& block);
