#include "image/Gif.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/LzwStrings.h"
#include "support/ByteOrder.h"

namespace {

constexpr uint8_t ExtensionIntroducer = 0x21;
constexpr uint8_t ImageSeparator = 0x2C;
constexpr uint8_t Trailer = 0x3B;
constexpr uint8_t GraphicControlLabel = 0xF9;
constexpr uint8_t ApplicationLabel = 0xFF;
constexpr uint8_t CommentLabel = 0xFE;
// Comments are kept up to this length; the rest is read and dropped.
constexpr size_t CommentLimit = 65536;

// The place of image row r in the buffer of an interlaced image of height h:
// the rows come in four passes, 0, 8, 16, ...; 4, 12, ...; 2, 6, ...; 1, 3, ...
uint32_t InterlacedRow(uint32_t r, uint32_t h)
{
    const uint32_t pass1 = (h + 7) / 8, pass2 = (h + 3) / 8, pass3 = (h + 1) / 4;
    if (r % 8 == 0) return r / 8;
    if (r % 8 == 4) return pass1 + r / 8;
    if (r % 4 == 2) return pass1 + pass2 + r / 4;
    return pass1 + pass2 + pass3 + r / 2;
}

} // namespace

// Reads the data sub-blocks of an image as one stream of bytes; each
// sub-block is its length byte and that many bytes, a length of 0 ends the
// data. The file is read in large pieces; Finish puts it where a reader of
// whole sub-blocks would stand: behind the sub-block last begun.
class TGIF::SubBlocks {
public:
    explicit SubBlocks(TFile& file) : file_(file), start_(file.Position()) {}
    enum Result { Byte, Ended, ReadFailed };
    Result Next(uint8_t& byte)
    {
        if (left_ == 0) {
            const Result r = BeginBlock();
            if (r != Byte)
                return r;
        }
        --left_;
        ++taken_;
        byte = buffer_[position_++];
        return Byte;
    }
    // Reads and drops the rest of the sub-blocks.
    bool SkipRest()
    {
        uint8_t byte;
        Result r;
        while ((r = Next(byte)) == Byte) {}
        return r == Ended;
    }
    bool Finish() { return start_ >= 0 && file_.Seek(start_ + int64_t(taken_ + left_)); }

private:
    Result BeginBlock()
    {
        if (ended_)
            return Ended;
        if (!Have(1))
            return ReadFailed;
        const uint8_t length = buffer_[position_++];
        ++taken_;
        if (length == 0) {
            ended_ = true;
            return Ended;
        }
        // A sub-block cut short by the end of the file gives none of its bytes.
        if (!Have(length))
            return ReadFailed;
        left_ = length;
        return Byte;
    }
    // At least n bytes in the buffer from the position on.
    bool Have(uint32_t n)
    {
        if (count_ - position_ >= n)
            return true;
        std::memmove(buffer_, buffer_ + position_, count_ - position_);
        count_ -= position_;
        position_ = 0;
        while (count_ < n) {
            const size_t got = file_.Read(buffer_ + count_, sizeof buffer_ - count_);
            if (got == 0)
                return false;
            count_ += uint32_t(got);
        }
        return true;
    }

    TFile& file_;
    const int64_t start_;
    uint8_t buffer_[16384];
    uint32_t position_ = 0, count_ = 0;
    uint32_t left_ = 0;     // bytes of the current sub-block not yet taken
    uint64_t taken_ = 0;    // bytes taken from the file, length bytes included
    bool ended_ = false;
};

TGIF::TGIF() : TBitmap_Base("CompuServe Graphics Interchange Format", "GIF") {}

ImageResult TGIF::ReadHeader(TFile& file, const char* options)
{
    uint8_t h[13];
    if (!file.Seek(0) || file.Read(h, 6) != 6)
        return ImageReadError;
    if (std::memcmp(h, "GIF87a", 6) != 0 && std::memcmp(h, "GIF89a", 6) != 0)
        return ImageNotThisFormat;
    if (file.Read(h + 6, 7) != 7)
        return ImageReadError;
    const uint8_t packed = h[10];
    const uint8_t sizeField = packed & 7;
    GlobalTableBits = int16_t(sizeField + 1);
    // The bit count follows the table size whether or not a table is present.
    BitCount = sizeField == 0 ? 1 : sizeField <= 3 ? 4 : 8;
    if (packed & 0x80) {
        GlobalTableEntries = int16_t(1 << GlobalTableBits);
        const uint32_t bytes = uint32_t(GlobalTableEntries) * 3;
        if (file.Read(GlobalTable, bytes) != bytes)
            return ImageReadError;
        GlobalTablePresent = true;
        const uint8_t* entry = GlobalTable + 3 * h[11];
        Background = RgbQuad{entry[2], entry[1], entry[0], 0};
    }
    Width = GetU16(h + 6);
    Height = GetU16(h + 8);
    DataStart = int32_t(file.Position());
    ColourCount = PaletteEntries(BitCount);
    ComputeSizes();
    return ImageOk;
}

