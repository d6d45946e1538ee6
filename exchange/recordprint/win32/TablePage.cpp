// Table pages: the active fields as columns under a title row, one row per
// record, framed cells; columns that do not fit across the page print in
// further column groups, each from the first record again.
#include "exchange/recordprint/TableGeometry.h"
#include "exchange/recordprint/win32/KartolixPrintOut.h"
#include "image/TDib.h"
#include "storage/documents/DataManager.h"
#include "storage/text/StoredForms.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsPicture(const TKLXFileDataManager& data, int field)
{
    return data.Head.Layouts[std::size_t(field)].Type == FieldPicture;
}

} // namespace

// Fixes the table's shape once, before the first page: the title row's height, the automatic
// column widths and the column groups. Measuring automatic columns reads all records to print, so
// it can be stopped; the result is false then. Later calls return at once, and the widths found
// stay in the layout.
bool TKartolixPrintOut::PrepareTable()
{
    if (TablePrepared)
        return true;
    TablePrepared = 1;
    TPrintDC& dc = *GetPrintDC();
    const int count = std::min<int>(Layout->ActiveCount, TPrintData::kSlots);
    // Field numbers past the end are drawn to the last field, so indexing stays in range; the
    // other table methods bound them the same way.
    const auto fieldAt = [&](int p) { return std::min<int>(Layout->ActiveFields[p], KLXFieldCount - 1); };
    dc.SelectObject(*TitleGdiFont);
    bool measuring = false;
    for (int p = 0; p < count; ++p) {
        const TSize title = dc.GetTextExtent(Data.Head.Layouts[std::size_t(fieldAt(p))].Title);
        HeaderHeight = std::int16_t(std::max<int>(HeaderHeight, title.cy));
        if (Layout->AutoWidth[p]) {
            measuring = true;
            // Starts from the title's width, replacing the width the layout had. A title of 40
            // points with padding 2 gives 44 points, stored as millimetres.
            Layout->ColumnWidth[p] = float(PointsToMM(title.cx + 2 * CellPadding));
        }
    }
    dc.RestoreObjects();
    if (measuring) {
        dc.SelectObject(*FieldGdiFont);
        // Next returns the position it read, and the increment makes the following search start
        // behind it. NextPosition is not touched, so printing still begins at the first record.
        for (std::int32_t position = 0; (position = Records.Next(position, true, Stop)) >= 0; ++position) {
            for (int p = 0; p < count; ++p) {
                if (!Layout->AutoWidth[p])
                    continue;
                FieldPrintText(Data, fieldAt(p), Text);
                // Wrapping at the page width splits long texts and measures the lines of a
                // multi-line text one by one, so the column follows its widest line and not the
                // whole text.
                for (const string& line : Wrap(Text, int(Frame.PrintWidth))) {
                    const int width = dc.GetTextExtent(line.c_str(), int(line.length())).cx;
                    Layout->ColumnWidth[p] =
                        std::max(Layout->ColumnWidth[p], float(PointsToMM(width + 2 * CellPadding)));
                }
            }
            if (Stop)
                break;
        }
        dc.RestoreObjects();
        // The method goes on to form the groups even after a stop, because PrintTablePage reads
        // GroupStarts whatever the result.
        if (Stop) {
            Records.ClearGauge();
            Done = 1;
        }
    }
    std::vector<int> widths;
    for (int p = 0; p < count; ++p)
        widths.push_back(ColumnPoints(Layout->ColumnWidth[p]));
    GroupStarts = ColumnGroups(widths, Frame.PrintWidth);
    GroupCount = std::int16_t(GroupStarts.size());
    // Page numbers show the group only when the columns need more than one.
    GroupNumbering = GroupCount > 1;
    return !Stop;
}

// Measures the record last read across all columns, not just those of the current group. A record
// therefore has the same height in each group, and the pages of all groups break at the same
// records.
int TKartolixPrintOut::TableRowHeight()
{
    TPrintDC& dc = *GetPrintDC();
    dc.SelectObject(*FieldGdiFont);
    // One line of the field font is the least height, even when all cells are empty.
    int rowHeight = GetTextHeight(true);
    for (int p = 0; p < std::min<int>(Layout->ActiveCount, TPrintData::kSlots); ++p) {
        const int field = std::min<int>(Layout->ActiveFields[p], KLXFieldCount - 1);
        int h = 0;
        if (IsPicture(Data, field)) {
            const TRect& client = Data.Head.Layouts[std::size_t(field)].ClientRect;
            h = PictureCellHeight(Layout->ColumnWidth[p], Layout->ColumnHeight[p], Layout->AutoHeight[p],
                                  client.Width(), client.Height());
        } else {
            FieldPrintText(Data, field, Text);
            // The text width leaves out the padding, which PrintTableRow and RowFits add to the
            // row themselves.
            for (const string& line : Wrap(Text, ColumnTextWidth(Layout->ColumnWidth[p], CellPadding)))
                h += dc.GetTextExtent(line.c_str(), int(line.length())).cy;
        }
        rowHeight = std::max(rowHeight, h);
    }
    dc.RestoreObjects();
    return ClampRowHeight(rowHeight, Frame.PrintHeight, HeaderHeight, CellPadding);
}

