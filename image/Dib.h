#pragma once
// The packed bitmap's info header (BITMAPINFOHEADER, 40 bytes, little-endian):
//
//   offset size field
//    0     4   size            40
//    4     4   width           signed
//    8     4   height          signed; positive: rows stored bottom-up
//   12     2   planes          1
//   14     2   bit count       1, 4, 8, 16, 24 or 32
//   16     4   compression     0 plain, 3 with colour masks (1, 2: run-length, never stored by us)
//   20     4   size image      the size of the whole block (header, masks, table, pixels)
//   24     4   x pels/metre    2953 (75 per inch) where a reader gives none
//   28     4   y pels/metre
//   32     4   colours used    entries in the colour table
//   36     4   important       0
#include <cstdint>

constexpr uint32_t DibInfoHeaderSize = 40;
constexpr uint32_t DibMaskBytes = 12;
constexpr uint32_t DibCompressionNone = 0;
constexpr uint32_t DibCompressionRle8 = 1;
constexpr uint32_t DibCompressionRle4 = 2;
constexpr uint32_t DibCompressionMasks = 3;
constexpr int32_t DibDefaultResolution = 2953;
// Width and height are kept as signed 16-bit numbers by the stored forms.
constexpr int32_t DibMaxDimension = 32767;

struct DibInfoHeader {
    uint32_t size = DibInfoHeaderSize;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = DibCompressionNone;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;

    // The 40 bytes at p (the caller checked that they are there).
    static DibInfoHeader Read(const uint8_t* p);
    void Write(uint8_t* p) const;
};

// Row length of a packed bitmap: ((bit count x width + 31) / 32) x 4 bytes,
// computed in 64 bits so that no picture size wraps.
inline uint64_t DibRowBytes(int bitCount, int64_t width)
{
    return width <= 0 || bitCount <= 0 ? 0 : ((uint64_t(bitCount) * uint64_t(width) + 31) / 32) * 4;
}

// Colour-table entries a bit count implies: 2, 16, 256 for 1, 4, 8 bits, else 0.
inline int16_t DibPaletteEntries(int bitCount)
{
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

inline bool DibValidBitCount(int bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
}

// The pixel offset in an embedded bitmap's file header and a bitmap file:
// 54 + 4 x the entries the bit count implies (the colour count and masks are
// not considered; stored files hold this value).
inline uint32_t DibFilePixelOffset(int bitCount) { return 54 + 4 * uint32_t(DibPaletteEntries(bitCount)); }

// Size routines.
int BitCountForColours(uint32_t colours);          // 1, 4, 8, 16 or 24
uint64_t HeaderRowBytes(const DibInfoHeader& h);          // row length from the width
uint64_t HeaderRowBytesOfHeight(const DibInfoHeader& h);  // row length from the height (turned a quarter)
uint64_t HeaderPixelBytes(const DibInfoHeader& h);        // row length x |height|