ImageResult TGIF::ReadPalette(TFile& file, uint8_t* colourTable)
{
    const uint8_t* table = Frame.localTablePresent ? LocalTable : GlobalTable;
    int32_t entries = Frame.localTablePresent ? Frame.coloursInUse : GlobalTableEntries;
    if (entries == 0 || entries > ColourCount)
        entries = ColourCount;
    StoreRgbEntries(table, colourTable, uint32_t(entries));
    if (Frame.transparent) {
        if (Frame.transparentIndex > 255)
            Frame.transparentIndex = 255;
        const uint8_t* entry = table + 3 * Frame.transparentIndex;
        Frame.transparentColour = RgbQuad{entry[2], entry[1], entry[0], 0};
    }
    return ImageOk;
}

ImageResult TGIF::ReadData(TFile& file, uint8_t* pixels)
{
    if (!file.Seek(DataStart))
        return ImageReadError;
    for (;;) {
        uint8_t block = 0;
        if (file.Read(&block, 1) != 1)
            return ImageReadError;
        ImageResult result = ImageOk;
        switch (block) {
        case 0x00:
            break;
        case ExtensionIntroducer:
            result = ReadExtension(file);
            break;
        case ImageSeparator:
            result = ReadImage(file);
            if (result == ImageOk)
                ++ImageCounter;
            break;
        case Trailer:
            return ImageNoImage;
        default:
            return ImageUnsupportedEncoding;
        }
        if (result != ImageOk)
            return result;
        if (ImageCounter == WantedImage)
            return ImageOk;
    }
}

ImageResult TGIF::ReadExtension(TFile& file)
{
    uint8_t label = 0;
    if (file.Read(&label, 1) != 1)
        return ImageReadError;
    // The first sub-block, and the bytes of all later ones joined.
    std::vector<uint8_t> firstBlock, rest;
    for (bool first = true;; first = false) {
        uint8_t length = 0;
        uint8_t bytes[256];
        if (file.Read(&length, 1) != 1)
            return ImageReadError;
        if (length == 0)
            break;
        if (file.Read(bytes, length) != length)
            return ImageReadError;
        if (first)
            firstBlock.assign(bytes, bytes + length);
        else if (rest.size() < CommentLimit)
            rest.insert(rest.end(), bytes, bytes + length);
    }

    switch (label) {
    case GraphicControlLabel:
        if (firstBlock.size() >= 4) {
            const uint8_t flags = firstBlock[0];
            Frame.transparent = flags & 1;
            Frame.userInput = (flags >> 1) & 1;
            Frame.disposal = (flags >> 2) & 7;
            Frame.delay = int32_t(GetU16(&firstBlock[1])) * 10;
            Frame.transparentIndex = firstBlock[3];
        }
        break;
    case ApplicationLabel:
        // "NETSCAPE2.0", then a sub-block 1, loop count low, high.
        if (firstBlock.size() == 11 && std::memcmp(firstBlock.data(), "NETSCAPE2.0", 11) == 0 && rest.size() >= 3 &&
            rest[0] == 1)
            Loops = GetU16(&rest[1]);
        break;
    case CommentLabel:
        firstBlock.insert(firstBlock.end(), rest.begin(), rest.end());
        if (CommentText.length() < CommentLimit)
            CommentText += string(reinterpret_cast<const char*>(firstBlock.data()),
                                  std::min(firstBlock.size(), CommentLimit - CommentText.length()));
        break;
    default:
        break;
    }
    return ImageOk;
}

