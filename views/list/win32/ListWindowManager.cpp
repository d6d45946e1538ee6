/*
 * Keeps the layout and the scroll position of a list window. UpdateLayout reads the counts from
 * the data, computes the rectangles and sets the scroll ranges; hit tests, scrolling and painting
 * then work from these rectangles, FirstColumn and TopRecord. ScrollTo is the place where a scroll
 * request is clamped, stored and shown. SetCurrentRecord builds on it and reports the move through
 * MoveCursor. Since Invalidate paints at once, state must be changed before it is called.
 */
#include "views/list/ListWindowManager.h"

#include "framework/GdiGeometry.h"
#include "views/list/ListWindow.h"
#include "views/list/ListWindowData.h"
#include "views/list/ListWindowInfo.h"

#include <algorithm>

// The x where the drag line was last drawn, needed to erase it. It is one variable for all
// managers, not a field.
std::int16_t DragLineX = 0;

TListWindowManager::TListWindowManager(TListWindowData* data, TListWindowInfo* info, TListWindow* window,
                                       bool multiSelect)
    : Data(data), Info(info), Window(window), MultiSelect(multiSelect)
{
    UpdateLayout();
}

HWND TListWindowManager::Handle() const { return Window ? Window->GetHandle() : nullptr; }

void TListWindowManager::Notify(UINT message, std::int32_t record) const
{
    // SendMessage returns only when the parent has handled the message, so the parent can act
    // before the caller goes on. Without a window or parent nothing is sent.
    if (Window && Window->GetHandle() && ::GetParent(Window->GetHandle()))
        ::SendMessageA(::GetParent(Window->GetHandle()), message, 0, LPARAM(record));
}

// ---- geometry

// A window lower than header and status line together has an empty data
// area, not one of negative height.
void TListWindowManager::ComputeRects()
{
    RECT client{};
    if (Handle())
        GetClientRect(Handle(), &client);
    ClientRect = TRect(client.left, client.top, client.right, client.bottom);
    const int w = ClientRect.right;
    const int h = std::max<int>(0, Info->RowHeight);
    HeaderRect = Info->ShowHeader ? TRect(0, 0, w, h) : TRect();
    StatusRect = Info->ShowStatus ? TRect(0, ClientRect.bottom - h, w, ClientRect.bottom) : TRect();
    const int top = HeaderRect.Height();
    DataRect = TRect(0, top, w, std::max(top, ClientRect.bottom - StatusRect.Height()));
}

std::int32_t TListWindowManager::GetVisibleRowCount() const
{
    const std::int32_t h = Info->RowHeight;
    if (h <= 0)
        return 0;
    const std::int32_t height = std::max(0, DataRect.Height());
    // A row cut off at the bottom counts when more than a quarter of it shows: with rows of 20, a
    // height of 105 gives 5 rows and 106 gives 6.
    return height / h + (height % h > h / 4 ? 1 : 0);
}

std::int32_t TListWindowManager::GetColumnEnd() const
{
    std::int32_t sum = 0;
    for (std::int32_t i = FirstColumn; i < Info->ColumnCount; ++i) {
        sum += Info->Width(i);
        // The end is exclusive and includes a column that is cut: three columns of 100 in a width
        // of 150, seen from column 0, give 2.
        if (sum >= DataRect.Width())
            return i + 1;
    }
    return Info->ColumnCount;
}

std::int32_t TListWindowManager::GetLastVisibleColumn(std::int32_t start, bool& cut) const
{
    cut = false;
    std::int32_t sum = 0;
    for (std::int32_t i = std::clamp(start, 0, Info->ColumnCount); i < Info->ColumnCount; ++i) {
        sum += Info->Width(i);
        if (sum >= DataRect.Width()) {
            // cut tells whether the right edge runs through the column: columns of 100 give column
            // 1 in a width of 150 with cut set, and in a width of 200 without it.
            cut = sum > DataRect.Width();
            return i;
        }
    }
    // All columns fit. Without columns this is -1.
    return Info->ColumnCount - 1;
}

TRect TListWindowManager::GetButtonRect() const
{
    // An empty rectangle stands for no button, so both painting and clicks pass it by.
    if (StatusRect.Height() <= 0 || StatusRect.Width() <= 0 || !Info->ShowButton)
        return TRect();
    return TRect(StatusRect.right - 16, StatusRect.top + 4, StatusRect.right - 4, StatusRect.bottom - 4);
}

