/*
 * Converts the info header between its 40 stored little-endian bytes and DibInfoHeader, and
 * derives byte sizes from its fields. Read and Write share the same offsets, so a change to one
 * needs the same change to the other. Neither checks values; the size functions rely on
 * DibRowBytes, which gives 0 for a width or bit count that is not positive.
 */
#include "image/Dib.h"

#include "support/ByteOrder.h"

DibInfoHeader DibInfoHeader::Read(const uint8_t* p)
{
    DibInfoHeader h;
    h.size = GetU32(p);
    h.width = GetI32(p + 4);
    h.height = GetI32(p + 8);
    h.planes = GetU16(p + 12);
    h.bitCount = GetU16(p + 14);
    h.compression = GetU32(p + 16);
    h.sizeImage = GetU32(p + 20);
    h.xPelsPerMeter = GetI32(p + 24);
    h.yPelsPerMeter = GetI32(p + 28);
    h.clrUsed = GetU32(p + 32);
    h.clrImportant = GetU32(p + 36);
    return h;
}

void DibInfoHeader::Write(uint8_t* p) const
{
    PutU32(p, size);
    PutU32(p + 4, uint32_t(width));
    PutU32(p + 8, uint32_t(height));
    PutU16(p + 12, planes);
    PutU16(p + 14, bitCount);
    PutU32(p + 16, compression);
    PutU32(p + 20, sizeImage);
    PutU32(p + 24, uint32_t(xPelsPerMeter));
    PutU32(p + 28, uint32_t(yPelsPerMeter));
    PutU32(p + 32, clrUsed);
    PutU32(p + 36, clrImportant);
}

int BitCountForColours(uint32_t colours)
{
    if (colours <= 2)
        return 1;
    if (colours <= 16)
        return 4;
    if (colours <= 256)
        return 8;
    if (colours <= 65536)
        return 16;
    return 24;
}

uint64_t HeaderRowBytes(const DibInfoHeader& h) { return DibRowBytes(h.bitCount, h.width); }

uint64_t HeaderRowBytesOfHeight(const DibInfoHeader& h)
{
    // Widened to 64 bits before the sign is turned, because -INT32_MIN does not fit in 32. At 8
    // bits a height of -10 gives 12 bytes.
    return DibRowBytes(h.bitCount, h.height < 0 ? -int64_t(h.height) : h.height);
}

uint64_t HeaderPixelBytes(const DibInfoHeader& h)
{
    return HeaderRowBytes(h) * uint64_t(h.height < 0 ? -int64_t(h.height) : h.height);
}
