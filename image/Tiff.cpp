/*
 * The whole file is loaded into one memory block, and numbers are picked out of it by offset.
 * ReadHeader loads it, finds the byte order and walks the first directory into the fields;
 * ReadPalette and ReadData work from that block, so ReadHeader must have succeeded before them.
 * ReadData takes the strips in turn, decoding compressed ones into a work block, and StoreRow
 * brings each row into the bitmap's layout. An offset outside the file gives 0 and sets
 * OutOfRange, which stays set and is tested after a group of reads. ReadData frees the file block
 * at its end, so it works once per ReadHeader.
 */
#include "image/Tiff.h"

#include <cstring>

#include "image/Dib.h"
#include "image/LzwStrings.h"

namespace {

enum Tag : uint16_t {
    TagImageWidth = 256,
    TagImageLength = 257,
    TagBitsPerSample = 258,
    TagCompression = 259,
    TagPhotometric = 262,
    TagFillOrder = 266,
    TagStripOffsets = 273,
    TagSamplesPerPixel = 277,
    TagRowsPerStrip = 278,
    TagStripByteCounts = 279,
    TagXResolution = 282,
    TagYResolution = 283,
    TagPlanarConfiguration = 284,
    TagResolutionUnit = 296,
    TagPredictor = 317,
    TagColourMap = 320,
    TagTileWidth = 322,
    TagTileLength = 323,
    TagExtraSamples = 338,
};

constexpr int16_t TypeShort = 3;
constexpr int16_t CompressionNone = 1;
constexpr int16_t CompressionLzw = 5;
// 32773 does not fit into 16 signed bits and becomes -32763. Compression is read through the same
// conversion, so the two still compare equal.
constexpr int16_t CompressionPackBits = int16_t(32773);
constexpr uint32_t EntryBytes = 12;


// Horizontal differencing: each byte holds the difference to the same byte
// of the pixel on its left, modulo 256. The sums run on in registers.

// n pixels red, green, blue (differences when `differenced`) into blue,
// green, red; `from` may be `to`.
void StoreRgbRow(const uint8_t* from, uint8_t* to, uint32_t n, bool differenced)
{
    // The sums start at 0 in each row, so the first pixel of a row stands as its full value. They
    // wrap on purpose: 250 followed by a difference of 10 gives 260, stored as 4.
    uint8_t red = 0, green = 0, blue = 0;
    for (uint32_t i = 0; i < n; ++i, from += 3, to += 3) {
        red = differenced ? uint8_t(red + from[0]) : from[0];
        green = differenced ? uint8_t(green + from[1]) : from[1];
        blue = differenced ? uint8_t(blue + from[2]) : from[2];
        // All three source bytes have been read by now, which is what lets the row be converted in
        // place.
        to[0] = blue;
        to[1] = green;
        to[2] = red;
    }
}

// n bytes of 8-bit differences; `from` may be `to`.
void UndoDifferences(const uint8_t* from, uint8_t* to, uint32_t n)
{
    uint8_t sum = 0;
    for (uint32_t i = 0; i < n; ++i)
        to[i] = sum = uint8_t(sum + from[i]);
}

} // namespace

TTIF::TTIF() : TBitmap_Base("Tagged Image File Format", "TIF") {}

uint16_t TTIF::Get16(uint64_t offset)
{
    // The offset has 64 bits so that the sum cannot wrap: 0xFFFFFFFF + 2 would be 1 in 32 bits and
    // pass the test.
    if (offset + 2 > FileImage.Size()) {
        OutOfRange = true;
        return 0;
    }
    const uint8_t* p = FileImage.Data() + offset;
    return LittleEndian ? uint16_t(p[0] | (p[1] << 8)) : uint16_t((p[0] << 8) | p[1]);
}