TRect TListWindowManager::CellRect(std::int32_t column, int top) const
{
    const int x = Info->RangeWidth(FirstColumn, column);
    return TRect(x, top, x + Info->Width(column), top + Info->RowHeight);
}

TRect TListWindowManager::RowRect(int top) const
{
    // A row ends at its last column or at the window edge, whichever comes first.
    const int right = std::min(DataRect.Width(), Info->RangeWidth(FirstColumn, GetColumnEnd()));
    return TRect(0, top, right, top + Info->RowHeight);
}

bool TListWindowManager::GetRowOfRecord(std::int32_t record, std::int16_t& row) const
{
    if (record < 0 || record >= Info->RecordCount)
        return false;
    const std::int32_t d = record - TopRecord;
    // row is written only on success: with TopRecord 10, record 13 is row 3.
    if (d < 0 || d >= std::min(GetVisibleRowCount(), Info->RecordCount))
        return false;
    row = std::int16_t(d);
    return true;
}

bool TListWindowManager::AreRecordsVisible(std::int32_t a, std::int32_t b) const
{
    std::int16_t row = 0;
    return GetRowOfRecord(a, row) && GetRowOfRecord(b, row);
}

bool TListWindowManager::GetRecordFromPoint(const TPoint& p, std::int32_t& record) const
{
    const std::int32_t h = Info->RowHeight;
    if (h <= 0 || !Contains(DataRect, p))
        return false;
    // With the data starting at 20, rows of 20 and TopRecord 10, a y of 65 gives row 2 and so
    // record 12. record is written even when the result is false, so callers must test the result
    // first.
    record = (p.y - DataRect.top) / h + TopRecord;
    return Data->IsValidRecord(record);
}

void TListWindowManager::Invalidate(const TRect& rect, bool erase)
{
    if (!Handle())
        return;
    const RECT r = ToRECT(rect);
    InvalidateRect(Handle(), &r, erase);
    // Paints now instead of waiting for the message loop.
    UpdateWindow(Handle());
}

void TListWindowManager::InvalidateAll()
{
    if (Handle())
        InvalidateRect(Handle(), nullptr, TRUE);
}

void TListWindowManager::RepaintRecord(std::int32_t record)
{
    std::int16_t row = 0;
    // A record out of view needs no painting, and neither does -1.
    if (!GetRowOfRecord(record, row))
        return;
    const int top = DataRect.top + row * Info->RowHeight;
    Invalidate(TRect(0, top, DataRect.right, top + Info->RowHeight), false);
}

// ---- layout and scrolling

void TListWindowManager::UpdateLayout()
{
    // Setting a scroll range can show or hide a bar, which resizes the client area and can lead
    // back here. The inner call only leaves a request, and the outer one runs another pass.
    if (InLayout) {
        LayoutAgain = true;
        return;
    }
    InLayout = true;
    // The limit on passes ends the case where two bars keep switching each other on and off.
    for (int pass = 0; pass < 4; ++pass) {
        LayoutAgain = false;
        LayOutOnce();
        if (!LayoutAgain)
            break;
    }
    InLayout = false;
}

