/*
 * Reads Targa pictures, plain or run-length coded, into an 8-bit or 24-bit bitmap. ReadHeader()
 * must come first, since the other methods work from the fields it fills. ReadPalette() and
 * ReadData() each seek from the start of the file, so neither depends on where the other stopped.
 * Rows arrive in file order and RowOfFileRow() finds their place in memory; 16-bit rows are first
 * stored raw and then widened by ExpandRow().
 */
#include "image/Tga.h"

#include <cstring>
#include <vector>

#include "support/ByteOrder.h"
#include "image/RowConvert.h"

namespace {

constexpr uint32_t HeaderBytes = 18;
constexpr uint8_t TopRowFirst = 0x20;

} // namespace

TTGA::TTGA() : TBitmap_Base("Truevision Targa", "TGA VST AFI") {}

ImageResult TTGA::ReadHeader(TFile& file, const char* options)
{
    uint8_t h[HeaderBytes];
    if (!file.Seek(0) || file.Read(h, sizeof h) != sizeof h)
        return ImageReadError;
    IdLength = h[0];
    MapType = h[1];
    ImageType = h[2];
    // Index and length are unsigned: a map starting at 0x8000 is not
    // placed before the colour table.
    FirstMapIndex = GetU16(h + 3);
    MapLength = GetU16(h + 5);
    MapEntrySize = h[7];
    PixelDepth = h[16];
    Descriptor = h[17];

    // The run-length types are the plain ones plus 8. Mapped pictures need 24-bit entries because
    // ReadPalette() takes 3 bytes for each.
    switch (ImageType) {
    case 1:
    case 9:
        if (PixelDepth != 8) return ImageUnsupportedVersion;
        if (MapEntrySize != 24) return ImageUnsupportedLayout;
        break;
    case 2:
    case 10:
        if (PixelDepth != 16 && PixelDepth != 24 && PixelDepth != 32) return ImageUnsupportedVersion;
        break;
    case 3:
    case 11:
        if (PixelDepth != 8) return ImageUnsupportedVersion;
        break;
    default:
        return ImageUnsupportedEncoding;
    }

    // Sizes are read as signed 16-bit values, so a stored 40000 becomes -25536 and is refused
    // below.
    Width = GetI16(h + 12);
    Height = GetI16(h + 14);
    if (Width <= 0 || Height <= 0)
        return ImageBadSize;
    // 16-bit and 32-bit files are delivered as 24-bit; mapped and grey ones stay at 8.
    BitCount = PixelDepth == 8 ? 8 : 24;
    ColourCount = PaletteEntries(BitCount);
    ComputeSizes();
    return ImageOk;
}

ImageResult TTGA::ReadPalette(TFile& file, uint8_t* colourTable)
{
    if (ImageType == 3 || ImageType == 11) {
        for (int i = 0; i < 256; ++i) {
            uint8_t* entry = colourTable + 4 * i;
            entry[0] = entry[1] = entry[2] = uint8_t(i);
            entry[3] = 0;
        }
        return ImageOk;
    }
    // Entries that the file's map does not cover stay black.
    std::memset(colourTable, 0, 256 * 4);
    if (!file.Seek(HeaderBytes + IdLength))
        return ImageReadError;
    std::vector<uint8_t> map(uint32_t(MapLength) * 3);
    if (file.Read(map.data(), map.size()) != map.size())
        return ImageReadError;
    // Entries whose index lies beyond the table are read and dropped.
    for (uint32_t i = 0; i < MapLength && FirstMapIndex + i < 256; ++i) {
        // A map of 20 entries starting at 250 fills 250 to 255 and loses the other 14.
        uint8_t* entry = colourTable + 4 * (FirstMapIndex + i);
        std::memcpy(entry, &map[3 * i], 3);
        entry[3] = 0;
    }
    return ImageOk;
}