uint32_t TTIF::Get32(uint64_t offset)
{
    if (offset + 4 > FileImage.Size()) {
        OutOfRange = true;
        return 0;
    }
    const uint8_t* p = FileImage.Data() + offset;
    if (LittleEndian)
        return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

ImageResult TTIF::ReadHeader(TFile& file, const char* options)
{
    const int64_t length = file.Length();
    if (length < 0)
        return ImageReadError;
    // Tested before the length is used as an allocation size. An empty file gets a block of one
    // byte, so that it fails below as too short and not as lack of memory.
    if (uint64_t(length) > DibBlock::SizeLimit())
        return ImageNoMemory;
    // Filled whole by the read, or freed.
    FileImage = DibBlock::Allocate(length > 0 ? uint64_t(length) : 1, length == 0);
    if (!FileImage)
        return ImageNoMemory;
    if (!file.Seek(0) || file.Read(FileImage.Data(), size_t(length)) != size_t(length)) {
        FileImage.Reset();
        return ImageReadError;
    }
    // The result tells the failures apart: too short a file stays a read error, an unknown
    // byte-order mark is ImageNoImage, and a known mark without the 42 is ImageNotThisFormat.
    ImageResult result = ImageReadError;
    if (length >= 8) {
        const uint8_t* p = FileImage.Data();
        if (p[0] == 'I' && p[1] == 'I')
            LittleEndian = true;
        else if (p[0] == 'M' && p[1] == 'M')
            LittleEndian = false;
        else
            result = ImageNoImage;
        if (result != ImageNoImage) {
            // LittleEndian has to be settled before this first call of Get32.
            const uint32_t directory = Get32(4);
            result = Get16(2) != 42 || directory == 0 ? ImageResult(ImageNotThisFormat) : ReadDirectory(directory);
        }
    }
    // Only a successful header keeps the file in memory for the palette and the pixels.
    if (result != ImageOk)
        FileImage.Reset();
    return result;
}

ImageResult TTIF::ReadDirectory(uint32_t offset)
{
    const uint16_t entries = Get16(offset);
    // Entry i starts at offset + 2 + 12 * i: with the directory at 8, entry 2 is at 34. Tags that
    // do not occur leave the class defaults in place, such as one sample of one bit, uncompressed.
    for (uint32_t i = 0; i < entries && !OutOfRange; ++i)
        ReadEntry(uint64_t(offset) + 2 + uint64_t(i) * EntryBytes);
    if (OutOfRange)
        return ImageReadError;

    // Comes before the bit count is worked out, so that a known but unsupported feature is
    // reported as such and not as ImageNotFound.
    ImageResult result = CheckFeatures();
    if (result != ImageOk)
        return result;
    // Separated (CMYK), YCbCr and CIELab pictures, and transparency masks.
    if (Photometric == 4 || Photometric == 5 || Photometric == 6 || Photometric == 8)
        return ImageUnsupportedFeature;
    BitCount = BitCountOfPicture();
    if (BitCount != 1 && BitCount != 4 && BitCount != 8 && BitCount != 24)
        return ImageNotFound;
    // Sizes of 2^31 and more have turned negative in the signed fields and are caught here too.
    if (ImageWidth <= 0 || ImageLength <= 0)
        return ImageBadSize;
    // The bitmap keeps its dimensions in 16 bits.
    if (ImageWidth > DibMaxDimension || ImageLength > DibMaxDimension)
        return ImageUnsupportedFeature;
    Width = ImageWidth;
    Height = ImageLength;
    Grey = Photometric == 0 || Photometric == 1;
    // Converted only after the last entry, because the resolution unit has a higher tag number
    // than the two resolutions and usually follows them.
    XResolution = PixelsPerMetre(XResolutionValue);
    YResolution = PixelsPerMetre(YResolutionValue);
    ColourCount = PaletteEntries(BitCount);
    ComputeSizes();
    return ImageOk;
}

void TTIF::ReadEntry(uint64_t entry)
{
    const uint16_t tag = Get16(entry);
    const int16_t type = int16_t(Get16(entry + 2));
    const uint32_t count = Get32(entry + 4);
    const uint64_t value = entry + 8;
    // The type decides the width because a SHORT fills only the first two value bytes: a
    // big-endian 1 is stored as 00 01 00 00, which Get32 would read as 65536.
    auto shortOrLong = [&]() { return int32_t(type == TypeShort ? Get16(value) : Get32(value)); };
    auto inlineShort = [&]() { return int16_t(Get16(value)); };
    // A strip array stands in the entry when it fits into its 4 value bytes.
    auto arrayPosition = [&]() {
        // Two SHORTs take 4 bytes and stand in the entry; three take 6, and the entry then holds
        // their offset. The product is formed in 64 bits, since a count of 0x80000000 would
        // otherwise wrap to 0 and look as if it fitted.
        const uint64_t bytes = uint64_t(count) * (type == TypeShort ? 2 : 4);
        return bytes <= 4 ? uint32_t(value) : Get32(value);
    };

    switch (tag) {
    case TagImageWidth: ImageWidth = shortOrLong(); break;
    case TagImageLength: ImageLength = shortOrLong(); break;
    case TagRowsPerStrip: RowsPerStrip = shortOrLong(); break;
    case TagTileWidth: TileWidth = shortOrLong(); break;
    case TagTileLength: TileLength = shortOrLong(); break;
    case TagBitsPerSample:
        if (count == 1) {
            BitsPerSample = inlineShort();
        } else {
            // Several samples: 8 when the first three are 8, else unsupported.
            const uint32_t at = Get32(value);
            // The count is tested first, so nothing is read at `at` for an array of fewer than
            // three values.
            BitsPerSample = count >= 3 && Get16(at) == 8 && Get16(at + 2) == 8 && Get16(at + 4) == 8 ? 8 : 0;
        }
        break;
    case TagCompression: Compression = inlineShort(); break;
    case TagPhotometric: Photometric = inlineShort(); break;
    case TagFillOrder: FillOrder = inlineShort(); break;
    case TagSamplesPerPixel: SamplesPerPixel = inlineShort(); break;
    case TagPlanarConfiguration: PlanarConfiguration = inlineShort(); break;
    case TagResolutionUnit: ResolutionUnit = inlineShort(); break;
    case TagPredictor: Predictor = inlineShort(); break;
    case TagExtraSamples: ExtraSamples = inlineShort(); break;
    case TagStripOffsets:
        StripOffsetsCount = count;
        StripOffsetsType = type;
        StripOffsetsPosition = arrayPosition();
        break;
    case TagStripByteCounts:
        StripByteCountsCount = count;
        StripByteCountsType = type;
        StripByteCountsPosition = arrayPosition();
        break;
    case TagXResolution: XResolutionValue = Rational(Get32(value)); break;
    case TagYResolution: YResolutionValue = Rational(Get32(value)); break;
    case TagColourMap: ColourMapPosition = Get32(value); break;
    default: break;
    }
}

double TTIF::Rational(uint32_t offset)
{
    const uint32_t numerator = Get32(offset), denominator = Get32(uint64_t(offset) + 4);
    // A zero denominator counts as no resolution; PixelsPerMetre passes the 0 on.
    return denominator == 0 ? 0.0 : double(numerator) / double(denominator);
}

ImageResult TTIF::CheckFeatures() const
{
    // Other unknown compressions pass here and are refused in ReadData. A predictor needs 8-bit
    // samples because the differences are summed byte by byte, and without strip offsets there are
    // no pixels to find.
    const bool unsupported = Compression == 3 || Compression == 4 || Compression == 6 || FillOrder != 1 ||
                             PlanarConfiguration != 1 || ExtraSamples != 0 ||
                             (Predictor != 1 && BitsPerSample != 8) || TileWidth != 0 || TileLength != 0 ||
                             StripOffsetsCount == 0;
    return unsupported ? ImageUnsupportedFeature : ImageOk;
}

// Photometric 0 (white is zero), 1 (black is zero), 2 (RGB), 3 (palette);
// 0 for another value or a combination the reader does not know.
int16_t TTIF::BitCountOfPicture() const
{
    switch (Photometric) {
    case 0:
    case 1:
        // A 0 from here makes ReadDirectory answer ImageNotFound, for example for grey with 2
        // bits.
        return SamplesPerPixel == 1 && (BitsPerSample == 1 || BitsPerSample == 4 || BitsPerSample == 8)
                   ? BitsPerSample
                   : 0;
    case 2:
        return SamplesPerPixel == 3 && BitsPerSample == 8 ? 24 : 0;
    case 3:
        return SamplesPerPixel == 1 && (BitsPerSample == 4 || BitsPerSample == 8) ? BitsPerSample : 0;
    default:
        return 0;
    }
}

// Resolution unit 2 inch, 3 centimetre; another unit counts as inch. A
// value that no 32-bit number holds counts as none.
int32_t TTIF::PixelsPerMetre(double resolution) const
{
    if (resolution == 0)
        return 0;
    // 300 per inch gives 300 / 2.54 * 100 = 11811.02, stored as 11811.
    const double perMetre = ResolutionUnit == 3 ? resolution * 100 : resolution / 2.54 * 100;
    // The range is tested before the cast, because converting a double that does not fit an
    // int32_t is undefined.
    return perMetre < 2147483647.0 ? int32_t(perMetre) : 0;
}

ImageResult TTIF::ReadPalette(TFile& file, uint8_t* colourTable)
{
    const uint32_t n = 1u << BitCount;
    if (Grey) {
        // The step spreads the levels over 0 to 255: 15 * 17 = 255 for 4 bits, 1 * 255 for one
        // bit.
        const uint32_t step = BitCount == 8 ? 1 : BitCount == 4 ? 17 : 255;
        for (uint32_t i = 0; i < n; ++i) {
            // Photometric 0 runs backwards: with 4 bits, index 0 becomes 15 * 17 = 255, white, and
            // index 15 becomes 0.
            const uint8_t level = uint8_t((Photometric == 1 ? i : n - 1 - i) * step);
            uint8_t* entry = colourTable + 4 * i;
            entry[0] = entry[1] = entry[2] = level;
            entry[3] = 0;
        }
        return ImageOk;
    }
    // The colour map: n red, n green, n blue values of 16 bits; the high bytes count.
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t* entry = colourTable + 4 * i;
        // The three colours lie in separate runs: with n = 16, red starts at byte 0 of the map,
        // green at 32 and blue at 64. The table entry takes them in the order blue, green, red.
        entry[2] = uint8_t(Get16(ColourMapPosition + 2ull * i) >> 8);
        entry[1] = uint8_t(Get16(ColourMapPosition + 2ull * (n + i)) >> 8);
        entry[0] = uint8_t(Get16(ColourMapPosition + 2ull * (2 * n + i)) >> 8);
        entry[3] = 0;
    }
    return OutOfRange ? ImageReadError : ImageOk;
}

