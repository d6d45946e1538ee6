// The page of a record print-out in typographic points: the printable
// area of the device, the layout's margins less the device's printing
// offset, the area inside them, and where the page title and number go.
#pragma once

#include "support/string.h"

#include <cstdint>

class TPrintData;

// Rounded to the nearest integer, halves away from zero (the same in every
// runtime).
int RoundToInt(double value);

struct TPageFrame {
    double PixelsPerPointX = 1.0, PixelsPerPointY = 1.0;
    double PageWidth = 0, PageHeight = 0;
    float LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    double PrintWidth = 1.0, PrintHeight = 1.0;

    // Something fits inside the margins; an area of 0 holds nothing either.
    bool Printable() const { return PrintWidth > 0 && PrintHeight > 0; }
    // The window extent of the mapping that makes one logical unit a point.
    int WindowExtentX() const { return int(32767 / PixelsPerPointX); }
    int WindowExtentY() const { return int(32767 / PixelsPerPointY); }
};

// The device as it reports itself: pixels per inch, the printing offset in
// pixels, the printable area in whole millimetres.
struct TDeviceCaps {
    int LogPixelsX = 0, LogPixelsY = 0;
    int OffsetX = 0, OffsetY = 0;
    int HorzSizeMM = 0, VertSizeMM = 0;
};

TPageFrame MakePageFrame(const TDeviceCaps& device, const TPrintData& layout);
// Label sheets: the first label's corner at the label margins from the
// sheet's corner, nothing kept free right and below.
void UseLabelMargins(TPageFrame& frame, const TDeviceCaps& device, const TPrintData& layout);

// "-3-", or "-2.1-" for page 2 of the first column group.
string PageNumberText(int page, bool groupNumbering, int group);
// Where DrawAlignedText anchors a line across the print width: 0 left,
// 2 right, 6 (or anything else) centred.
double AlignedX(std::int16_t align, double printWidth);
// How far a line of width cx moves right in a box of width: FieldAlign 1
// centres, 2 aligns right, anything else leaves it left.
int AlignShift(int align, int width, int cx);
// The vertical place of the title (centred in the top margin) and of the
// page number (centred in the bottom margin) for a font h points high;
// false when the margin is not higher than the font.
bool TitlePlace(const TPageFrame& frame, int h, double& y);
bool PageNumberPlace(const TPageFrame& frame, int h, double& y);
