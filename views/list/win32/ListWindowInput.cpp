/*
 * Turns mouse, key and scroll bar input into changes of the current record, the marks, the column
 * widths and the scroll position. Handlers that move the current record set Current first,
 * repaint, and then call MoveCursor, which tells the parent window and the data. Scrolling by key
 * or bar ends in ScrollTo, which does the clamping. A column drag starts in MouseMove and ends in
 * LButtonUp; Dragging, DragColumn, DragPoint and DragLineX carry its state between them.
 */
#include "views/list/ListWindowManager.h"

#include "framework/DC.h"
#include "framework/GdiGeometry.h"
#include "views/list/ListWindow.h"
#include "views/list/ListWindowData.h"
#include "views/list/ListWindowDialog.h"
#include "views/list/ListWindowInfo.h"

#include <algorithm>

namespace {

// The high bit of the key state means the key is down, which makes the 16-bit value negative.
bool IsDown(int key) { return GetKeyState(key) < 0; }

}  // namespace

// ---- mouse

void TListWindowManager::LButtonDown(UINT, const TPoint& point)
{
    if (Dragging) {
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
        return;
    }
    std::int32_t record = -1;
    if (GetRecordFromPoint(point, record)) {
        // With multiple selection a click on the current record still has work to do: it toggles
        // the mark.
        if (!MultiSelect && record == Current)
            return;
        const std::int32_t old = Current;
        Current = record;
        // Current is already changed here because the repaint happens at once and draws the focus
        // frame by comparing with Current.
        RepaintRecord(old);
        if (MultiSelect)
            Data->SetSelected(record, !Data->IsSelected(record));
        RepaintRecord(record);
        MoveCursor(old, record, true);
    } else if (Contains(GetButtonRect(), point)) {
        RunSettingsDialog();
    }
}

void TListWindowManager::RunSettingsDialog()
{
    TListWindowDialog dialog(Window->GetParent(), Info, SettingsDialogId);
    if (dialog.Execute() != IDOK)
        return;
    Info->CreateFont();
    Info->CreateBrush();
    // A new font can change the row height, and with it all rectangles and the number of visible
    // rows, so the layout comes before the repaint.
    UpdateLayout();
    InvalidateAll();
    Data->SettingsChanged();
}

std::int32_t TListWindowManager::ColumnLeft(std::int32_t column) const
{
    // Positions count from the first visible column, whose left edge is 0.
    return Info->RangeWidth(FirstColumn, column);
}

void TListWindowManager::DrawDragLine(std::int32_t x)
{
    if (!Handle())
        return;
    ComputeRects();
    const int height = std::max(HeaderRect.bottom, DataRect.bottom) - std::min(HeaderRect.top, DataRect.top);
    TClientDC dc(Handle());
    TPen pen(Info->GridColor);
    dc.SelectObject(pen);
    // R2_NOT inverts the pixels, so a second call with the same x restores what was there. Callers
    // rely on this to erase the line.
    const int mode = SetROP2(dc, R2_NOT);
    dc.MoveTo(TPoint(x, 0));
    dc.LineTo(TPoint(x, height));
    SetROP2(dc, mode);
    dc.RestoreObjects();
}

