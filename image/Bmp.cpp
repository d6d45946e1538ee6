#include "image/Bmp.h"

#include <cstdlib>
#include <cstring>

#include "support/ByteOrder.h"
#include "image/Dib.h"

namespace {

constexpr uint16_t TypeBM = 'B' | ('M' << 8);
constexpr uint16_t TypeBA = 'B' | ('A' << 8);
constexpr int32_t Os2HeaderLength = 12;

bool ReadExact(TFile& file, void* to, size_t n) { return file.Read(to, n) == n; }

bool ReadU16(TFile& file, uint16_t& v)
{
    uint8_t b[2];
    if (!ReadExact(file, b, 2))
        return false;
    v = GetU16(b);
    return true;
}

// Info-header lengths read as the Windows 3.0 / OS/2 2.0 form: 16 to 64 in
// steps of 4, and the OS/2 2.0 lengths 42 and 46.
bool IsLongHeaderLength(int32_t length)
{
    return (length >= 16 && length <= 64 && length % 4 == 0) || length == 42 || length == 46;
}

// Run-length codes behind a 0 byte.
constexpr int RleEndOfLine = 0;
constexpr int RleEndOfBitmap = 1;
constexpr int RleDelta = 2;

} // namespace

_TDIB::_TDIB() : TBitmap_Base("OS/2 1.x, 2.0, Windows 3.0 Bitmap", "BMP DIB RLE RL4 RL8") {}

_TDIB::_TDIB(int32_t width, int32_t height, int16_t bitCount) : _TDIB()
{
    Width = width;
    Height = height;
    BitCount = bitCount;
    ColourCount = PaletteEntries(bitCount);
    AllocateBitmap();
}

ImageResult _TDIB::ReadHeader(TFile& file, const char* options)
{
    InvertPalette = FindOption(options, "inv") != nullptr;
    InvertPixels = FindOption(options, "invb") != nullptr;

    uint16_t type = 0;
    if (!file.Seek(0) || !ReadU16(file, type))
        return ImageReadError;
    if (type == TypeBA) {
        // Element n of the array's chain; every element is at least 14 bytes,
        // so an index beyond the file's length cannot be reached.
        const char* index = FindOptionValue(options, "index=");
        long n = index ? std::strtol(index + 6, nullptr, 10) : 0;
        if (n < 0 || n > file.Length() / 14)
            return ImageNotFound;
        for (long k = 0; k < n; ++k) {
            uint8_t element[8];
            if (!ReadExact(file, element, 8))
                return ImageReadError;
            uint32_t next = GetU32(element + 4);
            if (next == 0)
                return ImageNotFound;
            if (!file.Seek(next) || !ReadU16(file, type))
                return ImageReadError;
            if (type != TypeBA)
                return ImageNotThisFormat;
        }
        if (!file.Seek(12, TFile::Current) || !ReadU16(file, type))
            return ImageReadError;
    }
    if (type != TypeBM)
        return ImageNotThisFormat;

    HeaderPosition = int32_t(file.Position() - 2);
    uint8_t fileHeader[16];
    if (!ReadExact(file, fileHeader, sizeof fileHeader))
        return ImageReadError;
    FileSize = GetI32(fileHeader);
    PixelOffset = GetI32(fileHeader + 8);
    HeaderLength = GetI32(fileHeader + 12);
    return ReadInfoHeader(file);
}

