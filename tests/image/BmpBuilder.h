#pragma once
// Builds BMP files byte by byte from the file layout: a 14-byte file header
// ("BM", total size, two reserved words, pixel offset), the info header of
// the chosen length, colour masks (for a 40-byte header with compression 3),
// the colour table (3-byte entries for the 12-byte header, else 4-byte) and
// the pixel bytes as given.
#include <cstdint>
#include <vector>

#include "support/ByteOrder.h"
#include "image/TDib.h"

struct BmpBuilder {
    uint32_t headerLength = 40;
    int32_t width = 1;
    int32_t height = 1;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    int32_t xResolution = 0;
    int32_t yResolution = 0;
    uint32_t coloursUsed = 0;
    std::vector<uint32_t> masks;
    std::vector<RgbQuad> palette;
    std::vector<uint8_t> pixels;
    int64_t pixelOffset = -1;   // -1: right behind the colour table

    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> f(14);
        f[0] = 'B';
        f[1] = 'M';
        // The fields are laid out in a scratch header, of which the first
        // headerLength bytes go into the file.
        std::vector<uint8_t> scratch(headerLength < 64 ? 64 : headerLength);
        uint8_t* h = scratch.data();
        PutU32(h, headerLength);
        if (headerLength == 12) {
            PutU16(h + 4, uint16_t(width));
            PutU16(h + 6, uint16_t(height));
            PutU16(h + 8, planes);
            PutU16(h + 10, bitCount);
        } else {
            auto put32 = [&](uint32_t at, uint32_t v) {
                if (at + 4 <= headerLength)
                    PutU32(h + at, v);
            };
            put32(4, uint32_t(width));
            put32(8, uint32_t(height));
            PutU16(h + 12, planes);
            PutU16(h + 14, bitCount);
            put32(16, compression);
            put32(24, uint32_t(xResolution));
            put32(28, uint32_t(yResolution));
            put32(32, coloursUsed);
            for (size_t k = 0; k < masks.size() && headerLength >= 52; ++k)
                put32(uint32_t(40 + 4 * k), masks[k]);
        }
        f.insert(f.end(), scratch.begin(), scratch.begin() + headerLength);
        if (headerLength < 52)
            for (uint32_t m : masks)
                for (int k = 0; k < 4; ++k)
                    f.push_back(uint8_t(m >> (8 * k)));
        for (const RgbQuad& c : palette) {
            f.insert(f.end(), {c.blue, c.green, c.red});
            if (headerLength != 12)
                f.push_back(c.reserved);
        }
        uint32_t offset = pixelOffset < 0 ? uint32_t(f.size()) : uint32_t(pixelOffset);
        f.resize(offset > f.size() ? offset : f.size());
        f.insert(f.end(), pixels.begin(), pixels.end());
        PutU32(f.data() + 2, uint32_t(f.size()));
        PutU32(f.data() + 10, offset);
        return f;
    }
};

// A grey ramp palette of n entries: entry i is (i, i, i) scaled over 0..255.
inline std::vector<RgbQuad> GreyPalette(int n)
{
    std::vector<RgbQuad> p;
    for (int i = 0; i < n; ++i) {
        uint8_t v = uint8_t(n > 1 ? i * 255 / (n - 1) : 0);
        p.push_back({v, v, v, 0});
    }
    return p;
}
