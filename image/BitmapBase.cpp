/*
 * Drives the reading of a picture file into one memory block and offers the helpers its readers
 * share. LoadFile opens a path and Load takes an open file; both go through ReadInto, which calls
 * the derived class's ReadHeader, sizes and allocates the block, then has the palette and pixel
 * slots write straight into it. The address fields point into the block held by Dib_, so they are
 * set and cleared together with it. Option lookup, the AHEAD byte reader and the byte-range
 * functions work without a bitmap.
 */
#include "image/BitmapBase.h"
#include "support/Collate.h"

#include <cstring>
#include <filesystem>

#include "image/Dib.h"

TBitmap_Base::TBitmap_Base(const char* description, const char* extensions)
    : Description(description ? description : ""), Extensions(extensions ? extensions : "")
{
}

TBitmap_Base::~TBitmap_Base() { ReleaseDib(); }

ImageResult TBitmap_Base::WriteDib(TFile&, const DibBlock*) { return ImageOk; }

// A bitmap handed out by TakeDib is no longer here; one still here is ours.
void TBitmap_Base::ReleaseDib()
{
    Dib_.Reset();
    MaskAddress = BitmapAddress = PixelAddress = ColourTableAddress = nullptr;
}

DibBlock TBitmap_Base::TakeDib()
{
    // Moved out first, so that ReleaseDib has no block left to free and just clears the addresses.
    DibBlock dib = std::move(Dib_);
    ReleaseDib();
    return dib;
}

void TBitmap_Base::Reset()
{
    ReleaseDib();
    ColourCount = Width = Height = 0;
    BitCount = 0;
    HeaderLength = 40;
    FileSize = 0;
    PixelBytes = ColourTableBytes = BlockSize = 0;
    XResolution = YResolution = ImportantColours = 0;
    Description.clear();
    Extensions.clear();
    MasksPresent = false;
}

int16_t TBitmap_Base::PaletteEntries(int bitCount) { return DibPaletteEntries(bitCount); }

void TBitmap_Base::ComputeSizes()
{
    // Runs before the range checks, hence the 64-bit products: 100000 by 100000 pixels at 32 bits
    // come to 40,000,000,000 bytes, which CheckHeaderValues can then refuse. A height of zero or
    // less counts as no rows.
    uint64_t rows = Height > 0 ? uint64_t(Height) : 0;
    PixelBytes = DibRowBytes(BitCount, Width) * rows;
    ColourTableBytes = ColourCount > 0 ? uint64_t(ColourCount) * 4 : 0;
    BlockSize = DibInfoHeaderSize + ColourTableBytes + PixelBytes + (MasksPresent ? DibMaskBytes : 0);
}

uint32_t TBitmap_Base::RowBytes() const { return uint32_t(DibRowBytes(BitCount, Width)); }
uint32_t TBitmap_Base::RowBytesOfHeight() const { return uint32_t(DibRowBytes(BitCount, Height)); }

uint8_t* TBitmap_Base::RowAddress(int32_t row) const
{
    if (!PixelAddress || row < 0 || row >= Height)
        return nullptr;
    return PixelAddress + uint64_t(row) * RowBytes();
}

// What a header reader set must describe a bitmap we can hold: width and
// height kept as signed 16-bit numbers, a bit count of the packed forms and
// at most 256 colour-table entries.
ImageResult TBitmap_Base::CheckHeaderValues() const
{
    if (Width <= 0 || Height <= 0 || Width > DibMaxDimension || Height > DibMaxDimension)
        return ImageBadSize;
    if (!DibValidBitCount(BitCount) || ColourCount < 0 || ColourCount > 256)
        return ImageUnsupportedEncoding;
    if (BlockSize > DibBlock::SizeLimit())
        return ImageNoMemory;
    return ImageOk;
}

void TBitmap_Base::FillHeader()
{
    DibInfoHeader h;
    h.width = Width;
    h.height = Height;
    h.bitCount = uint16_t(BitCount);
    h.compression = MasksPresent ? DibCompressionMasks : DibCompressionNone;
    h.sizeImage = uint32_t(BlockSize);
    // A resolution of 0 means not given; the default goes into the header alone and the field
    // stays 0.
    h.xPelsPerMeter = XResolution ? XResolution : DibDefaultResolution;
    h.yPelsPerMeter = YResolution ? YResolution : DibDefaultResolution;
    h.clrUsed = uint32_t(ColourCount);
    h.clrImportant = uint32_t(ImportantColours);
    h.Write(BitmapAddress);
}

ImageResult TBitmap_Base::AllocateBitmap()
{
    // Computed afresh from the fields, so the check and the allocation do not depend on ReadHeader
    // having called ComputeSizes.
    ComputeSizes();
    ImageResult code = CheckHeaderValues();
    if (code != ImageOk)
        return code;
    // The zeros matter: DecodeRle4 ORs its nibbles into the pixels, and both run-length decoders
    // step over pixels they leave unwritten.
    Dib_ = DibBlock::Allocate(BlockSize, true);
    if (!Dib_)
        return ImageNoMemory;
    BitmapAddress = Dib_.Data();
    FillHeader();
    ColourTableAddress = BitmapAddress + DibInfoHeaderSize;
    // Masks sit right behind the header and push the colour table and the pixels back by
    // DibMaskBytes, which ComputeSizes has counted in.
    if (MasksPresent) {
        MaskAddress = ColourTableAddress;
        ColourTableAddress += DibMaskBytes;
    }
    PixelAddress = ColourTableAddress + ColourTableBytes;
    return ImageOk;
}

