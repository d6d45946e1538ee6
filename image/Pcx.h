#pragma once
// ZSoft PCX files (.PCX), run-length encoded.
//
// Header, 128 bytes, of which the first 70 are read (little-endian):
//   0 manufacturer 10     1 version (4 and above 5 refused)     2 encoding 1
//   3 bits per pixel per plane    4, 6, 8, 10 xmin, ymin, xmax, ymax (signed)
//   16 sixteen-colour palette, 16 x red, green, blue    65 planes
//   66 bytes per decoded plane line
// The encoded lines start at 128, the top row first. A byte with both top
// bits set is a run: count = byte & 0x3F, value = the next byte; any other
// byte stands for itself. A run may go on into the next line. A 256-colour
// picture ends with the byte 12 and 768 bytes of red, green, blue.
//
// Bits per pixel x planes -> bit count: 1x1 -> 1, 1x4 -> 4, 4x1 -> 4,
// 8x1 -> 8, 8x3 -> 24.
#include <cstdint>
#include <vector>

#include "image/BitmapBase.h"

class TPCX : public TBitmap_Base {
public:
    TPCX();

    ImageResult ReadHeader(TFile& file, const char* options) override;
    ImageResult ReadPalette(TFile& file, uint8_t* colourTable) override;
    ImageResult ReadData(TFile& file, uint8_t* pixels) override;

private:
    // One plane line of BytesPerLine bytes into `line` (at most `keep` of
    // them are stored).
    void DecodeLine(AHEAD& ahead, TFile& file, uint8_t* line, uint32_t keep);
    void SpreadPlaneBits(const uint8_t* line, uint8_t* row, int plane) const;

    bool TruncateRuns = false;
    uint8_t Version = 0;
    uint8_t Planes = 0;
    int16_t BytesPerLine = 0;
    uint8_t BitsPerPlane = 0;
    uint8_t HeaderPalette[48] = {};
    // The part of a run that did not fit into the previous line.
    uint32_t RunLeft = 0;
    uint8_t RunValue = 0;
};
