// The record list as real windows under Wine: its layout and scroll bars,
// scrolling with large counts, painting read back at chosen pixels, picks,
// keys, column drags with the mouse, alignment cycling, the selection marks
// of a list that allows several, and the settings dialog.
#include "tests/views/list/ListFixture.h"

#include "framework/DC.h"
#include "framework/Dialog.h"
#include "views/list/ListWindowDialog.h"

#include <dlgs.h>

#include <cstring>
#include <string>

using namespace list_test;

namespace {

std::pair<int, int> Range(HWND window, int bar)
{
    int low = -1, high = -1;
    GetScrollRange(window, bar, &low, &high);
    return {low, high};
}

class ListGeometry : public ListWindowTest {
protected:
    // UpdateLayout works from Info->RowHeight, so the tests fix it here and lay out again; their
    // pixel sums then do not depend on the font.
    void Relayout(std::int16_t rowHeight)
    {
        Info->RowHeight = rowHeight;
        Manager().UpdateLayout();
    }
};

// Header and status line take one row height each, hence the 2 * 16 on top of the data height. At
// 16 pixels a row, a quarter is 4: 100 leaves 4 pixels after six rows and stays at 6, 101 leaves 5
// and counts a seventh, 96 leaves none.
TEST_F(ListGeometry, ALastRowMoreThanAQuarterShownCounts)
{
    TCountSource source(1000, 3);
    Start(source);
    const struct {
        int dataHeight;
        std::int32_t rows;
    } cases[] = {{100, 6}, {101, 7}, {96, 6}, {0, 0}};
    for (const auto& c : cases) {
        Info->RowHeight = 16;
        SetClientSize(400, c.dataHeight + 2 * 16);
        Relayout(16);
        EXPECT_EQ(Manager().DataRect.Height(), c.dataHeight);
        EXPECT_EQ(Manager().GetVisibleRowCount(), c.rows) << c.dataHeight;
    }
}

// A window lower than its header and status line, and a row height of 0,
// give an empty rows area: no rows, no hits, a paint that draws nothing.
TEST_F(ListGeometry, NoRowsInAWindowTooLowAndWithARowHeightOfZero)
{
    TCountSource source(50, 3);
    Start(source);
    // Header and status line need 32 pixels, so a plain subtraction would give a rows area of -12;
    // the layout has to stop at 0.
    SetClientSize(400, 20);
    Relayout(16);
    EXPECT_EQ(Manager().DataRect.Height(), 0);
    EXPECT_EQ(Manager().GetVisibleRowCount(), 0);
    SetClientSize(400, 300);
    Relayout(0);
    EXPECT_EQ(Manager().GetVisibleRowCount(), 0);
    std::int32_t record = -1;
    EXPECT_FALSE(Manager().GetRecordFromPoint(TPoint(20, 50), record));
    InvalidateRect(List->GetHandle(), nullptr, TRUE);
    UpdateWindow(List->GetHandle());
    // A negative stored width counts as 0, so columns 0 and 1 give 0 + 80. A start of -1 gives 0
    // for the range as a whole. Column 2 is compared with its stored width because the layout may
    // have stretched it.
    Stored.ColumnWidth[0] = -50;
    Relayout(16);
    EXPECT_EQ(Info->Width(0), 0);
    EXPECT_EQ(Info->RangeWidth(0, 2), 80);
    EXPECT_EQ(Info->RangeWidth(-1, 2), 0);
    EXPECT_EQ(Info->RangeWidth(1, 99), Stored.ColumnWidth[1] + Stored.ColumnWidth[2]) << "cut at the column count";
}

TEST_F(ListGeometry, LargeCountsAreScaledToTheScrollBar)
{
    TCountSource source(40000, 3);
    Start(source);
    Relayout(16);
    // The bar ends at 32767, so positions are scaled. Record 20000 of 40000 is 16383.5, cut to
    // 16383; thumb position 16384 back is 20000.6, cut to 20000.
    EXPECT_EQ(Range(List->GetHandle(), SB_VERT), std::make_pair(0, 32767));
    EXPECT_TRUE(Manager().ScrollTo(0, 20000));
    EXPECT_EQ(GetScrollPos(List->GetHandle(), SB_VERT), 16383);
    Manager().VScroll(SB_THUMBTRACK, 16384);
    EXPECT_EQ(Manager().TopRecord, 20000);
    Manager().VScroll(SB_BOTTOM, 0);
    // The end keeps the last page full. The rows area is 268 pixels here, which counts as 17 rows,
    // so the top is 39983; a page up goes back 16, leaving one row in common, to 39967.
    EXPECT_EQ(Manager().TopRecord, 40000 - Manager().GetVisibleRowCount());
    Manager().VScroll(SB_PAGEUP, 0);
    EXPECT_EQ(Manager().TopRecord, 40000 - 2 * Manager().GetVisibleRowCount() + 1);
}

TEST_F(ListGeometry, AFewRecordsStartAtTheTopWithoutARange)
{
    TCountSource source(10, 3);
    Start(source, 400, 25 * 16 + 32);
    // A stale top record, set without ScrollTo: the rows area holds 25 rows for 10 records, so the
    // layout must bring it back to 0.
    Manager().TopRecord = 5;
    Relayout(16);
    EXPECT_EQ(Range(List->GetHandle(), SB_VERT), std::make_pair(0, 0));
    EXPECT_EQ(Manager().TopRecord, 0);
    EXPECT_FALSE(Manager().ScrollTo(0, 3)) << "the last page stays full";
}

// After records went, the top record leaves no blank rows.
TEST_F(ListGeometry, TheTopRecordFollowsAShrinkingList)
{
    TCountSource source(100, 3);
    Start(source);
    Relayout(16);
    ASSERT_TRUE(Manager().ScrollTo(0, 90));
    const std::int32_t visible = Manager().GetVisibleRowCount();
    source.Records = 30;
    Relayout(16);
    EXPECT_EQ(Manager().TopRecord, 30 - visible);
}

TEST_F(ListGeometry, ColumnsThatFitReachTheEdgeAndOthersScroll)
{
    TCountSource source(100, 3);
    Start(source, 400, 300);
    Relayout(16);
    RECT client;
    GetClientRect(List->GetHandle(), &client);
    // The first two columns take 80 each; the layout writes the rest of the client width into the
    // last column's stored width, 240 when the area is 400 wide.
    EXPECT_EQ(Stored.ColumnWidth[2], client.right - 160) << "the last column reaches the edge";
    EXPECT_EQ(Range(List->GetHandle(), SB_HORZ).second, 0);
    EXPECT_FALSE(Manager().ScrollTo(1, 0)) << "no scrolling right once the last column is shown";
    // Put back to 80, because the stretched width was stored. Three columns of 80 need 240 pixels,
    // more than 200, so the bar gets a range, counted in columns and not in pixels.
    Stored.ColumnWidth[2] = 80;
    SetClientSize(200, 300);
    Relayout(16);
    EXPECT_EQ(Range(List->GetHandle(), SB_HORZ), std::make_pair(0, 3));
    Manager().HScroll(SB_LINERIGHT, 0);
    EXPECT_EQ(Manager().FirstColumn, 1);
}

// Scrolling to the right end stops at the last column: a list that shows
// no column at all would be of no use.
TEST_F(ListGeometry, ScrollingRightStopsAtTheLastColumn)
{
    TCountSource source(100, 3);
    // Wider than the whole window, so not even the last column fits; a stop that waited for it to
    // fit would run past column 2.
    for (int i = 0; i < 3; ++i)
        Stored.ColumnWidth[i] = 500;
    Start(source, 300, 300);
    Relayout(16);
    Manager().HScroll(SB_RIGHT, 0);
    EXPECT_EQ(Manager().FirstColumn, 2);
    Manager().HScroll(SB_LINERIGHT, 0);
    EXPECT_EQ(Manager().FirstColumn, 2);
    source.Columns = 1;
    Relayout(16);
    Manager().HScroll(SB_LEFT, 0);
    EXPECT_EQ(Manager().FirstColumn, 0) << "a layout keeps the first column a column";
}

TEST_F(ListGeometry, HeaderAndStatusLineAreNoRecordHits)
{
    TCountSource source(100, 3);
    Start(source);
    Relayout(16);
    std::int32_t record = -1;
    EXPECT_FALSE(Manager().GetRecordFromPoint(TPoint(20, 5), record));
    EXPECT_FALSE(Manager().GetRecordFromPoint(TPoint(20, 300 - 5), record));
    // Record 2 starts at 16 + 2 * 16 = 48, and y = 51 lies in it. Without the header the rows
    // start at 0, so y = 5, refused above, then hits record 0.
    EXPECT_TRUE(Manager().GetRecordFromPoint(TPoint(20, 16 + 16 * 2 + 3), record));
    EXPECT_EQ(record, 2);
    Info->ShowHeader = false;
    Relayout(16);
    EXPECT_TRUE(Manager().GetRecordFromPoint(TPoint(20, 5), record));
    EXPECT_EQ(record, 0);
}

TEST_F(ListWindowTest, AMoveForTheRecordViewShowsTheNewTitleButTellsNobody)
{
    TCountSource source(100, 3);
    Start(source);
    Host->Notes.clear();
    EXPECT_FALSE(Manager().SetCurrentRecord(100, false));
    EXPECT_TRUE(Manager().SetCurrentRecord(50, false));
    Pump();
    // The row title is asked for when the list paints, so RowTitles tells what was repainted once
    // the messages are pumped.
    ASSERT_FALSE(source.RowTitles.empty());
    EXPECT_EQ(source.RowTitles.back(), 50);
    EXPECT_EQ(Manager().TopRecord, 50 - 0) << "made the top row where the last page allows";
    EXPECT_TRUE(Host->Notes.empty());
    source.RowTitles.clear();
    EXPECT_TRUE(Manager().SetCurrentRecord(50, false));
    Pump();
    EXPECT_TRUE(source.RowTitles.empty()) << "the current record again repaints nothing";
    // -1 stands for no current record and is accepted, unlike 100; with true the parent is told,
    // once before and once after the move.
    EXPECT_TRUE(Manager().SetCurrentRecord(-1, true));
    EXPECT_EQ(Host->Notes.size(), 2u);
}

// The face name comes from the data file and may fill all its 32 bytes.
TEST(ListAppearance, AFaceNameWithoutItsEndStillMakesAFont)
{
    TListWindowInfoStruct stored;
    // The array has no terminating zero now. Read as a C string it would run on into the memory
    // behind it, so the name has to be cut to 31 characters.
    std::memset(stored.FontRecord.LogFont.lfFaceName, 'A', sizeof stored.FontRecord.LogFont.lfFaceName);
    TListWindowInfo info(stored);
    ASSERT_TRUE(info.Font && info.Font->IsValid());
    EXPECT_LT(std::strlen(info.Font->GetLogFont().lfFaceName), sizeof stored.FontRecord.LogFont.lfFaceName);
    EXPECT_GT(info.RowHeight, 2 * info.MarginY);
}

// 8.5 points count as 8: the row height follows whole points.
TEST(ListAppearance, HalfPointsDoNotChangeTheRowHeight)
{
    TListWindowInfoStruct eight, eightAndAHalf, twelve;
    eightAndAHalf.FontRecord.PointSize = 85;
    twelve.FontRecord.PointSize = 120;
    EXPECT_EQ(TListWindowInfo(eight).RowHeight, TListWindowInfo(eightAndAHalf).RowHeight);
    EXPECT_LT(TListWindowInfo(eight).RowHeight, TListWindowInfo(twelve).RowHeight);
}

// ---- painting

COLORREF Pixel(TDC& dc, TPoint p) { return GetPixel(dc, p.x, p.y); }

TEST_F(ListWindowTest, PaintingShowsHeaderSelectionFocusFrameAndGrid)
{
    TCountSource source(3, 3);
    Stored.BackColor = RGB(255, 255, 200);
    Stored.SelBackColor = RGB(0, 0, 255);
    Start(source, 400, 200);
    Info->GridColor = RGB(255, 0, 0);
    Info->CreateBrush();
    Manager().UpdateLayout();
    ASSERT_TRUE(Manager().SetCurrentRecord(1, false));
    TClientDC screen(List->GetHandle());
    // Painted into a bitmap, the pixels do not depend on what covers the window. The background
    // goes before the rows and the status line before the button, since the later one draws over
    // the earlier.
    TMemoryDC dc(&screen);
    TBitmap bitmap(screen, 400, 200);
    dc.SelectObject(bitmap);
    Manager().PaintHeader(dc);
    Manager().PaintBackground(dc);
    Manager().PaintRows(dc, TRect(0, 0, 400, 200));
    Manager().PaintStatusLine(dc);
    Manager().PaintButton(dc);
    const int h = Info->RowHeight;
    // Row 1 is current and filled blue; the focus frame shows the inverse, yellow. x = 80 is the
    // edge between columns 0 and 1, where a grid line runs. With three records, row 4 lies below
    // the last one and shows plain background.
    const int row1 = Manager().DataRect.top + h;
    const struct {
        const char* what;
        TPoint at;
        COLORREF colour;
    } pixels[] = {
        {"header", TPoint(2, h / 2), GetSysColor(COLOR_BTNFACE)},
        {"grid", TPoint(80, Manager().DataRect.top + h / 2), RGB(255, 0, 0)},
        {"selected fill", TPoint(2, row1 + h / 2), RGB(0, 0, 255)},
        {"focus frame", TPoint(5, row1 + 1), RGB(255, 255, 0)},
        {"background", TPoint(100, Manager().DataRect.top + 4 * h + h / 2), RGB(255, 255, 200)},
        {"status line", TPoint(3, 200 - h / 2), GetSysColor(COLOR_BTNFACE)},
        {"settings button", TPoint(400 - 10, 200 - h / 2), RGB(192, 192, 192)},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(Pixel(dc, p.at), p.colour) << p.what;
    // The bitmap is destroyed before dc, being declared after it, and GDI does not delete a bitmap
    // that is still selected.
    dc.RestoreObjects();
}

TEST_F(ListWindowTest, TheDocumentsListOnTheScreen)
{
    ListDocument doc(12);
    ASSERT_TRUE(doc.Opened);
    TKLXListWindowData data(*doc.Manager, nullptr);
    Stored.ColumnAlign[1] = 2;
    Start(data, 360, 220);
    ASSERT_TRUE(Manager().SetCurrentRecord(2, false));
    Pump(100);
    const std::string shot = SaveWindowShot(List->GetHandle(), "list-window");
    EXPECT_FALSE(shot.empty());
}

// ---- picks and keys

class ListInput : public ListWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.Opened);
        Start(data, 400, 300);
    }
    std::vector<UINT> NoteKinds() const
    {
        std::vector<UINT> kinds;
        for (const auto& note : Host->Notes)
            kinds.push_back(note.first);
        return kinds;
    }

    // As members these outlive TearDown, which closes the window that reads from data. data comes
    // last because it is built from the other two.
    ListDocument doc{40};
    TRecordingHost recordView;
    TKLXListWindowData data{*doc.Manager, &recordView};
};

