/*
 * Computes a record page's geometry without drawing. MakePageFrame comes first; for label sheets
 * UseLabelMargins then replaces the margins, using the scale and page size already in the frame.
 * The placing functions work on the finished frame.
 */
#include "exchange/recordprint/PageFrame.h"

#include "storage/lists/PrintData.h"
#include "storage/text/StoredForms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

double Points(double mm)
{
    return double(MMToPoints(mm));
}

double PixelsPerPoint(int logPixels)
{
    const double value = logPixels * double(PointsToInches(1.0));
    return value > 0 ? value : 1.0;
}

float MarginPoints(float mm, double offset)
{
    // A margin inside the device's unprintable border becomes 0, not negative.
    return float(std::max(Points(mm) - offset, 0.0));
}

} // namespace

// Negative values are rounded as positives and negated: 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(double value)
{
    return int(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

TPageFrame MakePageFrame(const TDeviceCaps& device, const TPrintData& layout)
{
    TPageFrame frame;
    frame.PixelsPerPointX = PixelsPerPoint(device.LogPixelsX);
    frame.PixelsPerPointY = PixelsPerPoint(device.LogPixelsY);
    const double offX = device.OffsetX / frame.PixelsPerPointX;
    const double offY = device.OffsetY / frame.PixelsPerPointY;
    frame.PageWidth = Points(device.HorzSizeMM);
    frame.PageHeight = Points(device.VertSizeMM);
    // One horizontal offset for both sides, one vertical for top and bottom.
    frame.LeftMargin = MarginPoints(layout.MarginLeft, offX);
    frame.RightMargin = MarginPoints(layout.MarginRight, offX);
    frame.TopMargin = MarginPoints(layout.MarginTop, offY);
    frame.BottomMargin = MarginPoints(layout.MarginBottom, offY);
    // Can fall to 0 or below with wide margins; Printable() tells.
    frame.PrintWidth = frame.PageWidth - frame.LeftMargin - frame.RightMargin;
    frame.PrintHeight = frame.PageHeight - frame.TopMargin - frame.BottomMargin;
    return frame;
}

void UseLabelMargins(TPageFrame& frame, const TDeviceCaps& device, const TPrintData& layout)
{
    frame.LeftMargin = MarginPoints(layout.LabelLeftMargin, device.OffsetX / frame.PixelsPerPointX);
    frame.TopMargin = MarginPoints(layout.LabelTopMargin, device.OffsetY / frame.PixelsPerPointY);
    // With no bottom margin, PageNumberPlace refuses any real font height, so label sheets get no
    // page number.
    frame.RightMargin = frame.BottomMargin = 0;
    frame.PrintWidth = frame.PageWidth - frame.LeftMargin;
    frame.PrintHeight = frame.PageHeight - frame.TopMargin;
}

string PageNumberText(int page, bool groupNumbering, int group)
{
    char text[32];
    if (groupNumbering)
        std::snprintf(text, sizeof text, "-%d.%d-", page, group);
    else
        std::snprintf(text, sizeof text, "-%d-", page);
    return text;
}

double AlignedX(std::int16_t align, double printWidth)
{
    // The mask keeps the horizontal bits of a GDI text alignment, so TA_CENTER with TA_BASELINE
    // still centres.
    switch (align & 6) {
    case 0: return 0;
    case 2: return printWidth;
    default: return printWidth * 0.5;
    }
}

// In a box of 100, a line of 40 moves by 30 or 60; one of 120 gets -10 or -20 and sticks out on
// the left.
int AlignShift(int align, int width, int cx)
{
    switch (align) {
    case 1: return (width - cx) / 2;
    case 2: return width - cx;
    default: return 0;
    }
}

// A margin of 40 and a height of 12 give y = 14. On false, y keeps its old value.
bool TitlePlace(const TPageFrame& frame, int h, double& y)
{
    if (!(frame.TopMargin - h > 0))
        return false;
    y = (frame.TopMargin - h) * 0.5;
    return true;
}

bool PageNumberPlace(const TPageFrame& frame, int h, double& y)
{
    if (!(frame.BottomMargin - h > 0))
        return false;
    // On a page 800 high with a margin of 40 and a height of 12: 760 + 14 = 774.
    y = frame.PageHeight - frame.BottomMargin + (frame.BottomMargin - h) * 0.5;
    return true;
}
