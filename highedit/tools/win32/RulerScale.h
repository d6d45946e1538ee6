// Where a paragraph position lies on the ruler and the tab-stop bar, which
// scroll with the text and start at its left edge.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int TwipsPerInch = 1440;
constexpr int UnitCentimetres = 2540;
constexpr int UnitInches = 1000;

struct TRulerScale {
    int Origin = 0;  // the text's left edge in the bar's pixels
    int Scroll = 0;  // how far the text is scrolled sideways, in pixels
    int PixelsPerInch = 96;
    int Unit = UnitCentimetres;

    int ToX(std::uint32_t twips) const { return Origin - Scroll + MulDiv(int(twips), PixelsPerInch, TwipsPerInch); }
    // The position under the pixel, on the nearest mark of the scale (a
    // quarter centimetre or an eighth of an inch); never left of the edge.
    std::uint32_t ToTwips(int x) const;
    // Twips between two marks, and how many marks make one numbered unit.
    double MarkTwips() const { return Unit == UnitInches ? TwipsPerInch / 8.0 : TwipsPerInch / 2.54 / 4; }
    int MarksPerUnit() const { return Unit == UnitInches ? 8 : 4; }
};

// The scale with the screen's resolution.
TRulerScale ScreenScale();