// The column count comes from the data file: no more columns than the
// appearance has widths for.
void TListWindowManager::LayOutOnce()
{
    ColumnScale = RecordScale = 1.0;
    // Hiding a bar takes its style bit away: the style the window was made with tells.
    const DWORD style = Window ? Window->Attr.Style : 0;
    HasHScroll = (style & WS_HSCROLL) != 0;
    HasVScroll = (style & WS_VSCROLL) != 0;
    // The counts come first because the widths summed below stop at ColumnCount.
    Info->RecordCount = std::max(0, Data->GetRecordCount());
    Info->ColumnCount = std::clamp<std::int32_t>(Data->GetColumnCount(), 0, ListColumnSlots);
    const std::int32_t columns = Info->ColumnCount;
    const std::int32_t records = Info->RecordCount;
    ComputeRects();
    const std::int32_t total = Info->RangeWidth(0, columns);
    bool cut = false;
    const std::int32_t last = GetLastVisibleColumn(0, cut);
    if (columns >= ScrollLimit)
        ColumnScale = columns / double(ScrollLimit);
    if (records >= ScrollLimit)
        RecordScale = records / double(ScrollLimit);
    FirstColumn = std::clamp(FirstColumn, 0, std::max(0, columns - 1));
    if (DataRect.Width() < total) {
        if (HasHScroll)
            SetScrollRange(Handle(), SB_HORZ, 0, columns >= ScrollLimit ? ScrollLimit : columns, TRUE);
    } else if (HasHScroll) {
        // An empty range hides the bar.
        SetScrollRange(Handle(), SB_HORZ, 0, 0, TRUE);
        // The last column is stretched to the right edge: in a width of 500, columns of 100, 100
        // and 200 become 100, 100 and 300. This changes the stored width, not just the display.
        if (columns > 0)
            Info->Stored.ColumnWidth[last] = std::int16_t(DataRect.Width() - Info->RangeWidth(0, last));
        FirstColumn = 0;
    }
    const std::int32_t visible = GetVisibleRowCount();
    // Keeps the last page full: 100 records with 10 visible rows allow a TopRecord of 90 at most.
    TopRecord = std::clamp(TopRecord, 0, std::max(0, records - visible));
    if (HasVScroll)
        SetScrollRange(Handle(), SB_VERT, 0, records >= ScrollLimit ? ScrollLimit : std::max(0, records - visible),
                       TRUE);
}

void TListWindowManager::SetScrollPosition(int bar, std::int32_t count, double scale, std::int32_t value)
{
    // Long lists are scaled down to ScrollLimit positions: with a scale of 4, record 400 is at
    // position 100. FromThumb reverses this.
    const int position = count == 0 ? 0 : count >= ScrollLimit ? int(value / scale) : int(value);
    if (GetScrollPos(Handle(), bar) != position)
        SetScrollPos(Handle(), bar, position, TRUE);
}

// The first column stays a column: scrolling right past a cut last column
// stops at that column rather than at an empty grid.
bool TListWindowManager::ScrollTo(std::int32_t column, std::int32_t top)
{
    const std::int32_t columns = Info->ColumnCount;
    const std::int32_t records = Info->RecordCount;
    if (!Handle() || columns == 0 || records == 0)
        return false;
    column = std::clamp(column, 0, columns - 1);
    // The outer max wins when there are fewer records than rows, which gives 0 and not a negative
    // top.
    top = std::max(0, std::min(top, records - GetVisibleRowCount()));
    bool cut = false;
    // When the last column is already in full view, moving further right would only open empty
    // space, so the column stays.
    if (GetLastVisibleColumn(FirstColumn, cut) == columns - 1 && !cut && column > FirstColumn)
        column = FirstColumn;
    // False also tells the caller that nothing was repainted; SetCurrentRecord then repaints the
    // rows itself.
    if (column == FirstColumn && top == TopRecord)
        return false;
    const bool columnChanged = column != FirstColumn;
    FirstColumn = column;
    TopRecord = top;
    // The header moves with the columns, so a column change repaints header and data; a vertical
    // scroll leaves the header alone.
    if (columnChanged)
        Invalidate(TRect(std::min(HeaderRect.left, DataRect.left), std::min(HeaderRect.top, DataRect.top),
                         std::max(HeaderRect.right, DataRect.right), std::max(HeaderRect.bottom, DataRect.bottom)),
                   false);
    else
        Invalidate(DataRect, false);
    if (HasHScroll)
        SetScrollPosition(SB_HORZ, columns, ColumnScale, FirstColumn);
    if (HasVScroll)
        SetScrollPosition(SB_VERT, records, RecordScale, TopRecord);
    return true;
}

// The status line shows the new record's title also when nobody is told.
bool TListWindowManager::SetCurrentRecord(std::int32_t record, bool notify)
{
    if (record == Current)
        return true;
    // -1 is accepted and means no current record.
    if (record != -1 && !Data->IsValidRecord(record))
        return false;
    const std::int32_t old = Current;
    Current = record;
    // Asks for the record as the top row, as far as the end of the list allows. A scroll repaints
    // the whole data area; without one, the old and new rows are enough.
    if (!ScrollTo(FirstColumn, record)) {
        RepaintRecord(old);
        RepaintRecord(record);
    }
    Invalidate(StatusRect, false);
    if (notify)
        MoveCursor(old, record, false);
    return true;
}
