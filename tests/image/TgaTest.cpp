// TGA reader: the public suite, and pictures built here from the 18-byte
// header layout.
#include <gtest/gtest.h>

#include "FormatSuite.h"
#include "support/ByteOrder.h"
#include "image/Tga.h"

namespace {

// Checks the TGA reader against a table of sample files and against small files assembled in
// memory, where one header field or packet is varied at a time. A test fills a TgaBuilder, and
// Decode turns it into bytes for a new reader; DecodeOk also expects success and passes on the
// bitmap for pixel and palette checks. The builder does not compare its fields with one another,
// so a test can announce more than it supplies. Colours are written blue, green, red in file bytes
// and RgbQuad alike, and row 0 of PixelAt is the top row.
struct TgaBuilder {
    uint8_t mapType = 0, imageType = 2, mapEntrySize = 0, depth = 24, descriptor = 0;
    uint16_t firstMapIndex = 0, mapLength = 0;
    int16_t width = 1, height = 1;
    std::vector<uint8_t> id;
    std::vector<uint8_t> map;
    std::vector<uint8_t> data;

    // Joins header, identification, colour map and pixel data with nothing between them. The map
    // length in the header comes from mapLength, not from map.size(); the identification length is
    // counted, but it has one byte, so id must stay below 256 bytes. Header bytes 8 to 11 are not
    // set and remain 0.
    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> f(18, 0);
        f[0] = uint8_t(id.size());
        f[1] = mapType;
        f[2] = imageType;
        PutU16(&f[3], firstMapIndex);
        PutU16(&f[5], mapLength);
        f[7] = mapEntrySize;
        // The signed size is stored bit for bit: a width of -5 becomes 65531, which the size
        // refusals rely on.
        PutU16(&f[12], uint16_t(width));
        PutU16(&f[14], uint16_t(height));
        f[16] = depth;
        f[17] = descriptor;
        f.insert(f.end(), id.begin(), id.end());
        f.insert(f.end(), map.begin(), map.end());
        f.insert(f.end(), data.begin(), data.end());
        return f;
    }
};

// The reader lives for this one call, so nothing it keeps from one picture can carry over into the
// next.
DecodeResult Decode(const TgaBuilder& b)
{
    TTGA reader;
    return DecodeBytes(reader, b.Build(), "t.tga");
}

// Uses EXPECT_EQ because ASSERT_EQ returns without a value, which does not compile in a function
// that returns TDib. After a failed decode the test therefore goes on with whatever bitmap the
// result holds.
TDib DecodeOk(const TgaBuilder& b)
{
    DecodeResult r = Decode(b);
    EXPECT_EQ(r.code, ImageOk);
    return TDib(std::move(r.dib));
}