uint32_t TTIF::SourceRowBytes() const
{
    // Rows in the file are padded to whole bytes only, so this is not the bitmap's RowBytes. Ten
    // pixels of 1 bit take 2 bytes, five pixels of 4 bits take 3.
    switch (BitCount) {
    case 1: return (uint32_t(Width) + 7) / 8;
    case 4: return (uint32_t(Width) + 1) / 2;
    case 8: return uint32_t(Width);
    default: return 3 * uint32_t(Width);
    }
}

uint32_t TTIF::StripValue(uint32_t position, int16_t type, uint32_t index)
{
    // The 64-bit factors keep a large index from wrapping back into the file; Get16 and Get32 then
    // see the true offset.
    return type == TypeShort ? Get16(position + 2ull * index) : Get32(position + 4ull * index);
}

void TTIF::StoreRow(int32_t y, const uint8_t* source, uint64_t available)
{
    const uint32_t s = SourceRowBytes();
    // The file's top row goes to the highest row index: with a height of 100, y = 0 is stored in
    // row 99.
    uint8_t* row = RowAddress(Height - 1 - y);
    // The conversion then runs in place on the bitmap row. With predictor 2 the zeros behind the
    // data act as differences, so the missing pixels repeat the last sums.
    if (available < s) {
        // A row cut short by the end of its strip: the rest stays 0.
        std::memcpy(row, source, size_t(available));
        source = row;
    }
    // 24-bit rows always go through StoreRgbRow, as red and blue must change places even without
    // differences.
    if (BitCount == 24)
        StoreRgbRow(source, row, s / 3, Predictor == 2);
    else if (Predictor == 2)
        UndoDifferences(source, row, s);
    else if (source != row)
        std::memcpy(row, source, s);
}