// Draws columns first up to, but not including, end for the record last read. rowHeight is without
// padding; the cell adds it above and below, matching the step by which PrintTablePage moves y.
void TKartolixPrintOut::PrintTableRow(int y, int rowHeight, int first, int end)
{
    TPrintDC& dc = *GetPrintDC();
    int x = 0;
    for (int p = first; p < end; ++p) {
        const int field = std::min<int>(Layout->ActiveFields[p], KLXFieldCount - 1);
        const int width = ColumnPoints(Layout->ColumnWidth[p]);
        const TRect cell(x, y, CellRight(x, width, Frame.PrintWidth), y + rowHeight + 2 * CellPadding);
        x += width;
        if (IsPicture(Data, field)) {
            const TDib* picture = Data.Values[std::size_t(field)].Picture.get();
            // Pictures fill the cell up to its frame, without padding.
            if (picture && picture->IsOk())
                StretchPicture(*picture, cell);
        } else {
            const TRect inside(cell.left + CellPadding, cell.top + CellPadding, cell.right - CellPadding,
                               cell.bottom - CellPadding);
            dc.SelectObject(*FieldGdiFont);
            FieldPrintText(Data, field, Text);
            Wrap(Text, inside.Width());
            const COLORREF old = dc.SetTextColor(Layout->FieldFont.Color);
            // Text starts inside the padding but is clipped at the cell, so lines beyond the row
            // height don't run into the next row.
            DrawLines(inside, cell, inside.top, Layout->FieldAlign[p]);
            dc.SetTextColor(old);
            dc.RestoreObjects();
        }
        // Comes last, so that a picture doesn't cover the frame.
        DrawFrame(cell);
    }
}

// Prints the title row and as many records as fit for one column group. NextPosition and
// CurrentGroup carry the state from page to page: a full page leaves them for the next call, and a
// finished group sends the walk back to the first record for the next group.
void TKartolixPrintOut::PrintTablePage()
{
    if (Data.RecordCount() == 0) {
        Done = 1;
        return;
    }
    if (!PrepareTable())
        Stop = 1;
    StartPage(true);
    TPrintDC& dc = *GetPrintDC();
    // Groups count from 1. With starts 0 and 3 and five columns, group 1 prints columns 0 to 2 and
    // group 2 columns 3 and 4.
    const int first = GroupStarts[std::size_t(CurrentGroup - 1)];
    const int end = CurrentGroup < GroupCount ? GroupStarts[std::size_t(CurrentGroup)]
                                              : std::min<int>(Layout->ActiveCount, TPrintData::kSlots);
    // The title row.
    int x = 0;
    const int titleBottom = HeaderHeight + 2 * CellPadding;
    for (int p = first; p < end; ++p) {
        const KLXFieldInfoStruct& field =
            Data.Head.Layouts[std::size_t(std::min<int>(Layout->ActiveFields[p], KLXFieldCount - 1))];
        const int width = ColumnPoints(Layout->ColumnWidth[p]);
        const TRect cell(x, 0, CellRight(x, width, Frame.PrintWidth), titleBottom);
        x += width;
        const TRect inside(cell.left + CellPadding, cell.top + CellPadding, cell.right - CellPadding,
                           cell.bottom - CellPadding);
        dc.SelectObject(*TitleGdiFont);
        const COLORREF old = dc.SetTextColor(Layout->TitleFont.Color);
        const UINT oldAlign = dc.SetTextAlign(TA_LEFT);
        const TSize extent = dc.GetTextExtent(field.Title);
        const RECT clip{cell.left, cell.top, cell.right, cell.bottom};
        // Titles take the alignment of their column's values, so both line up; a title wider than
        // its cell is cut at the frame.
        ExtTextOutA(dc, inside.left + AlignShift(Layout->FieldAlign[p], inside.Width(), extent.cx), inside.top,
                    ETO_CLIPPED, &clip, field.Title, UINT(std::strlen(field.Title)), nullptr);
        dc.SetTextAlign(oldAlign);
        dc.SetTextColor(old);
        dc.RestoreObjects();
        DrawFrame(cell);
    }
    // The rows, while they fit; the first always goes, clipped on pages
    // too small for it, so that every page moves on.
    int y = titleBottom, rows = 0;
    // Next has to come before TableRowHeight, which measures the values just read.
    for (std::int32_t position; (position = Records.Next(NextPosition, true, Stop)) >= 0; ++rows) {
        const int rowHeight = TableRowHeight();
        // The record that doesn't fit has been read but not printed. NextPosition still points no
        // further than it, so the next page reads it again.
        if (rows > 0 && !RowFits(y, rowHeight, CellPadding, Frame.PrintHeight)) {
            ++PagesDone;
            return;
        }
        PrintTableRow(y, rowHeight, first, end);
        y += rowHeight + 2 * CellPadding;
        NextPosition = position + 1;
        // Leaves before the change of group below, so a stopped print-out doesn't start another
        // one.
        if (Stop)
            return;
    }
    // Every record is out in this column group.
    Records.ClearGauge();
    // The next group walks the records from 0 again and numbers its pages from 1. Done stays 0, so
    // HasPage finds the first record and asks for another page.
    if (CurrentGroup < GroupCount) {
        NextPosition = 0;
        ++CurrentGroup;
        PageNumber = 1;
    } else {
        Done = 1;
    }
}
