#pragma once
// TIFF files (.TIF): the first image of a file in either byte order.
//
//   0 "II" (little-endian) or "MM" (big-endian)   2 42   4 offset of the first directory
// A directory: u16 entry count, then 12-byte entries: u16 tag, u16 type
// (3 SHORT, 4 LONG, 5 RATIONAL), u32 count, u32 value or offset. A value
// that fits into 4 bytes stands in the entry itself, a SHORT in its first
// two bytes. All numbers in the file's byte order.
//
// Read: bilevel, grey (4 and 8 bits), palette (4 and 8 bits) and RGB
// (3 x 8 bits) pictures in strips, uncompressed (1), LZW (5, with or without
// horizontal differencing) or PackBits (32773). The whole file is held in
// memory while it is read; every number taken from it is checked to lie
// inside it.
#include <cstdint>

#include "image/BitmapBase.h"

class TTIF : public TBitmap_Base {
public:
    TTIF();

    ImageResult ReadHeader(TFile& file, const char* options) override;
    ImageResult ReadPalette(TFile& file, uint8_t* colourTable) override;
    ImageResult ReadData(TFile& file, uint8_t* pixels) override;

    // A number at an offset of the file image, in the file's byte order;
    // 0 for an offset outside it, which sets OutOfRange.
    uint16_t Get16(uint64_t offset);
    uint32_t Get32(uint64_t offset);

private:
    ImageResult ReadDirectory(uint32_t offset);
    void ReadEntry(uint64_t entry);
    ImageResult CheckFeatures() const;
    int16_t BitCountOfPicture() const;
    int32_t PixelsPerMetre(double resolution) const;
    double Rational(uint32_t offset);
    uint32_t StripValue(uint32_t position, int16_t type, uint32_t index);
    uint32_t SourceRowBytes() const;
    // The decoders: the strip's input into a work block of `capacity` bytes;
    // each stops at the end of its input, never writes past the block and
    // returns the bytes it wrote (those behind them are undefined).
    static uint32_t DecodeLzw(const uint8_t* input, uint32_t length, uint8_t* output, uint32_t capacity);
    static uint32_t DecodePackBits(const uint8_t* input, uint32_t length, uint8_t* output, uint32_t capacity);
    // Row y of the picture from `source` (up to `available` bytes) into the bitmap.
    void StoreRow(int32_t y, const uint8_t* source, uint64_t available);

    int32_t ImageWidth = 0;
    int32_t ImageLength = 0;
    int16_t BitsPerSample = 1;
    int16_t SamplesPerPixel = 1;
    int16_t Compression = 1;
    int16_t Photometric = 0;
    int32_t RowsPerStrip = -1;
    uint32_t StripOffsetsPosition = 0;
    uint32_t StripByteCountsPosition = 0;
    uint32_t StripOffsetsCount = 0;
    uint32_t StripByteCountsCount = 0;
    int16_t StripOffsetsType = 4;
    int16_t StripByteCountsType = 4;
    double XResolutionValue = 0;
    double YResolutionValue = 0;
    int16_t ResolutionUnit = 2;
    uint32_t ColourMapPosition = 0;
    int16_t FillOrder = 1;
    int16_t PlanarConfiguration = 1;
    int16_t ExtraSamples = 0;
    int16_t Predictor = 1;
    int32_t TileWidth = 0;
    int32_t TileLength = 0;
    DibBlock FileImage;
    bool Grey = false;
    bool LittleEndian = true;
    bool OutOfRange = false;
};
