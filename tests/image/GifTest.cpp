// GIF reader and writer: the public suite, pictures built here from the
// block layout, and the writer read back by the reader.
#include <gtest/gtest.h>

#include <random>

#include "FormatSuite.h"
#include "image/Bmp.h"
#include "support/ByteOrder.h"
#include "image/Gif.h"

namespace {

// LZW codes packed from the least significant bit, each with its size.
std::vector<uint8_t> PackCodes(std::initializer_list<std::pair<int, int>> codes)
{
    // Codes {4, 3}, {1, 3}, {5, 3} fill 9 bits: 4 + (1 << 3) + (5 << 6) = 332, which goes out as
    // 0x4C and then 0x01. Fewer than 8 bits wait between codes, so even a 13-bit code fits in the
    // 32-bit store. The caller chooses every width; nothing here follows the growth of the code
    // table.
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int count = 0;
    for (auto [code, size] : codes) {
        bits |= uint32_t(code) << count;
        for (count += size; count >= 8; count -= 8, bits >>= 8)
            bytes.push_back(uint8_t(bits));
    }
    if (count > 0) bytes.push_back(uint8_t(bits));
    return bytes;
}

// Puts together a GIF file piece by piece: the block methods append to blocks in call order, and
// Build sets the header and global table in front. Nothing checks that the pieces fit, so tests
// can make broken files by choosing odd values or by editing blocks directly.
struct GifBuilder {
    uint16_t width = 1, height = 1;
    int tableSizeField = 1;   // 2^(n+1) entries
    bool globalTable = true;
    std::vector<uint8_t> blocks;

