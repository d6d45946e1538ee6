// A font description as the font dialog fills it in: the logical font, the
// point size, colour and the dialog's flags. Every member starts at zero, so
// a record written out is the same bytes each time.
#pragma once

#include <cstdint>

struct TLogFont {
    std::int16_t lfHeight = 0;
    std::int16_t lfWidth = 0;
    std::int16_t lfEscapement = 0;
    std::int16_t lfOrientation = 0;
    std::int16_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};
};

struct TFontData {
    std::uint32_t Flags = 0;
    std::uint32_t Error = 0;
    std::uintptr_t DC = 0;          // device context handle
    TLogFont LogFont;
    std::int16_t PointSize = 0;     // tenths of a point
    std::uint32_t Color = 0;        // COLORREF
    char* Style = nullptr;
    std::uint16_t FontType = 0;
    std::int16_t SizeMin = 0;
    std::int16_t SizeMax = 0;
};