void TListWindowManager::MouseMove(UINT keys, const TPoint& point)
{
    if (Info->ShowButton && Contains(GetButtonRect(), point)) {
        SetCursor(LoadCursor(nullptr, IDC_CROSS));
        return;
    }
    if (!Info->ShowHeader)
        return;
    if (Dragging) {
        // The line is erased at its old place before DragLineX moves on; otherwise the old line
        // would stay on the screen.
        DrawDragLine(DragLineX);
        DragLineX = std::int16_t(point.x);
        DrawDragLine(DragLineX);
        return;
    }
    if (!Info->AllowSizing || Info->ColumnCount <= 1)
        return;
    const std::int32_t end = GetColumnEnd();
    for (std::int32_t i = FirstColumn; i < end; ++i) {
        std::int32_t w = Info->Width(i);
        // A first column wider than the window is taken as ending at the window edge, so its width
        // can still be dragged.
        if (i == FirstColumn)
            w = std::min(w, DataRect.Width());
        // The grab zone reaches two pixels to either side of the column's right edge: a first
        // column 100 wide is grabbed between 98 and 102, within the height of one row.
        const TRect zone(ColumnLeft(i) + w - 2, 0, ColumnLeft(i) + w + 2, Info->RowHeight);
        if (!Contains(zone, point)) {
            // The arrow is provisional: the loop goes on, and a later column that is hit sets the
            // sizing cursor instead.
            SetCursor(LoadCursor(nullptr, IDC_ARROW));
            continue;
        }
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
        // The drag starts with the first move over an edge while the button is held, not with the
        // press itself.
        if (keys & MK_LBUTTON) {
            Window->SetWindowCursor(LoadCursor(nullptr, IDC_SIZEWE));
            // With the capture set, the release of the button arrives here even when the pointer
            // has left the window.
            SetCapture(Handle());
            Dragging = true;
            DragPoint = point;
            DragLineX = std::int16_t(point.x);
            DrawDragLine(DragLineX);
            DragColumn = i;
        }
        return;
    }
}

// A refused drag erases the line where the last move drew it.
void TListWindowManager::LButtonUp(UINT, const TPoint& point)
{
    if (!Dragging)
        return;
    Dragging = false;
    Window->SetWindowCursor(LoadCursor(nullptr, IDC_ARROW));
    ReleaseCapture();
    if (DragColumn == -1)
        return;
    // The new width is the old one plus the distance moved: a column of 100 grabbed at x 98 and
    // released at 128 becomes 130. A width out of the limits, or no movement, leaves the column as
    // it was.
    const std::int32_t d = point.x - DragPoint.x;
    const std::int32_t w = Info->Width(DragColumn) + d;
    if (d != 0 && w >= MinDragWidth && w <= MaxDragWidth) {
        Info->Stored.ColumnWidth[DragColumn] = std::int16_t(w);
        DragColumn = -1;
        UpdateLayout();
        // The full repaint also removes the drag line, so it needs no erasing on this path.
        InvalidateAll();
        Data->SettingsChanged();
        return;
    }
    DrawDragLine(DragLineX);
}

void TListWindowManager::RButtonDblClk(UINT, const TPoint& point)
{
    const std::int32_t end = GetColumnEnd();
    for (std::int32_t i = FirstColumn; i < end; ++i) {
        const std::int32_t x = ColumnLeft(i);
        if (point.x < x || point.x >= x + Info->Width(i) || point.y < 0 || point.y >= Info->RowHeight)
            continue;
        // Steps through left, centre and right and back to left. Align gives 0 for a bad stored
        // value, so that one becomes 1.
        Info->Stored.ColumnAlign[i] = std::int16_t((Info->Align(i) + 1) % 3);
        InvalidateAll();
        Data->SettingsChanged();
        return;
    }
}

// ---- the current record and the marks

void TListWindowManager::MoveCursor(std::int32_t oldRecord, std::int32_t newRecord, bool extend)
{
    // The callers here have set Current already, so the parent gets WM_LIST_BEFOREMOVE when
    // Current names the new record; the old one travels in the message.
    if (oldRecord == newRecord)
        return;
    const std::int32_t lo = std::min(oldRecord, newRecord);
    const std::int32_t hi = std::max(oldRecord, newRecord);
    Notify(WM_LIST_BEFOREMOVE, oldRecord);
    if (extend) {
        // Control clears the marks from the old to the new record and Shift sets them, both ends
        // included. The end of SelectRecords is exclusive, hence hi + 1: a move from 3 to 7 passes
        // 3 and 8.
        if (IsDown(VK_CONTROL))
            SelectRecords(lo, hi + 1, false, true);
        else if (IsDown(VK_SHIFT))
            SelectRecords(lo, hi + 1, true, true);
    }
    Data->CurrentChanged(oldRecord, newRecord);
    ComputeRects();
    Invalidate(StatusRect, false);
    Notify(WM_LIST_AFTERMOVE, newRecord);
}