// The info header behind its length field; the file stands behind it after.
ImageResult _TDIB::ReadInfoHeader(TFile& file)
{
    uint8_t h[64] = {};
    if (HeaderLength == Os2HeaderLength) {
        if (!ReadExact(file, h + 4, 8))
            return ImageReadError;
        Width = GetU16(h + 4);
        Height = GetU16(h + 6);
        int planes = GetU16(h + 8);
        BitCount = int16_t(GetU16(h + 10));
        if (Width == 0 || Height == 0)
            return ImageBadSize;
        if (planes != 1)
            return ImageUnsupportedVersion;
        if (BitCount != 1 && BitCount != 4 && BitCount != 8 && BitCount != 24)
            return ImageUnsupportedEncoding;
        Compression = DibCompressionNone;
        ColoursUsed = PaletteEntries(BitCount);
        HeaderKind = 1;
    } else if (IsLongHeaderLength(HeaderLength)) {
        if (!ReadExact(file, h + 4, size_t(HeaderLength - 4)))
            return ImageReadError;
        auto covers = [&](int offset, int size) { return offset + size <= HeaderLength; };
        int32_t width = GetI32(h + 4);
        int32_t height = GetI32(h + 8);
        int planes = GetU16(h + 12);
        BitCount = int16_t(GetU16(h + 14));
        Compression = covers(16, 4) ? GetI32(h + 16) : 0;
        XResolution = covers(24, 4) ? GetI32(h + 24) : 0;
        YResolution = covers(28, 4) ? GetI32(h + 28) : 0;
        uint32_t used = covers(32, 4) ? GetU32(h + 32) : 0;
        if (width <= 0 || height == 0 || height == INT32_MIN)
            return ImageBadSize;
        if (planes != 1)
            return ImageUnsupportedVersion;
        if (!DibValidBitCount(BitCount))
            return ImageUnsupportedEncoding;
        // Run-length data only for its own bit count and stored bottom-up;
        // colour masks only for 16 and 32 bits.
        bool fits = Compression == DibCompressionNone
            || (Compression == DibCompressionRle8 && BitCount == 8 && height > 0)
            || (Compression == DibCompressionRle4 && BitCount == 4 && height > 0)
            || (Compression == DibCompressionMasks && (BitCount == 16 || BitCount == 32));
        if (!fits)
            return ImageUnsupportedCompression;
        // A negative height: rows stored top-down, turned bottom-up after reading.
        TopDown = height < 0;
        Width = width;
        Height = TopDown ? -height : height;
        // Colours used 0 means all the bit count allows; never more than that,
        // nor more than 256 for the deeper pictures.
        uint32_t full = BitCount < 16 ? uint32_t(PaletteEntries(BitCount)) : 0;
        if (used == 0 || (full && used > full))
            used = full;
        ColoursUsed = int32_t(used > 256 ? 256 : used);
        MasksPresent = Compression == DibCompressionMasks;
        HeaderKind = 2;
        // Headers of 52 bytes and more hold the masks themselves at 40.
        if (MasksPresent && HeaderLength >= 52 && !file.Seek(int64_t(HeaderPosition) + 14 + 40))
            return ImageReadError;
    } else {
        return ImageUnsupportedVersion;
    }
    ColourCount = ColoursUsed;
    ComputeSizes();
    return ImageOk;
}

ImageResult _TDIB::ReadPalette(TFile& file, uint8_t* colourTable)
{
    if (BitCount >= 16)
        return ImageOk;
    if (HeaderKind == 2) {
        size_t bytes = size_t(ColourCount) * 4;
        if (!file.Seek(int64_t(HeaderPosition) + 14 + HeaderLength) || !ReadExact(file, colourTable, bytes))
            return ImageReadError;
    } else {
        uint8_t rgb[256 * 3];
        size_t bytes = size_t(ColourCount) * 3;
        if (!file.Seek(int64_t(HeaderPosition) + 26) || !ReadExact(file, rgb, bytes))
            return ImageReadError;
        for (int32_t i = 0; i < ColourCount; ++i) {
            std::memcpy(colourTable + 4 * i, rgb + 3 * i, 3);
            colourTable[4 * i + 3] = 0;
        }
    }
    if (BitCount == 1 && InvertPalette && ColourCount >= 2) {
        uint8_t first[4];
        std::memcpy(first, colourTable, 4);
        std::memcpy(colourTable, colourTable + 4, 4);
        std::memcpy(colourTable + 4, first, 4);
    }
    return ImageOk;
}

ImageResult _TDIB::ReadData(TFile& file, uint8_t* pixels)
{
    if (!file.Seek(int64_t(uint32_t(PixelOffset))))
        return ImageReadError;
    size_t bytes = size_t(PixelBytes);
    if (HeaderKind == 2) {
        ImageResult code = ImageOk;
        if (Compression == DibCompressionRle8)
            code = DecodeRle8(file, pixels);
        else if (Compression == DibCompressionRle4)
            code = DecodeRle4(file, pixels);
        else if (!ReadExact(file, pixels, bytes))
            code = ImageReadError;
        if (code != ImageOk)
            return code;
        if (TopDown && (code = FlipVertical()) != ImageOk)
            return code;
    } else {
        // A short OS/2 1.x file leaves the rest of the rows 0.
        file.Read(pixels, bytes);
    }
    if (InvertPixels)
        InvertBytes(pixels, uint32_t(bytes));
    return ImageOk;
}

