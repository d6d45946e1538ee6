#pragma once
// Photo CD image packs (.PCD): one of the three uncompressed resolutions,
// converted from luminance and chrominance to a 24-bit bitmap.
//
//   2048     "PCD_IPI"
//   194635   orientation: low two bits 0 landscape, 1 to 3 portrait
//   8192     Base/16, 192 x 128     (resolution 0)
//   47104    Base/4,  384 x 256     (resolution 1)
//   196608   Base,    768 x 512     (resolution 2)
// Each resolution is stored as row pairs of 3 X bytes (X the stored width):
// luminance of the first row (X), of the second row (X), then chrominance 1
// and chrominance 2 (X / 2 each), shared by both rows.
#include <cstdint>

#include "image/BitmapBase.h"

class TPCD : public TBitmap_Base {
public:
    explicit TPCD(int16_t resolution = 2);

    ImageResult ReadHeader(TFile& file, const char* options) override;
    ImageResult ReadPalette(TFile& file, uint8_t* colourTable) override;
    ImageResult ReadData(TFile& file, uint8_t* pixels) override;

private:
    bool Portrait() const { return (Orientation & 3) != 0; }
    // Stored pixel (x, s) of the picture, blue, green, red.
    void StorePixel(int32_t x, int32_t s, int y, int c1, int c2);

    uint8_t Orientation = 0;
    int16_t Resolution = 2;
    int16_t StoredWidth = 0;
    int16_t StoredHeight = 0;
};
