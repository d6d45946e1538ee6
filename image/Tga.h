#pragma once
// Truevision Targa files (.TGA).
//
// Header, 18 bytes, little-endian:
//   0 identification length    1 colour-map type (not 0: a map follows the id)
//   2 image type    3 first map index (u16)    5 map length (u16)
//   7 map entry size (bits)    8 x, y origin (ignored)    12 width    14 height
//   16 pixel depth    17 descriptor: bit 5 set = the first row is the top row
// Then the identification, the colour map, the pixels (blue, green, red).
//
// Types accepted: 1/9 colour-mapped (depth 8, map entries of 24 bits) -> 8 bits;
// 2/10 true colour (depth 16, 24, 32) -> 24 bits; 3/11 grey (depth 8) -> 8 bits.
// Types 9, 10, 11 are run-length encoded: a packet header h; h & 0x80: one
// pixel repeated (h & 0x7F) + 1 times, else that many pixels. Packets run
// across rows.
#include <cstdint>

#include "image/BitmapBase.h"

class TTGA : public TBitmap_Base {
public:
    TTGA();

    ImageResult ReadHeader(TFile& file, const char* options) override;
    ImageResult ReadPalette(TFile& file, uint8_t* colourTable) override;
    ImageResult ReadData(TFile& file, uint8_t* pixels) override;

private:
    bool RunLength() const { return ImageType >= 9; }
    uint32_t PixelSize() const { return (PixelDepth + 7) / 8; }
    uint8_t* RowOfFileRow(int32_t fileRow) const;
    ImageResult ReadPlain(TFile& file);
    ImageResult ReadRunLength(TFile& file);
    // Writes one file pixel (PixelSize() bytes) at x of `row`.
    void StorePixel(uint8_t* row, int32_t x, const uint8_t* value) const;
    void ExpandRow(uint8_t* row) const;

    uint8_t ImageType = 0;
    uint8_t IdLength = 0;
    uint16_t FirstMapIndex = 0;
    uint16_t MapLength = 0;
    uint8_t MapEntrySize = 0;
    uint8_t MapType = 0;
    uint8_t Descriptor = 0;
    uint8_t PixelDepth = 0;
};