// 8-bit run-length data: (count, value) runs; 0 0 end of line, 0 1 end of
// bitmap, 0 2 dx dy delta, 0 n (n >= 3) n literal bytes padded to an even
// count. Writes go through one position in the pixel area, cut at its end;
// passed-over pixels stay 0 (the area starts zeroed).
ImageResult _TDIB::DecodeRle8(TFile& file, uint8_t* pixels)
{
    AHEAD ahead;
    const uint64_t end = PixelBytes;
    const uint64_t rowBytes = RowBytes();
    uint64_t rowStart = 0;
    uint64_t position = 0;
    auto put = [&](uint8_t value) {
        if (position < end)
            pixels[position] = value;
        ++position;
    };
    while (rowStart < end) {
        int count = ahead.Next(file);
        int value = ahead.Next(file);
        if (count < 0 || value < 0)
            break;
        if (count > 0) {
            while (count-- > 0)
                put(uint8_t(value));
        } else if (value == RleEndOfLine) {
            rowStart += rowBytes;
            position = rowStart;
        } else if (value == RleEndOfBitmap) {
            break;
        } else if (value == RleDelta) {
            int dx = ahead.Next(file);
            int dy = ahead.Next(file);
            if (dx < 0 || dy < 0)
                break;
            rowStart += uint64_t(dy) * rowBytes;
            position += uint64_t(dx) + uint64_t(dy) * rowBytes;
        } else {
            int b = 0;
            for (int i = 0; i < value && (b = ahead.Next(file)) >= 0; ++i)
                put(uint8_t(b));
            if (b < 0 || ((value & 1) && ahead.Next(file) < 0))
                break;
        }
    }
    return ImageOk;
}

// 4-bit run-length data: as the 8-bit form, counting pixels of 4 bits;
// pixel x of a row is the high half of byte x / 2 when x is even, the low
// half when odd. A run's value gives its high and low half in turn.
ImageResult _TDIB::DecodeRle4(TFile& file, uint8_t* pixels)
{
    AHEAD ahead;
    const uint64_t end = PixelBytes;
    const uint64_t rowBytes = RowBytes();
    uint64_t rowStart = 0;
    uint64_t x = 0;
    auto put = [&](uint8_t nibble) {
        uint64_t at = rowStart + x / 2;
        if (at < end)
            pixels[at] |= (x & 1) ? nibble : uint8_t(nibble << 4);
        ++x;
    };
    while (rowStart < end) {
        int count = ahead.Next(file);
        int value = ahead.Next(file);
        if (count < 0 || value < 0)
            break;
        if (count > 0) {
            for (int i = 0; i < count; ++i)
                put((i & 1) ? uint8_t(value & 0x0F) : uint8_t(value >> 4));
        } else if (value == RleEndOfLine) {
            rowStart += rowBytes;
            x = 0;
        } else if (value == RleEndOfBitmap) {
            break;
        } else if (value == RleDelta) {
            int dx = ahead.Next(file);
            int dy = ahead.Next(file);
            if (dx < 0 || dy < 0)
                break;
            x += uint64_t(dx);
            rowStart += uint64_t(dy) * rowBytes;
        } else {
            int bytes = (value + 1) / 2;
            int b = 0;
            for (int i = 0; i < bytes && (b = ahead.Next(file)) >= 0; ++i) {
                put(uint8_t(b >> 4));
                if (2 * i + 1 < value)
                    put(uint8_t(b & 0x0F));
            }
            if (b < 0 || ((bytes & 1) && ahead.Next(file) < 0))
                break;
        }
    }
    return ImageOk;
}

ImageResult _TDIB::WriteDib(TFile& file, const DibBlock* dib)
{
    if (!dib || !*dib)
        return ImageNoBitmap;
    uint32_t n = dib->Size();
    int bitCount = n >= 16 ? GetU16(dib->Data() + 14) : 0;
    uint8_t header[14] = {'B', 'M'};
    PutU32(header + 2, n + 40);
    PutU32(header + 10, DibFilePixelOffset(bitCount));
    if (file.Write(header, sizeof header) != sizeof header)
        return ImageWriteError;
    return file.Write(dib->Data(), n) == n ? ImageOk : ImageWriteError;
}
