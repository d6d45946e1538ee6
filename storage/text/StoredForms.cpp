/*
 * Writes and reads the small values that stored files are built from: numbers, strings, points,
 * rectangles and fonts, and converts between inches, millimetres and points. Each writer of a
 * fixed-size value lays out its bytes in a local buffer and hands them to the file in one call.
 * Each reader fetches all its bytes first, decodes them and only then touches the caller's value,
 * so a short read changes nothing there. Coordinates and most font numbers take four bytes in the
 * file but carry only 16 bits of value. The conversions at the end use no file and share one
 * multiplication.
 */
#include "storage/text/StoredForms.h"
#include "support/ByteOrder.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A 16-bit value widened with its sign.
void PutWide(unsigned char* at, int v) { PutU32(at, std::uint32_t(std::int32_t(std::int16_t(v)))); }

// The low 16 bits of a widened value.
std::int16_t GetNarrow(const unsigned char* at) { return std::int16_t(GetU16(at)); }

// A partial transfer counts as failure here and in ReadAll; the bytes already moved are not taken
// back.
bool WriteAll(TFile& file, const void* bytes, std::size_t n) { return file.Write(bytes, n) == n; }
bool ReadAll(TFile& file, void* bytes, std::size_t n) { return file.Read(bytes, n) == n; }

bool WritePair(int a, int b, TFile& file)
{
    unsigned char bytes[8];
    // Only the low 16 bits survive: 70000 is stored as 4464, and -5 as FB FF FF FF.
    PutWide(bytes, a);
    PutWide(bytes + 4, b);
    return WriteAll(file, bytes, sizeof bytes);
}

bool ReadPair(int& a, int& b, TFile& file)
{
    unsigned char bytes[8];
    if (!ReadAll(file, bytes, sizeof bytes))
        return false;
    // The upper two bytes of each value are skipped, not checked; the sign comes from bit 15 of
    // the lower two.
    a = GetNarrow(bytes);
    b = GetNarrow(bytes + 4);
    return true;
}

} // namespace

bool WriteString(const string& text, TFile& file)
{
    // The characters before the first zero byte; at most what the length word holds.
    std::size_t n = std::strlen(text.c_str());
    // A length of 65535 still fits the length word. A longer text is refused whole, before any
    // byte is written; the error is set by hand because no file call has failed.
    if (n > 0xFFFF) {
        file.SetError();
        return false;
    }
    std::vector<unsigned char> bytes(2 + n);
    PutU16(bytes.data(), std::uint16_t(n));
    std::memcpy(bytes.data() + 2, text.c_str(), n);
    return WriteAll(file, bytes.data(), bytes.size());
}

bool ReadString(string& text, TFile& file)
{
    unsigned char word[2];
    if (!ReadAll(file, word, sizeof word))
        return false;
    std::size_t n = GetU16(word);
    // Measured after the length word was read, so it counts just the bytes that can still be
    // characters. The check comes before the buffer is made, and on failure the position stays
    // behind the length word.
    std::int64_t left = file.Length() - file.Position();
    if (left < 0 || std::int64_t(n) > left) {
        file.SetError();
        return false;
    }
    std::string characters(n, '\0');
    // All n characters are consumed even when a zero byte ends the text early: a stored length of
    // 5 with ab, zero, cd gives ab, and the next value still starts at the right place.
    if (!ReadAll(file, characters.data(), n))
        return false;
    // A zero byte inside ends the text, as it ended the text it was written from.
    characters.resize(std::strlen(characters.c_str()));
    text = string(std::move(characters));
    return true;
}

bool WriteRect(const TRect& rect, TFile& file)
{
    unsigned char bytes[16];
    // The order left, top, right, bottom must match the order in which ReadRect passes the values
    // to TRect.
    PutWide(bytes, rect.left);
    PutWide(bytes + 4, rect.top);
    PutWide(bytes + 8, rect.right);
    PutWide(bytes + 12, rect.bottom);
    return WriteAll(file, bytes, sizeof bytes);
}

