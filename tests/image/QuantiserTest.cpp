// The colour quantiser on small pictures whose right answer is plain.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "image/Bmp.h"
#include "image/Dib.h"
#include "image/Quantiser.h"
#include "image/TDib.h"

namespace {

// A 24-bit packed bitmap whose pixel (x, y from the bottom) is colour(x, y);
// the row padding is filled with `padding`.
template <typename Colour>
DibBlock Picture24(int32_t w, int32_t h, Colour colour, uint8_t padding = 0)
{
    _TDIB empty(w, h, 24);
    DibBlock block = empty.TakeDib();
    // The view writes into the block's own memory, and the block stays here to be returned.
    TDib dib = TDib::Borrow(block);
    for (int32_t y = 0; y < h; ++y) {
        uint8_t* row = dib.Bits() + uint64_t(y) * dib.RowBytes();
        // The whole row is filled first and the pixels then overwrite their part, which leaves
        // `padding` only behind the last pixel. At width 5 that is 1 byte: 15 bytes of pixels in a
        // row of 16.
        std::memset(row, padding, dib.RowBytes());
        for (int32_t x = 0; x < w; ++x) {
            RgbQuad c = colour(x, y);
            row[3 * x] = c.blue;
            row[3 * x + 1] = c.green;
            row[3 * x + 2] = c.red;
        }
    }
    return block;
}

// Reads one byte per pixel, so it suits 8-bit results only; y counts rows in memory order.
uint8_t IndexAt(const TDib& dib, int32_t x, int32_t y) { return dib.Bits()[uint64_t(y) * dib.RowBytes() + x]; }

// The sum of the three channel differences, from 0 to 765; the fourth byte of the quad is ignored.
int Distance(RgbQuad a, RgbQuad b) { return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue); }

} // namespace

TEST(Quantiser, RefusesWhatItCannotReduce)
{
    DibBlock picture = Picture24(4, 4, [](int, int) { return RgbQuad{1, 2, 3, 0}; });
    _TDIB eight(4, 4, 8);
    struct Case { const char* what; const DibBlock* source; int colours, bits, sampling; };
    // Each row spoils one argument of an otherwise good call. The rows keep pointers, so both
    // bitmaps must outlive the loop.
    const Case cases[] = {
        {"8-bit source", &eight.Dib(), 256, 8, 1}, {"bit count 9", &picture, 256, 9, 1},
        {"no colours", &picture, 0, 8, 1}, {"257 colours", &picture, 257, 8, 1},
        {"sampling 0", &picture, 256, 8, 0}, {"sampling 31", &picture, 256, 8, 31},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(QuantizeDib(*c.source, c.colours, c.bits, c.sampling)) << c.what;
    // A refusal comes back as an empty block, which tests as false; an empty block as the source
    // is refused too.
    EXPECT_FALSE(QuantizeDib(DibBlock(), 256, 8, 1));

    DibBlock masked = Picture24(4, 4, [](int, int) { return RgbQuad{}; });
    // Offset 16 is the low byte of the header's compression field, so the picture still says 24
    // bits but no longer counts as plain RGB.
    masked.Data()[16] = 1;   // compression
    EXPECT_FALSE(QuantizeDib(masked, 256, 8, 1));
}

TEST(Quantiser, OneColourPicture)
{
    const RgbQuad colour{40, 120, 200, 0};
    DibBlock picture = Picture24(20, 20, [&](int, int) { return colour; });
    TDib result(QuantizeDib(picture, 256, 8, 1));
    ASSERT_TRUE(result.IsOk());
    EXPECT_EQ(result.BitsPerPixel(), 8);
    // Header, 256 table entries of 4 bytes, and 20 rows of 20 bytes that need no padding: 1464 in
    // all.
    EXPECT_EQ(result.Block().Size(), 40u + 1024u + 20u * 20u);
    DibInfoHeader h = result.Info();
    // sizeImage holds the size of the whole block, 1464, and not the 400 bytes of pixels.
    EXPECT_EQ(h.sizeImage, result.Block().Size());
    EXPECT_EQ(h.clrUsed, 256u);
    EXPECT_EQ(h.xPelsPerMeter, 2953);
    // Which entry the colour gets is left open; the test only asks that all pixels share it.
    uint8_t index = IndexAt(result, 0, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(IndexAt(result, x, y), index);
    EXPECT_LE(Distance(result.GetColor(index), colour), 3);
}

TEST(Quantiser, FewerColoursLeaveTheRestOfTheTableZero)
{
    // The factors keep the channels in range, at most 252 and 240, and give 1024 different colours
    // for 16 entries.
    DibBlock picture = Picture24(64, 16, [](int x, int y) { return RgbQuad{uint8_t(x * 4), uint8_t(y * 16), uint8_t(255 - x * 4), 0}; });
    TDib result(QuantizeDib(picture, 16, 4, 1));
    ASSERT_TRUE(result.IsOk());
    EXPECT_EQ(result.Info().clrUsed, 256u);
    std::set<int> used;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            used.insert(IndexAt(result, x, y));
    // The set is sorted, so its last element is the largest index. Two 4-bit indices packed into a
    // byte could exceed 15, so this also expects one byte per pixel.
    EXPECT_LE(*used.rbegin(), 15);
    for (uint32_t i = 16; i < 256; ++i)
        ASSERT_EQ(result.GetColor(i), RgbQuad{}) << i;
}

TEST(Quantiser, TinyPictureHasFewerSamplesThanCycles)
{
    DibBlock picture = Picture24(3, 3, [](int x, int y) { return RgbQuad{uint8_t(x * 100), 0, uint8_t(y * 100), 0}; });
    TDib result(QuantizeDib(picture, 256, 8, 1));
    ASSERT_TRUE(result.IsOk());
    // Three one-byte indices are padded to a multiple of 4.
    EXPECT_EQ(result.RowBytes(), 4u);
}

TEST(Quantiser, RowPaddingIsNoPixel)
{
    auto colour = [](int x, int y) { return RgbQuad{uint8_t(x * 60), uint8_t(y * 30), 90, 0}; };
    DibBlock clean = Picture24(5, 7, colour, 0);
    DibBlock dirty = Picture24(5, 7, colour, 0xEE);
    DibBlock a = QuantizeDib(clean, 256, 8, 1);
    DibBlock b = QuantizeDib(dirty, 256, 8, 1);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    // Checked before the comparison, which would otherwise read past the end of a shorter block.
    ASSERT_EQ(a.Size(), b.Size());
    // Compares header, table, indices and the result's own row padding, so that padding must not
    // vary either.
    EXPECT_EQ(0, std::memcmp(a.Data(), b.Data(), a.Size()));
}

TEST(Quantiser, DistinctColoursStayApart)
{
    const RgbQuad colours[4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}};
    // Four squares of 20 x 20: x 25, y 5 gives 1 + 2 * 0, which is white.
    DibBlock picture = Picture24(40, 40, [&](int x, int y) { return colours[(x / 20) + 2 * (y / 20)]; });
    TDib result(QuantizeDib(picture, 256, 8, 1));
    ASSERT_TRUE(result.IsOk());
    for (int q = 0; q < 4; ++q) {
        int x = (q % 2) * 20 + 5, y = (q / 2) * 20 + 5;
        // The colours are at least 255 apart, so if two shared an entry, one of them would miss by
        // 128 or more, far beyond 12.
        EXPECT_LE(Distance(result.GetColor(IndexAt(result, x, y)), colours[q]), 12) << q;
    }
}