TEST_F(ListInput, APickMovesTheRecordViewAndTellsTheParent)
{
    MouseTo(RowPoint(3));
    Button(true);
    Button(false);
    EXPECT_EQ(Manager().Current, 3);
    EXPECT_EQ(recordView.Moves, (std::vector<std::int32_t>{3}));
    ASSERT_EQ(Host->Notes.size(), 2u);
    // No record was current, so the note before the move carries -1; the one after it carries the
    // new record.
    EXPECT_EQ(Host->Notes[0], std::make_pair(UINT(WM_LIST_BEFOREMOVE), LPARAM(-1)));
    EXPECT_EQ(Host->Notes[1], std::make_pair(UINT(WM_LIST_AFTERMOVE), LPARAM(3)));
    // Past the double-click time the next press is a single click again; earlier the system would
    // turn it into a WM_LBUTTONDBLCLK.
    Pump(int(GetDoubleClickTime()) + 100);
    Host->Notes.clear();
    Button(true);
    Button(false);
    EXPECT_TRUE(Host->Notes.empty()) << "the current record again";
    Pump(int(GetDoubleClickTime()) + 100);
    SendMessageA(List->GetHandle(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(NoteKinds(), (std::vector<UINT>{WM_LIST_DOUBLECLICK})) << "also on the header";
}

TEST_F(ListInput, KeysMoveTheCurrentRecord)
{
    EXPECT_TRUE(Manager().SetCurrentRecord(-1, false));
    Key(VK_DOWN);
    EXPECT_EQ(Manager().Current, -1) << "no key moves without a current record";
    // Set with false, this start does not reach the record view, so the expected moves begin with
    // the first key. Down on 39 and Up on 0 change nothing and add no move. A page is one row less
    // than the rows shown.
    ASSERT_TRUE(Manager().SetCurrentRecord(0, false));
    const std::int32_t page = Manager().GetVisibleRowCount() - 1;
    const struct {
        WORD key;
        std::int32_t current;
    } moves[] = {{VK_DOWN, 1}, {VK_NEXT, 1 + page}, {VK_END, 39}, {VK_DOWN, 39}, {VK_PRIOR, 39 - page},
                 {VK_HOME, 0}, {VK_UP, 0}, {VK_DOWN, 1}};
    std::vector<std::int32_t> expected;
    for (const auto& m : moves) {
        const std::int32_t before = Manager().Current;
        Key(m.key);
        EXPECT_EQ(Manager().Current, m.current) << m.key;
        if (m.current != before)
            expected.push_back(m.current);
        std::int16_t row = 0;
        EXPECT_TRUE(Manager().GetRowOfRecord(Manager().Current, row)) << "scrolled into view " << m.key;
    }
    EXPECT_EQ(recordView.Moves, expected);
}

TEST_F(ListInput, ColumnsSizeWithTheMouse)
{
    const int h = Info->RowHeight;
    MouseTo(TPoint(79, h / 2));
    Button(true);
    // The drag begins with a move near the edge at 80 while the button is down, not with the
    // press.
    MouseTo(TPoint(80, h / 2));
    EXPECT_EQ(GetCapture(), List->GetHandle()) << "the drag holds the mouse";
    MouseTo(TPoint(100, h / 2));
    MouseTo(TPoint(130, h / 2));
    Button(false);
    // Column 0 starts at x = 0, so its width is the x of the release. The document is marked once
    // for the whole drag, not for each move.
    EXPECT_EQ(Stored.ColumnWidth[0], 130);
    EXPECT_EQ(recordView.Modified, 1);
    EXPECT_NE(GetCapture(), List->GetHandle());
    // Accepted are 7 to 639 pixels; a drag that ends where it began changes nothing.
    const struct {
        int width;
        bool taken;
    } drags[] = {{7, true}, {6, false}, {639, true}, {640, false}, {130, false}};
    for (const auto& d : drags) {
        Stored.ColumnWidth[0] = 130;
        Manager().UpdateLayout();
        HWND list = List->GetHandle();
        // Sent messages reach the list at once and at exact points, also past the edge of a window
        // 400 pixels wide, as 639 and 640 are.
        SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(130, h / 2));
        ASSERT_TRUE(Manager().Dragging);
        SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(d.width, h / 2));
        SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(d.width, h / 2));
        EXPECT_EQ(Stored.ColumnWidth[0], d.taken ? d.width : 130) << d.width;
        EXPECT_FALSE(Manager().Dragging);
    }
}

