// The stored forms that the program's own files share, written and read
// value by value at the file's current position (little-endian, no padding,
// no tag, no terminator). Every writer and reader returns true only when all
// its bytes went through; a failure also leaves the file's error state set,
// so a caller may as well check TFile::Error() once after a run of values.
// A reader that fails leaves its out value unchanged.
//
//   CountedString  u16 n, then n characters (those before the text's first
//                  zero byte); the empty text is 00 00.
//   StoredRect     i32 left, top, right, bottom (16 bytes): each 16-bit
//                  coordinate widened with its sign; read back as its low
//                  16 bits.
//   stored point   i32 x, y; stored size i32 cx, cy (8 bytes, same rule).
//   four-byte value  the 4 bytes as they are in memory.
//   StoredFont     82 bytes, see StoredFontLayout.
#pragma once

#include <cstdint>

#include "support/FontData.h"
#include "support/Geometry.h"
#include "support/TFile.h"
#include "support/string.h"

#include <cstddef>

bool WriteString(const string& text, TFile& file);
// Fails, reading no character, when the length word asks for more
// characters than the file has left.
bool ReadString(string& text, TFile& file);

bool WriteRect(const TRect& rect, TFile& file);
bool ReadRect(TRect& rect, TFile& file);
bool WritePoint(const TPoint& point, TFile& file);
bool ReadPoint(TPoint& point, TFile& file);
bool WriteSize(const TSize& size, TFile& file);
bool ReadSize(TSize& size, TFile& file);

bool WriteLong(const void* fourBytes, TFile& file);
bool ReadLong(void* fourBytes, TFile& file);

// Little-endian 16- and 32-bit numbers.
bool WriteU16(std::uint16_t value, TFile& file);
bool WriteU32(std::uint32_t value, TFile& file);
bool ReadU16(std::uint16_t& value, TFile& file);
bool ReadU32(std::uint32_t& value, TFile& file);

// StoredFont, offsets in bytes (widened fields are i32 from i16):
//   0 u32 flags       4 height   8 width   12 escapement   16 orientation
//   20 weight         24..31 u8 italic, underline, strike-out, charset,
//   output precision, clip precision, quality, pitch and family
//   32 char[32] face name (all 32 bytes)   64 i32 point size (tenths)
//   68 u32 colour     72 u16 font type     74 i32 minimum size   78 i32 maximum size
constexpr std::size_t StoredFontSize = 82;

bool WriteFontData(const TFontData& font, TFile& file);
// Error, DC and Style come back as 0; the face name is always terminated.
bool ReadFontData(TFontData& font, TFile& file);

// Unit conversions with the program's fixed factors (a point is 1/72.27
// inch; millimetres to points is 2.849, not 72.27 / 25.4).
long double InchesToMM(double value);
long double MMToInches(double value);
long double InchesToTenthPoints(double value);
long double TenthPointsToMM(double value);
long double TenthPointsToInches(double value);
long double MMToTenthPoints(double value);
long double InchesToPoints(double value);
long double PointsToMM(double value);
long double PointsToInches(double value);
long double MMToPoints(double value);

#ifdef _WIN32
struct HWND__;
// The text of a window or control.
bool SetControlText(const string& text, HWND__* window);
bool GetControlText(string& text, HWND__* window);
#endif
