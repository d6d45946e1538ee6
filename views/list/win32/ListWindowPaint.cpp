/*
 * Paints the parts of a list window: background, header, rows, status line and settings button.
 * The methods take their places from the rectangles, FirstColumn and TopRecord, so the layout must
 * be up to date before they run. Header, rows and status line pass their text through PaintCell,
 * and grid lines come from FrameCell. Pens and fonts are selected through TSelection, which puts
 * the former object back at the end of its scope.
 */
#include "views/list/ListWindowManager.h"

#include "framework/DC.h"
#include "framework/GdiGeometry.h"
#include "views/list/ListWindowData.h"
#include "views/list/ListWindowInfo.h"

#include <algorithm>

namespace {

constexpr COLORREF ButtonGrey = RGB(192, 192, 192);

UINT AlignFlags(std::int16_t align)
{
    // A value other than 1 or 2 means left.
    return align == 1 ? DT_CENTER : align == 2 ? DT_RIGHT : DT_LEFT;
}

// The result can have a negative size when r is small; PaintCell skips such a rectangle.
TRect Shrunk(const TRect& r, int dx, int dy) { return TRect(r.left + dx, r.top + dy, r.right - dx, r.bottom - dy); }

bool Intersects(const TRect& a, const TRect& b)
{
    // Rectangles that only touch do not intersect: rows 0 to 20 and 20 to 40 are apart.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// One object selected into a device context for the object's lifetime; the
// caller's other selections (a memory context's bitmap) stay.
class TSelection {
public:
    // Declare it after the pen or font it selects: destruction runs in reverse, so the object is
    // out of the device context before it is deleted.
    TSelection(TDC& dc, const TGdiObject& object) : Dc(dc), Previous(::SelectObject(dc, object.GetHandle())) {}
    ~TSelection() { ::SelectObject(Dc, Previous); }
    // A copy would restore the former object a second time, perhaps over a later selection.
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;

private:
    TDC& Dc;
    HGDIOBJ Previous;
};

void Outline(TDC& dc, const TRect& r)
{
    // The lines run on the right and bottom coordinates themselves, so neighbouring cells share
    // one grid line. The inside is left unpainted.
    dc.MoveTo(TPoint(r.left, r.top));
    dc.LineTo(TPoint(r.right, r.top));
    dc.LineTo(TPoint(r.right, r.bottom));
    dc.LineTo(TPoint(r.left, r.bottom));
    dc.LineTo(TPoint(r.left, r.top));
}

}  // namespace

// A cell too small for its margins shows no text. An ampersand in a value is
// shown as it is, not as the underline of a key.
void TListWindowManager::PaintCell(TDC& dc, const char* text, std::int16_t align, TRect rect, bool selected)
{
    if (!text || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    // Transparent, so that the fill of a selected row shows behind the text.
    const int mode = dc.SetBkMode(TRANSPARENT);
    TSelection font(dc, *Info->Font);
    const COLORREF color = dc.SetTextColor(selected ? Info->Stored.SelTextColor : Info->Stored.FontRecord.Color);
    RECT r = ToRECT(rect);
    DrawTextA(dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_NOPREFIX | AlignFlags(align));
    dc.SetTextColor(color);
    dc.SetBkMode(mode);
}

void TListWindowManager::FrameCell(TDC& dc, const TRect& rect)
{
    TPen grid(Info->GridColor);
    TSelection pen(dc, grid);
    Outline(dc, rect);
}

void TListWindowManager::PaintRaisedEdge(TDC& dc, const TRect& r)
{
    // The bottom and right edges use the pen the caller has selected; the highlight pen then draws
    // top and left, going on from the point reached.
    dc.MoveTo(TPoint(r.left + 1, r.bottom - 1));
    dc.LineTo(TPoint(r.right - 1, r.bottom - 1));
    dc.LineTo(TPoint(r.right - 1, r.top + 1));
    TPen light(GetSysColor(COLOR_BTNHIGHLIGHT));
    TSelection pen(dc, light);
    dc.LineTo(TPoint(r.left + 1, r.top + 1));
    dc.LineTo(TPoint(r.left + 1, r.bottom - 1));
}

void TListWindowManager::PaintHeader(TDC& dc)
{
    if (!Info->ShowHeader || HeaderRect.Height() <= 0)
        return;
    TBrush face(GetSysColor(COLOR_BTNFACE));
    dc.FillRect(HeaderRect, face);
    const std::int32_t end = GetColumnEnd();
    for (std::int32_t i = FirstColumn; i < end; ++i) {
        const char* title = Data->GetColumnTitle(Data->GetColumnId(std::int16_t(i)));
        // A column without a title gets neither text nor frame.
        if (!title)
            continue;
        const TRect cell = CellRect(i, HeaderRect.top);
        PaintCell(dc, title, Info->Align(i), Shrunk(cell, Info->MarginX, Info->MarginY), false);
        FrameCell(dc, cell);
    }
    // Comes last, since the cell frames would draw over the edge.
    PaintRaisedEdge(dc, HeaderRect);
}

void TListWindowManager::PaintBackground(TDC& dc)
{
    // FillRect leaves out the right and bottom edges; the extra pixel covers the grid lines drawn
    // there.
    dc.FillRect(TRect(DataRect.left, DataRect.top, DataRect.right + 1, DataRect.bottom + 1), *Info->Brush);
}

void TListWindowManager::PaintRows(TDC& dc, const TRect& paint)
{
    const std::int32_t h = Info->RowHeight;
    if (h <= 0)
        return;
    const std::int32_t n = std::min(Info->RecordCount, GetVisibleRowCount());
    const std::int32_t end = GetColumnEnd();
    for (std::int32_t r = 0, record = TopRecord; record < TopRecord + n; ++r, ++record) {
        const int y = DataRect.top + r * h;
        if (!Data->IsValidRecord(record))
            break;
        // With single selection the current record itself is the selected one; with multiple
        // selection the marks decide.
        const bool selected = MultiSelect ? Data->IsSelected(record) : record == Current;
        const TRect row = RowRect(y);
        // Rows outside the area to paint are skipped before their texts are fetched.
        if (!Intersects(row, paint))
            continue;
        // The fill must come before the cells, or it would cover their text and grid lines.
        if (selected) {
            TBrush fill(Info->Stored.SelBackColor);
            dc.FillRect(row, fill);
        }
        for (std::int32_t i = FirstColumn; i < end; ++i) {
            const TRect cell = CellRect(i, y);
            const char* text = Data->GetCellText(Data->GetColumnId(std::int16_t(i)), record);
            PaintCell(dc, text, Info->Align(i), Shrunk(cell, Info->MarginX, Info->MarginY), selected);
            FrameCell(dc, cell);
        }
        if (record == Current && row.Width() > 2) {
            // Inverting keeps the focus frame visible on any colour. It lies one pixel inside the
            // row, clear of the grid lines, which is why the row must be wider than 2.
            const int mode = SetROP2(dc, R2_NOT);
            Outline(dc, TRect(row.left + 1, row.top + 1, row.right - 1, row.bottom - 1));
            SetROP2(dc, mode);
        }
    }
}

void TListWindowManager::PaintStatusLine(TDC& dc)
{
    if (!Info->ShowStatus || StatusRect.Height() <= 0)
        return;
    TBrush face(GetSysColor(COLOR_BTNFACE));
    dc.FillRect(StatusRect, face);
    PaintRaisedEdge(dc, StatusRect);
    string title;
    if (Data->GetRowTitle(Current, title))
        PaintCell(dc, title.c_str(), 0,
                  TRect(StatusRect.left + 7, StatusRect.top + 2, StatusRect.right - 7, StatusRect.bottom - 2), false);
}

void TListWindowManager::PaintButton(TDC& dc)
{
    TRect r = GetButtonRect();
    if (!Info->ShowButton || r.Width() <= 0 || r.Height() <= 0)
        return;
    // Grown by one pixel so that the fill reaches under most of the outline.
    r.right += 1;
    r.bottom += 1;
    TBrush grey(ButtonGrey);
    dc.FillRect(r, grey);
    {
        // Highlight at the bottom and right, the reverse of PaintRaisedEdge. The block ends before
        // the other two edges, which brings back the former pen; the drawing position stays at the
        // top right corner.
        TPen light(GetSysColor(COLOR_BTNHIGHLIGHT));
        TSelection pen(dc, light);
        dc.MoveTo(TPoint(r.left, r.bottom));
        dc.LineTo(TPoint(r.right, r.bottom));
        dc.LineTo(TPoint(r.right, r.top));
    }
    dc.LineTo(TPoint(r.left, r.top));
    dc.LineTo(TPoint(r.left, r.bottom));
}