bool ReadRect(TRect& rect, TFile& file)
{
    unsigned char bytes[16];
    if (!ReadAll(file, bytes, sizeof bytes))
        return false;
    rect = TRect(GetNarrow(bytes), GetNarrow(bytes + 4), GetNarrow(bytes + 8), GetNarrow(bytes + 12));
    return true;
}

bool WritePoint(const TPoint& point, TFile& file) { return WritePair(point.x, point.y, file); }
bool WriteSize(const TSize& size, TFile& file) { return WritePair(size.cx, size.cy, file); }

bool ReadPoint(TPoint& point, TFile& file)
{
    // A local point takes the result, so that point is assigned as a whole after both coordinates
    // have arrived.
    TPoint read;
    if (!ReadPair(read.x, read.y, file))
        return false;
    point = read;
    return true;
}

bool ReadSize(TSize& size, TFile& file)
{
    TSize read;
    if (!ReadPair(read.cx, read.cy, file))
        return false;
    size = read;
    return true;
}

// No byte order is applied, unlike WriteU32: the caller must supply four readable bytes already in
// the order wanted in the file.
bool WriteLong(const void* fourBytes, TFile& file) { return WriteAll(file, fourBytes, 4); }

bool WriteU16(std::uint16_t value, TFile& file)
{
    std::uint8_t bytes[2];
    // Low byte first: 0x1234 is stored as 34 12.
    PutU16(bytes, value);
    return WriteAll(file, bytes, sizeof bytes);
}

bool WriteU32(std::uint32_t value, TFile& file)
{
    std::uint8_t bytes[4];
    PutU32(bytes, value);
    return WriteAll(file, bytes, sizeof bytes);
}

bool ReadU16(std::uint16_t& value, TFile& file)
{
    std::uint8_t bytes[2];
    if (!ReadAll(file, bytes, sizeof bytes))
        return false;
    value = GetU16(bytes);
    return true;
}

bool ReadU32(std::uint32_t& value, TFile& file)
{
    std::uint8_t bytes[4];
    if (!ReadAll(file, bytes, sizeof bytes))
        return false;
    value = GetU32(bytes);
    return true;
}

bool ReadLong(void* fourBytes, TFile& file)
{
    unsigned char bytes[4];
    // Reading into a local buffer keeps a short read from overwriting part of the caller's four
    // bytes.
    if (!ReadAll(file, bytes, sizeof bytes))
        return false;
    std::memcpy(fourBytes, bytes, sizeof bytes);
    return true;
}

bool WriteFontData(const TFontData& font, TFile& file)
{
    const TLogFont& lf = font.LogFont;
    unsigned char bytes[StoredFontSize];
    // The offsets are written out by hand: 4 bytes of flags and five widened fields reach 24,
    // eight single bytes reach 32, and the face name reaches 64. A change of one field's size
    // moves every later offset and StoredFontSize.
    PutU32(bytes, font.Flags);
    PutWide(bytes + 4, lf.lfHeight);
    PutWide(bytes + 8, lf.lfWidth);
    PutWide(bytes + 12, lf.lfEscapement);
    PutWide(bytes + 16, lf.lfOrientation);
    PutWide(bytes + 20, lf.lfWeight);
    // The order of this list is the stored order, and ReadFontData repeats it; the two must change
    // together.
    const std::uint8_t flags[8] = {lf.lfItalic,       lf.lfUnderline,     lf.lfStrikeOut, lf.lfCharSet,
                                   lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,   lf.lfPitchAndFamily};
    std::memcpy(bytes + 24, flags, sizeof flags);
    std::memcpy(bytes + 32, lf.lfFaceName, sizeof lf.lfFaceName);
    PutWide(bytes + 64, font.PointSize);
    PutU32(bytes + 68, font.Color);
    PutU16(bytes + 72, font.FontType);
    // The two-byte font type puts this four-byte field at 74, off a four-byte boundary, which does
    // no harm because the fields are placed through bytes and not as a struct.
    PutWide(bytes + 74, font.SizeMin);
    PutWide(bytes + 78, font.SizeMax);
    return WriteAll(file, bytes, sizeof bytes);
}

