// Flipping and mirroring the bitmap a reader holds.
#include <cstring>
#include <memory>
#include <new>

#include "image/BitmapBase.h"

namespace {

// With nothrow a failed allocation gives null instead of an exception, and the callers turn that
// into ImageNoMemory.
std::unique_ptr<uint8_t[]> RowBuffer(uint32_t bytes) { return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]); }

// Sub-byte pixels are packed from the high bits of each byte.
uint8_t GetPixel(const uint8_t* row, uint32_t x, int bits)
{
    uint32_t bit = x * bits;
    // For 4 bits, x = 3 gives bit 12: byte 1, shift 8 - 4 - 4 = 0, the low half.
    int shift = 8 - bits - int(bit % 8);
    return uint8_t((row[bit / 8] >> shift) & ((1 << bits) - 1));
}

void SetPixel(uint8_t* row, uint32_t x, int bits, uint8_t value)
{
    uint32_t bit = x * bits;
    int shift = 8 - bits - int(bit % 8);
    // The mask keeps the neighbouring pixels in the byte and cuts off surplus bits of value.
    uint8_t mask = uint8_t(((1 << bits) - 1) << shift);
    row[bit / 8] = uint8_t((row[bit / 8] & ~mask) | ((value << shift) & mask));
}

} // namespace

// _TDIB::ReadData relies on this to turn top-down rows bottom-up; without a bitmap it does nothing
// and reports success.
ImageResult TBitmap_Base::FlipVertical()
{
    if (!PixelAddress)
        return ImageOk;
    uint32_t bytes = RowBytes();
    auto buffer = RowBuffer(bytes);
    if (!buffer)
        return ImageNoMemory;
    // With 5 rows the swaps are 0 with 4 and 1 with 3; the middle row stays.
    for (int32_t k = 0; k < Height / 2; ++k) {
        uint8_t* low = RowAddress(k);
        uint8_t* high = RowAddress(Height - 1 - k);
        std::memcpy(buffer.get(), low, bytes);
        std::memcpy(low, high, bytes);
        std::memcpy(high, buffer.get(), bytes);
    }
    return ImageOk;
}

ImageResult TBitmap_Base::MirrorHorizontal()
{
    if (!PixelAddress || (BitCount != 1 && BitCount != 4 && BitCount != 8 && BitCount != 24))
        return ImageOk;
    uint32_t bytes = RowBytes();
    auto buffer = RowBuffer(bytes);
    if (!buffer)
        return ImageNoMemory;
    const uint32_t w = uint32_t(Width);
    for (int32_t y = 0; y < Height; ++y) {
        uint8_t* row = RowAddress(y);
        // Pixels are read from this copy, since writing the left half of the row in place would
        // destroy the pixels its right half needs. Padding behind the last pixel is not touched.
        std::memcpy(buffer.get(), row, bytes);
        if (BitCount == 24) {
            for (uint32_t x = 0; x < w; ++x)
                std::memcpy(row + 3 * x, buffer.get() + 3 * (w - 1 - x), 3);
        } else if (BitCount == 8) {
            for (uint32_t x = 0; x < w; ++x)
                row[x] = buffer[w - 1 - x];
        } else {
            // The first pixel again starts at the top bit of the first byte.
            for (uint32_t x = 0; x < w; ++x)
                SetPixel(row, x, BitCount, GetPixel(buffer.get(), w - 1 - x, BitCount));
        }
    }
    return ImageOk;
}