// A refused drag takes its line away where the last move drew it, also
// when the button comes up elsewhere.
TEST_F(ListInput, ARefusedDragLeavesNoLine)
{
    const int h = Info->RowHeight;
    HWND list = List->GetHandle();
    // A paint still pending could change the pixels after they were read as the reference.
    UpdateWindow(list);
    auto pixel = [&](int x) {
        HDC dc = GetDC(list);
        const COLORREF colour = GetPixel(dc, x, h / 2);
        ReleaseDC(list, dc);
        return colour;
    };
    const COLORREF at2 = pixel(2), at3 = pixel(3);
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, h / 2));
    ASSERT_TRUE(Manager().Dragging);
    SendMessageA(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(3, h / 2));
    EXPECT_NE(pixel(3), at3) << "the line follows the mouse";
    // A width of 2 is below the limit and refused. The line stands at 3, where the last move drew
    // it; undoing it at the release point would leave it there.
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(2, h / 2));
    EXPECT_EQ(Stored.ColumnWidth[0], 80);
    EXPECT_EQ(pixel(3), at3);
    EXPECT_EQ(pixel(2), at2);
}

TEST_F(ListInput, ARightDoubleClickOnATitleCyclesItsAlignment)
{
    const int h = Info->RowHeight;
    for (std::int16_t expected : {1, 2, 0}) {
        SendMessageA(List->GetHandle(), WM_RBUTTONDBLCLK, 0, MAKELPARAM(100, h / 2));
        EXPECT_EQ(Stored.ColumnAlign[1], expected);
    }
    SendMessageA(List->GetHandle(), WM_RBUTTONDBLCLK, 0, MAKELPARAM(100, h + h / 2));
    EXPECT_EQ(Stored.ColumnAlign[1], 0) << "not on a title";
    Stored.ColumnAlign[0] = 7;
    SendMessageA(List->GetHandle(), WM_RBUTTONDBLCLK, 0, MAKELPARAM(10, h / 2));
    EXPECT_EQ(Stored.ColumnAlign[0], 1) << "a value from the file outside 0..2 counts as left";
    // Three steps of the cycle on column 1 and one on column 0; the double click on a row adds
    // none.
    EXPECT_EQ(recordView.Modified, 4);
}