// Descriptor bit 5: the file's first row is the picture's top row, the last
// in memory; otherwise it is the bottom row, the first in memory.
uint8_t* TTGA::RowOfFileRow(int32_t fileRow) const
{
    return RowAddress(Descriptor & TopRowFirst ? Height - 1 - fileRow : fileRow);
}

// 16-bit pixels are collected at byte offset `width` of the row and grow to
// 3 bytes in place; 32-bit pixels drop their fourth byte.
void TTGA::StorePixel(uint8_t* row, int32_t x, const uint8_t* value) const
{
    switch (PixelDepth) {
    case 8: row[x] = value[0]; break;
    case 16: std::memcpy(row + Width + 2 * x, value, 2); break;
    case 24: std::memcpy(row + 3 * x, value, 3); break;
    case 32: Row32To24(value, row + 3 * x, 1); break;
    }
}

void TTGA::ExpandRow(uint8_t* row) const
{
    if (PixelDepth == 16)
        Row16To24InPlace(row, uint32_t(Width));
}

ImageResult TTGA::ReadData(TFile& file, uint8_t* pixels)
{
    int64_t mapBytes = 0;
    // A map is skipped whatever the image type. A 15-bit entry takes two bytes, so 256 of them are
    // 512 bytes.
    if (MapType != 0)
        mapBytes = int64_t(MapLength) * (MapEntrySize == 15 ? 16 : MapEntrySize) / 8;
    if (!file.Seek(HeaderBytes + IdLength + mapBytes))
        return ImageReadError;
    return RunLength() ? ReadRunLength(file) : ReadPlain(file);
}

ImageResult TTGA::ReadPlain(TFile& file)
{
    const uint32_t fileRowBytes = uint32_t(Width) * PixelSize();
    std::vector<uint8_t> buffer(fileRowBytes);
    for (int32_t y = 0; y < Height; ++y) {
        uint8_t* row = RowOfFileRow(y);
        if (file.Read(buffer.data(), fileRowBytes) != fileRowBytes)
            return ImageReadError;
        switch (PixelDepth) {
        // The raw values fill the end of the row: at width 100 they take bytes 100 to 299 of the
        // 300 that the 24-bit pixels need.
        case 16: std::memcpy(row + Width, buffer.data(), fileRowBytes); break;
        case 32: Row32To24(buffer.data(), row, uint32_t(Width)); break;
        default: std::memcpy(row, buffer.data(), fileRowBytes); break;
        }
        ExpandRow(row);
    }
    return ImageOk;
}

ImageResult TTGA::ReadRunLength(TFile& file)
{
    AHEAD ahead;
    const uint32_t size = PixelSize();
    uint8_t value[4] = {};
    auto readValue = [&]() {
        for (uint32_t i = 0; i < size; ++i) {
            int b = ahead.Next(file);
            if (b < 0) return false;
            value[i] = uint8_t(b);
        }
        return true;
    };

    // Position and row live outside the packet loop, so a packet may run on from one row into the
    // next.
    int32_t y = 0, x = 0;
    uint8_t* row = RowOfFileRow(0);
    while (y < Height) {
        int h = ahead.Next(file);
        if (h < 0)
            return ImageReadError;
        const bool repeat = (h & 0x80) != 0;
        // 0x83 is a repeat of 4 pixels with one value, read before the loop; 0x02 is followed by 3
        // separate values, read one by one inside it.
        int count = (h & 0x7F) + 1;
        if (repeat && !readValue())
            return ImageReadError;
        // A packet that reaches past the last row is cut there.
        for (; count > 0 && y < Height; --count) {
            if (!repeat && !readValue())
                return ImageReadError;
            StorePixel(row, x, value);
            if (++x == Width) {
                // Only a full row is expanded, because ExpandRow() converts all of its raw values
                // in one go.
                ExpandRow(row);
                x = 0;
                if (++y < Height)
                    row = RowOfFileRow(y);
            }
        }
    }
    return ImageOk;
}