void TListWindowManager::SelectRecords(std::int32_t a, std::int32_t b, bool mark, bool repaint)
{
    if (!MultiSelect)
        return;
    // The ends may come in either order. Records that already have the wanted mark are left alone,
    // so SetSelected is called for real changes only.
    for (std::int32_t r = std::min(a, b); r < std::max(a, b); ++r)
        if (Data->IsValidRecord(r) && Data->IsSelected(r) != mark)
            Data->SetSelected(r, mark);
    if (repaint) {
        ComputeRects();
        Invalidate(DataRect, false);
    }
}

// ---- keys and scroll bars

void TListWindowManager::KeyDown(UINT key)
{
    const std::int32_t count = Info->RecordCount;
    if (count == 0 || Current == -1)
        return;
    if (key == VK_LEFT || key == VK_RIGHT) {
        HScroll(key == VK_LEFT ? SB_PAGELEFT : SB_PAGERIGHT, 0);
        return;
    }
    // A page is one row less than the visible rows, so that one row stays in view: with 10 visible
    // rows, page down moves from record 20 to 29.
    const std::int32_t page = GetVisibleRowCount() - 1;
    const std::int32_t old = Current;
    std::int32_t moved = Current;
    int code = -1;
    switch (key) {
    case VK_HOME: moved = 0; code = SB_TOP; break;
    case VK_END: moved = count - 1; code = SB_BOTTOM; break;
    case VK_PRIOR: moved = Current - page; code = SB_PAGEUP; break;
    case VK_NEXT: moved = Current + page; code = SB_PAGEDOWN; break;
    case VK_DOWN: moved = Current + 1; code = SB_LINEDOWN; break;
    case VK_UP: moved = Current - 1; code = SB_LINEUP; break;
    default: return;
    }
    if (moved == old)
        return;
    // A move past either end stops at the first or last record. If that is the old record,
    // MoveCursor returns without telling anyone.
    Current = std::max(0, std::min(moved, count - 1));
    // With both records in view two rows are repainted; otherwise the view scrolls by the step
    // that matches the key.
    if (AreRecordsVisible(old, Current)) {
        RepaintRecord(old);
        RepaintRecord(Current);
    } else {
        VScroll(code, 0);
    }
    MoveCursor(old, Current, true);
}

std::int32_t TListWindowManager::FromThumb(std::int32_t count, double scale, std::int16_t position) const
{
    if (count == 0)
        return 0;
    // The way back from SetScrollPosition. A long list has its positions scaled down to
    // ScrollLimit: with a scale of 4, thumb position 100 means record 400. Below the limit the
    // scale is 1.
    return std::int32_t(count < ScrollLimit ? position / scale : position * scale);
}

void TListWindowManager::VScroll(int code, std::int16_t position)
{
    // The targets below may lie outside the list, such as TopRecord - 1 at the top or RecordCount
    // for the bottom; ScrollTo brings them into range.
    const std::int32_t page = GetVisibleRowCount() - 1;
    switch (code) {
    case SB_LINEUP: ScrollTo(FirstColumn, TopRecord - 1); break;
    case SB_LINEDOWN: ScrollTo(FirstColumn, TopRecord + 1); break;
    case SB_PAGEUP: ScrollTo(FirstColumn, TopRecord - page); break;
    case SB_PAGEDOWN: ScrollTo(FirstColumn, TopRecord + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(FirstColumn, FromThumb(Info->RecordCount, RecordScale, position)); break;
    case SB_TOP: ScrollTo(FirstColumn, 0); break;
    case SB_BOTTOM: ScrollTo(FirstColumn, Info->RecordCount); break;
    default: break;
    }
}

void TListWindowManager::HScroll(int code, std::int16_t position)
{
    if (Info->ColumnCount < 2)
        return;
    switch (code) {
    case SB_LINELEFT:
    // A page to the side is one column, the same as a line.
    case SB_PAGELEFT: ScrollTo(FirstColumn - 1, TopRecord); break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT: ScrollTo(FirstColumn + 1, TopRecord); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(FromThumb(Info->ColumnCount, ColumnScale, position), TopRecord); break;
    case SB_LEFT: ScrollTo(0, TopRecord); break;
    case SB_RIGHT: ScrollTo(Info->ColumnCount, TopRecord); break;
    default: break;
    }
}