TEST(TgaSuite, EveryFileAsTheTableSays)
{
    // Each row holds the path, the expected result, the kind of pixel check and, for a refusal,
    // its reason. The lambda lets the suite create readers itself instead of sharing one made
    // here.
    RunSuite("tga", [] { return std::make_unique<TTGA>(); },
             {
                 {"200x32_p_bl_raw_origin.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/1x1_l_bl_raw.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/1x1_l_bl_rle.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/1x1_l_tl_raw.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/1x1_l_tl_rle.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_l_bl_raw.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_l_bl_rle.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_l_tl_raw.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_l_tl_rle.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_la_bl_raw.tga", ImageUnsupportedVersion, PixelCheck::Reference, "grey with alpha, 16 bits per pixel: grey pictures must have depth 8"},
                 {"common/200x32_la_bl_rle.tga", ImageUnsupportedVersion, PixelCheck::Reference, "grey with alpha, 16 bits per pixel: grey pictures must have depth 8"},
                 {"common/200x32_la_tl_raw.tga", ImageUnsupportedVersion, PixelCheck::Reference, "grey with alpha, 16 bits per pixel: grey pictures must have depth 8"},
                 {"common/200x32_la_tl_rle.tga", ImageUnsupportedVersion, PixelCheck::Reference, "grey with alpha, 16 bits per pixel: grey pictures must have depth 8"},
                 {"common/200x32_p_bl_raw.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_p_bl_rle.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_p_tl_raw.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_p_tl_rle.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_rgb_bl_raw.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_rgb_bl_rle.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_rgb_tl_raw.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_rgb_tl_rle.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_rgba_bl_raw.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_rgba_bl_rle.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_rgba_tl_raw.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"common/200x32_rgba_tl_rle.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"cross_scan_line.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"cross_scan_line_truncated.tga", ImageReadError, PixelCheck::Reference, "the file ends inside the run-length data"},
                 {"la.tga", ImageUnsupportedVersion, PixelCheck::Reference, "grey with alpha, 16 bits per pixel: grey pictures must have depth 8"},
                 {"p_16.tga", ImageUnsupportedLayout, PixelCheck::Reference, "colour map of 16-bit entries: map entries must be 24 bits"},
                 {"p_8.tga", ImageUnsupportedLayout, PixelCheck::Reference, "colour map of 8-bit entries (the file holds only its header): map entries must be 24 bits"},
                 {"rgb32rle.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"rgb32rle_bottom_right.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"rgb32rle_top_right.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"rgba16.tga", ImageOk, PixelCheck::Reference, nullptr},
                 {"tga_id_field.tga", ImageOk, PixelCheck::Reference, nullptr},
             });
}

TEST(TgaHeader, RefusalsByTypeAndDepth)
{
    struct Case {
        uint8_t type, depth, mapEntrySize;
        int16_t width;
        ImageResult expected;
    };
    // The pairs separate the checks: type 1 at depth 8 with 16-bit map entries fails on the map
    // alone, type 1 at depth 16 with 24-bit entries on the depth alone. Types 9, 10 and 11 are the
    // run-length forms of 1, 2 and 3. Widths 0 and -5 come with a type and depth that load
    // otherwise.
    const Case cases[] = {
        {1, 8, 16, 1, ImageUnsupportedLayout}, {1, 16, 24, 1, ImageUnsupportedVersion},
        {9, 8, 15, 1, ImageUnsupportedLayout}, {2, 8, 0, 1, ImageUnsupportedVersion},
        {10, 15, 0, 1, ImageUnsupportedVersion}, {3, 16, 0, 1, ImageUnsupportedVersion},
        {11, 24, 0, 1, ImageUnsupportedVersion}, {32, 8, 0, 1, ImageUnsupportedEncoding},
        {0, 8, 0, 1, ImageUnsupportedEncoding},  {2, 24, 0, 0, ImageBadSize},
        {3, 8, 0, -5, ImageBadSize},
    };
    for (const Case& c : cases) {
        // Without the casts a uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " depth " << int(c.depth));
        TgaBuilder b;
        b.imageType = c.type;
        b.depth = c.depth;
        b.mapEntrySize = c.mapEntrySize;
        b.width = c.width;
        // 64 bytes are more than one pixel takes at any of these depths, so a wrong result cannot
        // come from missing pixel data.
        b.data.assign(64, 0);
        EXPECT_EQ(Decode(b).code, c.expected);
    }
}

TEST(TgaRows, DescriptorBitFivePutsTheFirstRowOnTop)
{
    // Two rows: blue first, then red.
    TgaBuilder b;
    b.height = 2;
    b.data = {255, 0, 0, 0, 0, 255};
    b.descriptor = 0x20;
    TDib upright = DecodeOk(b);
    // The parentheses keep the preprocessor from splitting the macro argument at the commas inside
    // the braces.
    EXPECT_EQ(PixelAt(upright, 0, 0), (RgbQuad{255, 0, 0, 0}));
    EXPECT_EQ(PixelAt(upright, 0, 1), (RgbQuad{0, 0, 255, 0}));
    // The same bytes with the bit clear: the first stored row is now the bottom one, so red,
    // stored second, comes out on top.
    b.descriptor = 0;
    TDib stored = DecodeOk(b);
    EXPECT_EQ(PixelAt(stored, 0, 0), (RgbQuad{0, 0, 255, 0}));

    // Run-length colour-mapped pictures follow the same rule.
    TgaBuilder m;
    m.imageType = 9;
    m.mapType = 1;
    m.depth = 8;
    m.mapEntrySize = 24;
    m.mapLength = 2;
    m.map = {1, 2, 3, 4, 5, 6};
    m.height = 2;
    m.descriptor = 0x20;
    // Two raw packets of one pixel each, since header 0x00 means 0 + 1 pixels. Index 1 is stored
    // first, so the top row shows map entry 1, {4, 5, 6}.
    m.data = {0x00, 1, 0x00, 0};
    TDib mapped = DecodeOk(m);
    EXPECT_EQ(PixelAt(mapped, 0, 0), (RgbQuad{4, 5, 6, 0}));
    EXPECT_EQ(PixelAt(mapped, 0, 1), (RgbQuad{1, 2, 3, 0}));
}

TEST(TgaRuns, PacketGoesOnIntoTheNextRow)
{
    // Rows of 40 pixels: a raw packet of 12, then a run of 128 (header
    // 0xFF) that starts 28 pixels before the end of the row.
    TgaBuilder b;
    b.imageType = 10;
    b.width = 40;
    b.height = 4;
    b.descriptor = 0x20;
    // A header below 0x80 announces raw pixels, one more than its value: 11 gives 12.
    b.data.push_back(11);
    for (int i = 0; i < 12; ++i) b.data.insert(b.data.end(), {1, 1, 1});
    b.data.insert(b.data.end(), {0xFF, 9, 8, 7});
    // A run of 19 + 1 = 20 pixels; 12 + 128 + 20 = 160 = 40 * 4 fills the picture exactly.
    b.data.insert(b.data.end(), {0x80 | 19, 2, 2, 2});
    TDib dib = DecodeOk(b);
    EXPECT_EQ(PixelAt(dib, 11, 0), (RgbQuad{1, 1, 1, 0}));
    EXPECT_EQ(PixelAt(dib, 12, 0), (RgbQuad{9, 8, 7, 0}));
    // 128 - 28 = 100 pixels: rows 1 and 2 and 20 of row 3.
    EXPECT_EQ(PixelAt(dib, 39, 2), (RgbQuad{9, 8, 7, 0}));
    // The long run covers pixels 12 to 139, and 139 = 3 * 40 + 19, so columns 19 and 20 of row 3
    // lie on either side of its end.
    EXPECT_EQ(PixelAt(dib, 19, 3), (RgbQuad{9, 8, 7, 0}));
    EXPECT_EQ(PixelAt(dib, 20, 3), (RgbQuad{2, 2, 2, 0}));

    // A run past the last row is cut there.
    b.data[b.data.size() - 4] = 0xFF;
    // The changed byte is the header of the last packet: now a run of 128 where 20 pixels remain.
    // The decode must still succeed and fill the row to its last column.
    TDib cut = DecodeOk(b);
    EXPECT_EQ(PixelAt(cut, 39, 3), (RgbQuad{2, 2, 2, 0}));

    // So is a raw packet, in a file that ends with the last row's pixels:
    // the values the packet announces beyond it are not there to be read.
    b.data.resize(b.data.size() - 4);
    // 0x7F announces 128 raw pixels, and the 20 that follow are what the picture still needs.
    // Their blue values count from 0, so column 20 + i must show i; a reader that demanded all 128
    // would report a read error.
    b.data.push_back(0x7F);
    for (int i = 0; i < 20; ++i) b.data.insert(b.data.end(), {uint8_t(i), 5, 5});
    TDib raw = DecodeOk(b);
    EXPECT_EQ(PixelAt(raw, 20, 3), (RgbQuad{0, 5, 5, 0}));
    EXPECT_EQ(PixelAt(raw, 39, 3), (RgbQuad{19, 5, 5, 0}));
}

TEST(TgaRuns, FileEndingInsideAPacketIsAReadError)
{
    TgaBuilder b;
    b.imageType = 10;
    b.width = 4;
    b.data = {0x03, 1, 2, 3, 4, 5};   // a raw packet of 4 pixels with 2 bytes of them
    EXPECT_EQ(Decode(b).code, ImageReadError);
    b.data = {0x83, 1, 2};            // a run whose value is cut
    EXPECT_EQ(Decode(b).code, ImageReadError);
    b.data = {0x81, 1, 2, 3};         // 2 of 4 pixels, then no header
    EXPECT_EQ(Decode(b).code, ImageReadError);

    TgaBuilder m;
    m.imageType = 9;
    m.mapType = 1;
    m.depth = 8;
    m.mapEntrySize = 24;
    m.mapLength = 1;
    m.map = {1, 2, 3};
    m.width = 8;
    // The colour-mapped path with 1-byte pixels: a complete raw packet of two valid indexes, then
    // the end of the file with 6 of the 8 pixels still due.
    m.data = {0x01, 0, 0};
    EXPECT_EQ(Decode(m).code, ImageReadError);
}

TEST(TgaPixels, SixteenAndThirtyTwoBitsBecomeTwentyFour)
{
    TgaBuilder b;
    b.depth = 16;
    b.width = 3;
    // Each 5-bit channel moves up by 3 with nothing filled in below: 31 << 3 = 248, not 255. Bytes
    // 0x1F, 0x80 form 0x801F, whose top bit must not affect the colour.
    b.data = {0xFF, 0x7F, 0x1F, 0x80, 0xE0, 0x03};   // 0x7FFF; blue 31 with bit 15; green 31
    TDib dib = DecodeOk(b);
    ASSERT_EQ(dib.BitsPerPixel(), 24);
    EXPECT_EQ(PixelAt(dib, 0, 0), (RgbQuad{248, 248, 248, 0}));
    EXPECT_EQ(PixelAt(dib, 1, 0), (RgbQuad{248, 0, 0, 0}));
    EXPECT_EQ(PixelAt(dib, 2, 0), (RgbQuad{0, 248, 0, 0}));

    b.depth = 32;
    b.width = 2;
    // The fourth byte of each pixel is dropped; if it were kept in the row, pixel 1 would begin
    // with 99.
    b.data = {1, 2, 3, 99, 4, 5, 6, 99};
    TDib wide = DecodeOk(b);
    EXPECT_EQ(PixelAt(wide, 0, 0), (RgbQuad{1, 2, 3, 0}));
    EXPECT_EQ(PixelAt(wide, 1, 0), (RgbQuad{4, 5, 6, 0}));
    // Two pixels take 6 bytes and a bitmap row is padded to 8, so byte 6 is the first filler byte.
    EXPECT_EQ(wide.Bits()[6], 0);   // row padding
}

TEST(TgaPalette, MapEntriesBeyondTheTableAreDropped)
{
    struct Case {
        uint16_t first, length;
        int firstSet, lastSet;   // entries that take map values
    };
    // Index and length are unsigned: 0x8000 lies beyond the table, not before it.
    const Case cases[] = {{250, 10, 250, 255}, {0, 3, 0, 2}, {0x8000, 4, -1, -1}, {255, 300, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << " length " << c.length);
        TgaBuilder b;
        b.imageType = 1;
        b.mapType = 1;
        b.depth = 8;
        b.mapEntrySize = 24;
        b.firstMapIndex = c.first;
        b.mapLength = c.length;
        // The map holds every entry it announces, even those with no place in the table, so the
        // file is not short. Blue counts from 1, which tells a copied first entry from an
        // untouched zero one.
        for (int i = 0; i < c.length; ++i) b.map.insert(b.map.end(), {uint8_t(i + 1), 0x10, 0x20});
        b.data = {0};
        TDib dib = DecodeOk(b);
        for (int i = 0; i < 256; ++i) {
            // Table entry i takes map entry i - first: with first 250, entry 250 has blue 1 and
            // entry 255 blue 6, and the last four map entries are dropped. Entries outside the
            // range must stay zero.
            const bool set = c.firstSet >= 0 && i >= c.firstSet && i <= c.lastSet;
            EXPECT_EQ(dib.GetColor(uint32_t(i)), set ? (RgbQuad{uint8_t(i - c.first + 1), 0x10, 0x20, 0}) : RgbQuad{})
                << "entry " << i;
        }
    }
}

TEST(TgaPalette, GreyPicturesGetAGreyRamp)
{
    TgaBuilder b;
    b.imageType = 3;
    b.depth = 8;
    b.width = 2;
    // The file has no map. The pixel byte 200 serves as an index into the ramp the reader
    // supplies, which gives grey 200.
    b.data = {0, 200};
    TDib dib = DecodeOk(b);
    EXPECT_EQ(dib.GetColor(200), (RgbQuad{200, 200, 200, 0}));
    EXPECT_EQ(PixelAt(dib, 1, 0), (RgbQuad{200, 200, 200, 0}));
}

TEST(TgaData, PixelsFollowIdentificationAndMap)
{
    TgaBuilder b;
    b.id = {'h', 'e', 'l', 'l', 'o'};
    b.mapType = 1;
    b.mapEntrySize = 15;   // counts as 16 bits: 2 bytes per entry
    b.mapLength = 3;
    // The true-colour pixel starts at 18 + 5 + 6 = 29. Counting 15 bits as one byte would start
    // three bytes early, and the filler would show as an 0xEE pixel.
    b.map.assign(6, 0xEE);
    b.data = {7, 8, 9};
    TDib dib = DecodeOk(b);
    EXPECT_EQ(PixelAt(dib, 0, 0), (RgbQuad{7, 8, 9, 0}));
    // Two of the pixel's three bytes are left.
    b.data.pop_back();
    EXPECT_EQ(Decode(b).code, ImageReadError);
}

} // namespace
