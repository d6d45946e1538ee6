// BMP files: the info-header forms, bitmap arrays, options and the two
// run-length encodings, on files built byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "BmpBuilder.h"
#include "ImageTestUtil.h"
#include "image/Bmp.h"
#include "image/Dib.h"

namespace {

// `dib` is filled when `code` is ImageOk and otherwise stays as default-constructed, so tests
// check the code before they touch the data.
struct Loaded {
    ImageResult code;
    DibBlock dib;
};

// Sends the bytes through a real file so that the reader's public entry points are used. Null
// options take the LoadFile path; any other string, even an empty one, takes Load on an open file.
Loaded LoadBytes(const std::vector<uint8_t>& bytes, const char* options = nullptr)
{
    std::string path = ScratchPath("bmp-test.bmp");
    WriteFileBytes(path, bytes);
    _TDIB reader;
    Loaded l;
    if (options) {
        // The file object lives in this inner block, so it is gone before the path is removed
        // below; some platforms refuse to delete a file that is still open.
        TFile file(path.c_str(), TFile::ReadOnly);
        l.code = reader.Load(file, options);
    } else {
        l.code = reader.LoadFile(path.c_str());
    }
    // The reader ends with this function, so the block has to be taken out of it here for the
    // caller to keep.
    if (l.code == ImageOk)
        l.dib = reader.TakeDib();
    std::filesystem::remove(path);
    return l;
}

// An 8-bit picture 4 x 3, rows bottom-up, pixel values y * 16 + x.
BmpBuilder Pal8Picture()
{
    // Four 8-bit pixels fill a row of 4 bytes exactly, so the 12 pixel bytes hold no padding and
    // tests can compare them in one piece. The bottom row is 0, 1, 2, 3, the next 16 to 19 and the
    // top one 32 to 35, so a swapped row or column shows up.
    BmpBuilder b;
    b.width = 4;
    b.height = 3;
    b.bitCount = 8;
    b.palette = GreyPalette(256);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            b.pixels.push_back(uint8_t(y * 16 + x));
    return b;
}

// Finds the pixels in a decoded block, which has a 40-byte header, 12 bytes of masks for
// compression 3 and 4-byte colour entries. With 256 colours that is 40 + 1024 = 1064. It relies on
// clrUsed holding the real number of entries, not 0 for the default. The pointer is valid as long
// as the block is.
const uint8_t* Pixels(const DibBlock& dib)
{
    DibInfoHeader h = DibInfoHeader::Read(dib.Data());
    return dib.Data() + 40 + (h.compression == 3 ? 12 : 0) + 4 * h.clrUsed;
}

} // namespace

// The picture stays the same while the header length changes. A length of 16 ends right behind the
// bit count, so compression and the later fields are absent and must count as 0; the refused
// lengths fall outside or between the accepted ones.
TEST(Bmp, InfoHeaderLengths)
{
    struct Case { uint32_t length; ImageResult code; };
    const Case cases[] = {
        {16, ImageOk}, {20, ImageOk}, {36, ImageOk}, {40, ImageOk}, {42, ImageOk}, {44, ImageOk},
        {46, ImageOk}, {64, ImageOk}, {8, ImageUnsupportedVersion}, {14, ImageUnsupportedVersion},
        {41, ImageUnsupportedVersion}, {66, ImageUnsupportedVersion}, {108, ImageUnsupportedVersion},
        {124, ImageUnsupportedVersion},
    };
    for (const Case& c : cases) {
        BmpBuilder b = Pal8Picture();
        b.headerLength = c.length;
        Loaded l = LoadBytes(b.Build());
        ASSERT_EQ(l.code, c.code) << c.length;
        if (l.code != ImageOk)
            continue;
        DibInfoHeader h = DibInfoHeader::Read(l.dib.Data());
        // Whatever length the file had, the block carries a 40-byte header, and the colour count
        // left at 0 is written out as 2^8 = 256.
        EXPECT_EQ(h.size, 40u);
        EXPECT_EQ(h.clrUsed, 256u);
        EXPECT_EQ(0, std::memcmp(Pixels(l.dib), b.pixels.data(), 12)) << c.length;
        // Entry 255 is the one grey with the value 255 and lies at 40 + 1020 = 1060. A table read
        // one entry too early would give 254 here.
        EXPECT_EQ(l.dib.Data()[40 + 4 * 255], 255) << "palette read behind the header of length " << c.length;
    }
}