// A failure past AllocateBitmap leaves the partly filled block in Dib_, so the result code decides
// whether the picture is usable.
ImageResult TBitmap_Base::ReadInto(TFile& file, const char* options)
{
    ImageResult code = ReadHeader(file, options);
    if (code != ImageOk || (code = AllocateBitmap()) != ImageOk)
        return code;
    if (MasksPresent && file.Read(MaskAddress, DibMaskBytes) != DibMaskBytes)
        return ImageReadError;
    if (PaletteEntries(BitCount) != 0 && (code = ReadPalette(file, ColourTableAddress)) != ImageOk)
        return code;
    return ReadData(file, PixelAddress);
}

ImageResult TBitmap_Base::LoadFile(const char* path)
{
    Reset();
    std::error_code ec;
    // With ec the directory test reports an error as false instead of throwing, and Open then
    // decides.
    if (!path || !*path || std::filesystem::is_directory(path, ec))
        return ImageCannotOpen;
    TFile file;
    if (!file.Open(path, TFile::ReadOnly))
        return ImageCannotOpen;
    ImageResult code = ReadInto(file, nullptr);
    file.Close();
    return code;
}

ImageResult TBitmap_Base::Load(TFile& file, const char* options)
{
    // The old bitmap goes first, so a closed file too leaves the object empty.
    ReleaseDib();
    if (!file.IsOpen())
        return ImageCannotOpen;
    return ReadInto(file, options);
}

// --- option lookup ---------------------------------------------------------

namespace {

constexpr size_t MaxOptionsText = 100;

bool IsOptionSeparator(char c) { return c == ' ' || c == '\t' || c == ','; }

// Walks the words of the first 100 characters of the options text; `match`
// decides on each word (its start and length).
template <typename Match>
const char* FindWord(const char* options, Match match)
{
    if (!options)
        return nullptr;
    // A word running past the limit is cut there and matched on the part that is left.
    size_t length = strnlen(options, MaxOptionsText);
    size_t i = 0;
    while (i < length) {
        while (i < length && IsOptionSeparator(options[i]))
            ++i;
        size_t start = i;
        while (i < length && !IsOptionSeparator(options[i]))
            ++i;
        if (i > start && match(options + start, i - start))
            return options + start;
    }
    return nullptr;
}

bool SameLetters(const char* a, const char* b, size_t n)
{
    for (size_t k = 0; k < n; ++k)
        if (LowerCase(a[k]) != LowerCase(b[k]))
            return false;
    return true;
}

} // namespace

const char* TBitmap_Base::FindOption(const char* options, const char* name)
{
    size_t n = name ? std::strlen(name) : 0;
    return FindWord(options, [&](const char* word, size_t length) {
        // Equal length keeps "inv" from matching the word "invb"; an empty name matches nothing.
        return n > 0 && length == n && SameLetters(word, name, n);
    });
}

const char* TBitmap_Base::FindOptionValue(const char* options, const char* prefix)
{
    size_t n = prefix ? std::strlen(prefix) : 0;
    return FindWord(options, [&](const char* word, size_t length) {
        // The prefix "index=" finds "index=3" and returns the address of its first letter; the
        // caller adds 6 to reach the 3.
        return n > 0 && length >= n && SameLetters(word, prefix, n);
    });
}

// --- read-ahead ------------------------------------------------------------

TBitmap_Base::AHEAD::AHEAD() : buffer_(BufferSize) {}

int TBitmap_Base::AHEAD::Next(TFile& file)
{
    if (ended_)
        return -1;
    // Both start at 0, so the first call reads. The file then stands up to a whole buffer past the
    // byte returned, so one AHEAD has to serve a whole run of data.
    if (position_ >= count_) {
        size_t got = file.Read(buffer_.data(), BufferSize);
        if (got == 0) {
            ended_ = true;
            return -1;
        }
        count_ = uint32_t(got);
        position_ = 0;
    }
    return buffer_[position_++];
}

// --- byte ranges -----------------------------------------------------------

void StoreRgbEntries(const uint8_t* rgb, uint8_t* colourTable, uint32_t count)
{
    // Red, green, blue of 10, 20, 30 become 30, 20, 10, 0.
    for (uint32_t i = 0; i < count; ++i, rgb += 3, colourTable += 4) {
        colourTable[0] = rgb[2];
        colourTable[1] = rgb[1];
        colourTable[2] = rgb[0];
        colourTable[3] = 0;
    }
}

void InvertBytes(uint8_t* address, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        address[i] = uint8_t(~address[i]);
}

void FillBytes(uint8_t* address, uint8_t value, uint32_t count) { std::memset(address, value, count); }

uint32_t WriteInverted(TFile& file, const uint8_t* address, uint32_t count)
{
    constexpr uint32_t Piece = 1024;
    uint8_t buffer[Piece];
    uint32_t written = 0;
    while (written < count) {
        uint32_t n = count - written < Piece ? count - written : Piece;
        // Inverted in a copy, so the caller's bytes stay as they are; 2500 bytes go out as 1024,
        // 1024 and 452.
        std::memcpy(buffer, address + written, n);
        InvertBytes(buffer, n);
        size_t done = file.Write(buffer, n);
        written += uint32_t(done);
        if (done != n)
            break;
    }
    return written;
}
