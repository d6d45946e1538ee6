// How one record list looks: its font, colours, row height, column widths
// and alignments and the parts it shows. The stored part (colours, widths,
// alignments, font record) is the document's TListWindowInfoStruct, which
// the data file keeps; the grid colour, row height, margins, counts and
// switches live only as long as this object.
#pragma once

#include "framework/Gdi.h"
#include "storage/datafile/ListWindowInfo.h"

#include <cstdint>
#include <memory>

class TListWindowInfo {
public:
    // The font and brush are made from stored at once.
    explicit TListWindowInfo(TListWindowInfoStruct& stored);
    TListWindowInfo(const TListWindowInfo&) = delete;
    TListWindowInfo& operator=(const TListWindowInfo&) = delete;

    // Takes every value of other, the stored ones into this object's own
    // stored record, and makes its own font and brush from them.
    void TakeValues(const TListWindowInfo& other);
    // The values of a new list, with its own font and brush.
    void Reset();
    // Font and row height from the font record: the point size in whole
    // points (8.5 counts as 8) on the screen's resolution.
    void CreateFont();
    void CreateBrush();

    // A column's width as painted and summed: a width below 0 counts as 0.
    std::int32_t Width(std::int32_t column) const;
    // A column's alignment for DrawText: a value outside 0 .. 2 is left.
    std::int16_t Align(std::int32_t column) const;
    // The widths of the columns first <= i < end; an end beyond the column
    // count is cut there; 0 when first < 0.
    std::int32_t RangeWidth(std::int32_t first, std::int32_t end) const;

    TListWindowInfoStruct& Stored;  // not owned
    std::uint32_t GridColor;
    std::int16_t RowHeight = 1;
    std::int32_t RecordCount = 0;  // copied from the data source by the layout
    std::int32_t ColumnCount = 0;  // likewise, at most ListColumnSlots
    std::int16_t MarginX = 4;
    std::int16_t MarginY = 2;
    std::unique_ptr<TFont> Font;
    std::unique_ptr<TBrush> Brush;  // of Stored.BackColor
    bool ShowHeader = true;
    bool ShowStatus = true;
    bool AllowSizing = true;
    bool ShowButton = true;
};