// In a list that allows several marks they are the records' selection
// marks in the index, kept by the document's files.
TEST_F(ListInput, MarksSetInTheListAreTheIndexMarksAndAreSaved)
{
    Manager().MultiSelect = true;
    MouseTo(RowPoint(3));
    Button(true);
    Button(false);
    Key(VK_DOWN, VK_SHIFT);
    for (std::int32_t r = 0; r < 6; ++r)
        EXPECT_EQ(doc.Manager->IsSelected(r), r == 3 || r == 4) << r;
    MouseTo(RowPoint(10));
    Button(true);
    Button(false);
    // Control has to stay down over the whole click, which Key does not do, so it is pressed and
    // released by hand. With 10 clicked before and 8 clicked now, the range 8 to 10 ends up
    // unmarked, while 3 and 4 keep their marks.
    MouseTo(RowPoint(8));
    INPUT control{};
    control.type = INPUT_KEYBOARD;
    control.ki.wVk = VK_CONTROL;
    SendInput(1, &control, sizeof control);
    Pump(150);
    Button(true);
    Button(false);
    control.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &control, sizeof control);
    Pump(150);
    EXPECT_FALSE(doc.Manager->IsSelected(10));
    EXPECT_FALSE(doc.Manager->IsSelected(8));
    EXPECT_FALSE(doc.Manager->IsSelected(9));
    EXPECT_TRUE(doc.Manager->IsSelected(3));
    // The end is not included: 20 to 23 marks 20, 21 and 22.
    Manager().SelectRecords(20, 23, true, true);
    // Reopen replaces the manager that data was built on, so the window must be gone before it
    // could paint from the old one. The null keeps TearDown from shutting the host down a second
    // time.
    Host->ShutDownWindow();
    Host = nullptr;
    ASSERT_TRUE(doc.Reopen());
    std::vector<std::int32_t> marked;
    for (std::int32_t r = 0; r < doc.Manager->RecordCount(); ++r)
        if (doc.Manager->IsSelected(r))
            marked.push_back(r);
    EXPECT_EQ(marked, (std::vector<std::int32_t>{3, 4, 20, 21, 22}));
}

