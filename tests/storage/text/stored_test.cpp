/*
 * Pins the stored byte layout of strings, rectangles, points, sizes, four-byte values and fonts,
 * and the fixed factors of the unit conversions. The expected bytes are built apart from the
 * writers, as literal lists or through Layout. Written captures what a writer puts into a fresh
 * file, and Reading gives bytes to a reader, so the same table serves both directions. Failure
 * tests shorten the input or open the file read-only, and expect a false result; a failed read
 * must also leave its target unchanged.
 */
#include "storage/text/StoredForms.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian values placed at their offsets.
struct Layout {
    Bytes bytes;
    // The vector starts as zeros, so bytes that are not put count as zero.
    explicit Layout(std::size_t n) : bytes(n) {}
    // Shifts out the lowest byte first: 300 in two bytes becomes 2C 01. The checked at() throws
    // when a value would reach past the declared size, so a wrong offset cannot go unnoticed.
    void Put(std::size_t offset, std::uint64_t value, std::size_t size)
    {
        for (std::size_t i = 0; i < size; ++i)
            bytes.at(offset + i) = std::uint8_t(value >> (8 * i));
    }
    // Negative values are stored in two's complement: -5 becomes FB FF FF FF.
    void PutI32(std::size_t offset, std::int32_t v) { Put(offset, std::uint32_t(v), 4); }
};

Bytes Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutFile(const std::string& path, const Bytes& bytes)
{
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before a caller opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The order of the members matters: path is made from dir, and on destruction file goes first and
// dir last.
class StoredForms : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("forms.bin");
    // A member rather than a local, so that tests can still ask for Position and Error after a
    // reader has returned.
    TFile file;

    // What writing gives, from a fresh file.
    template <typename Writer>
    Bytes Written(Writer write)
    {
        // This local hides the member of the same name, which plays no part in writing.
        TFile file(path.c_str(), TFile::Create);
        EXPECT_TRUE(write(file));
        EXPECT_FALSE(file.Error());
        // Closed before the contents are read back, so that nothing written is still held in a
        // buffer.
        file.Close();
        return Contents(path);
    }

    // A file holding these bytes, open for reading.
    TFile& Reading(const Bytes& bytes)
    {
        PutFile(path, bytes);
        file.Open(path.c_str(), TFile::ReadOnly);
        return file;
    }
};

// Error, DC and Style get values although the stored form has no place for them, so the comparison
// with StoredFontBytes shows that they stay out. The other values mostly differ, which makes two
// swapped fields visible in the bytes.
TFontData SampleFont()
{
    TFontData font;
    font.Flags = 0x01020304;
    font.Error = 77;
    font.DC = 0x1234;
    // Static because the returned record still points to this array after the function has ended.
    static char style[] = "Fett";
    font.Style = style;
    TLogFont& lf = font.LogFont;
    lf.lfHeight = -13;
    lf.lfWidth = 7;
    lf.lfEscapement = -900;
    lf.lfOrientation = 450;
    lf.lfWeight = 700;
    lf.lfItalic = 1;
    lf.lfUnderline = 2;
    lf.lfStrikeOut = 3;
    lf.lfCharSet = 0xEE;
    lf.lfOutPrecision = 5;
    lf.lfClipPrecision = 6;
    lf.lfQuality = 7;
    lf.lfPitchAndFamily = 0x22;
    // What follows the terminator is stored too.
    std::memcpy(lf.lfFaceName, "Arial\0XYZ", 9);
    // Fills the last of the 32 places, so the reader's forced terminator at that index makes a
    // visible difference.
    lf.lfFaceName[31] = 'Q';
    font.PointSize = 120;
    font.Color = 0x00FF8040;
    font.FontType = 0x2001;
    font.SizeMin = -8;
    font.SizeMax = 72;
    return font;
}

