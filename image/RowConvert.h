#pragma once
// Row conversions: n pixels from one row buffer to another. 3-byte pixels
// are blue, green, red; 16-bit pixels are 5-5-5, low byte first; sub-byte
// pixels are packed from the high bits.
#include <cstdint>

#include "image/Palette.h"

void Row24To32(const uint8_t* from, uint8_t* to, uint32_t n);   // fourth byte not written
void Row32To24(const uint8_t* from, uint8_t* to, uint32_t n);   // first three bytes
void Row24To16(const uint8_t* from, uint8_t* to, uint32_t n);
void Row16To24(const uint8_t* from, uint8_t* to, uint32_t n);   // (v & 0x1F) x 8 ...; bit 15 ignored
void Row24To8(const uint8_t* from, uint8_t* to, uint32_t n, const PaletteTable& palette);
void Row8To24(const uint8_t* from, uint8_t* to, uint32_t n, const PaletteTable& palette);
void Row8To4(const uint8_t* from, uint8_t* to, uint32_t n);     // values above 14 become 15
void Row24To4(const uint8_t* from, uint8_t* to, uint32_t n, const PaletteTable& palette);
void Row4To24(const uint8_t* from, uint8_t* to, uint32_t n, const PaletteTable& palette);
void Row24To1(const uint8_t* from, uint8_t* to, uint32_t n);    // 77 R + 151 G + 28 B >= 32768 -> 1
void Row1To24(const uint8_t* from, uint8_t* to, uint32_t n);    // 0 black, 1 white

// Row16To24 in place: the 2-byte values stand at byte offset n of the row
// and are expanded left to right into 3-byte pixels from offset 0 (pixel i
// goes to 3i..3i+2 while the values still to be read stand at n + 2j, j > i).
void Row16To24InPlace(uint8_t* row, uint32_t n);