// ---- the settings dialog

// The common colour dialog answered by its red, green and blue fields.
int AnswerColour(COLORREF colour)
{
    // The message box answer is handed only texts, so the dialog is found as the active window.
    // Its red, green and blue fields have the consecutive ids 706 to 708.
    HWND dialog = GetActiveWindow();
    const int parts[] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    for (int i = 0; i < 3; ++i)
        DialogAnswers::TypeText(GetDlgItem(dialog, 706 + i), std::to_string(parts[i]));
    return IDOK;
}

TEST_F(ListInput, TheSettingsDialogChangesColoursAndFontAndTheFileKeepsThem)
{
    DialogAnswers answers;
    // The colour dialog comes in through the message box answer, while On answers by dialog id;
    // this is why DialogsAnswered names the settings dialog alone.
    answers.OnMessageBox([](const std::string&, const std::string&) { return AnswerColour(RGB(10, 120, 200)); });
    answers.On(TListWindowManager::SettingsDialogId, [](HWND dialog) {
        SaveWindowShot(dialog, "list-settings-dialog");
        DialogAnswers::Click(dialog, 101);
        DialogAnswers::Click(dialog, IDOK);
    });
    const TRect button = Manager().GetButtonRect();
    const std::int16_t rowHeight = Info->RowHeight;
    SendMessageA(List->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.left + 2, button.top + 2));
    SendMessageA(List->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(button.left + 2, button.top + 2));
    EXPECT_EQ(answers.DialogsAnswered(), (std::vector<int>{TListWindowManager::SettingsDialogId}));
    EXPECT_EQ(Stored.BackColor, RGB(10, 120, 200));
    EXPECT_EQ(recordView.Modified, 1);
    // Only a colour was changed, so the font and the row height that follows from it stay.
    EXPECT_EQ(Info->RowHeight, rowHeight);
}