// The stored font's table: offset, size, value.
Bytes StoredFontBytes(const TFontData& font)
{
    const TLogFont& lf = font.LogFont;
    // The sum is 4 bytes of flags, 60 of LogFont, then 4 + 4 + 2 + 4 + 4, which makes 82. The font
    // type takes only two bytes, so the fields after it start at 74 and 78, without padding.
    Layout l(82);
    l.Put(0, font.Flags, 4);
    l.PutI32(4, lf.lfHeight);
    l.PutI32(8, lf.lfWidth);
    l.PutI32(12, lf.lfEscapement);
    l.PutI32(16, lf.lfOrientation);
    l.PutI32(20, lf.lfWeight);
    // The eight one-byte fields in their stored order, at offsets 24 to 31.
    const std::uint8_t flags[] = {lf.lfItalic,       lf.lfUnderline,     lf.lfStrikeOut, lf.lfCharSet,
                                  lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,   lf.lfPitchAndFamily};
    for (std::size_t i = 0; i < 8; ++i)
        l.Put(24 + i, flags[i], 1);
    for (std::size_t i = 0; i < 32; ++i)
        l.Put(32 + i, std::uint8_t(lf.lfFaceName[i]), 1);
    l.PutI32(64, font.PointSize);
    l.Put(68, font.Color, 4);
    l.Put(72, font.FontType, 2);
    l.PutI32(74, font.SizeMin);
    l.PutI32(78, font.SizeMax);
    return l.bytes;
}

} // namespace

TEST_F(StoredForms, CountedStrings)
{
    struct Case {
        string text;
        Bytes bytes;
    };
    const Case cases[] = {
        {string(""), {0, 0}},
        {string("abc"), {3, 0, 'a', 'b', 'c'}},
        {string("ab\0cd", 5), {2, 0, 'a', 'b'}},  // the characters before the first zero byte
        {string("\xE4\xF6\xFC"), {3, 0, 0xE4, 0xF6, 0xFC}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written([&](TFile& f) { return WriteString(c.text, f); }), c.bytes) << c.text.c_str();
        // Not empty at first, so that reading an empty string has to replace the old text.
        string read("old");
        EXPECT_TRUE(ReadString(read, Reading(c.bytes)));
        // Going through c_str() cuts the expected text at its first zero byte, so the
        // five-character case compares as "ab".
        EXPECT_EQ(read, string(c.text.c_str()));
        // The reader must stop right behind the counted characters, at 5 for "abc", or the next
        // stored value would be read from the wrong place.
        EXPECT_EQ(file.Position(), std::int64_t(c.bytes.size()));
    }

    // A count above 255 needs both bytes of the length word: 300 is stored as 2C 01.
    Layout l(2 + 300);
    l.Put(0, 300, 2);
    for (std::size_t i = 0; i < 300; ++i)
        l.Put(2 + i, 'a' + i % 26, 1);
    string longText;
    EXPECT_TRUE(ReadString(longText, Reading(l.bytes)));
    EXPECT_EQ(longText.length(), 300u);
}

TEST_F(StoredForms, CountedStringOfTheLongestLength)
{
    // The largest count two bytes can hold. Taken as a signed 16-bit number it would be -1.
    Layout l(2 + 65535);
    l.Put(0, 0xFFFF, 2);
    for (std::size_t i = 0; i < 65535; ++i)
        l.Put(2 + i, 'x', 1);
    string read;
    EXPECT_TRUE(ReadString(read, Reading(l.bytes)));
    EXPECT_EQ(read.length(), 65535u);
}

TEST_F(StoredForms, TextLongerThanItsLengthWordIsNotWritten)
{
    TFile out(path.c_str(), TFile::Create);
    // In 16 bits 70000 would wrap to 4464, and a reader would then take the rest of the text for
    // the next values.
    EXPECT_FALSE(WriteString(string(std::string(70000, 'a')), out));
    EXPECT_TRUE(out.Error());
    EXPECT_EQ(out.Length(), 0) << "no length word that wrapped round";
}

TEST_F(StoredForms, BadCountedStringsFail)
{
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"half a length word", {3}},
        {"fewer characters than counted", {5, 0, 'a', 'b', 'c'}},
        {"a length of 65535 in a short file", {0xFF, 0xFF, 'a'}},
    };
    for (const Case& c : cases) {
        string read("kept");
        EXPECT_FALSE(ReadString(read, Reading(c.bytes))) << c.what;
        EXPECT_TRUE(file.Error()) << c.what;
        EXPECT_EQ(read, string("kept")) << c.what;
    }
}