ImageResult TTIF::ReadData(TFile& file, uint8_t* pixels)
{
    if (!FileImage)
        return ImageNoMemory;
    const uint32_t fileSize = FileImage.Size();
    const uint32_t s = SourceRowBytes();
    // -1, 0 and values beyond the picture mean one strip of all rows.
    const int32_t rows = RowsPerStrip <= 0 || RowsPerStrip > ImageLength ? ImageLength : RowsPerStrip;
    // Rounded up: 100 rows in strips of 30 give 129 / 30 = 4 strips, the last with 10 rows.
    const uint32_t strips = uint32_t((int64_t(ImageLength) + rows - 1) / rows);
    ImageResult result = ImageOk;
    // One work block for the strips in turn, cleared behind what each strip
    // decodes to.
    const bool compressed = Compression == CompressionLzw || Compression == CompressionPackBits;
    DibBlock work;
    // Room for one bitmap row more than the strip has, multiplied in 64 bits before Allocate sees
    // it.
    if (compressed && !(work = DibBlock::Allocate((uint64_t(rows) + 1) * RowBytes(), false))) {
        FileImage.Reset();
        return ImageNoMemory;
    }

    // A list with too few offsets ends the loop early without an error; the rows of the absent
    // strips are not written.
    for (uint32_t k = 0; k < strips && k < StripOffsetsCount && result == ImageOk; ++k) {
        const uint32_t offset = StripValue(StripOffsetsPosition, StripOffsetsType, k);
        // Without a byte count a compressed strip decodes to nothing and its rows become 0.
        // Uncompressed strips do not use the count.
        const uint32_t count =
            k < StripByteCountsCount ? StripValue(StripByteCountsPosition, StripByteCountsType, k) : 0;
        if (OutOfRange) {
            result = ImageReadError;
            break;
        }
        // An offset behind the end of the file leaves 0 bytes, and the pointer stays at the start
        // of the block, so no address outside it is formed.
        const uint64_t inFile = offset < fileSize ? fileSize - offset : 0;
        const uint8_t* input = FileImage.Data() + (offset < fileSize ? offset : 0);

        // Uncompressed strips are read straight from the file block and are bounded by the end of
        // the file.
        const uint8_t* strip = input;
        uint64_t available = inFile;
        if (compressed) {
            const uint32_t length = uint32_t(count < inFile ? count : inFile);
            const uint32_t decoded = Compression == CompressionLzw
                                         ? DecodeLzw(input, length, work.Data(), work.Size())
                                         : DecodePackBits(input, length, work.Data(), work.Size());
            // The whole block counts as available below, so rows behind the decoded bytes are
            // stored as well. Uncleared, they would show the strip before.
            std::memset(work.Data() + decoded, 0, work.Size() - decoded);
            strip = work.Data();
            available = work.Size();
        } else if (Compression != CompressionNone) {
            result = ImageUnsupportedFeature;
            break;
        }

        for (int32_t j = 0; j < rows; ++j) {
            // The last strip may have fewer rows than `rows`: with 100 rows in strips of 30, k = 3
            // and j = 10 give y = 100, and the loop ends.
            const int64_t y = int64_t(k) * rows + j;
            const uint64_t at = uint64_t(j) * s;
            if (y >= ImageLength || at >= available)
                break;
            StoreRow(int32_t(y), strip + at, available - at);
        }
    }
    FileImage.Reset();
    return result;
}

