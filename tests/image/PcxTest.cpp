// PCX reader: the public suite, and pictures built here from the header
// layout (128 bytes, encoded lines from offset 128).
#include <gtest/gtest.h>

#include "FormatSuite.h"
#include "support/ByteOrder.h"
#include "image/Pcx.h"

namespace {

// Builds small PCX files in memory, decodes them and compares result codes, colour tables and
// pixels with values worked out by hand. A test sets the builder's fields, adds encoded lines with
// Literal and RunOf and, for 8-bit pictures, a long palette; Build then joins header, data and
// tail, and Decode hands the bytes to a reader. The builder checks nothing, so a test can make a
// broken header as easily as a sound one. The expected values rely on bitmap rows lying bottom
// first in memory and on RgbQuad listing blue, green, red. One test runs a table of sample files
// instead, and one goes through a scratch file to pass a load option.
struct PcxBuilder {
    uint8_t manufacturer = 10, version = 5, encoding = 1, bitsPerPlane = 8, planes = 1;
    int16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    int16_t bytesPerLine = 4;
    std::vector<uint8_t> headerPalette = std::vector<uint8_t>(48, 0);
    std::vector<uint8_t> data;      // encoded lines
    std::vector<uint8_t> tail;      // what follows the data (a 256-colour palette)

    // The tail goes last, so a single long palette has its marker at file length - 769 however
    // long the data is.
    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> f(128, 0);
        f[0] = manufacturer;
        f[1] = version;
        f[2] = encoding;
        f[3] = bitsPerPlane;
        // The casts keep the bits of a negative corner: -32768 is stored as 0x8000.
        PutU16(&f[4], uint16_t(xmin));
        PutU16(&f[6], uint16_t(ymin));
        PutU16(&f[8], uint16_t(xmax));
        PutU16(&f[10], uint16_t(ymax));
        // The 48 bytes fill offsets 16 to 63; a longer palette would run on towards the plane
        // count at 65.
        std::copy(headerPalette.begin(), headerPalette.end(), f.begin() + 16);
        f[65] = planes;
        PutU16(&f[66], uint16_t(bytesPerLine));
        f.insert(f.end(), data.begin(), data.end());
        f.insert(f.end(), tail.begin(), tail.end());
        return f;
    }
    // The 256-colour palette: marker 12 and 768 bytes, entry i = (i, 255 - i, 7).
    void AddLongPalette(uint8_t marker = 12)
    {
        // This appends, so a second call adds another 769 bytes unless the tail is cleared first.
        tail.push_back(marker);
        for (int i = 0; i < 256; ++i) {
            tail.push_back(uint8_t(i));
            tail.push_back(uint8_t(255 - i));
            tail.push_back(7);
        }
    }
};

// Literal bytes of a line (values below 0xC0 stand for themselves).
void Literal(std::vector<uint8_t>& data, std::initializer_list<uint8_t> bytes)
{
    // Nothing is escaped here: a byte of 0xC0 or more would be read as a run count and take the
    // byte after it as its value.
    data.insert(data.end(), bytes);
}
void RunOf(std::vector<uint8_t>& data, uint8_t count, uint8_t value)
{
    // The count has six bits, so it must be 1 to 63: 63 gives 0xFF, but 64 would give 0xC0, a
    // count of zero.
    data.push_back(uint8_t(0xC0 | count));
    data.push_back(value);
}

DecodeResult Decode(const PcxBuilder& b, TPCX&& reader = TPCX())
{
    // Without a second argument each call gets a new reader, so nothing carries over from an
    // earlier decode.
    return DecodeBytes(reader, b.Build(), "t.pcx");
}

TEST(PcxSuite, EveryFileAsTheTableSays)
{
    // Rows that decode and match their reference have a null note; the refusals, and the one file
    // whose pixels are not compared, give the reason.
    RunSuite("pcx", [] { return std::make_unique<TPCX>(); },
             {
                 {"01r_00.pcx", ImageUnsupportedCompression, PixelCheck::Reference,
                  "an 8-bit picture without the palette marker 12 at file length - 769"},
                 {"odd_stride.pcx", ImageOk, PixelCheck::Reference, nullptr},
                 {"ossfuzz-4836216264589312.pcx", ImageUnsupportedEncoding, PixelCheck::Reference, "encoding 32"},
                 {"p_4_planes.pcx", ImageOk, PixelCheck::Reference, nullptr},
                 {"pcx_overrun.bin", ImageOk, PixelCheck::None,
                  "the file ends inside the picture data: the missing bytes are 255, where netpbm reads nothing"},
                 {"pcx_overrun2.bin", ImageUnsupportedLayout, PixelCheck::Reference, "1 bit x 2 planes"},
                 {"pil184.pcx", ImageOk, PixelCheck::Reference, nullptr},
             });
}

