/*
 * Holds the appearance of a list and derives from it the font, the background brush and the row
 * height. The constructor, TakeValues and Reset all end by rebuilding these. Code that changes the
 * font record, the back colour or MarginY directly must call CreateFont or CreateBrush itself.
 */
#include "views/list/ListWindowInfo.h"

#include "framework/DC.h"

#include <algorithm>

namespace {

constexpr std::int16_t DefaultMarginX = 4;
constexpr std::int16_t DefaultMarginY = 2;

}  // namespace

TListWindowInfo::TListWindowInfo(TListWindowInfoStruct& stored)
    : Stored(stored), GridColor(GetSysColor(COLOR_BTNSHADOW))
{
    CreateFont();
    CreateBrush();
}

void TListWindowInfo::TakeValues(const TListWindowInfo& other)
{
    Stored = other.Stored;
    GridColor = other.GridColor;
    RecordCount = other.RecordCount;
    ColumnCount = other.ColumnCount;
    MarginX = other.MarginX;
    MarginY = other.MarginY;
    ShowHeader = other.ShowHeader;
    ShowStatus = other.ShowStatus;
    AllowSizing = other.AllowSizing;
    ShowButton = other.ShowButton;
    // Font and brush are built anew, not shared, so each object owns its own.
    CreateFont();
    CreateBrush();
}

void TListWindowInfo::Reset()
{
    Stored = TListWindowInfoStruct();
    GridColor = GetSysColor(COLOR_BTNSHADOW);
    RecordCount = ColumnCount = 0;
    MarginX = DefaultMarginX;
    // The margins must be set before CreateFont, which adds MarginY to the row height.
    MarginY = DefaultMarginY;
    ShowHeader = ShowStatus = AllowSizing = ShowButton = true;
    CreateFont();
    CreateBrush();
}

// The face name comes from the file: it ends at its last byte at the latest.
void TListWindowInfo::CreateFont()
{
    Font.reset();
    LOGFONTA font = ToLOGFONT(Stored.FontRecord.LogFont);
    font.lfFaceName[LF_FACESIZE - 1] = 0;
    TClientDC screen(nullptr);
    // PointSize counts tenths of a point and the division drops the fraction: 105 gives 10 points,
    // at 96 dpi a height of -13. The minus sign asks for character height rather than cell height.
    font.lfHeight = -MulDiv(Stored.FontRecord.PointSize / 10, screen.GetDeviceCaps(LOGPIXELSY), 72);
    font.lfQuality = PROOF_QUALITY;
    font.lfOutPrecision = OUT_STROKE_PRECIS;
    Font = std::make_unique<TFont>(font);
    TClientDC measure(nullptr);
    measure.SelectObject(*Font);
    // Text 16 pixels high with a margin of 2 gives rows of 20.
    RowHeight = std::int16_t(2 * MarginY + measure.GetTextExtent("MgGy").cy);
    measure.RestoreObjects();
}

void TListWindowInfo::CreateBrush() { Brush = std::make_unique<TBrush>(COLORREF(Stored.BackColor)); }

std::int32_t TListWindowInfo::Width(std::int32_t column) const
{
    if (column < 0 || column >= ListColumnSlots)
        return 0;
    // A negative stored width counts as 0, so sums of widths never shrink.
    return std::max<std::int32_t>(0, Stored.ColumnWidth[column]);
}

std::int16_t TListWindowInfo::Align(std::int32_t column) const
{
    if (column < 0 || column >= ListColumnSlots)
        return 0;
    const std::int16_t align = Stored.ColumnAlign[column];
    return align >= 0 && align <= 2 ? align : 0;
}

std::int32_t TListWindowInfo::RangeWidth(std::int32_t first, std::int32_t end) const
{
    if (first < 0)
        return 0;
    std::int32_t sum = 0;
    // end is exclusive and cut to ColumnCount: first 1 and end 3 add columns 1 and 2.
    for (std::int32_t i = first; i < std::min(end, ColumnCount); ++i)
        sum += Width(i);
    return sum;
}