TEST(Bmp, Os2HeaderHasThreeBytePalette)
{
    BmpBuilder b = Pal8Picture();
    b.headerLength = 12;
    b.palette = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    // A 12-byte header has no field for the number of colours, so the file must hold the full 2^8
    // entries, 768 bytes at 3 bytes each. The added ones are zero.
    b.palette.resize(256);
    Loaded l = LoadBytes(b.Build());
    ASSERT_EQ(l.code, ImageOk);
    // Each entry gains a zero fourth byte on the way into the block. Reading the file's table in
    // steps of 4 would put the 4 of the second entry into the first.
    const uint8_t expected[8] = {1, 2, 3, 0, 4, 5, 6, 0};
    EXPECT_EQ(0, std::memcmp(l.dib.Data() + 40, expected, 8));
    EXPECT_EQ(0, std::memcmp(Pixels(l.dib), b.pixels.data(), 12));
}

// Each case starts from a picture that loads and changes it through a function pointer, so the
// expected code comes from that change. The limits are tested closely where it matters: "short
// pixels" leaves 11 of the 12 bytes needed.
TEST(Bmp, HeaderRefusals)
{
    struct Case { const char* what; void (*change)(BmpBuilder&); ImageResult code; };
    const Case cases[] = {
        {"width 0", [](BmpBuilder& b) { b.width = 0; }, ImageBadSize},
        {"height 0", [](BmpBuilder& b) { b.height = 0; }, ImageBadSize},
        {"negative width", [](BmpBuilder& b) { b.width = -4; }, ImageBadSize},
        {"width 40000", [](BmpBuilder& b) { b.width = 40000; }, ImageBadSize},
        {"planes 2", [](BmpBuilder& b) { b.planes = 2; }, ImageUnsupportedVersion},
        {"bit count 2", [](BmpBuilder& b) { b.bitCount = 2; }, ImageUnsupportedEncoding},
        {"OS/2 with 16 bits", [](BmpBuilder& b) { b.headerLength = 12; b.bitCount = 16; }, ImageUnsupportedEncoding},
        {"compression 4", [](BmpBuilder& b) { b.compression = 4; }, ImageUnsupportedCompression},
        {"RLE8 on 4 bits", [](BmpBuilder& b) { b.bitCount = 4; b.compression = 1; }, ImageUnsupportedCompression},
        {"RLE4 on 8 bits", [](BmpBuilder& b) { b.compression = 2; }, ImageUnsupportedCompression},
        {"masks on 8 bits", [](BmpBuilder& b) { b.compression = 3; }, ImageUnsupportedCompression},
        {"RLE top-down", [](BmpBuilder& b) { b.compression = 1; b.height = -3; }, ImageUnsupportedCompression},
        {"short pixels", [](BmpBuilder& b) { b.pixels.resize(11); }, ImageReadError},
        {"short palette", [](BmpBuilder& b) { b.palette.resize(3); b.pixels.clear(); }, ImageReadError},
        {"not BM", [](BmpBuilder&) {}, ImageNotThisFormat},
    };
    for (const Case& c : cases) {
        BmpBuilder b = Pal8Picture();
        c.change(b);
        std::vector<uint8_t> bytes = b.Build();
        // Build() writes the signature itself and has no field for it, so this case is changed in
        // the finished bytes and its `change` does nothing.
        if (std::string(c.what) == "not BM")
            bytes[1] = 'N';
        EXPECT_EQ(LoadBytes(bytes).code, c.code) << c.what;
    }
}