// LZW, TIFF variant: codes from the most significant bit, 9 to 12 bits; the
// code size grows one code earlier than in GIF, when the next entry reaches
// 2^size - 1.
uint32_t TTIF::DecodeLzw(const uint8_t* input, uint32_t length, uint8_t* output, uint32_t capacity)
{
    LzwStrings strings(output, capacity);
    uint32_t in = 0;
    uint64_t bits = 0; // the next bits from the top down
    int bitCount = 0;
    // Codes from the most significant bit on; the bytes behind the ones
    // counted may stand in the buffer already, as the same bits.
    auto readCode = [&](int codeSize) {
        if (bitCount < codeSize) {
            // `in` never passes `length`, so the difference cannot wrap. Eight bytes are loaded at
            // once while that many remain; the loop below takes the rest one by one.
            if (length - in >= 8) {
                const uint8_t* p = input + in;
                const uint64_t word = uint64_t(p[0]) << 56 | uint64_t(p[1]) << 48 | uint64_t(p[2]) << 40 |
                                      uint64_t(p[3]) << 32 | uint64_t(p[4]) << 24 | uint64_t(p[5]) << 16 |
                                      uint64_t(p[6]) << 8 | uint64_t(p[7]);
                // Bits of a partly counted byte may be in place already; the OR sets them to the
                // same values again.
                bits |= word >> bitCount;
                in += uint32_t(63 - bitCount) >> 3;
                // Adds the whole bytes that fitted. With 5 bits left, `in` moves by 58 >> 3 = 7
                // bytes and 5 | 56 = 61 = 5 + 7 * 8. This holds because bitCount is below the code
                // size here, thus at most 11.
                bitCount |= 56;
            } else {
                for (; bitCount <= 56 && in < length; bitCount += 8)
                    bits |= uint64_t(input[in++]) << (56 - bitCount);
                // A remainder too short for a code ends the input; -1 cannot be mistaken for a
                // code, since those are not negative.
                if (bitCount < codeSize)
                    return -1;
            }
        }
        const int code = int(bits >> (64 - codeSize));
        bits <<= codeSize;
        bitCount -= codeSize;
        return code;
    };
    strings.Decode<true, true>(8, readCode);
    return strings.Stored();
}

// PackBits: a signed header byte n; 0..127: n + 1 bytes follow as they are;
// -127..-1: the next byte 1 - n times; -128: nothing.
uint32_t TTIF::DecodePackBits(const uint8_t* input, uint32_t length, uint8_t* output, uint32_t capacity)
{
    uint32_t in = 0, out = 0;
    while (in < length && out < capacity) {
        // The cast makes the header signed: 0xFE is -2 and repeats the next byte 1 + 2 = 3 times,
        // while 0x02 copies three bytes.
        const int n = int8_t(input[in++]);
        // Must be sorted out before the negative case, which would take a value byte and repeat it
        // 129 times.
        if (n == -128)
            continue;
        if (n >= 0) {
            // A run is cut where the input or the block ends, so `out` cannot exceed the capacity.
            for (int i = 0; i <= n && in < length && out < capacity; ++i)
                output[out++] = input[in++];
        } else {
            if (in >= length)
                break;
            const uint8_t value = input[in++];
            for (int i = 0; i < 1 - n && out < capacity; ++i)
                output[out++] = value;
        }
    }
    return out;
}