// "&Standard" puts back every default, widths and alignments too, but
// only OK lets the list have them.
TEST_F(ListInput, TheDefaultsReachTheListOnlyWithOk)
{
    const struct {
        int button;
        bool reset;
    } endings[] = {{IDCANCEL, false}, {IDOK, true}};
    // Cancel comes first and must leave Modified at 0, so that the count of 1 after the loop can
    // only stem from OK. The values set here differ from the defaults, or a reset would not show.
    for (const auto& ending : endings) {
        Stored.ColumnWidth[0] = 33;
        Stored.ColumnAlign[1] = 2;
        Stored.BackColor = RGB(1, 2, 3);
        Info->GridColor = RGB(4, 5, 6);
        DialogAnswers answers;
        answers.On(TListWindowManager::SettingsDialogId, [&](HWND dialog) {
            DialogAnswers::Click(dialog, 105);
            DialogAnswers::Click(dialog, ending.button);
        });
        const TRect button = Manager().GetButtonRect();
        // The dialog runs inside this call, so its result can be read on the next line, and the
        // answer may hold ending by reference.
        SendMessageA(List->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.left + 1, button.top + 1));
        EXPECT_EQ(Stored.ColumnWidth[0], ending.reset ? 80 : 33) << ending.button;
        EXPECT_EQ(Stored.ColumnAlign[1], ending.reset ? 0 : 2) << ending.button;
        EXPECT_EQ(Stored.BackColor, ending.reset ? GetSysColor(COLOR_WINDOW) : RGB(1, 2, 3)) << ending.button;
        // GridColor is kept in Info and not in Stored, so it needs a check of its own that Cancel
        // leaves it and OK resets it.
        EXPECT_EQ(Info->GridColor, ending.reset ? GetSysColor(COLOR_BTNSHADOW) : RGB(4, 5, 6)) << ending.button;
    }
    EXPECT_EQ(recordView.Modified, 1) << "only OK changes the document";
}

}  // namespace
