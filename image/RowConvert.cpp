/*
 * Converts rows of n pixels between depths, mostly to or from 24-bit blue, green, red. Small
 * helpers read, write or pack single pixels, and the row functions loop over them. Nothing is kept
 * between calls and no buffer length is checked, so each buffer must hold n pixels at its depth;
 * bytes past the last pixel stay as they were.
 */
#include "image/RowConvert.h"

namespace {

RgbColour Pixel24(const uint8_t* p) { return {p[2], p[1], p[0]}; }

void Put24(uint8_t* p, RgbColour c)
{
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
}

RgbColour Entry(const PaletteTable& palette, uint32_t index)
{
    return index < palette.count ? palette.entries[index] : RgbColour{};
}

// Packs 4-bit values two to a byte, the first in the high half.
template <typename Value>
void Pack4(uint8_t* to, uint32_t n, Value value)
{
    // With an odd n the last low half is 0: three values fill two bytes. The high value is cut to
    // 4 bits by the cast, the low one by the mask.
    for (uint32_t i = 0; i < n; i += 2) {
        uint8_t high = value(i);
        uint8_t low = i + 1 < n ? value(i + 1) : 0;
        to[i / 2] = uint8_t((high << 4) | (low & 0x0F));
    }
}

// A 5-5-5 value: blue in bits 0-4, green 5-9, red 10-14; bit 15 ignored.
RgbColour From555(uint16_t v)
{
    // Scaling by 8 leaves the low three bits 0, so the brightest value, 31, becomes 248.
    return {uint8_t(((v >> 10) & 0x1F) * 8), uint8_t(((v >> 5) & 0x1F) * 8), uint8_t((v & 0x1F) * 8)};
}

uint8_t Nibble(const uint8_t* from, uint32_t i) { return (i & 1) ? from[i / 2] & 0x0F : from[i / 2] >> 4; }

} // namespace

void Row24To32(const uint8_t* from, uint8_t* to, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            to[4 * i + k] = from[3 * i + k];
}

void Row32To24(const uint8_t* from, uint8_t* to, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            to[3 * i + k] = from[4 * i + k];
}

void Row24To16(const uint8_t* from, uint8_t* to, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        RgbColour c = Pixel24(from + 3 * i);
        // Each channel keeps its top five bits: red 200, green 100, blue 50 pack to 25600 + 384 +
        // 6 = 25990, which From555() turns back into 200, 96, 48.
        uint16_t v = uint16_t(((c.red & 0xF8) << 7) | ((c.green & 0xF8) << 2) | (c.blue >> 3));
        to[2 * i] = uint8_t(v);
        to[2 * i + 1] = uint8_t(v >> 8);
    }
}

void Row16To24(const uint8_t* from, uint8_t* to, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        Put24(to + 3 * i, From555(uint16_t(from[2 * i] | (from[2 * i + 1] << 8))));
    }
}

void Row16To24InPlace(uint8_t* row, uint32_t n)
{
    // Pixel i reads bytes n + 2i and n + 2i + 1 before it writes 3i..3i+2,
    // which never reach a value still to be read (3i + 2 < n + 2i + 2 for i < n).
    for (uint32_t i = 0; i < n; ++i) {
        Put24(row + 3 * i, From555(uint16_t(row[n + 2 * i] | (row[n + 2 * i + 1] << 8))));
    }
}

void Row24To8(const uint8_t* from, uint8_t* to, uint32_t n, const PaletteTable& palette)
{
    for (uint32_t i = 0; i < n; ++i)
        to[i] = palette.NearestIndex(Pixel24(from + 3 * i));
}

void Row8To24(const uint8_t* from, uint8_t* to, uint32_t n, const PaletteTable& palette)
{
    for (uint32_t i = 0; i < n; ++i)
        Put24(to + 3 * i, Entry(palette, from[i]));
}

void Row8To4(const uint8_t* from, uint8_t* to, uint32_t n)
{
    // The cap is needed because Pack4() keeps only 4 bits: without it index 16 would turn into 0.
    Pack4(to, n, [&](uint32_t i) { return uint8_t(from[i] > 14 ? 15 : from[i]); });
}

void Row24To4(const uint8_t* from, uint8_t* to, uint32_t n, const PaletteTable& palette)
{
    Pack4(to, n, [&](uint32_t i) { return palette.NearestIndex(Pixel24(from + 3 * i)); });
}

void Row4To24(const uint8_t* from, uint8_t* to, uint32_t n, const PaletteTable& palette)
{
    for (uint32_t i = 0; i < n; ++i)
        Put24(to + 3 * i, Entry(palette, Nibble(from, i)));
}

void Row24To1(const uint8_t* from, uint8_t* to, uint32_t n)
{
    for (uint32_t i = 0; i < n; i += 8) {
        uint8_t byte = 0;
        for (uint32_t k = 0; k < 8 && i + k < n; ++k) {
            RgbColour c = Pixel24(from + 3 * (i + k));
            // The weights add up to 256, so grey 128 gives exactly 32768 and sets the bit, while
            // grey 127 gives 32512 and does not.
            if (77u * c.red + 151u * c.green + 28u * c.blue >= 32768u)
                byte |= uint8_t(0x80 >> k);
        }
        to[i / 8] = byte;
    }
}

void Row1To24(const uint8_t* from, uint8_t* to, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t v = (from[i / 8] & (0x80 >> (i % 8))) ? 255 : 0;
        Put24(to + 3 * i, {v, v, v});
    }
}
