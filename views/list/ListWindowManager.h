// The geometry, scroll state, painting and input of one record list window.
// The list's rows are the data source's records, its columns the source's
// columns; the appearance record gives the font, colours, row height and
// column widths.
//
// Rules it keeps:
//  1. Current is -1 or a record the data source accepted; it changes only
//     by a click, a key or SetCurrentRecord, never by scrolling.
//  2. 0 <= FirstColumn < ColumnCount when there are columns, and
//     0 <= TopRecord <= max(0, RecordCount - visible rows) after a layout.
//  3. The scroll bars carry 16-bit positions: counts of 32767 and more are
//     scaled by ColumnScale and RecordScale.
//  4. A row height of 0 shows no rows and hits no record; widths below 0
//     count as 0 (TListWindowInfo::Width).
#pragma once

#include "framework/Window.h"
#include "support/Geometry.h"

#include <cstdint>

class TDC;
class TListWindow;
class TListWindowData;
class TListWindowInfo;

// The messages a list sends its parent.
enum : UINT {
    WM_LIST_BEFOREMOVE = WM_USER + 100,  // lParam the old current record
    WM_LIST_AFTERMOVE = WM_USER + 101,   // lParam the new current record
    WM_LIST_DOUBLECLICK = WM_USER + 102,
};

class TListWindowManager {
public:
    // The list settings dialog's resource.
    static constexpr int SettingsDialogId = 200;
    static constexpr std::int32_t ScrollLimit = 32767;
    // A dragged column becomes MinDragWidth .. MaxDragWidth pixels wide.
    static constexpr std::int32_t MinDragWidth = 7;
    static constexpr std::int32_t MaxDragWidth = 639;

    TListWindowManager(TListWindowData* data, TListWindowInfo* info, TListWindow* window, bool multiSelect);

    // Counts, rectangles and scroll ranges anew; repaints nothing.
    void UpdateLayout();
    std::int32_t GetVisibleRowCount() const;
    std::int32_t GetColumnEnd() const;
    std::int32_t GetLastVisibleColumn(std::int32_t start, bool& cut) const;
    TRect GetButtonRect() const;
    bool GetRowOfRecord(std::int32_t record, std::int16_t& row) const;
    bool AreRecordsVisible(std::int32_t a, std::int32_t b) const;
    bool GetRecordFromPoint(const TPoint& point, std::int32_t& record) const;
    void RepaintRecord(std::int32_t record);
    bool ScrollTo(std::int32_t column, std::int32_t top);
    // Moves the current record for others; notify: as if the user moved it.
    bool SetCurrentRecord(std::int32_t record, bool notify);

    void PaintHeader(TDC& dc);
    void PaintBackground(TDC& dc);
    void PaintRows(TDC& dc, const TRect& paint);
    void PaintStatusLine(TDC& dc);
    void PaintButton(TDC& dc);

    void LButtonDown(UINT keys, const TPoint& point);
    void MouseMove(UINT keys, const TPoint& point);
    void LButtonUp(UINT keys, const TPoint& point);
    void RButtonDblClk(UINT keys, const TPoint& point);
    void KeyDown(UINT key);
    void VScroll(int code, std::int16_t position);
    void HScroll(int code, std::int16_t position);
    void MoveCursor(std::int32_t oldRecord, std::int32_t newRecord, bool extend);
    void SelectRecords(std::int32_t a, std::int32_t b, bool mark, bool repaint);

    TListWindowData* Data;
    TListWindowInfo* Info;
    TListWindow* Window;
    double ColumnScale = 1.0;
    double RecordScale = 1.0;
    bool HasHScroll = false;
    bool HasVScroll = false;
    std::int32_t Current = -1;
    bool MultiSelect;
    bool Dragging = false;
    TPoint DragPoint;
    std::int32_t DragColumn = -1;
    std::int32_t FirstColumn = 0;
    std::int32_t TopRecord = 0;
    TRect ClientRect;
    TRect HeaderRect;
    TRect StatusRect;
    TRect DataRect;

private:
    void LayOutOnce();
    HWND Handle() const;
    void Notify(UINT message, std::int32_t record) const;
    void ComputeRects();
    TRect CellRect(std::int32_t column, int top) const;
    TRect RowRect(int top) const;
    void Invalidate(const TRect& rect, bool erase);
    void InvalidateAll();
    void SetScrollPosition(int bar, std::int32_t count, double scale, std::int32_t value);
    std::int32_t FromThumb(std::int32_t count, double scale, std::int16_t position) const;
    // The header cells' lefts from FirstColumn, for hot zones and clicks.
    std::int32_t ColumnLeft(std::int32_t column) const;
    void DrawDragLine(std::int32_t x);
    void EndDrag();
    void RunSettingsDialog();
    void PaintCell(TDC& dc, const char* text, std::int16_t align, TRect rect, bool selected);
    void FrameCell(TDC& dc, const TRect& rect);
    void PaintRaisedEdge(TDC& dc, const TRect& rect);

    // Setting a scroll range can resize the window, which lays it out
    // again from inside the layout: that runs once more afterwards instead.
    bool InLayout = false;
    bool LayoutAgain = false;
};

// The x of the drag line being drawn; one drag at a time holds the capture.
extern std::int16_t DragLineX;