// `entries` is the table size expected in the block. Up to 8 bits, 0 means 2^bits and larger
// counts are cut to that, so 1000 becomes 256; at 24 bits the count is taken as given, and 0 means
// no table.
TEST(Bmp, ColoursUsedSetsTheTable)
{
    struct Case { uint16_t bits; uint32_t used; uint32_t entries; };
    const Case cases[] = {{8, 16, 16}, {8, 0, 256}, {8, 1000, 256}, {4, 0, 16}, {1, 0, 2}, {24, 0, 0}, {24, 5, 5}};
    for (const Case& c : cases) {
        BmpBuilder b = Pal8Picture();
        b.bitCount = c.bits;
        b.coloursUsed = c.used;
        // Writes as many entries as the reader is to consume, so that the pixels follow directly.
        // For 8 bits and 1000 used that is 256, for 8 and 16 it is 16, for 24 and 5 it is 5.
        b.palette = GreyPalette(int(c.bits < 16 ? (c.used && c.used < c.entries ? c.used : c.entries) : c.used));
        b.pixels.assign(DibRowBytes(c.bits, 4) * 3, 0x11);
        Loaded l = LoadBytes(b.Build());
        ASSERT_EQ(l.code, ImageOk) << c.bits << "/" << c.used;
        EXPECT_EQ(DibInfoHeader::Read(l.dib.Data()).clrUsed, c.entries);
        // For 8 bits with 16 colours this is 40 + 64 + 12 = 116 bytes; for 24 bits with 5 colours
        // it is 40 + 20 + 36 = 96.
        EXPECT_EQ(l.dib.Size(), 40 + 4 * c.entries + DibRowBytes(c.bits, 4) * 3);
    }
}

// The builder places the masks behind a 40-byte header but inside a 56-byte one, at offset 40 in
// both cases. The block must hold them behind its own 40-byte header either way.
TEST(Bmp, MasksStandBehindTheHeader)
{
    for (uint16_t bits : {uint16_t(16), uint16_t(32)}) {
        for (uint32_t length : {40u, 56u}) {
            BmpBuilder b;
            b.headerLength = length;
            b.width = 2;
            b.bitCount = bits;
            b.compression = 3;
            b.masks = bits == 16 ? std::vector<uint32_t>{0xF800, 0x07E0, 0x001F}
                                 : std::vector<uint32_t>{0xFF0000, 0xFF00, 0xFF};
            b.pixels.assign(DibRowBytes(bits, 2), 0xA5);
            Loaded l = LoadBytes(b.Build());
            ASSERT_EQ(l.code, ImageOk) << bits << "/" << length;
            DibInfoHeader h = DibInfoHeader::Read(l.dib.Data());
            EXPECT_EQ(h.compression, 3u);
            // 52 is the header plus three 4-byte masks, without a colour table. A row of two
            // pixels adds 4 bytes at 16 bits and 8 at 32 bits.
            EXPECT_EQ(l.dib.Size(), 52 + DibRowBytes(bits, 2));
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(GetU32(l.dib.Data() + 40 + 4 * k), b.masks[k]) << bits << "/" << length;
            EXPECT_EQ(l.dib.Data()[52], 0xA5);
        }
    }
}

TEST(Bmp, TopDownRowsAreTurned)
{
    BmpBuilder up = Pal8Picture();
    BmpBuilder down = Pal8Picture();
    down.height = -3;
    // Row y of the top-down file is row 2 - y of the other, so both files describe the same
    // picture.
    for (int y = 0; y < 3; ++y)
        std::memcpy(down.pixels.data() + 4 * y, up.pixels.data() + 4 * (2 - y), 4);
    Loaded a = LoadBytes(up.Build());
    Loaded b = LoadBytes(down.Build());
    ASSERT_EQ(a.code, ImageOk);
    ASSERT_EQ(b.code, ImageOk);
    ASSERT_EQ(a.dib.Size(), b.dib.Size());
    // Whole blocks are compared, headers included, so the negative height must also have become 3.
    EXPECT_EQ(0, std::memcmp(a.dib.Data(), b.dib.Data(), a.dib.Size()));
}

