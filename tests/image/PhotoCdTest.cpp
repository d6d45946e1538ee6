// Photo CD reader: the public pack, and packs built here from the fixed
// offsets (signature at 2048, orientation at 194635, Base at 196608).
#include <gtest/gtest.h>

#include <functional>

#include "FormatSuite.h"
#include "image/PhotoCd.h"

namespace {

constexpr size_t BaseStart = 196608;
constexpr int BaseWidth = 768, BaseHeight = 512;

// A pack whose Base holds luminance y(x, s) and chrominance c1(k, p),
// c2(k, p) for row pair p; the other resolutions hold zeros.
std::vector<uint8_t> MakePack(uint8_t orientation, const std::function<uint8_t(int, int)>& y,
                              const std::function<uint8_t(int, int)>& c1, const std::function<uint8_t(int, int)>& c2)
{
    std::vector<uint8_t> f(BaseStart + size_t(BaseWidth) * BaseHeight * 3 / 2, 0);
    std::copy_n("PCD_IPI", 7, f.begin() + 2048);
    f[194635] = orientation;
    for (int p = 0; p < BaseHeight / 2; ++p) {
        uint8_t* pair = &f[BaseStart + size_t(p) * 3 * BaseWidth];
        for (int x = 0; x < BaseWidth; ++x) {
            pair[x] = y(x, 2 * p);
            pair[BaseWidth + x] = y(x, 2 * p + 1);
        }
        for (int k = 0; k < BaseWidth / 2; ++k) {
            pair[2 * BaseWidth + k] = c1(k, p);
            pair[2 * BaseWidth + BaseWidth / 2 + k] = c2(k, p);
        }
    }
    return f;
}

DecodeResult Decode(const std::vector<uint8_t>& pack, int16_t resolution = 2)
{
    TPCD reader(resolution);
    return DecodeBytes(reader, pack, "t.pcd");
}

uint8_t Neutral1(int, int) { return 156; }
uint8_t Neutral2(int, int) { return 137; }

TEST(PhotoCdSuite, EveryFileAsTheTableSays)
{
    RunSuite("pcd", [] { return std::make_unique<TPCD>(); },
             {
                 {"hopper.pcd", ImageOk, PixelCheck::EvenSamples,
                  "ImageMagick's samples with our colour conversion, where no chrominance is interpolated"},
             });
}

TEST(PhotoCdHeader, Refusals)
{
    std::vector<uint8_t> pack = MakePack(0, [](int, int) { return 0; }, Neutral1, Neutral2);
    std::vector<uint8_t> noSignature = pack;
    noSignature[2048] = 'X';
    EXPECT_EQ(Decode(noSignature).code, ImageNotThisFormat);
    EXPECT_EQ(Decode(std::vector<uint8_t>(pack.begin(), pack.begin() + 194635)).code, ImageReadError);
    EXPECT_EQ(Decode(std::vector<uint8_t>(pack.begin(), pack.begin() + 2050)).code, ImageReadError);
    EXPECT_EQ(Decode(pack, 3).code, ImageUnsupportedEncoding);
    // The file ends inside the Base picture.
    EXPECT_EQ(Decode(std::vector<uint8_t>(pack.begin(), pack.end() - 10)).code, ImageReadError);

    DecodeResult small = Decode(pack, 0);
    ASSERT_EQ(small.code, ImageOk);
    TDib dib(std::move(small.dib));
    EXPECT_EQ(dib.Width(), 192);
    EXPECT_EQ(dib.Height(), 128);
}

TEST(PhotoCdPixels, LuminanceLimits)
{
    // Y 0 with neutral chrominance is black; 1.3584 x 255 lies above 255.
    DecodeResult r = Decode(MakePack(0, [](int x, int) { return uint8_t(x < 384 ? 0 : 255); }, Neutral1, Neutral2));
    ASSERT_EQ(r.code, ImageOk);
    TDib dib(std::move(r.dib));
    EXPECT_EQ(dib.BitsPerPixel(), 24);
    EXPECT_EQ(PixelAt(dib, 0, 0), (RgbQuad{0, 0, 0, 0}));
    EXPECT_EQ(PixelAt(dib, 767, 511), (RgbQuad{255, 255, 255, 0}));
    // Y 100: 135.84 truncated.
    DecodeResult grey = Decode(MakePack(0, [](int, int) { return uint8_t(100); }, Neutral1, Neutral2));
    EXPECT_EQ(PixelAt(TDib(std::move(grey.dib)), 5, 5), (RgbQuad{135, 135, 135, 0}));
}

TEST(PhotoCdPixels, ChrominanceInterpolation)
{
    // C2 of pair p at sample k: 137 + 10 (k mod 8) + (p mod 50); with Y 0,
    // red = 1.8215 (C2 - 137).
    auto c2 = [](int k, int p) { return uint8_t(137 + 10 * (k % 8) + p % 50); };
    DecodeResult r = Decode(MakePack(0, [](int, int) { return uint8_t(0); }, Neutral1, c2));
    ASSERT_EQ(r.code, ImageOk);
    TDib dib(std::move(r.dib));
    auto red = [&](int x, int s) { return PixelAt(dib, x, s).red; };
    auto expected = [](int value) { return uint8_t(int(1.8215 * value)); };
    // First row of pair 3: own samples at even columns, averages between.
    EXPECT_EQ(red(2, 6), expected(13));
    EXPECT_EQ(red(3, 6), expected((13 + 23) / 2));
    // Second row: averaged with pair 4.
    EXPECT_EQ(red(2, 7), expected((13 + 14) / 2));
    EXPECT_EQ(red(3, 7), expected((13 + 23 + 14 + 24) / 4));
    // The last sample of a row is repeated behind it.
    EXPECT_EQ(red(767, 6), expected(70 + 3));
    // The last pair uses its own chrominance for its second row.
    EXPECT_EQ(red(2, 511), expected(10 + 255 % 50));
}

TEST(PhotoCdPixels, PortraitTurnsAQuarterCounterClockwise)
{
    // Stored luminance marks the stored picture's top-left corner.
    auto mark = [](int x, int s) { return uint8_t(x < 4 && s < 2 ? 150 : 0); };
    for (uint8_t orientation : {1, 2, 3}) {
        SCOPED_TRACE(int(orientation));
        DecodeResult r = Decode(MakePack(orientation, mark, Neutral1, Neutral2));
        ASSERT_EQ(r.code, ImageOk);
        TDib dib(std::move(r.dib));
        ASSERT_EQ(dib.Width(), 512);
        ASSERT_EQ(dib.Height(), 768);
        // Stored (x, s) is column s of bitmap row x from the bottom: the top
        // edge becomes the left edge, the top-left corner the bottom-left one.
        EXPECT_EQ(PixelAt(dib, 0, 767).red, 203);
        EXPECT_EQ(PixelAt(dib, 1, 764).red, 203);
        EXPECT_EQ(PixelAt(dib, 2, 767).red, 0);
        EXPECT_EQ(PixelAt(dib, 0, 763).red, 0);
        EXPECT_EQ(PixelAt(dib, 0, 0).red, 0);
    }
    DecodeResult landscape = Decode(MakePack(4, mark, Neutral1, Neutral2));
    TDib dib(std::move(landscape.dib));
    EXPECT_EQ(dib.Width(), 768);
    EXPECT_EQ(PixelAt(dib, 3, 1).red, 203);
}

} // namespace