TEST(PcxHeader, RefusalsByField)
{
    struct Case {
        const char* what;
        void (*change)(PcxBuilder&);
        ImageResult expected;
    };
    // Each change breaks one rule. Sizes are max - min + 1, so 5..4 is 0 wide and 3..1 is -1 high.
    // In the last two cases 10 pixels need 10 bytes per plane but have 9, and 17 one-bit pixels
    // need 3 bytes but have 2.
    const Case cases[] = {
        {"manufacturer 9", [](PcxBuilder& b) { b.manufacturer = 9; }, ImageNotThisFormat},
        {"version 4", [](PcxBuilder& b) { b.version = 4; }, ImageUnsupportedVersion},
        {"version 6", [](PcxBuilder& b) { b.version = 6; }, ImageUnsupportedVersion},
        {"encoding 0", [](PcxBuilder& b) { b.encoding = 0; }, ImageUnsupportedEncoding},
        {"2 bits x 1 plane", [](PcxBuilder& b) { b.bitsPerPlane = 2; }, ImageUnsupportedLayout},
        {"8 bits x 2 planes", [](PcxBuilder& b) { b.planes = 2; }, ImageUnsupportedLayout},
        {"xmax one less than xmin", [](PcxBuilder& b) { b.xmin = 5; b.xmax = 4; }, ImageBadSize},
        {"ymax below ymin", [](PcxBuilder& b) { b.ymin = 3; b.ymax = 1; }, ImageBadSize},
        // 32-bit arithmetic: -32768..32767 is 65536 wide, more than a bitmap holds.
        {"width 65536", [](PcxBuilder& b) { b.xmin = -32768; b.xmax = 32767; }, ImageBadSize},
        {"bytes per line 0", [](PcxBuilder& b) { b.bytesPerLine = 0; }, ImageUnsupportedLayout},
        {"24 bits, plane line shorter than the row",
         [](PcxBuilder& b) { b.planes = 3; b.xmax = 9; b.bytesPerLine = 9; }, ImageUnsupportedLayout},
        {"1 bit x 4 planes, plane line shorter than the row",
         [](PcxBuilder& b) { b.bitsPerPlane = 1; b.planes = 4; b.xmax = 16; b.bytesPerLine = 2; },
         ImageUnsupportedLayout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PcxBuilder b;
        // With the palette in place, no 8-bit case can be refused for a missing marker instead of
        // the field under test.
        b.AddLongPalette();
        c.change(b);
        EXPECT_EQ(Decode(b).code, c.expected);
    }
}

TEST(PcxPalette, OneBitIsBlackAndWhiteWhateverTheHeaderSays)
{
    PcxBuilder b;
    b.bitsPerPlane = 1;
    b.xmax = 7;
    b.bytesPerLine = 2;
    // A grey that is neither black nor white, so a reader that used the header palette would show
    // up in both table entries.
    b.headerPalette.assign(48, 0x55);
    // Only the top bit is set: the leftmost pixel has index 1 and the other seven index 0. The
    // second byte just fills the line.
    Literal(b.data, {0x80, 0x00});
    DecodeResult r = Decode(b);
    ASSERT_EQ(r.code, ImageOk);
    TDib dib(std::move(r.dib));
    EXPECT_EQ(dib.GetColor(0), (RgbQuad{0, 0, 0, 0}));
    EXPECT_EQ(dib.GetColor(1), (RgbQuad{255, 255, 255, 0}));
    EXPECT_EQ(PixelAt(dib, 0, 0), (RgbQuad{255, 255, 255, 0}));
    EXPECT_EQ(PixelAt(dib, 1, 0), (RgbQuad{0, 0, 0, 0}));
}

TEST(PcxPalette, LongPaletteNeedsItsMarker)
{
    PcxBuilder b;
    b.xmax = 1;
    Literal(b.data, {1, 2, 0, 0});
    b.AddLongPalette(11);
    EXPECT_EQ(Decode(b).code, ImageUnsupportedCompression);

    // Cleared so that the two files differ in the marker alone.
    b.tail.clear();
    b.AddLongPalette();
    DecodeResult r = Decode(b);
    ASSERT_EQ(r.code, ImageOk);
    TDib dib(std::move(r.dib));
    // Entry 2 is red 2, green 253, blue 7, and the second pixel holds the value 2.
    EXPECT_EQ(dib.GetColor(2), (RgbQuad{7, 253, 2, 0}));
    EXPECT_EQ(PixelAt(dib, 1, 0), (RgbQuad{7, 253, 2, 0}));
}

TEST(PcxRuns, RunGoesOnIntoTheNextLine)
{
    // Lines of 80 bytes: 70 literal bytes, then a run of 63 that ends this
    // line and puts 53 bytes at the start of the next, which 27 bytes fill.
    auto build = [](int literalsAfter) {
        PcxBuilder b;
        b.xmax = 79;
        b.ymax = 1;
        b.bytesPerLine = 80;
        for (int i = 0; i < 70; ++i) Literal(b.data, {uint8_t(i + 1)});
        RunOf(b.data, 63, 0x77);
        for (int i = 0; i < literalsAfter; ++i) Literal(b.data, {0x22});
        b.AddLongPalette();
        return b;
    };
    // Takes y from the top: in this picture of two rows, y 0 is the second row in memory.
    auto index = [](const TDib& dib, int x, int y) { return dib.Bits()[(dib.Height() - 1 - y) * dib.RowBytes() + x]; };

    DecodeResult r = Decode(build(27));
    ASSERT_EQ(r.code, ImageOk);
    TDib dib(std::move(r.dib));
    // The last literal is 69 + 1 = 70 at x 69; the run then covers x 70 to 79 and, on the next
    // line, x 0 to 52.
    EXPECT_EQ(index(dib, 69, 0), 70);
    EXPECT_EQ(index(dib, 70, 0), 0x77);
    EXPECT_EQ(index(dib, 52, 1), 0x77);
    EXPECT_EQ(index(dib, 53, 1), 0x22);

    // With the option "trunc" the part beyond the line is dropped.
    const std::string path = ScratchPath("trunc.pcx");
    // The next line now starts afresh after the run, so it needs all 80 literals rather than 27.
    ASSERT_TRUE(WriteFileBytes(path, build(80).Build()));
    TFile file(path.c_str(), TFile::ReadOnly);
    TPCX reader;
    ASSERT_EQ(reader.Load(file, "trunc"), ImageOk);
    TDib truncated(reader.TakeDib());
    EXPECT_EQ(index(truncated, 79, 0), 0x77);
    // Without the option this byte would be 0x77, carried over from the run.
    EXPECT_EQ(index(truncated, 0, 1), 0x22);
    // Windows does not normally delete a file that is still open, so it is closed before the
    // removal.
    file.Close();
    std::remove(path.c_str());
}

TEST(PcxLayouts, TwentyFourBitPlanesGoToRedGreenBlue)
{
    PcxBuilder b;
    b.planes = 3;
    b.xmax = 1;
    b.bytesPerLine = 2;
    // 255 cannot be a literal, so it has to be written as a run.
    RunOf(b.data, 2, 255);   // red
    RunOf(b.data, 2, 0);     // green
    Literal(b.data, {0x10, 0x20});   // blue
    DecodeResult r = Decode(b);
    ASSERT_EQ(r.code, ImageOk);
    TDib dib(std::move(r.dib));
    ASSERT_EQ(dib.BitsPerPixel(), 24);
    // The planes come as red, green, blue, but a 24-bit pixel is stored as blue, green, red: the
    // third plane's 0x10 is the first byte.
    EXPECT_EQ(dib.Bits()[0], 0x10);
    EXPECT_EQ(dib.Bits()[1], 0);
    EXPECT_EQ(dib.Bits()[2], 255);
    EXPECT_EQ(PixelAt(dib, 1, 0), (RgbQuad{0x20, 0, 255, 0}));
}

TEST(PcxLayouts, FourPlanesOfOneBitEqualOnePlaneOfFourBits)
{
    // Ten pixels of values 0..9; two rows.
    PcxBuilder nibbles;
    nibbles.bitsPerPlane = 4;
    nibbles.xmax = 9;
    nibbles.ymax = 1;
    nibbles.bytesPerLine = 6;
    for (int i = 0; i < 16; ++i) nibbles.headerPalette[3 * i] = uint8_t(16 * i);
    // Copied before any data is added, so both pictures share size and palette and differ only in
    // layout.
    PcxBuilder planes = nibbles;
    planes.bitsPerPlane = 1;
    planes.planes = 4;
    planes.bytesPerLine = 2;
    for (int row = 0; row < 2; ++row) {
        Literal(nibbles.data, {0x01, 0x23, 0x45, 0x67, 0x89, 0x00});
        for (int plane = 0; plane < 4; ++plane) {
            // Plane n collects bit n of each pixel value, leftmost pixel in the top bit. Plane 0
            // has the odd values and gives 0x5540; plane 3 has 8 and 9 and gives 0x00C0.
            uint16_t bits = 0;
            for (int x = 0; x < 10; ++x)
                if ((x >> plane) & 1) bits |= uint16_t(0x8000 >> x);
            Literal(planes.data, {uint8_t(bits >> 8), uint8_t(bits)});
        }
    }
    // Bytes of 0xC0 and above need a run of one.
    std::vector<uint8_t> escaped;
    // Only plane 3's second byte, 0xC0, needs this: it becomes 0xC1 0xC0. The four-bit data stays
    // below 0xC0 and goes in as it is.
    for (uint8_t v : planes.data) {
        if (v >= 0xC0) escaped.push_back(0xC1);
        escaped.push_back(v);
    }
    planes.data = escaped;
    DecodeResult a = Decode(nibbles), c = Decode(planes);
    ASSERT_EQ(a.code, ImageOk);
    ASSERT_EQ(c.code, ImageOk);
    TDib one(std::move(a.dib)), four(std::move(c.dib));
    EXPECT_EQ(RgbPixels(one), RgbPixels(four));
    // Value 9 has red 16 * 9 = 144, which also rules out both pictures being wrong in the same
    // way.
    EXPECT_EQ(PixelAt(four, 9, 1), (RgbQuad{0, 0, 144, 0}));
}

TEST(PcxData, LineLongerThanTheRowIsCutAndConsumed)
{
    // Width 2 at 8 bits with lines of 6 bytes: the row takes 2, its padding stays 0.
    PcxBuilder b;
    b.xmax = 1;
    b.ymax = 1;
    b.bytesPerLine = 6;
    Literal(b.data, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    b.AddLongPalette();
    DecodeResult r = Decode(b);
    ASSERT_EQ(r.code, ImageOk);
    TDib dib(std::move(r.dib));
    // The second line comes first in memory. Its 7 shows that bytes 3 to 6 were consumed with the
    // first line and not taken as the next row.
    const std::vector<uint8_t> pixels(dib.Bits(), dib.Bits() + 2 * dib.RowBytes());
    EXPECT_EQ(pixels, (std::vector<uint8_t>{7, 8, 0, 0, 1, 2, 0, 0}));
}

TEST(PcxData, FileEndingInsideThePictureReadsTheRestAs255)
{
    // 16 x 2 at 1 bit, lines of 2 bytes: three bytes are there, the fourth
    // and the rest of the picture read as 255 (white pixels).
    PcxBuilder b;
    b.bitsPerPlane = 1;
    b.xmax = 15;
    b.ymax = 1;
    b.bytesPerLine = 2;
    Literal(b.data, {1, 2, 3});
    DecodeResult r = Decode(b);
    ASSERT_EQ(r.code, ImageOk);
    TDib dib(std::move(r.dib));
    // The top row is the second one in memory, one row length in.
    const uint8_t* top = dib.Bits() + dib.RowBytes();
    EXPECT_EQ(std::vector<uint8_t>(top, top + 2), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(std::vector<uint8_t>(dib.Bits(), dib.Bits() + 2), (std::vector<uint8_t>{3, 255}));

    // A run whose value byte is missing, in a 24-bit picture: every byte
    // from there on is 255.
    PcxBuilder rgb;
    rgb.planes = 3;
    rgb.xmax = 1;
    rgb.bytesPerLine = 2;
    Literal(rgb.data, {0x10, 0x20});  // red
    rgb.data.push_back(0xC2);         // green: a run of 2, its value cut
    DecodeResult cut = Decode(rgb);
    ASSERT_EQ(cut.code, ImageOk);
    TDib pixels(std::move(cut.dib));
    // Red was complete before the cut, so it keeps 0x10 and 0x20; green and blue are 255
    // throughout.
    EXPECT_EQ(PixelAt(pixels, 0, 0), (RgbQuad{255, 255, 0x10, 0}));
    EXPECT_EQ(PixelAt(pixels, 1, 0), (RgbQuad{255, 255, 0x20, 0}));
}

} // namespace