TEST(Bmp, BitmapArrayElements)
{
    // Two elements: "BA", header size, next, display w/h, then a bitmap.
    auto element = [](uint32_t next, const std::vector<uint8_t>& bitmap, uint32_t at) {
        std::vector<uint8_t> e(14);
        e[0] = 'B';
        e[1] = 'A';
        PutU32(e.data() + 6, next);
        std::vector<uint8_t> b = bitmap;
        // Build() counts the offset from the start of its own bitmap. The first one gives 14 + 40
        // + 1024 = 1078 and becomes 1092 behind its array header; the second, with its element at
        // 1104, becomes 1078 + 1104 + 14 = 2196.
        PutU32(b.data() + 10, GetU32(b.data() + 10) + at + 14);   // offsets count from the file's start
        e.insert(e.end(), b.begin(), b.end());
        return e;
    };
    BmpBuilder first = Pal8Picture();
    BmpBuilder second = Pal8Picture();
    // The highest value is 35, so adding 100 does not wrap, and no pixel value occurs in both
    // pictures.
    for (uint8_t& p : second.pixels)
        p = uint8_t(p + 100);
    std::vector<uint8_t> one = first.Build();
    uint32_t secondAt = uint32_t(14 + one.size());
    std::vector<uint8_t> file = element(secondAt, one, 0);
    std::vector<uint8_t> two = element(0, second.Build(), secondAt);
    file.insert(file.end(), two.begin(), two.end());

    // Without options the first element is loaded. The index counts from 0, and as the second
    // element's next field is 0, index 2 runs off the end of the chain.
    Loaded a = LoadBytes(file);
    ASSERT_EQ(a.code, ImageOk);
    EXPECT_EQ(0, std::memcmp(Pixels(a.dib), first.pixels.data(), 12));
    Loaded b = LoadBytes(file, "index=1");
    ASSERT_EQ(b.code, ImageOk);
    EXPECT_EQ(0, std::memcmp(Pixels(b.dib), second.pixels.data(), 12));
    EXPECT_EQ(LoadBytes(file, "index=2").code, ImageNotFound);
    // Spoils the signature of the second array header, which is reached through the first one's
    // next field. A broken link is reported differently from an index beyond the end.
    file[secondAt + 1] = 'X';
    EXPECT_EQ(LoadBytes(file, "index=1").code, ImageNotThisFormat);
}

TEST(Bmp, InvertOptions)
{
    BmpBuilder b;
    b.width = 8;
    b.bitCount = 1;
    b.palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    // Eight 1-bit pixels take one byte, four set and four clear; the other three bytes pad the row
    // to 4.
    b.pixels = {0xF0, 0, 0, 0};
    Loaded plain = LoadBytes(b.Build(), "");
    Loaded inv = LoadBytes(b.Build(), "inv");
    Loaded invb = LoadBytes(b.Build(), "invb");
    ASSERT_EQ(plain.code, ImageOk);
    ASSERT_EQ(inv.code, ImageOk);
    ASSERT_EQ(invb.code, ImageOk);
    EXPECT_EQ(plain.dib.Data()[40], 0);
    EXPECT_EQ(inv.dib.Data()[40], 255) << "entries 0 and 1 swapped";
    // The two colour entries end at 40 + 8 = 48, where the pixels begin. "inv" reverses the
    // picture through the palette, so the bits must stay as they were; doing both would cancel
    // out.
    EXPECT_EQ(inv.dib.Data()[48], 0xF0);
    EXPECT_EQ(invb.dib.Data()[40], 0) << "invb alone keeps the palette";
    EXPECT_EQ(invb.dib.Data()[48], 0x0F);
    EXPECT_EQ(invb.dib.Data()[49], 0xFF) << "the padding is inverted too";
}

namespace {

// Expected rows (bottom-up, each the row length) of a run-length picture.
struct RleCase {
    const char* what;
    uint16_t bits;
    int32_t width, height;
    // The stream as stored in the file: pairs of count and value, where a count of 0 starts an
    // escape. The byte after it is 0 for end of line, 1 for end of bitmap, 2 for a move right and
    // up by the next two bytes, and from 3 on the number of literal pixels.
    std::vector<uint8_t> data;
    std::vector<std::vector<uint8_t>> rows;
};

} // namespace