bool ReadFontData(TFontData& font, TFile& file)
{
    unsigned char bytes[StoredFontSize];
    if (!ReadAll(file, bytes, sizeof bytes))
        return false;
    TFontData read;
    // A reference into read, so the assignments through lf fill the font that is copied out at the
    // end.
    TLogFont& lf = read.LogFont;
    read.Flags = GetU32(bytes);
    lf.lfHeight = GetNarrow(bytes + 4);
    lf.lfWidth = GetNarrow(bytes + 8);
    lf.lfEscapement = GetNarrow(bytes + 12);
    lf.lfOrientation = GetNarrow(bytes + 16);
    lf.lfWeight = GetNarrow(bytes + 20);
    std::uint8_t* flags[8] = {&lf.lfItalic,       &lf.lfUnderline,     &lf.lfStrikeOut, &lf.lfCharSet,
                              &lf.lfOutPrecision, &lf.lfClipPrecision, &lf.lfQuality,   &lf.lfPitchAndFamily};
    for (int i = 0; i < 8; ++i)
        *flags[i] = bytes[24 + i];
    std::memcpy(lf.lfFaceName, bytes + 32, sizeof lf.lfFaceName);
    // The stored name may fill all 32 bytes; at most 31 characters are kept.
    lf.lfFaceName[sizeof lf.lfFaceName - 1] = '\0';
    read.PointSize = GetNarrow(bytes + 64);
    read.Color = GetU32(bytes + 68);
    read.FontType = GetU16(bytes + 72);
    read.SizeMin = GetNarrow(bytes + 74);
    read.SizeMax = GetNarrow(bytes + 78);
    font = read;
    return true;
}

namespace {

// The factors are 64-bit reals; the products are taken in 80 bits.
constexpr double MMPerInch = 25.4;
constexpr double InchesPerMM = 0.03937;
constexpr double TenthPointsPerInch = 722.7;
// Going through tenths of a point differs from the direct way: 1 inch is 722.7 tenths, which
// become 25.36677 mm, not 25.4.
constexpr double MMPerTenthPoint = 0.0351;
constexpr double InchesPerTenthPoint = 0.0013837;
constexpr double TenthPointsPerMM = 28.49;
constexpr double PointsPerInch = 72.27;
constexpr double MMPerPoint = 0.351;
constexpr double InchesPerPoint = 0.013837;
constexpr double PointsPerMM = 2.849;

// Both operands are widened before the multiplication; widening the product afterwards would keep
// only double precision. Nothing is rounded to a whole unit.
long double Scale(double value, double factor) { return (long double)value * (long double)factor; }

} // namespace

long double InchesToMM(double value) { return Scale(value, MMPerInch); }
long double MMToInches(double value) { return Scale(value, InchesPerMM); }
long double InchesToTenthPoints(double value) { return Scale(value, TenthPointsPerInch); }
long double TenthPointsToMM(double value) { return Scale(value, MMPerTenthPoint); }
long double TenthPointsToInches(double value) { return Scale(value, InchesPerTenthPoint); }
long double MMToTenthPoints(double value) { return Scale(value, TenthPointsPerMM); }
long double InchesToPoints(double value) { return Scale(value, PointsPerInch); }
// For example, 10 points give 3.51 mm, and TenthPointsToMM gives the same for 100 tenths.
long double PointsToMM(double value) { return Scale(value, MMPerPoint); }
long double PointsToInches(double value) { return Scale(value, InchesPerPoint); }
long double MMToPoints(double value) { return Scale(value, PointsPerMM); }