TEST_F(StoredForms, RectanglesPointsAndSizes)
{
    Layout rect(16);
    rect.PutI32(0, -5);
    rect.PutI32(4, 10);
    rect.PutI32(8, 300);
    rect.PutI32(12, 200);
    // Checks the Layout helper itself against bytes written out by hand.
    EXPECT_EQ(rect.bytes, (Bytes{0xFB, 0xFF, 0xFF, 0xFF, 0x0A, 0, 0, 0, 0x2C, 0x01, 0, 0, 0xC8, 0, 0, 0}));
    EXPECT_EQ(Written([](TFile& f) { return WriteRect(TRect(-5, 10, 300, 200), f); }), rect.bytes);
    TRect r;
    EXPECT_TRUE(ReadRect(r, Reading(rect.bytes)));
    EXPECT_EQ(r, TRect(-5, 10, 300, 200));

    // Coordinates are 16-bit: the reader keeps the low 16 bits of each.
    Layout wide(16);
    // The low half 0x8000 is -32768 as a signed 16-bit value, 0x7FFF is 32767, and 0x12345678
    // leaves 0x5678.
    wide.Put(0, 0x00018000, 4);
    wide.Put(4, 0xFFFF7FFF, 4);
    wide.PutI32(8, -1);
    wide.Put(12, 0x12345678, 4);
    EXPECT_TRUE(ReadRect(r, Reading(wide.bytes)));
    EXPECT_EQ(r, TRect(-32768, 32767, -1, 0x5678));

    Layout point(8);
    point.PutI32(0, -1);
    point.PutI32(4, 32767);
    EXPECT_EQ(Written([](TFile& f) { return WritePoint(TPoint(-1, 32767), f); }), point.bytes);
    // A size has the same stored form as a point, so one table serves both.
    EXPECT_EQ(Written([](TFile& f) { return WriteSize(TSize(-1, 32767), f); }), point.bytes);
    TPoint p;
    TSize s;
    EXPECT_TRUE(ReadPoint(p, Reading(point.bytes)));
    EXPECT_EQ(p, TPoint(-1, 32767));
    EXPECT_TRUE(ReadSize(s, Reading(point.bytes)));
    EXPECT_EQ(s, TSize(-1, 32767));
}

TEST_F(StoredForms, FourByteValues)
{
    std::uint32_t colour = 0x00FF8040;
    Bytes memory(4);
    // The four bytes are expected exactly as they lie in memory, so they are copied here instead
    // of being built with Layout's fixed byte order.
    std::memcpy(memory.data(), &colour, 4);
    EXPECT_EQ(Written([&](TFile& f) { return WriteLong(&colour, f); }), memory);
    std::uint32_t read = 0;
    EXPECT_TRUE(ReadLong(&read, Reading(memory)));
    EXPECT_EQ(read, colour);
}

TEST_F(StoredForms, Fonts)
{
    const TFontData font = SampleFont();
    const Bytes expected = StoredFontBytes(font);
    ASSERT_EQ(expected.size(), StoredFontSize);
    EXPECT_EQ(Written([&](TFile& f) { return WriteFontData(font, f); }), expected);

    TFontData read;
    // The three fields that are not stored get values first, since the reader has to clear them
    // rather than leave them alone.
    read.Error = 5;
    read.DC = 6;
    read.Style = reinterpret_cast<char*>(&read);
    EXPECT_TRUE(ReadFontData(read, Reading(expected)));
    EXPECT_EQ(file.Position(), 82);
    EXPECT_EQ(read.Error, 0u);
    EXPECT_EQ(read.DC, 0u);
    EXPECT_EQ(read.Style, nullptr);
    EXPECT_EQ(read.Flags, font.Flags);
    EXPECT_EQ(read.PointSize, font.PointSize);
    EXPECT_EQ(read.Color, font.Color);
    EXPECT_EQ(read.FontType, font.FontType);
    EXPECT_EQ(read.SizeMin, font.SizeMin);
    EXPECT_EQ(read.SizeMax, font.SizeMax);
    EXPECT_EQ(read.LogFont.lfHeight, font.LogFont.lfHeight);
    EXPECT_EQ(read.LogFont.lfEscapement, font.LogFont.lfEscapement);
    EXPECT_EQ(read.LogFont.lfWeight, font.LogFont.lfWeight);
    EXPECT_EQ(read.LogFont.lfCharSet, font.LogFont.lfCharSet);
    EXPECT_EQ(read.LogFont.lfPitchAndFamily, font.LogFont.lfPitchAndFamily);
    EXPECT_STREQ(read.LogFont.lfFaceName, "Arial");
    // Compares 31 bytes, including the "XYZ" behind the first terminator; the last byte is the one
    // the reader replaces.
    EXPECT_EQ(std::memcmp(read.LogFont.lfFaceName, font.LogFont.lfFaceName, 31), 0);
    EXPECT_EQ(read.LogFont.lfFaceName[31], '\0') << "a face name read is always terminated";
    // Written again, the same bytes but the forced terminator.
    Bytes again = Written([&](TFile& f) { return WriteFontData(read, f); });
    Bytes terminated = expected;
    // The name starts at offset 32, so its last character is byte 63.
    terminated[32 + 31] = 0;
    EXPECT_EQ(again, terminated);

    // A fresh record writes zeros only.
    EXPECT_EQ(Written([](TFile& f) { return WriteFontData(TFontData(), f); }), Bytes(82));
}