TEST(Bmp, RunLengthDecoding)
{
    // In the RLE8 delta case one pixel of 5 leaves the position at column 1, row 0; the move by 2
    // and 1 leads to column 3, row 1, where the 6 lands. In the RLE4 delta case the move leads to
    // column 3, an odd one, so the two 7s fall into the low half of byte 1 and the high half of
    // byte 2: 0x07, 0x70. In the width 9 case, 36 bits need 5 bytes, padded to 8.
    const RleCase cases[] = {
        {"RLE8 runs and end of line", 8, 4, 2, {2, 7, 1, 8, 0, 0, 3, 9, 0, 1}, {{7, 7, 8, 0}, {9, 9, 9, 0}}},
        {"RLE8 end of bitmap leaves the rows above 0", 8, 4, 3, {4, 1, 0, 0, 2, 2, 0, 1, 4, 9},
         {{1, 1, 1, 1}, {2, 2, 0, 0}, {0, 0, 0, 0}}},
        {"RLE8 delta passes over zeros", 8, 4, 3, {1, 5, 0, 2, 2, 1, 1, 6, 0, 1},
         {{5, 0, 0, 0}, {0, 0, 0, 6}, {0, 0, 0, 0}}},
        {"RLE8 odd literal has a pad byte", 8, 4, 2, {0, 3, 1, 2, 3, 0, 1, 4, 0, 1}, {{1, 2, 3, 4}, {0, 0, 0, 0}}},
        {"RLE8 run past the end is cut", 8, 4, 1, {255, 3, 255, 3, 0, 1}, {{3, 3, 3, 3}}},
        {"RLE8 truncated", 8, 4, 2, {2, 5, 0}, {{5, 5, 0, 0}, {0, 0, 0, 0}}},
        {"RLE4 width 9: end of line moves to the next 8-byte row", 4, 9, 2, {3, 0x12, 0, 0, 9, 0xAB, 0, 1},
         {{0x12, 0x10, 0, 0, 0, 0, 0, 0}, {0xAB, 0xAB, 0xAB, 0xAB, 0xA0, 0, 0, 0}}},
        {"RLE4 literal of 3 pixels takes two bytes", 4, 8, 1, {0, 3, 0x12, 0x30, 1, 0x40, 0, 1},
         {{0x12, 0x34, 0, 0}}},
        {"RLE4 literal of 5 pixels", 4, 8, 1, {0, 5, 0x12, 0x34, 0x50, 0, 1, 0x60, 0, 1}, {{0x12, 0x34, 0x56, 0}}},
        {"RLE4 delta", 4, 8, 2, {0, 2, 3, 1, 2, 0x77, 0, 1}, {{0, 0, 0, 0}, {0, 0x07, 0x70, 0}}},
    };
    for (const RleCase& c : cases) {
        BmpBuilder b;
        b.width = c.width;
        b.height = c.height;
        b.bitCount = c.bits;
        b.compression = c.bits == 8 ? 1 : 2;
        b.palette = GreyPalette(c.bits == 8 ? 256 : 16);
        b.pixels = c.data;
        Loaded l = LoadBytes(b.Build());
        // The truncated stream and the run past the end must load as well: decoding stops and the
        // pixels not reached stay 0.
        ASSERT_EQ(l.code, ImageOk) << c.what;
        uint64_t rowBytes = DibRowBytes(c.bits, c.width);
        ASSERT_EQ(l.dib.Size(), 40 + 4 * b.palette.size() + rowBytes * c.height) << c.what;
        DibInfoHeader h = DibInfoHeader::Read(l.dib.Data());
        EXPECT_EQ(h.compression, 0u) << "stored decoded";
        const uint8_t* px = Pixels(l.dib);
        for (size_t y = 0; y < c.rows.size(); ++y) {
            // The expected rows are full rows with their padding, so a decoder that writes into
            // the padding fails here as well.
            std::vector<uint8_t> row(px + y * rowBytes, px + y * rowBytes + c.rows[y].size());
            EXPECT_EQ(row, c.rows[y]) << c.what << ", row " << y;
        }
    }
}