    // Entry i of the global table is (i, 2i, 3i).
    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> f = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
        PutU16(&f[6], width);
        PutU16(&f[8], height);
        // The size field is written even without a global table, since the reader takes the
        // bitmap's depth from it either way.
        f.push_back(uint8_t((globalTable ? 0x80 : 0) | tableSizeField));
        f.push_back(0);
        f.push_back(0);
        // 2 << n equals 2^(n+1): field 2 gives 8 entries, 24 bytes. The values are cut to 8 bits,
        // so they wrap in a large table: entry 100 has 300 - 256 = 44 as its blue.
        if (globalTable)
            for (int i = 0; i < (2 << tableSizeField); ++i) f.insert(f.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
        f.insert(f.end(), blocks.begin(), blocks.end());
        return f;
    }
    // The packed byte goes in as it is and must match localTable: 0x80 announces 2 entries, so 6
    // bytes; 0x87 announces 256, so 768 bytes. 0x40 marks the rows as interlaced.
    void Image(uint16_t left, uint16_t top, uint16_t w, uint16_t h, uint8_t packed, uint8_t minimumCodeSize,
               const std::vector<uint8_t>& data, const std::vector<uint8_t>& localTable = {})
    {
        uint8_t d[10] = {0x2C};
        PutU16(d + 1, left);
        PutU16(d + 3, top);
        PutU16(d + 5, w);
        PutU16(d + 7, h);
        d[9] = packed;
        blocks.insert(blocks.end(), d, d + 10);
        blocks.insert(blocks.end(), localTable.begin(), localTable.end());
        blocks.push_back(minimumCodeSize);
        SubBlocks(data);
    }
    // The sub-blocks are written as given, not split, so each must have 1 to 255 bytes: its length
    // goes into one byte, and a length of 0 would end the extension early.
    void Extension(uint8_t label, const std::vector<std::vector<uint8_t>>& subBlocks)
    {
        blocks.insert(blocks.end(), {0x21, label});
        for (const auto& s : subBlocks) {
            blocks.push_back(uint8_t(s.size()));
            blocks.insert(blocks.end(), s.begin(), s.end());
        }
        blocks.push_back(0);
    }
    // 300 bytes become sub-blocks of 255 and 45 bytes and a closing 0; empty data leaves the
    // closing 0 alone.
    void SubBlocks(const std::vector<uint8_t>& data)
    {
        for (size_t i = 0; i < data.size(); i += 255) {
            const size_t n = std::min<size_t>(255, data.size() - i);
            blocks.push_back(uint8_t(n));
            blocks.insert(blocks.end(), data.begin() + long(i), data.begin() + long(i + n));
        }
        blocks.push_back(0);
    }
    // Build does not add the trailer itself. Pictures made without this call end after their last
    // block, and the reader accepts that once it has its image.
    void Trailer() { blocks.push_back(0x3B); }
};

DecodeResult Decode(const GifBuilder& b, TGIF& reader)
{
    return DecodeBytes(reader, b.Build(), "t.gif");
}
DecodeResult Decode(const GifBuilder& b)
{
    TGIF reader;
    return Decode(b, reader);
}
TDib DecodeOk(const GifBuilder& b)
{
    DecodeResult r = Decode(b);
    // EXPECT, because ASSERT returns without a value and so cannot stand in a function that
    // returns a TDib.
    EXPECT_EQ(r.code, ImageOk);
    return TDib(std::move(r.dib));
}
// Colour-table index of pixel x of row y from the top.
int IndexAt(const TDib& dib, int x, int y)
{
    // The bitmap stores its bottom row first, so in a picture of height 3 the top row is stored
    // row 2. Within a byte the leftmost pixel has the highest bits.
    const uint8_t* row = dib.Bits() + size_t(dib.Height() - 1 - y) * dib.RowBytes();
    switch (dib.BitsPerPixel()) {
    case 8: return row[x];
    case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
    default: return (row[x / 8] >> (7 - x % 8)) & 1;
    }
}

// For the rows with an error code the pixel check has no effect; RunSuite goes on once the code
// matches. The factory gives every file a new reader, so no comment, loop count or frame data
// carries over from one to the next.
TEST(GifSuite, EveryFileAsTheTableSays)
{
    RunSuite("gif", [] { return std::make_unique<TGIF>(); },
             {
                 {"255-codes.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"4095-codes-clear.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"4095-codes.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"all-blues.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"all-greens.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"all-reds.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"animation-multi-image-explicit-zero-delay.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"animation-multi-image.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"animation-no-delays.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"animation-speed.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"animation-zero-delays.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"animation.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"comment.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"depth1.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"depth2.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"depth3.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"depth4.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"depth5.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"depth6.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"depth7.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"depth8.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"disabled-transparent.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"dispose-keep.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"dispose-none.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"dispose-restore-background.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"dispose-restore-previous.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"double-clears.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"extra-data.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"extra-pixels.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"four-colors.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"gif87a-animation.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"gif87a.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"high-color.gif", ImageNotFound, PixelCheck::Reference, "local colour tables of 256 entries in a 1-bit bitmap (the screen's table size field is 0)"},
                 {"icc-color-profile-empty.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"icc-color-profile.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"image-inside-bg.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"image-outside-bg.gif", ImageOutsideScreen, PixelCheck::Reference, "the image lies wholly outside the logical screen"},
                 {"image-overlap-bg.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"image-zero-height.gif", ImageReadError, PixelCheck::Reference, "the file ends inside the image's colour table"},
                 {"image-zero-size.gif", ImageReadError, PixelCheck::Reference, "the file ends inside the image's colour table"},
                 {"image-zero-width.gif", ImageBadData, PixelCheck::Reference, "LZW minimum code size 59"},
                 {"images-combine.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"images-overlap.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"interlace.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"invalid-ascii-comment.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"invalid-background.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"invalid-code.gif", ImageBadData, PixelCheck::Reference, "a code beyond the next table entry"},
                 {"invalid-colors.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"invalid-transparent.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"invalid-utf8-comment.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"large-codes.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"large-comment.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"local-color-table.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"loop-animexts.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"loop-buffer.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"loop-buffer_max.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"loop-infinite.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"loop-max.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"loop-once.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"many-clears.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"max-codes.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"max-height.gif", ImageBadSize, PixelCheck::Reference, "screen height 65535: a bitmap holds at most 32767"},
                 {"max-size.gif", ImageBadSize, PixelCheck::Reference, "screen 65535 x 65535: a bitmap holds at most 32767"},
                 {"max-width.gif", ImageBadSize, PixelCheck::Reference, "screen width 65535: a bitmap holds at most 32767"},
                 {"missing-pixels.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"no-clear-and-eoi.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"no-clear.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"no-data.gif", ImageNoImage, PixelCheck::Reference, "the trailer comes before any image"},
                 {"no-eoi.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"no-global-color-table.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"nul-application-extension.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"nul-comment.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"overflow-codes-max.gif", ImageBadData, PixelCheck::Reference, "LZW minimum code size 255"},
                 {"overflow-codes.gif", ImageBadData, PixelCheck::Reference, "LZW minimum code size 0"},
                 {"plain-text.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"transparent.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"unknown-application-extension.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"unknown-extension.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"unset-transparent.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"xmp-data-empty.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"xmp-data.gif", ImageOk, PixelCheck::Reference, nullptr},
                 {"zero-height.gif", ImageBadSize, PixelCheck::Reference, "screen height 0"},
                 {"zero-size.gif", ImageBadSize, PixelCheck::Reference, "screen width and height 0"},
                 {"zero-width.gif", ImageBadSize, PixelCheck::Reference, "screen width 0"},
             });
}

// Field 0 means 2 colours and 1 bit, fields 1 to 3 mean 4 to 16 colours and 4 bits, and from field
// 4 on, with 32 colours or more, the bitmap has 8 bits. The field decides even when no global
// table follows.
TEST(GifHeader, BitCountFollowsTheTableSize)
{
    struct Case {
        int sizeField;
        bool table;
        int bitCount;
    };
    const Case cases[] = {{0, true, 1}, {0, false, 1}, {1, true, 4}, {2, true, 4}, {3, false, 4},
                          {4, true, 8}, {7, true, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size field " << c.sizeField);
        // The picture's codes have minimum size 2: clear is 4, end is 5, and a code is 3 bits
        // wide. Code 1 is the pixel.
        GifBuilder b;
        b.tableSizeField = c.sizeField;
        b.globalTable = c.table;
        // A local table of 2 entries keeps the picture readable without a global one.
        b.Image(0, 0, 1, 1, 0x80, 2, PackCodes({{4, 3}, {1, 3}, {5, 3}}), {9, 9, 9, 8, 8, 8});
        TDib dib = DecodeOk(b);
        EXPECT_EQ(dib.BitsPerPixel(), c.bitCount);
        EXPECT_EQ(IndexAt(dib, 0, 0), 1);
    }

    // A global table of 8 entries in a 4-bit bitmap: entries 8 to 15 stay 0.
    GifBuilder b;
    b.tableSizeField = 2;
    b.Image(0, 0, 1, 1, 0, 3, PackCodes({{8, 4}, {7, 4}, {9, 4}}));
    TDib dib = DecodeOk(b);
    // Entry 7 is red 7, green 14, blue 21; RgbQuad lists blue first.
    EXPECT_EQ(dib.GetColor(7), (RgbQuad{21, 14, 7, 0}));
    for (uint32_t i = 8; i < 16; ++i) EXPECT_EQ(dib.GetColor(i), RgbQuad{}) << i;
}

TEST(GifBlocks, OrderAndRefusals)
{
    GifBuilder trailerFirst;
    trailerFirst.Trailer();
    trailerFirst.Image(0, 0, 1, 1, 0, 2, PackCodes({{4, 3}, {1, 3}, {5, 3}}));
    EXPECT_EQ(Decode(trailerFirst).code, ImageNoImage);

    GifBuilder unknown;
    // 0x2A is none of the three block starts: 0x21 extension, 0x2C image, 0x3B trailer.
    unknown.blocks.push_back(0x2A);
    EXPECT_EQ(Decode(unknown).code, ImageUnsupportedEncoding);

    GifBuilder bigLocal;
    // Field 3 makes a 4-bit bitmap, whose 16 entries cannot take the 256 of the local table. The
    // one pixel has index 1 and would fit; the table's size alone decides.
    bigLocal.tableSizeField = 3;
    bigLocal.Image(0, 0, 1, 1, 0x87, 8, PackCodes({{256, 9}, {1, 9}, {257, 9}}), std::vector<uint8_t>(768, 1));
    EXPECT_EQ(Decode(bigLocal).code, ImageNotFound);

    GifBuilder noTable;
    noTable.globalTable = false;
    noTable.Image(0, 0, 1, 1, 0, 2, PackCodes({{4, 3}, {1, 3}, {5, 3}}));
    EXPECT_EQ(Decode(noTable).code, ImageNotFound);

    GifBuilder cut;
    cut.Image(0, 0, 2, 1, 0, 2, PackCodes({{4, 3}, {1, 3}, {2, 3}, {5, 3}}));
    // The four codes take 2 bytes; dropping the closing 0 and the second of them leaves a
    // sub-block that promises 2 bytes and holds 1.
    cut.blocks.resize(cut.blocks.size() - 2);
    EXPECT_EQ(Decode(cut).code, ImageReadError);

    // A sub-block cut short by the end of the file gives none of its bytes,
    // not even the end code that stands in them.
    GifBuilder shortBlock;
    // Empty data leaves just the closing 0, which becomes a length of 10 with only 2 bytes behind
    // it.
    shortBlock.Image(0, 0, 1, 1, 0, 2, {});
    shortBlock.blocks.back() = 10;
    const std::vector<uint8_t> codes = PackCodes({{4, 3}, {1, 3}, {5, 3}});
    shortBlock.blocks.insert(shortBlock.blocks.end(), codes.begin(), codes.end());
    EXPECT_EQ(Decode(shortBlock).code, ImageReadError);

    // The pixel buffer holds one byte per pixel of the image, however small
    // the screen: an image of 65535 x 65535 needs more than any block.
    GifBuilder huge;
    // 65535 x 65535 is 4294836225: too large for a signed 32-bit count, though it still fits an
    // unsigned one.
    huge.Image(0, 0, 65535, 65535, 0, 2, PackCodes({{4, 3}, {1, 3}, {5, 3}}));
    EXPECT_EQ(Decode(huge).code, ImageNoMemory);
}

TEST(GifPlacement, ClippedToTheScreen)
{
    // Screen 2 x 2 at 4 bits; the image's left edge moves to an even column.
    GifBuilder right;
    right.width = right.height = 2;
    right.Image(2, 0, 1, 1, 0, 2, PackCodes({{4, 3}, {1, 3}, {5, 3}}));
    EXPECT_EQ(Decode(right).code, ImageOutsideScreen);
    GifBuilder below = right;
    below.blocks.clear();
    below.Image(0, 2, 1, 1, 0, 2, PackCodes({{4, 3}, {1, 3}, {5, 3}}));
    EXPECT_EQ(Decode(below).code, ImageOutsideScreen);

    // 1 x 2 at top 1 sticks out below: its first row stays, on the last row.
    GifBuilder out = right;
    out.blocks.clear();
    // Left 1 becomes 0, so index 3 lands in column 0 and column 1 stays 0. The second row, index
    // 2, would be screen row 2 and is dropped.
    out.Image(1, 1, 1, 2, 0, 2, PackCodes({{4, 3}, {3, 3}, {2, 3}, {5, 3}}));
    TDib dib = DecodeOk(out);
    EXPECT_EQ(IndexAt(dib, 0, 1), 3);
    EXPECT_EQ(IndexAt(dib, 1, 1), 0);
    EXPECT_EQ(IndexAt(dib, 0, 0), 0);
}

TEST(GifPlacement, InterlacedImageTallerThanTheScreenKeepsItsRows)
{
    // Image rows 0..4 hold 1..5, stored in pass order 0, 4, 2, 1, 3.
    GifBuilder b;
    b.width = 1;
    b.height = 3;
    b.tableSizeField = 2;
    // The rows must be put in order for the image's height of 5 before the screen cuts them.
    // Taking the first three stored rows as an interlaced picture of 3 rows, in order 0, 2, 1,
    // would show 1, 3, 5 instead of 1, 2, 3.
    b.Image(0, 0, 1, 5, 0x40, 3, PackCodes({{8, 4}, {1, 4}, {5, 4}, {3, 4}, {2, 4}, {4, 4}, {9, 4}}));
    TDib dib = DecodeOk(b);
    EXPECT_EQ(IndexAt(dib, 0, 0), 1);
    EXPECT_EQ(IndexAt(dib, 0, 1), 2);
    EXPECT_EQ(IndexAt(dib, 0, 2), 3);
}

TEST(GifPlacement, OddWidthAtFourBitsEndsWithAHalfByte)
{
    GifBuilder b;
    b.width = 3;
    b.tableSizeField = 2;
    b.Image(0, 0, 3, 1, 0, 3, PackCodes({{8, 4}, {1, 4}, {2, 4}, {3, 4}, {9, 4}}));
    TDib dib = DecodeOk(b);
    // The picture has one row, so the first stored row is the top one. Index 3 goes into the high
    // half of the second byte; the low half belongs to no pixel and stays 0.
    const uint8_t* row = dib.Bits();
    EXPECT_EQ(row[0], 0x12);
    EXPECT_EQ(row[1], 0x30);
}

// With minimum code size 2, clear is 4, end is 5 and the first table entry is 6. After the first
// pixel code, 6 may come before it is defined and means the last string plus its own first byte:
// 1, then 1 1. At the same place 7 is refused, as only the next entry can be understood that way.
TEST(GifLzw, Cases)
{
    struct Case {
        const char* what;
        uint16_t width;
        uint8_t minimumCodeSize;
        std::vector<uint8_t> data;
        ImageResult expected;
        std::vector<int> pixels;
    };
    // Size 9 puts clear at 512, end at 513 and the first entry at 514. Two codes 257 give a pixel
    // 1 each, 257 & 255, and define 514 as the pair of them, so 514 adds two more and the row of 4
    // is full.
    const Case cases[] = {
        {"KwKwK: a code defined by its own use", 3, 2, PackCodes({{4, 3}, {1, 3}, {6, 3}, {5, 3}}), ImageOk, {1, 1, 1}},
        {"no clear code first", 2, 2, PackCodes({{1, 3}, {0, 3}, {5, 3}}), ImageOk, {1, 0}},
        {"end code after half the pixels", 4, 2, PackCodes({{4, 3}, {1, 3}, {1, 3}, {5, 3}}), ImageOk, {1, 1, 0, 0}},
        // (Codes that end inside their last byte: the padding makes no code.)
        {"no end code, all pixels", 1, 2, PackCodes({{4, 3}, {1, 3}}), ImageOk, {1}},
        {"no end code, too few pixels", 3, 2, PackCodes({{4, 3}, {1, 3}}), ImageBadData, {}},
        {"a code beyond the next entry", 2, 2, PackCodes({{4, 3}, {1, 3}, {7, 3}, {5, 3}}), ImageBadData, {}},
        // Mended: a first code that is no single byte has no string.
        {"first code after a clear is a table code", 2, 2, PackCodes({{4, 3}, {6, 3}, {5, 3}}), ImageBadData, {}},
        {"first code after a clear is the end code", 2, 2, PackCodes({{4, 3}, {4, 3}, {1, 3}}), ImageBadData, {}},
        // Mended: from 12 bits on, the clear code lies beyond the table.
        {"minimum code size 12", 1, 12, PackCodes({{4096, 13}, {1, 13}}), ImageBadData, {}},
        {"minimum code size 0", 1, 0, PackCodes({{1, 1}, {0, 1}, {2, 2}}), ImageBadData, {}},
        // Mended: indices wider than the bitmap are cut to its bit count.
        {"index 3 in a 1-bit bitmap", 2, 2, PackCodes({{4, 3}, {3, 3}, {2, 3}, {5, 3}}), ImageOk, {1, 0}},
        {"more pixels than the image", 1, 2, PackCodes({{4, 3}, {1, 3}, {1, 3}, {1, 3}, {5, 3}}), ImageOk, {1}},
        {"minimum code size 9: the codes from 256 on stand for their low byte", 4, 9,
         PackCodes({{512, 10}, {257, 10}, {257, 10}, {514, 10}, {513, 10}}), ImageOk, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GifBuilder b;
        // Field 0 makes a 1-bit bitmap: indices keep their lowest bit, so 3 shows as 1 and 2 as 0.
        b.tableSizeField = 0;
        b.width = c.width;
        b.Image(0, 0, c.width, 1, 0, c.minimumCodeSize, c.data);
        DecodeResult r = Decode(b);
        ASSERT_EQ(r.code, c.expected);
        if (r.code != ImageOk) continue;
        TDib dib(std::move(r.dib));
        for (size_t x = 0; x < c.pixels.size(); ++x) EXPECT_EQ(IndexAt(dib, int(x), 0), c.pixels[x]) << x;
    }
}

// 0x0B is binary 01011: bit 0 for transparent, bit 1 for user input, and 0x0B >> 2 = 2 for the
// disposal. The delay bytes 02 01 are low byte first, 258 units of 10 ms, so 2580.
TEST(GifExtensions, KeptInTheObject)
{
    GifBuilder b;
    b.tableSizeField = 2;
    // Graphic control: transparent, user input, disposal 2, delay 0x0102 x 10 ms, index 7.
    b.Extension(0xF9, {{0x0B, 0x02, 0x01, 7}});
    // A loop sub-block longer than the usual 3 bytes is read by its length.
    b.Extension(0xFF, {{'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'}, {1, 0x34, 0x12, 0xAA, 0xBB}});
    // The text of a comment runs on over its sub-blocks, so the reader must join them.
    b.Extension(0xFE, {{'H', 'a', 'l', 'l', 'o', ' '}, {'W', 'e', 'l', 't'}});
    // Plain text is stepped over by its sub-block lengths, and the image behind it must still be
    // found.
    b.Extension(0x01, {{1, 2, 3}, {4}});
    b.Image(0, 0, 1, 1, 0, 3, PackCodes({{8, 4}, {7, 4}, {9, 4}}));
    TGIF reader;
    DecodeResult r = Decode(b, reader);
    ASSERT_EQ(r.code, ImageOk);
    const GifFrameInfo& frame = reader.FrameInfo();
    EXPECT_EQ(frame.transparent, 1);
    EXPECT_EQ(frame.userInput, 1);
    EXPECT_EQ(frame.disposal, 2);
    EXPECT_EQ(frame.delay, 2580);
    EXPECT_EQ(frame.transparentIndex, 7);
    EXPECT_EQ(frame.transparentColour, (RgbQuad{21, 14, 7, 0}));
    // Only the two bytes after the leading 1 count, low byte first: 0x34, 0x12. The 0xAA and 0xBB
    // behind them are skipped.
    EXPECT_EQ(reader.LoopCount(), 0x1234);
    EXPECT_EQ(reader.Comment().str(), "Hallo Welt");
    EXPECT_EQ(IndexAt(TDib(std::move(r.dib)), 0, 0), 7);
}

// A picture of `bits` bits with colour i = (i, 255 - i, 3i) and pixels from
// a seeded generator (runs of equal pixels now and then).
TDib MakePicture(int32_t width, int32_t height, int16_t bits, unsigned seed)
{
    _TDIB maker(width, height, bits);
    TDib dib(maker.TakeDib());
    for (uint32_t i = 0; i < (1u << bits); ++i)
        dib.SetColor(i, RgbQuad{uint8_t(3 * i), uint8_t(255 - i), uint8_t(i), 0});
    std::mt19937 random(seed);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = dib.Bits() + size_t(y) * dib.RowBytes();
        uint32_t value = 0;
        for (int32_t x = 0; x < width; ++x) {
            // In one draw of four the last value stays, which makes the runs; the mask keeps a
            // value within the colour table, 0 to 15 at 4 bits.
            if (random() % 4 != 0) value = random() & ((1u << bits) - 1);
            switch (bits) {
            case 8: row[x] = uint8_t(value); break;
            // Here and for 1 bit, |= only adds bits, so the new bitmap's rows must start as 0.
            case 4: row[x / 2] |= uint8_t(value << (x % 2 ? 0 : 4)); break;
            default: row[x / 8] |= uint8_t(value << (7 - x % 8)); break;
            }
        }
    }
    return dib;
}

ImageResult WriteGif(const std::string& path, const TDib& dib, const GifFrameInfo& frame, const string& comment,
                     int32_t loops)
{
    TFile file(path.c_str(), TFile::Create);
    TGIF writer;
    writer.SetComment(comment);
    writer.SetLoopCount(loops);
    // The order of the calls is the order in the file. A braced list is evaluated from left to
    // right and in full before the loop starts, so the later parts are attempted even after an
    // error; the result is that of the first one that failed.
    for (ImageResult r : {writer.WriteHeader(file, dib.Width(), dib.Height(), dib.BitsPerPixel(), dib),
                          writer.WriteFrameExtensions(file, frame, dib), writer.WriteImage(file, frame, dib),
                          writer.WriteComment(file), writer.WriteTrailer(file)})
        if (r != ImageOk) return r;
    return ImageOk;
}

TEST(GifWriter, ReadsBackTheSamePixels)
{
    struct Case {
        int32_t width, height;
        int16_t bits;
        bool interlaced;
    };
    // 300 x 200 at 8 bits fills the code table several times over.
    const Case cases[] = {{1, 1, 1, false}, {13, 7, 1, true}, {9, 5, 4, false}, {31, 17, 4, true},
                          {64, 3, 8, false}, {300, 200, 8, false}, {120, 90, 8, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.bits
                                        << (c.interlaced ? " interlaced" : ""));
        TDib picture = MakePicture(c.width, c.height, c.bits, unsigned(c.width * 7 + c.bits));
        GifFrameInfo frame;
        frame.interlaced = c.interlaced;
        // Only the colour is given, not the index: the writer has to find it in the table. The
        // green values of MakePicture differ from entry to entry, so entry 1 is the sole match and
        // the reader must report index 1.
        frame.transparent = 1;
        frame.transparentColour = picture.GetColor(1);
        // Milliseconds, stored in the file as 50 units of 10 ms; a delay that is no multiple of 10
        // could not come back exactly.
        frame.delay = 500;
        frame.disposal = 1;
        const std::string path = ScratchPath("roundtrip.gif");
        ASSERT_EQ(WriteGif(path, picture, frame, string("Kartolix"), 3), ImageOk);

        TGIF reader;
        DecodeResult r = DecodeWith(reader, path);
        std::remove(path.c_str());
        ASSERT_EQ(r.code, ImageOk);
        TDib back(std::move(r.dib));
        EXPECT_EQ(back.BitsPerPixel(), c.bits);
        // Compared as colours, so the written table is tested along with the indices, and row
        // padding does not matter.
        EXPECT_EQ(RgbPixels(back), RgbPixels(picture));
        EXPECT_EQ(reader.FrameInfo().transparentIndex, 1);
        EXPECT_EQ(reader.FrameInfo().delay, 500);
        EXPECT_EQ(reader.FrameInfo().disposal, 1);
        EXPECT_EQ(reader.LoopCount(), 3);
    }
}

TEST(GifWriter, BytesOfASmallPicture)
{
    // 2 x 1 at 1 bit, pixels 1, 0; no comment.
    TDib picture = MakePicture(2, 1, 1, 0);
    // Replaces the random pixels: the highest bit is the left pixel, so 0x80 is 1, 0.
    picture.Bits()[0] = 0x80;
    const std::string path = ScratchPath("small.gif");
    ASSERT_EQ(WriteGif(path, picture, GifFrameInfo{}, string(), 0), ImageOk);
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    std::remove(path.c_str());
    // The byte 0x00 after the size says that no global table follows; the colours go into a local
    // one.
    std::vector<uint8_t> expected = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x00, 0, 0};
    const std::vector<uint8_t> loop = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0',
                                       0x03, 0x01, 0, 0, 0x00};
    const std::vector<uint8_t> control = {0x21, 0xF9, 0x04, 0, 0, 0, 0, 0x00};
    const RgbQuad c0 = picture.GetColor(0), c1 = picture.GetColor(1);
    // 0x80 announces a local table of 2 entries. The 2 behind the colours is the minimum code
    // size, which GIF keeps at 2 for 1-bit pictures as well.
    std::vector<uint8_t> image = {0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0x80, c0.red, c0.green, c0.blue,
                                  c1.red, c1.green, c1.blue, 2};
    // Clear, 1, 0, end: 12 bits, packed to 0x0C, 0x0A.
    const std::vector<uint8_t> codes = PackCodes({{4, 3}, {1, 3}, {0, 3}, {5, 3}});
    image.push_back(uint8_t(codes.size()));
    image.insert(image.end(), codes.begin(), codes.end());
    image.push_back(0);
    // The image is followed directly by the trailer, since an empty comment writes no block.
    for (const std::vector<uint8_t>* part : std::initializer_list<const std::vector<uint8_t>*>{&loop, &control, &image})
        expected.insert(expected.end(), part->begin(), part->end());
    expected.push_back(0x3B);
    EXPECT_EQ(bytes, expected);
}

TEST(GifWriter, Refusals)
{
    // 24 bits have no colour table, and a GIF pixel is an index into one.
    _TDIB maker(2, 2, 24);
    TDib trueColour(maker.TakeDib());
    const std::string path = ScratchPath("refused.gif");
    EXPECT_EQ(WriteGif(path, trueColour, GifFrameInfo{}, string(), 0), ImageUnsupportedEncoding);

    // A file that takes no bytes: every write comes up short.
    TDib picture = MakePicture(4, 4, 4, 1);
    // Writing nothing leaves an empty file in place for the read-only opening.
    ASSERT_TRUE(WriteFileBytes(path, {}));
    TFile readOnly(path.c_str(), TFile::ReadOnly);
    TGIF writer;
    EXPECT_EQ(writer.WriteHeader(readOnly, 4, 4, 4, picture), ImageWriteError);
    // Called although the header failed: this method has to report a short write by itself.
    EXPECT_EQ(writer.WriteImage(readOnly, GifFrameInfo{}, picture), ImageWriteError);
    readOnly.Close();
    std::remove(path.c_str());
}

} // namespace
