// The routines around the packed bitmap: the fixed palette, copies, the
// picture object, flipping, mirroring, row conversions, transparency passes.
#include <gtest/gtest.h>

#include <cstring>

#include "image/Bmp.h"
#include "support/ByteOrder.h"
#include "image/Dib.h"
#include "image/Palette.h"
#include "image/RowConvert.h"
#include "image/TDib.h"
#include "image/Transparency.h"

namespace {

// An empty bitmap from the size constructor, its pixels filled with a
// pattern, and the block handed out.
class PatternDib : public _TDIB {
public:
    // Byte x of row y is x * 37 + y * 11 + 1, cut to 8 bits: row 0 starts 1, 38, 75 and row 1
    // starts with 12, so neighbouring bytes and rows differ. The test of PixelAddress skips the
    // filling when there is no pixel memory. Padding is cleared last because the filling covers
    // whole rows.
    PatternDib(int32_t w, int32_t h, int16_t bits) : _TDIB(w, h, bits)
    {
        for (int32_t y = 0; y < h && PixelAddress; ++y)
            for (uint32_t x = 0; x < DibRowBytes(bits, w); ++x)
                RowAddress(y)[x] = uint8_t(x * 37 + y * 11 + 1);
        ClearPadding();
    }
    const uint8_t* Pixels() const { return PixelAddress; }
    uint64_t Bytes() const { return PixelBytes; }
    // Copies the bytes, so the snapshot stays as it was when the bitmap is flipped or mirrored
    // later.
    std::vector<uint8_t> Snapshot() const { return {PixelAddress, PixelAddress + PixelBytes}; }

private:
    // Bits beyond the width stay 0, as in every row we store.
    void ClearPadding()
    {
        // For 10 pixels of 1 bit, used is 10 and bits 10 to 31 of the 4-byte row are cleared; bit
        // 10 is mask 0x20 of byte 1. Without this, leftover pattern in the padding could make
        // whole-row comparisons fail after mirroring.
        uint64_t used = uint64_t(BitCount) * Width;
        for (int32_t y = 0; y < Height; ++y)
            for (uint64_t bit = used; bit < RowBytes() * 8ull; ++bit)
                RowAddress(y)[bit / 8] &= uint8_t(~(0x80 >> (bit % 8)));
    }
};

// The leftmost pixel sits in the highest bit: pixel 9 is bit 6 of byte 1.
uint8_t Pixel1(const uint8_t* row, int x) { return (row[x / 8] >> (7 - x % 8)) & 1; }

// Pixel x of a row of 1, 4, 8 or 24 bits (sub-byte pixels from the high bits).
uint32_t PixelValue(const uint8_t* row, int32_t x, int bits)
{
    switch (bits) {
    case 1: return Pixel1(row, x);
    // Even pixels are in the high half of the byte, odd ones in the low half.
    case 4: return (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
    case 8: return row[x];
    // Reads three bytes per pixel, so it suits 24 bits only; the mirror test keeps 16 and 32 bits
    // away from it.
    default: return uint32_t(row[3 * x]) | uint32_t(row[3 * x + 1]) << 8 | uint32_t(row[3 * x + 2]) << 16;
    }
}

} // namespace

TEST(BitmapRoutines, OrthoPaletteEntries)
{
    struct Case { int index; RgbColour colour; };
    // The expected colours fit an index of three red bits, three green and two blue, each spread
    // over 0 to 255. Index 100 is 011 001 00: red 3 * 255 / 7 = 109, green 36, blue 0. 0x93 is 100
    // 100 11: red and green 146, blue 255.
    const Case cases[] = {
        {0, {0, 0, 0}}, {3, {0, 0, 255}}, {28, {0, 255, 0}}, {100, {109, 36, 0}}, {224, {255, 0, 0}},
        {255, {255, 255, 255}}, {0x93, {146, 146, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OrthoPaletteTable()[c.index], c.colour) << c.index;

    // Two 16-bit words come first, then 256 entries of 4 bytes, so entry 100 starts at 404. Its
    // red comes first, unlike the blue-first colour table inside a bitmap.
    std::vector<uint8_t> block(OrthoPaletteBytes);
    BuildOrthoPalette(block.data());
    EXPECT_EQ(GetU16(&block[0]), 0x300);
    EXPECT_EQ(GetU16(&block[2]), 256);
    const uint8_t entry100[4] = {109, 36, 0, 0};   // red, green, blue, flags
    EXPECT_EQ(0, std::memcmp(&block[4 + 4 * 100], entry100, 4));
}

TEST(BitmapRoutines, DuplicateGlobal)
{
    // Duplicating an empty block gives an empty block.
    EXPECT_FALSE(DuplicateGlobal(DibBlock()));
    DibBlock block = DibBlock::Allocate(70000, false);
    ASSERT_TRUE(block);
    // Mixing in i >> 8 makes neighbouring runs of 256 bytes differ: byte 0 is 0, byte 256 is 1.
    for (uint32_t i = 0; i < block.Size(); ++i)
        block.Data()[i] = uint8_t(i ^ (i >> 8));
    DibBlock copy = DuplicateGlobal(block);
    ASSERT_TRUE(copy);
    // Different addresses show that this is a real copy and not a second handle to the same
    // memory.
    EXPECT_NE(copy.Data(), block.Data());
    ASSERT_EQ(copy.Size(), block.Size());
    EXPECT_EQ(0, std::memcmp(copy.Data(), block.Data(), block.Size()));
}

TEST(BitmapRoutines, EmptyBitmapOfAGivenSize)
{
    _TDIB dib(9, 3, 4);
    ASSERT_TRUE(dib.Dib());
    // Borrow leaves ownership with the _TDIB, so view must not be used after it. The cast is there
    // because Dib() hands out a const reference.
    TDib view = TDib::Borrow(const_cast<DibBlock&>(dib.Dib()));
    ASSERT_TRUE(view.IsOk());
    EXPECT_EQ(view.Width(), 9);
    EXPECT_EQ(view.Height(), 3);
    EXPECT_EQ(view.NumColors(), 16u);
    // Header, 16 palette entries of 4 bytes, and three rows of 9 * 4 = 36 bits padded to 8 bytes:
    // 128 in all.
    EXPECT_EQ(dib.Dib().Size(), 40u + 64u + 8u * 3u);
    EXPECT_TRUE(std::all_of(dib.Dib().Data() + 40, dib.Dib().Data() + dib.Dib().Size(), [](uint8_t b) { return b == 0; }));
    // A zero width or a depth of 7 leaves the object without a block, which is how the constructor
    // reports failure.
    EXPECT_FALSE(_TDIB(0, 3, 8).Dib());
    EXPECT_FALSE(_TDIB(3, 3, 7).Dib());
}

TEST(BitmapRoutines, PictureObjectOverABlock)
{
    PatternDib source(5, 3, 8);
    DibBlock block = source.TakeDib();
    // Noted before the move, so that later addresses can be measured from it and the last line can
    // show that the memory never changed place.
    const uint8_t* data = block.Data();
    TDib dib(std::move(block));
    ASSERT_TRUE(dib.IsOk());
    EXPECT_TRUE(dib.OwnsBlock());
    EXPECT_EQ(dib.RowBytes(), 8u);
    EXPECT_EQ(dib.Bits(), data + 40 + 1024);
    // After the 40-byte header and 256 * 4 = 1024 palette bytes, the rows run from bottom to top.
    // Row 0 of 3 is therefore 2 rows of 8 bytes in, and row 2 starts at offset 0.
    EXPECT_EQ(DibPixelAddress(dib, 0, 0), data + 40 + 1024 + 2 * 8) << "row 0 from the top is the last in memory";
    EXPECT_EQ(DibPixelAddress(dib, 4, 2), data + 40 + 1024 + 4);
    // Positions equal to the width or height, or below zero, give a null address.
    EXPECT_EQ(DibPixelAddress(dib, 5, 0), nullptr);
    EXPECT_EQ(DibPixelAddress(dib, 0, 3), nullptr);
    EXPECT_EQ(DibPixelAddress(dib, -1, 0), nullptr);

    dib.SetColor(7, {1, 2, 3, 0});
    EXPECT_EQ(dib.GetColor(7), (RgbQuad{1, 2, 3, 0}));
    // The fourth byte plays no part in the search, so 9 still matches the stored 0. The other
    // entries are zero from the constructor, so 7 is the only match.
    EXPECT_EQ(dib.FindColor({1, 2, 3, 9}), 7);
    EXPECT_EQ(dib.FindColor({1, 2, 4, 0}), -1);
    // One past the last index gives a zero entry.
    EXPECT_EQ(dib.GetColor(256), RgbQuad{});

    TDib moved = std::move(dib);
    EXPECT_TRUE(moved.IsOk());
    // The moved-from object must report that it holds no picture.
    EXPECT_FALSE(dib.IsOk());
    TDib borrowed = TDib::Borrow(const_cast<DibBlock&>(moved.Block()));
    EXPECT_FALSE(borrowed.OwnsBlock());
    // A borrowing object has no block to give away, so Release returns an empty one and the owner
    // keeps its own.
    EXPECT_FALSE(borrowed.Release());
    DibBlock back = moved.Release();
    EXPECT_EQ(back.Data(), data);
}

TEST(BitmapRoutines, PictureObjectRefusesBadHeaders)
{
    PatternDib source(4, 4, 8);
    DibBlock good = source.TakeDib();
    // A value written over one header field at the given offset. Size 2 is for the 16-bit fields:
    // planes at 12 and bit count at 14 are neighbours, so a 4-byte write would change both.
    struct Case { const char* what; uint32_t offset; uint32_t value; int size; };
    // The good block has exactly 4 rows of 4 bytes, so a height of 5 asks for 20 pixel bytes where
    // there are 16.
    const Case cases[] = {
        {"header 39", 0, 39, 4}, {"header 200", 0, 200, 4}, {"width 0", 4, 0, 4}, {"height 0", 8, 0, 4},
        {"width 40000", 4, 40000, 4}, {"planes 2", 12, 2, 2}, {"bits 2", 14, 2, 2}, {"run-length", 16, 1, 4},
        {"300 colours", 32, 300, 4}, {"rows past the block", 8, 5, 4},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so exactly one field is wrong at a time.
        DibBlock copy = DuplicateGlobal(good);
        if (c.size == 4)
            PutU32(copy.Data() + c.offset, c.value);
        else
            PutU16(copy.Data() + c.offset, uint16_t(c.value));
        TDib dib(std::move(copy));
        EXPECT_FALSE(dib.IsOk()) << c.what;
        EXPECT_EQ(dib.Bits(), nullptr) << c.what;
    }
    DibBlock topDown = DuplicateGlobal(good);
    // A negative height marks rows stored from the top down; -4 still means 4 rows, so the block
    // size fits.
    PutU32(topDown.Data() + 8, uint32_t(-4));
    TDib dib(std::move(topDown));
    ASSERT_TRUE(dib.IsOk());
    EXPECT_EQ(DibPixelAddress(dib, 0, 0), dib.Bits()) << "a top-down picture starts with its top row";
}

TEST(BitmapRoutines, FlipAndMirrorTwiceGiveTheSamePicture)
{
    for (int16_t bits : {int16_t(1), int16_t(4), int16_t(8), int16_t(16), int16_t(24), int16_t(32)}) {
        // The widths give both full and partly used bytes: 33 pixels of 1 bit leave a single pixel
        // in the fifth byte of an 8-byte row.
        for (int32_t width : {1, 7, 10, 33}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, width " << width);
            PatternDib dib(width, 5, bits);
            const std::vector<uint8_t> before = dib.Snapshot();
            const uint32_t rowBytes = DibRowBytes(bits, width);
            ASSERT_EQ(dib.FlipVertical(), ImageOk);
            // With 5 rows the middle one, row 2, has to stay where it is.
            for (int32_t y = 0; y < 5; ++y)
                EXPECT_EQ(0, std::memcmp(dib.Pixels() + y * rowBytes, before.data() + (4 - y) * rowBytes, rowBytes))
                    << "row " << y << " is the old row " << 4 - y;
            ASSERT_EQ(dib.FlipVertical(), ImageOk);
            EXPECT_EQ(dib.Snapshot(), before) << "flip twice";

            ASSERT_EQ(dib.MirrorHorizontal(), ImageOk);
            // For these depths the call returns ImageOk and changes nothing, so success alone
            // doesn't mean that the picture was mirrored.
            if (bits == 16 || bits == 32) {
                EXPECT_EQ(dib.Snapshot(), before) << "left as it is";
            } else {
                for (int32_t y = 0; y < 5; ++y)
                    for (int32_t x = 0; x < width; ++x)
                        ASSERT_EQ(PixelValue(dib.Pixels() + y * rowBytes, x, bits),
                                  PixelValue(before.data() + y * rowBytes, width - 1 - x, bits))
                            << "pixel " << x << " of row " << y << " is the old pixel " << width - 1 - x;
            }
            ASSERT_EQ(dib.MirrorHorizontal(), ImageOk);
            // The snapshots include the padding, so it has to come back as zero along with the
            // pixels.
            EXPECT_EQ(dib.Snapshot(), before) << "mirror twice";
        }
    }
}

TEST(BitmapRoutines, MirrorOneBitRowOfWidthTen)
{
    // The row begins with byte 1, and the two pixels from byte 1 of the row are 0, so only pixel 7
    // is set. After mirroring it must be pixel 9 - 7 = 2.
    PatternDib dib(10, 1, 1);
    std::vector<uint8_t> before = dib.Snapshot();
    ASSERT_EQ(dib.MirrorHorizontal(), ImageOk);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(Pixel1(dib.Pixels(), x), Pixel1(before.data(), 9 - x)) << x;
    // 0x3F covers the six bits after pixel 9. Reversing whole bytes would bring padding to the
    // front, so the pixels also have to be shifted.
    EXPECT_EQ(dib.Pixels()[1] & 0x3F, 0) << "the padding stays at the end";
}

TEST(BitmapRoutines, RowConversions)
{
    // Bytes are in the order blue, green, red, so 0, 0, 255 is red.
    const uint8_t bgr[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 0};   // red, green, blue, white, black
    uint8_t one[1] = {};
    Row24To1(bgr, one, 5);
    EXPECT_EQ(one[0], 0b01010000) << "red 0, green 1, blue 0, white 1, black 0";
    uint8_t back[15] = {};
    Row1To24(one, back, 5);
    const uint8_t bw[] = {0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(back, bw, 15));

    // Starts as zeros, so the check of byte 3 can tell whether the fourth byte was touched.
    uint8_t wide[20] = {};
    Row24To32(bgr, wide, 5);
    EXPECT_EQ(wide[4 * 2], 255);
    EXPECT_EQ(wide[3], 0) << "fourth byte not written";
    uint8_t narrow[15] = {};
    Row32To24(wide, narrow, 5);
    EXPECT_EQ(0, std::memcmp(narrow, bgr, 15));

    uint8_t v16[10] = {};
    Row24To16(bgr, v16, 5);
    // Five bits per colour with red on top: red is bits 10 to 14, green 5 to 9, blue 0 to 4.
    EXPECT_EQ(GetU16(v16), 0x7C00);
    EXPECT_EQ(GetU16(v16 + 2), 0x03E0);
    EXPECT_EQ(GetU16(v16 + 4), 0x001F);
    const uint8_t max16[2] = {0xFF, 0xFF};
    uint8_t grey[3] = {};
    Row16To24(max16, grey, 1);
    EXPECT_EQ(0, std::memcmp(grey, "\xF8\xF8\xF8", 3)) << "0x7FFF gives 248 and bit 15 is ignored";

    // The three 16-bit pixels sit at the end of the 9-byte row, from offset 3. Working forwards,
    // pixel 0 is read from 3-4 and written to 0-2, pixel 1 read from 5-6 and written to 3-5, so no
    // write reaches a pixel not yet read.
    uint8_t row[3 * 3] = {};
    PutU16(row + 3, 0x7C00);
    PutU16(row + 5, 0x03E0);
    PutU16(row + 7, 0x001F);
    Row16To24InPlace(row, 3);
    const uint8_t expanded[] = {0, 0, 248, 0, 248, 0, 248, 0, 0};
    EXPECT_EQ(0, std::memcmp(row, expanded, 9));

    // Values above 15 are limited to 15, not cut to their low bits: 200 gives 15, where masking
    // would give 8. With five values the last low half stays 0.
    const uint8_t values[] = {0, 14, 15, 200, 3};
    uint8_t packed[3] = {};
    Row8To4(values, packed, 5);
    EXPECT_EQ(packed[0], 0x0E);
    EXPECT_EQ(packed[1], 0xFF);
    EXPECT_EQ(packed[2], 0x30);

    PaletteTable ortho = PaletteTable::Ortho();
    uint8_t indices[5] = {};
    Row24To8(bgr, indices, 5, ortho);
    // The five colours are exact palette entries, so going to indices and back loses nothing.
    const uint8_t expectedIndices[] = {224, 28, 3, 255, 0};
    EXPECT_EQ(0, std::memcmp(indices, expectedIndices, 5));
    uint8_t again[15] = {};
    Row8To24(indices, again, 5, ortho);
    EXPECT_EQ(0, std::memcmp(again, bgr, 15));

    PaletteTable four;
    four.count = 4;
    four.entries[0] = {0, 0, 0};
    four.entries[1] = {255, 0, 0};
    four.entries[2] = {0, 255, 0};
    four.entries[3] = {0, 0, 255};
    uint8_t nibbles[3] = {};
    Row24To4(bgr, nibbles, 5, four);
    EXPECT_EQ(nibbles[0], 0x12);
    // White differs from red, green and blue in two channels each and from black in three. Index 1
    // wins the tie, in the low half after blue's 3.
    EXPECT_EQ(nibbles[1], 0x30 | 1) << "white is as near to red as to the others: the first wins";
    EXPECT_EQ(nibbles[2], 0x00);
    uint8_t fromNibbles[15] = {};
    // Only three pixels go back, since white has become red and would no longer match.
    Row4To24(nibbles, fromNibbles, 3, four);
    EXPECT_EQ(0, std::memcmp(fromNibbles, bgr, 9));
}

TEST(BitmapRoutines, SizeRoutines)
{
    struct Case { uint32_t colours; int bits; };
    // Each pair sits on either side of a limit: 2 colours fit 1 bit and 3 need 4, 256 fit 8 bits
    // and 257 need 16.
    const Case cases[] = {{0, 1}, {2, 1}, {3, 4}, {16, 4}, {17, 8}, {256, 8}, {257, 16}, {65536, 16}, {65537, 24}};
    for (const Case& c : cases)
        EXPECT_EQ(BitCountForColours(c.colours), c.bits) << c.colours;
    DibInfoHeader h;
    h.width = 9;
    h.height = 3;
    h.bitCount = 4;
    EXPECT_EQ(HeaderRowBytes(h), 8u);
    // The row a picture would have with its sides exchanged: 3 pixels of 4 bits are 12 bits, 2
    // bytes, padded to 4.
    EXPECT_EQ(HeaderRowBytesOfHeight(h), 4u);
    EXPECT_EQ(HeaderPixelBytes(h), 24u);
    h.height = -3;
    // The sign of the height only tells the row order, so the byte count stays 8 * 3.
    EXPECT_EQ(HeaderPixelBytes(h), 24u);

    // The object's bitmap: rows from the width, and from the height when turned.
    struct Object { int32_t w, h; int16_t bits; uint32_t row, turned; };
    const Object objects[] = {{9, 3, 4, 8, 4}, {3, 33, 1, 4, 8}, {5, 300, 24, 16, 900}};
    for (const Object& o : objects) {
        _TDIB dib(o.w, o.h, o.bits);
        EXPECT_EQ(dib.RowBytes(), o.row) << o.w << " x " << o.h;
        EXPECT_EQ(dib.RowBytesOfHeight(), o.turned) << o.w << " x " << o.h;
    }
}

TEST(BitmapRoutines, TransparencyPassesRestoreThePicture)
{
    for (int16_t bits : {int16_t(8), int16_t(24), int16_t(32)}) {
        PatternDib source(6, 2, bits);
        TDib dib(source.TakeDib());
        ASSERT_TRUE(dib.IsOk());
        RgbQuad key{};
        if (bits == 8) {
            // Every entry gets its own colour, because the constructor's zero entries are all
            // alike and a key taken from them would match the whole table.
            for (uint32_t i = 0; i < 256; ++i)
                dib.SetColor(i, {uint8_t(i), uint8_t(255 - i), 9, 0});
            key = dib.GetColor(dib.Bits()[0]);
        } else {
            // The key's fourth byte is 0 while the 32-bit pattern has another value there, so the
            // match must rest on the three colour bytes.
            key = {dib.Bits()[0], dib.Bits()[1], dib.Bits()[2], 0};
        }
        std::vector<uint8_t> before(dib.Block().Data(), dib.Block().Data() + dib.Block().Size());
        {
            TransparencyPasses passes(dib, key);
            ASSERT_TRUE(passes.Supported());
            // The key colour turns white and other colours black. At 8 bits this shows in the
            // colour table, at 24 and 32 bits in the pixels.
            passes.MaskPass();
            if (bits == 8)
                EXPECT_EQ(dib.GetColor(dib.Bits()[0]), (RgbQuad{255, 255, 255, 0}));
            else
                EXPECT_EQ(dib.Bits()[0], 255);
            if (bits != 8) {
                EXPECT_EQ(dib.Bits()[bits / 8], 0) << "other colours black";
            }
            // Run directly after the mask pass, with no Restore between. The key pixel is white by
            // now, yet it must still be recognised and turned black.
            passes.ColourPass();
            if (bits == 8)
                EXPECT_EQ(dib.GetColor(dib.Bits()[0]), RgbQuad{});
            else
                EXPECT_EQ(dib.Bits()[0], 0);
            passes.Restore();
            EXPECT_EQ(std::vector<uint8_t>(dib.Block().Data(), dib.Block().Data() + dib.Block().Size()), before);
            // Alters the picture once more, so that the destructor at the end of this block has
            // something to undo.
            passes.MaskPass();
        }
        EXPECT_EQ(std::vector<uint8_t>(dib.Block().Data(), dib.Block().Data() + dib.Block().Size()), before)
            << "restored when the passes end";
    }
    PatternDib sixteen(3, 3, 16);
    TDib dib16(sixteen.TakeDib());
    // At 16 bits the passes report that they are not supported, though the picture itself is valid
    // in size and depth.
    EXPECT_FALSE(TransparencyPasses(dib16, {}).Supported());
}