TEST_F(StoredForms, ShortReadsFailAndKeepTheValue)
{
    Bytes font = StoredFontBytes(SampleFont());
    // With 81 of 82 bytes only the last field is incomplete. Flags is whole in the file, yet must
    // still be 0 afterwards, so a reader may not fill the record before everything has arrived.
    font.pop_back();
    TFontData read;
    EXPECT_FALSE(ReadFontData(read, Reading(font)));
    EXPECT_TRUE(file.Error());
    EXPECT_EQ(read.Flags, 0u);

    TRect r(1, 2, 3, 4);
    EXPECT_FALSE(ReadRect(r, Reading(Bytes(15))));
    EXPECT_EQ(r, TRect(1, 2, 3, 4));
    TPoint p(1, 2);
    EXPECT_FALSE(ReadPoint(p, Reading(Bytes(7))));
    EXPECT_EQ(p, TPoint(1, 2));
    std::uint32_t value = 9;
    EXPECT_FALSE(ReadLong(&value, Reading(Bytes(3))));
    EXPECT_EQ(value, 9u);
}

TEST_F(StoredForms, FailedWritesAreReported)
{
    // Three known bytes that must still be there, and nothing else, after all the refused writes.
    PutFile(path, Bytes{1, 2, 3});
    const std::uint32_t four = 4;
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain pointer. The value for WriteLong
        // therefore comes in as an argument, which the other entries ignore.
        bool (*write)(TFile&, const void*);
    };
    const Case cases[] = {
        {"string", [](TFile& f, const void*) { return WriteString(string("abc"), f); }},
        {"empty string", [](TFile& f, const void*) { return WriteString(string(), f); }},
        {"rect", [](TFile& f, const void*) { return WriteRect(TRect(), f); }},
        {"point", [](TFile& f, const void*) { return WritePoint(TPoint(), f); }},
        {"size", [](TFile& f, const void*) { return WriteSize(TSize(), f); }},
        {"long", [](TFile& f, const void* v) { return WriteLong(v, f); }},
        {"font", [](TFile& f, const void*) { return WriteFontData(TFontData(), f); }},
    };
    for (const Case& c : cases) {
        // A new file object for each case, so that an error left by one writer cannot pass for the
        // next one's.
        TFile readOnly(path.c_str(), TFile::ReadOnly);
        EXPECT_FALSE(c.write(readOnly, &four)) << c.what;
        EXPECT_TRUE(readOnly.Error()) << c.what;
    }
    EXPECT_EQ(Contents(path), (Bytes{1, 2, 3}));
}

TEST(Units, FixedFactors)
{
    struct Case {
        long double (*convert)(double);
        double factor;
    };
    const Case cases[] = {
        {InchesToMM, 25.4},           {MMToInches, 0.03937},        {InchesToTenthPoints, 722.7},
        {TenthPointsToMM, 0.0351},    {TenthPointsToInches, 0.0013837}, {MMToTenthPoints, 28.49},
        {InchesToPoints, 72.27},      {PointsToMM, 0.351},          {PointsToInches, 0.013837},
        {MMToPoints, 2.849},
    };
    for (const Case& c : cases) {
        // The factor is a double widened to long double. Where long double is wider, a literal
        // such as 25.4L would be a slightly different number and the exact comparison would fail.
        EXPECT_EQ(c.convert(1.0), (long double)c.factor);
        EXPECT_EQ(c.convert(-3.0), -3.0L * (long double)c.factor);
    }
    EXPECT_NEAR(double(MMToPoints(10)), 28.49, 1e-12);
    // The factors are rounded and not exact inverses: 28.49 * 0.351 is 9.99999, not 10.
    EXPECT_NEAR(double(PointsToMM(28.49)), 9.99999, 1e-12);
}