ImageResult TGIF::ReadImage(TFile& file)
{
    uint8_t d[9];
    if (file.Read(d, sizeof d) != sizeof d)
        return ImageReadError;
    const uint32_t left = GetU16(d), top = GetU16(d + 2);
    const uint32_t width = GetU16(d + 4), height = GetU16(d + 6);
    const uint8_t packed = d[8];
    Frame.interlaced = (packed & 0x40) ? 1 : 0;
    Frame.leftAsRead = uint16_t(left);
    Frame.topAsRead = uint16_t(top);

    if (packed & 0x80) {
        const uint32_t entries = 1u << ((packed & 7) + 1);
        if (entries > (1u << BitCount))
            return ImageNotFound;
        if (file.Read(LocalTable, entries * 3) != entries * 3)
            return ImageReadError;
        Frame.coloursInUse = uint16_t(entries);
        Frame.localTablePresent = 1;
    } else {
        if (!GlobalTablePresent)
            return ImageNotFound;
        Frame.coloursInUse = uint16_t(GlobalTableEntries);
        Frame.localTablePresent = 0;
    }

    // One byte per pixel, and room behind; no buffer beyond the size limit.
    const uint64_t pixelCount = uint64_t(width) * height;
    PixelBuffer = DibBlock::Allocate(pixelCount + 256, false);
    if (!PixelBuffer)
        return ImageNoMemory;
    ImageResult result = DecodeLzw(file, uint32_t(pixelCount));
    if (result != ImageOk)
        return result;

    // The left edge moves down to a byte boundary of the bitmap row; the
    // image is clipped to the screen.
    const uint32_t placedLeft = ((uint32_t(BitCount) * left) & ~7u) / uint32_t(BitCount);
    uint32_t visibleHeight = height, visibleWidth = width;
    if (top + height > uint32_t(Height)) {
        if (top >= uint32_t(Height))
            return ImageOutsideScreen;
        visibleHeight = uint32_t(Height) - top;
    }
    if (placedLeft + width > uint32_t(Width)) {
        if (placedLeft >= uint32_t(Width))
            return ImageOutsideScreen;
        visibleWidth = uint32_t(Width) - placedLeft;
    }
    Frame.width = uint16_t(width);
    Frame.height = uint16_t(visibleHeight);
    Frame.left = uint16_t(placedLeft);
    Frame.top = uint16_t(top);

    CopyRows(width, height, visibleWidth);
    PixelBuffer.Reset();
    return ReadPalette(file, ColourTableAddress);
}

// Image row r goes to the screen row top + r, counted from the top; indices
// are cut to the bitmap's bit count so that none spills into its neighbour.
void TGIF::CopyRows(uint32_t imageWidth, uint32_t imageHeight, uint32_t visibleWidth)
{
    const uint8_t mask = uint8_t((1u << BitCount) - 1);
    for (uint32_t r = 0; r < Frame.height; ++r) {
        uint8_t* row = RowAddress(Height - 1 - int32_t(Frame.top + r));
        const uint32_t source = Frame.interlaced ? InterlacedRow(r, imageHeight) : r;
        const uint8_t* from = PixelBuffer.Data() + size_t(source) * imageWidth;
        if (BitCount == 8) {
            std::memcpy(row + Frame.left, from, visibleWidth);
            continue;
        }
        for (uint32_t x = 0; x < visibleWidth; ++x) {
            const uint32_t column = Frame.left + x;
            const uint8_t index = from[x] & mask;
            switch (BitCount) {
            case 8: row[column] = index; break;
            case 4: row[column / 2] |= uint8_t(index << (column % 2 == 0 ? 4 : 0)); break;
            case 1: row[column / 8] |= uint8_t(index << (7 - column % 8)); break;
            }
        }
    }
}

// LZW with codes packed from the least significant bit; the code size grows
// from minimum + 1 up to 12 bits. Pixels beyond the image are counted, not
// stored; what the data does not give stays 0.
ImageResult TGIF::DecodeLzw(TFile& file, uint32_t pixelCount)
{
    uint8_t size = 0;
    if (file.Read(&size, 1) != 1)
        return ImageReadError;
    // From 12 bits on the clear code would lie beyond the code table.
    if (size < 1 || size > 11)
        return ImageBadData;

    SubBlocks blocks(file);
    LzwStrings strings(PixelBuffer.Data(), pixelCount);
    bool readFailed = false;
    uint32_t bits = 0;
    int bitCount = 0;
    // Codes from the least significant bit on.
    auto readCode = [&](int codeSize) {
        while (bitCount < codeSize) {
            uint8_t byte = 0;
            const SubBlocks::Result r = blocks.Next(byte);
            if (r != SubBlocks::Byte) {
                readFailed = r == SubBlocks::ReadFailed;
                return -1;
            }
            bits |= uint32_t(byte) << bitCount;
            bitCount += 8;
        }
        const int code = int(bits & ((1u << codeSize) - 1));
        bits >>= codeSize;
        bitCount -= codeSize;
        return code;
    };
    ImageResult result = ImageOk;
    switch (strings.Decode<false, false>(size, readCode)) {
    case LzwStrings::Stop::EndCode:
        break;
    case LzwStrings::Stop::BadCode:
        result = blocks.SkipRest() ? ImageBadData : ImageReadError;
        break;
    default:
        // Without an end code the data must give the image exactly.
        result = readFailed ? ImageReadError : strings.Written() == pixelCount ? ImageOk : ImageBadData;
        break;
    }
    std::memset(PixelBuffer.Data() + strings.Stored(), 0, PixelBuffer.Size() - strings.Stored());
    return blocks.Finish() || result != ImageOk ? result : ImageResult(ImageReadError);
}
