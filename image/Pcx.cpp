#include "image/Pcx.h"

#include <cstring>

#include "support/ByteOrder.h"
#include "image/Dib.h"

namespace {

constexpr uint32_t HeaderBytesRead = 70;
constexpr uint32_t DataStart = 128;
constexpr uint8_t Manufacturer = 10;
constexpr uint8_t PaletteMarker = 12;
constexpr uint32_t LongPaletteBytes = 768;

// The bit count of the packed bitmap for bits per plane x planes, or 0.
int16_t BitCountOf(uint8_t bits, uint8_t planes)
{
    if (bits == 1 && planes == 1) return 1;
    if (bits == 1 && planes == 4) return 4;
    if (bits == 4 && planes == 1) return 4;
    if (bits == 8 && planes == 1) return 8;
    if (bits == 8 && planes == 3) return 24;
    return 0;
}

} // namespace

TPCX::TPCX() : TBitmap_Base("ZSoft PCX", "PCX") {}

ImageResult TPCX::ReadHeader(TFile& file, const char* options)
{
    TruncateRuns = FindOption(options, "trunc") != nullptr;
    uint8_t h[HeaderBytesRead];
    if (!file.Seek(0) || file.Read(h, sizeof h) != sizeof h)
        return ImageReadError;
    if (h[0] != Manufacturer)
        return ImageNotThisFormat;
    Version = h[1];
    if (Version == 4 || Version > 5)
        return ImageUnsupportedVersion;
    if (h[2] != 1)
        return ImageUnsupportedEncoding;
    BitsPerPlane = h[3];
    Planes = h[65];
    BitCount = BitCountOf(BitsPerPlane, Planes);
    if (BitCount == 0)
        return ImageUnsupportedLayout;

    // 32-bit arithmetic: xmax - xmin + 1 may not fit 16 bits.
    Width = int32_t(GetI16(h + 8)) - GetI16(h + 4) + 1;
    Height = int32_t(GetI16(h + 10)) - GetI16(h + 6) + 1;
    if (Width <= 0 || Height <= 0 || Width > DibMaxDimension || Height > DibMaxDimension)
        return ImageBadSize;

    // The plane-by-plane layouts read whole pixels out of each plane line, so
    // the line must hold the row: (width + 7) / 8 bytes at 1x4, width at 8x3.
    BytesPerLine = GetI16(h + 66);
    int32_t planeLineNeeds = Planes == 4 ? (Width + 7) / 8 : Planes == 3 ? Width : 1;
    if (BytesPerLine < planeLineNeeds)
        return ImageUnsupportedLayout;

    std::memcpy(HeaderPalette, h + 16, sizeof HeaderPalette);
    ColourCount = PaletteEntries(BitCount);
    ComputeSizes();
    return ImageOk;
}

ImageResult TPCX::ReadPalette(TFile& file, uint8_t* colourTable)
{
    switch (BitCount) {
    case 1: {
        static const uint8_t blackWhite[6] = {0, 0, 0, 255, 255, 255};
        StoreRgbEntries(blackWhite, colourTable, 2);
        break;
    }
    case 4:
        StoreRgbEntries(HeaderPalette, colourTable, 16);
        break;
    case 8: {
        uint8_t marker = 0;
        std::vector<uint8_t> rgb(LongPaletteBytes);
        int64_t at = file.Length() - int64_t(LongPaletteBytes + 1);
        if (at < 0 || !file.Seek(at) || file.Read(&marker, 1) != 1 || marker != PaletteMarker)
            return ImageUnsupportedCompression;
        if (file.Read(rgb.data(), rgb.size()) != rgb.size())
            return ImageReadError;
        StoreRgbEntries(rgb.data(), colourTable, 256);
        break;
    }
    default:
        break;
    }
    return ImageOk;
}

// A file that ends early goes on as bytes 255: each is a run marker whose
// value is 255 again, so the rest of the picture is 255.
void TPCX::DecodeLine(AHEAD& ahead, TFile& file, uint8_t* line, uint32_t keep)
{
    const uint32_t length = uint32_t(BytesPerLine);
    uint32_t filled = 0;
    auto emit = [&](uint8_t value, uint32_t count) {
        uint32_t fits = count < length - filled ? count : length - filled;
        for (uint32_t i = 0; i < fits; ++i, ++filled)
            if (filled < keep) line[filled] = value;
        RunLeft = count - fits;
        RunValue = value;
    };
    auto next = [&]() {
        const int b = ahead.Next(file);
        return uint8_t(b < 0 ? 0xFF : b);
    };

    if (RunLeft > 0)
        emit(RunValue, RunLeft);
    while (filled < length) {
        const uint8_t b = next();
        if ((b & 0xC0) == 0xC0)
            emit(next(), uint32_t(b & 0x3F));
        else
            emit(b, 1);
    }
    if (TruncateRuns)
        RunLeft = 0;
}

// Plane `plane` of a 1x4 picture gives bit `plane` of every 4-bit pixel;
// the line's bits run highest first, the first pixel in a byte's high half.
void TPCX::SpreadPlaneBits(const uint8_t* line, uint8_t* row, int plane) const
{
    for (int32_t x = 0; x < Width; ++x) {
        if (line[x / 8] & (0x80 >> (x % 8)))
            row[x / 2] |= uint8_t((1 << plane) << (x % 2 == 0 ? 4 : 0));
    }
}

ImageResult TPCX::ReadData(TFile& file, uint8_t* pixels)
{
    std::vector<uint8_t> line(size_t(BytesPerLine), 0);
    if (!file.Seek(DataStart))
        return ImageReadError;
    AHEAD ahead;
    RunLeft = 0;
    // A line longer than the picture's row is cut there: the row's padding stays 0.
    const uint32_t rowBytes = (uint32_t(Width) * uint32_t(BitCount) + 7) / 8;
    std::memset(pixels, 0, PixelBytes);

    // The file's first line is the picture's top row, the last row in memory.
    for (int32_t y = 0; y < Height; ++y) {
        uint8_t* row = RowAddress(Height - 1 - y);
        if (Planes == 1) {
            DecodeLine(ahead, file, row, rowBytes);
            continue;
        }
        for (int plane = 0; plane < Planes; ++plane) {
            DecodeLine(ahead, file, line.data(), uint32_t(BytesPerLine));
            if (Planes == 4) {
                SpreadPlaneBits(line.data(), row, plane);
            } else {
                // Red, green, blue lines go to bytes 2, 1, 0 of each pixel.
                for (int32_t x = 0; x < Width; ++x)
                    row[3 * x + 2 - plane] = line[x];
            }
        }
    }
    return ImageOk;
}
