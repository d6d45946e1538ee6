// The tool windows in a document window as the editor lays them out and
// wires them: each request of a tool window goes on to the control, each
// report of the control back to the tool windows. The tests click and type
// as a user would and read the control's paragraph and character formats
// and the status bar's panes back.
#include <gtest/gtest.h>
#include "common/UserInput.h"

#include "common/DialogAnswers.h"
#include "common/WindowShot.h"
#include "highedit/dialogs/HEDialogIds.h"
#include "highedit/dialogs/HEDialogs.h"
#include "highedit/control/HighEdit.h"
#include "highedit/tools/HETools.h"

#include <richedit.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Rebuilds a document window around the control and its tool windows and checks that a click in
// one arrives in the other. A child window reports by WM_COMMAND to DocumentProc, which sorts by
// child id: tool windows go to ToolRequest, which fetches the new value and sends it to the
// control, and the control goes to ControlReport, which reads its state and passes it to the
// tab-stop bar and the status bar. The global Doc holds the windows and the list of requests. The
// fixture fills it anew for each test, and the tests compare the list with the clicks they made.
enum : int { ControlId = 3232, StatusId = 3237, TabBarId = 3238, RulerId = 3239, IconBarId = 3240 };
constexpr int TextLeft = 23; // the ruler, the tab-stop bar and the text start here
constexpr int Origin = 15;   // the text's left edge inside them

// Holds the state that the window procedure and the tests share. It is global because DocumentProc
// is a plain callback with no access to the fixture.
struct TDocument {
    HWND Window = nullptr, Control = nullptr, TabBar = nullptr, Ruler = nullptr, IconBar = nullptr, Status = nullptr;
    // Grows in the order the requests arrive, so a comparison with an expected list also finds
    // missing, repeated and swapped ones.
    std::vector<std::pair<int, WORD>> Requests; // tool window id, code
};
TDocument Doc;

// Panes count from 0 in the order they were added, values and labels alike.
void SetPane(int pane, const std::string& text)
{
    SendMessageA(Doc.Status, HTS_SETPANETEXT, pane, reinterpret_cast<LPARAM>(text.c_str()));
}

// The editor's part: requests of the tool windows to the control.
void ToolRequest(int id, WORD code)
{
    // Noted before the code is looked at, so requests without a branch below, such as the font
    // button or a click on the ruler, are recorded too.
    Doc.Requests.emplace_back(id, code);
    // The tab-stop bar keeps the positions of its current request in a record it owns. It is
    // fetched for each request, but only the branches for the bar read it.
    const auto* record = reinterpret_cast<const std::uint32_t*>(SendMessageA(Doc.TabBar, HTT_GETRECORD, 0, 0));
    // The request of the bar is in the high byte of the code. The low byte can carry a detail, so
    // both sides are shifted before they are compared.
    if (id == TabBarId && (code >> 8) == (HTT_NEWTAB >> 8)) {
        const WPARAM kind = SendMessageA(Doc.TabBar, HTT_GETKIND, 0, 0);
        // The control answers with the position it has really set, and the reply tells the bar, so
        // the two agree on where the stop is.
        const std::uint32_t reply[2] = {std::uint32_t(SendMessageA(Doc.Control, HEM_SETTAB, kind, record[0])), 0};
        // The reply is a local array. That works because SendMessageA returns only after the bar
        // has handled the message.
        SendMessageA(Doc.TabBar, HTT_REPLY, 0, reinterpret_cast<LPARAM>(reply));
    } else if (id == TabBarId && (code >> 8) == (HTT_MOVETAB >> 8) && (code & 0xFF) != 0) {
        // A low byte other than 0 means that an indent marker was moved and not a tab stop. This
        // branch has to stand before the plain HTT_MOVETAB one, which would otherwise take such a
        // request for a tab move.
        HEMOVEINDENT move{record[0], record[1], 0, std::uint8_t(code & 0xFF)};
        SendMessageA(Doc.Control, HEM_MOVEINDENT, 0, reinterpret_cast<LPARAM>(&move));
        // The structure works in both directions: the control may adjust the positions during the
        // call, so the reply is built from the fields as they are afterwards.
        const std::uint32_t reply[2] = {move.To, move.Other};
        SendMessageA(Doc.TabBar, HTT_REPLY, 0, reinterpret_cast<LPARAM>(reply));
    } else if (id == TabBarId && (code >> 8) == (HTT_MOVETAB >> 8)) {
        HEMOVE move{record[0], record[1]};
        SendMessageA(Doc.Control, HEM_MOVETAB, 0, reinterpret_cast<LPARAM>(&move));
        const std::uint32_t reply[2] = {move.From, move.To};
        SendMessageA(Doc.TabBar, HTT_REPLY, 0, reinterpret_cast<LPARAM>(reply));
    } else if (id == TabBarId && (code >> 8) == (HTT_DELETETAB >> 8)) {
        // The second word of the record is the position of the stop to delete.
        SendMessageA(Doc.Control, HEM_DELETETAB, 0, record[1]);
    } else if (id == IconBarId && code == HIB_ATTRCHANGED) {
        SendMessageA(Doc.Control, HEM_SETCHARATTR, SendMessageA(Doc.IconBar, HIB_GETATTR, 0, 0), -1);
    } else if (id == IconBarId && code == HIB_ALIGNCHANGED) {
        SendMessageA(Doc.Control, HEM_SETALIGNMENT, SendMessageA(Doc.IconBar, HIB_GETALIGNMENT, 0, 0), 0);
    } else if (id == IconBarId && code == HIB_SPACINGCHANGED) {
        SendMessageA(Doc.Control, HEM_SETLINESPACING, SendMessageA(Doc.IconBar, HIB_GETSPACING, 0, 0), 0);
    } else if (id == IconBarId && (code == HIB_FACECHANGED || code == HIB_SIZECHANGED)) {
        HECHARFORMAT format{};
        SendMessageA(Doc.IconBar, HIB_GETFONT, 0, reinterpret_cast<LPARAM>(&format));
        // The block from the icon bar contains face and size together. The flag restricts the
        // change to the part the user touched, so a new size leaves a selection with several faces
        // as it is.
        const WPARAM part = code == HIB_FACECHANGED ? HECF_FACE : HECF_SIZE;
        // A face the icon bar does not count as a screen font is marked as a printer font for the
        // control.
        const WPARAM printer = SendMessageA(Doc.IconBar, HIB_ISSCREENFONT, 0, 0) ? 0 : HECF_PRINTERFONT;
        SendMessageA(Doc.Control, HEM_SETCHARFORMAT, part | printer, reinterpret_cast<LPARAM>(&format));
    } else if (id == IconBarId && code == HIB_COLORCHANGED) {
        // The colour goes in the place where the attribute request passes -1, and HEATTR_COLORONLY
        // leaves bold, italic and the rest untouched.
        SendMessageA(Doc.Control, HEM_SETCHARATTR, HEATTR_COLORONLY, SendMessageA(Doc.IconBar, HIB_GETCOLOR, 0, 0));
    } else if (id == IconBarId && code == HIB_TABKINDCHANGED) {
        // The kind goes to the tab-stop bar and not to the control. It takes effect with the next
        // new stop, when the HTT_NEWTAB branch asks the bar for it.
        SendMessageA(Doc.TabBar, HTT_SETKIND, SendMessageA(Doc.IconBar, HIB_GETTABKIND, 0, 0), 0);
    }
}

// The editor's part: reports of the control to the tool windows.
void ControlReport(WORD code)
{
    // A report says only that something changed. The new state is fetched from the control here
    // and passed on.
    if (code == HEN_TABSCHANGED) {
        HETABS tabs{};
        SendMessageA(Doc.Control, HEM_GETTABS, 0, reinterpret_cast<LPARAM>(&tabs));
        SendMessageA(Doc.TabBar, HTT_SETTABS, 1, reinterpret_cast<LPARAM>(&tabs));
    } else if (code == HEN_CARETMOVED) {
        HECARETPOS caret{};
        SendMessageA(Doc.Control, HEM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&caret));
        // The control counts columns and lines from 0 and the status bar shows them from 1. The
        // values are in panes 0 and 2, with their labels in 1 and 3.
        SetPane(0, std::to_string(caret.Column + 1));
        SetPane(2, std::to_string(caret.Line + 1));
    }
}

// Passes notifications on by the id of the child that sent them.
LRESULT CALLBACK DocumentProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    // The window handle in lp is set for messages from child windows; menu commands have 0 there
    // and go to the default procedure.
    if (msg == WM_COMMAND && lp) {
        if (LOWORD(wp) == ControlId)
            ControlReport(HIWORD(wp));
        else
            ToolRequest(LOWORD(wp), HIWORD(wp));
        return 0;
    }
    return DefWindowProcA(window, msg, wp, lp);
}

// The id is passed in the menu parameter, as Windows expects for child windows, and comes back in
// the low word of WM_COMMAND. Doc.Window must exist before the first call.
HWND Child(const char* className, DWORD style, int id, int x, int y, int width, int height)
{
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, Doc.Window,
                           reinterpret_cast<HMENU>(INT_PTR(id)), GetModuleHandleA(nullptr), nullptr);
}


// Lays out the document window from top to bottom: icon bar, ruler, tab-stop bar, text and status
// bar. It then types two paragraphs and leaves the caret in the first.
class ToolWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        ASSERT_NE(HIGHEDITINIT(instance), 0);
        ASSERT_NE(HETOOLSINIT(instance), 0);
        ASSERT_NE(HEICONBARINIT(instance), 0);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DocumentProc;
        windowClass.hInstance = instance;
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = "HEToolsTestDocument";
        RegisterClassA(&windowClass);
        // Has to come before the windows are created: it drops the handles and requests of the
        // test before, and their messages already reach DocumentProc during creation.
        Doc = {};
        Doc.Window = CreateWindowExA(0, windowClass.lpszClassName, "unbenannt", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                                     20, 720, 420, nullptr, nullptr, instance, nullptr);
        RECT area;
        GetClientRect(Doc.Window, &area);
        Doc.IconBar = Child(HEIconBarClassName, WS_CLIPSIBLINGS, IconBarId, 0, 0, area.right, 32);
        Doc.Ruler = Child(HEToolsRulerClassName, 0, RulerId, TextLeft, 32, area.right - TextLeft, 16);
        Doc.TabBar = Child(HEToolsTabClassName, 0, TabBarId, TextLeft, 48, area.right - TextLeft, 16);
        // Created without a height, because the status bar itself knows how tall it must be. It is
        // asked next and then moved to the lower edge, and the text gets the space that remains.
        Doc.Status = Child(HEToolsStatusClassName, WS_BORDER, StatusId, 0, 0, area.right, 0);
        const int statusHeight = int(SendMessageA(Doc.Status, HTS_GETHEIGHT, 0, 0));
        MoveWindow(Doc.Status, 0, area.bottom - statusHeight, area.right, statusHeight, TRUE);
        Doc.Control = Child(HighEditClassName, WS_BORDER | WS_VSCROLL | WS_CLIPCHILDREN | 0x0A80, ControlId, TextLeft,
                            64, area.right - TextLeft, area.bottom - 64 - statusHeight);
        ASSERT_TRUE(Doc.IconBar && Doc.Ruler && Doc.TabBar && Doc.Status && Doc.Control);
        // Both bars get the same text edge, but the two messages count it with opposite signs.
        SendMessageA(Doc.TabBar, HTT_SETORIGIN, 0, Origin);
        SendMessageA(Doc.Ruler, HTR_SETORIGIN, 0, -Origin);
        // The editor's panes: values and their labels.
        const char* labels[] = {"Spalte", "Zeile", "Seite"};
        // Each round adds a value and its label, so value i is pane 2i and its label pane 2i+1.
        // "Zeile", for example, with i = 1, is pane 3.
        for (int i = 0; i < 3; ++i) {
            SendMessageA(Doc.Status, HTS_ADDPANE, i == 2 ? 80 : 60, HTS_VALUE);
            SendMessageA(Doc.Status, HTS_ADDPANE, 50, HTS_LABEL);
            SetPane(2 * i + 1, labels[i]);
        }
        editor = GetWindow(Doc.Control, GW_CHILD);
        // "Name" takes positions 0 to 3, the tab 4, "Ort" 5 to 7 and the paragraph break 8. The
        // second paragraph therefore starts at 9, and the tests rely on these positions.
        Type("Name\tOrt\nzweiter Absatz");
        SendMessageA(editor, EM_SETSEL, 2, 2);
        // Waiting messages are handled before the list is cleared, so requests caused by the setup
        // do not show up in a test.
        DispatchWaitingMessages();
        Doc.Requests.clear();
    }
    void TearDown() override { DestroyWindow(Doc.Window); }

    // Sends the text as keyboard messages, so the control sees it as typing and reports the
    // changes. A line break goes out as a full press of the Enter key.
    void Type(const std::string& text)
    {
        SetFocus(Doc.Control);
        // Taking the characters as unsigned keeps those above 127 from turning into huge message
        // parameters through sign extension.
        for (unsigned char c : text) {
            if (c == '\n') {
                SendMessageA(editor, WM_KEYDOWN, VK_RETURN, 0x001C0001);
                SendMessageA(editor, WM_CHAR, '\r', 0x001C0001);
                SendMessageA(editor, WM_KEYUP, VK_RETURN, 0xC01C0001);
            } else {
                SendMessageA(editor, WM_CHAR, c, 1);
            }
        }
        DispatchWaitingMessages();
    }
    // Coordinates are relative to the window's client area. Messages left waiting by the click are
    // handled before it returns, so the result can be read at once.
    static void Click(HWND window, int x, int y)
    {
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        DispatchWaitingMessages();
    }
    // Presses at height 8, the middle of the 16 pixel high bar, and releases at toY. A toY below
    // the bar therefore pulls the item off it.
    static void Drag(HWND window, int fromX, int toX, int toY)
    {
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(fromX, 8));
        SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(toX, toY));
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(toX, toY));
        DispatchWaitingMessages();
    }
    // Reads the format by placing the caret at the position, so an earlier selection is gone
    // afterwards.
    PARAFORMAT2 ParagraphAt(LONG at)
    {
        SendMessageA(editor, EM_SETSEL, at, at);
        PARAFORMAT2 format{};
        format.cbSize = sizeof format;
        SendMessageA(editor, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
        return format;
    }
    std::string Pane(int pane)
    {
        char text[64] = "";
        // The pane number and the size of the buffer travel together in the two halves of wParam.
        SendMessageA(Doc.Status, HTS_GETPANETEXT, MAKEWPARAM(pane, sizeof text), reinterpret_cast<LPARAM>(text));
        return text;
    }
    static int PixelsPerInch()
    {
        // The resolution is asked of the screen so that the pixel positions also fit displays with
        // a different scaling.
        HDC screen = GetDC(nullptr);
        const int pixels = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return pixels;
    }
    // The tab-stop bar's pixel of a position in twips.
    static int BarX(long twips) { return Origin + MulDiv(int(twips), PixelsPerInch(), 1440); }

    HWND editor = nullptr;
};

// The middle of the icon bar's button as the user sees it: after the face
// and size lists, in groups of attributes (0-3), alignment (4-7), spacing
// (8-10), tab kinds (11-14), marks (15), colour (16) and the font dialog
// (17, wider).
int ButtonX(int index)
{
    // Each comparison adds 1 once the index has passed into the next group, so the sum is the
    // number of gaps to the left of the button.
    const int gaps = (index >= 4) + (index >= 8) + (index >= 11) + (index >= 15) + (index >= 16) + (index >= 17);
    // A button is 22 pixels wide, a gap 10, and the last term leads to the middle. Button 10 gives
    // 182 + 220 + 20 + 11 = 433; button 17, which is 66 wide, gives 182 + 374 + 60 + 33 = 649.
    return 182 + index * 22 + gaps * 10 + (index == 17 ? 33 : 11);
}

// A quarter centimetre, the marks a click lands on.
constexpr long Mark = 142;
// 1440 twips to the inch divided by 2,54 gives about 567.
constexpr long Centimetre = 567;

// Follows a click the whole way: the bar asks the window, the window the control, and the stop is
// read from the rich edit. Afterwards the same stops are moved and removed by dragging.
TEST_F(ToolWindows, ATabSetOnTheBarWithTheMouseIsATabOfTheCaretsParagraph)
{
    struct Case {
        long Twips;     // where the user clicks
        int KindButton; // the icon bar's tab-kind button pressed before, -1 none
        std::uint32_t Kind;
    };
    // The icon bar's tab-kind buttons: left, centred, right, decimal.
    const int kindButtonX[] = {ButtonX(11), ButtonX(12), ButtonX(13), ButtonX(14)};
    // The positions rise from case to case, so the stops come back in the same order as the table.
    // The first case presses no button and relies on left being the kind at the start.
    const Case cases[] = {
        {2 * Centimetre, -1, HETAB_LEFT},
        {5 * Centimetre, 2, HETAB_RIGHT},
        {8 * Centimetre, 1, HETAB_CENTER},
        {11 * Centimetre, 3, HETAB_DECIMAL},
    };
    for (const Case& each : cases) {
        if (each.KindButton >= 0)
            Click(Doc.IconBar, kindButtonX[each.KindButton], 16);
        // Checks the first half of the way separately: the button in the icon bar must have
        // reached the tab-stop bar through HTT_SETKIND.
        ASSERT_EQ(SendMessageA(Doc.TabBar, HTT_GETKIND, 0, 0), LRESULT(each.Kind));
        SendMessageA(editor, EM_SETSEL, 2, 2);
        Click(Doc.TabBar, BarX(each.Twips), 8);
    }
    const PARAFORMAT2 first = ParagraphAt(2);
    ASSERT_EQ(first.cTabCount, SHORT(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // The click lands on the nearest quarter centimetre, so the stop may be off by half a
        // mark: 142 / 2 + 1 = 72 twips.
        EXPECT_NEAR(first.rgxTabs[i] & 0x00FFFFFF, cases[i].Twips, Mark / 2 + 1);
        // Bits 24 to 27 of the entry hold the alignment, and the shift is applied before the mask.
        EXPECT_EQ(std::uint32_t(first.rgxTabs[i]) >> 24 & 0x0F, std::uint32_t(cases[i].Kind));
    }
    // Position 12 is in the second paragraph, which begins at 9.
    EXPECT_EQ(ParagraphAt(12).cTabCount, 0) << "the other paragraph keeps its stops";
    SaveWindowShot(Doc.Window, "highedit_tools");

    // A stop dragged along the bar moves; one dragged off it goes.
    SendMessageA(editor, EM_SETSEL, 2, 2);
    // The drags start from the positions read back and not from those clicked, because the stops
    // may have been moved onto a mark.
    Drag(Doc.TabBar, BarX(first.rgxTabs[0] & 0x00FFFFFF), BarX(3 * Centimetre), 8);
    // The height of 60 is below the bar, and letting go there deletes the stop.
    Drag(Doc.TabBar, BarX(first.rgxTabs[3] & 0x00FFFFFF), BarX(first.rgxTabs[3] & 0x00FFFFFF), 60);
    const PARAFORMAT2 after = ParagraphAt(2);
    ASSERT_EQ(after.cTabCount, 3);
    EXPECT_NEAR(after.rgxTabs[0] & 0x00FFFFFF, 3 * Centimetre, Mark / 2 + 1);
    // The two stops that were not dragged must be equal to the bit, alignment included.
    EXPECT_EQ(after.rgxTabs[1], first.rgxTabs[1]);
    EXPECT_EQ(after.rgxTabs[2], first.rgxTabs[2]);
}

// The markers of the first line (on top), the other lines and the lines'
// end (below) move the caret's paragraph's indents.
TEST_F(ToolWindows, IndentMarkersDraggedOnTheBarMoveTheParagraphsIndents)
{
    // The caret already stands at 2 from the setup. Going to 3 first makes the return a real
    // change of position.
    SendMessageA(editor, EM_SETSEL, 3, 3);
    SendMessageA(editor, EM_SETSEL, 2, 2);
    DispatchWaitingMessages();
    HETABS tabs{};
    SendMessageA(Doc.Control, HEM_GETTABS, 0, reinterpret_cast<LPARAM>(&tabs));
    // The bar is given the paragraph's tabs and indents directly, so its markers are in place
    // before the first drag.
    SendMessageA(Doc.TabBar, HTT_SETTABS, 1, reinterpret_cast<LPARAM>(&tabs));
    const long width = long(tabs.Right);
    ASSERT_GT(width, 10 * Centimetre);
    // The drags build on each other. The first moves the first line from 0 to 1 cm, which leaves
    // the marker of the other lines alone at 0. Moving that one by 2 cm takes the first line along
    // to 3 cm. The last one sets the right indent to what remains between 14 cm and the end of the
    // line.
    const struct {
        const char* name;
        long from, to;
        long first, left, right; // the paragraph's indents after the drag
    } drags[] = {
        {"the first line", 0, Centimetre, Centimetre, 0, 0},
        {"the other lines take the first along", 0, 2 * Centimetre, 3 * Centimetre, 2 * Centimetre, 0},
        {"the lines' end", width, 14 * Centimetre, 3 * Centimetre, 2 * Centimetre, width - 14 * Centimetre},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        Drag(Doc.TabBar, BarX(drag.from), BarX(drag.to), 8);
        const PARAFORMAT2 format = ParagraphAt(2);
        EXPECT_NEAR(format.dxStartIndent, drag.first, Mark / 2 + 1);
        // The offset is counted from the first line. After the second drag it is about -1 cm, and
        // 3 cm less 1 cm gives the 2 cm of the other lines.
        EXPECT_NEAR(format.dxStartIndent + format.dxOffset, drag.left, Mark / 2 + 1);
        EXPECT_NEAR(format.dxRightIndent, drag.right, Mark / 2 + 1);
        EXPECT_EQ(format.cTabCount, 0) << "no tab stop came";
        SendMessageA(editor, EM_SETSEL, 2, 2);
        DispatchWaitingMessages();
    }
    EXPECT_EQ(ParagraphAt(12).dxStartIndent, 0) << "the other paragraph keeps its indents";
    SaveWindowShot(Doc.Window, "highedit-indents");
}

// The bar reaches further left than the text, so a click 5 pixels before the edge does arrive
// there and has to be ignored.
TEST_F(ToolWindows, ClicksLeftOfTheTextEdgeSetNoTab)
{
    Click(Doc.TabBar, Origin - 5, 8);
    EXPECT_EQ(ParagraphAt(2).cTabCount, 0);
}

TEST_F(ToolWindows, TheStatusBarShowsTheCaretsColumnAndLine)
{
    struct Case {
        LONG At;
        const char* Column;
        const char* Line;
    };
    const Case cases[] = {{0, "1", "1"}, {3, "4", "1"}, {9, "1", "2"}, {15, "7", "2"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.At);
        SendMessageA(editor, EM_SETSEL, each.At, each.At);
        DispatchWaitingMessages();
        EXPECT_EQ(Pane(0), each.Column);
        EXPECT_EQ(Pane(2), each.Line);
    }
    EXPECT_EQ(Pane(1), "Spalte");
    EXPECT_EQ(Pane(3), "Zeile");
    EXPECT_EQ(Pane(5), "Seite");
    const std::string status = "Bereit";
    SendMessageA(Doc.Status, HTS_SETSTATUSTEXT, status.size(), reinterpret_cast<LPARAM>(status.data()));
    DispatchWaitingMessages();
    SaveWindowShot(Doc.Status, "highedit_status");
}

// Compares both ends of the way: the requests the document window received, and the formats that
// ended up in the text.
TEST_F(ToolWindows, TheIconBarsButtonsSendTheirCommandsToTheControl)
{
    SendMessageA(editor, EM_SETSEL, 0, 4);
    // Bold, then italic; centred; double spacing.
    Click(Doc.IconBar, ButtonX(0), 16);
    Click(Doc.IconBar, ButtonX(1), 16);
    Click(Doc.IconBar, ButtonX(5), 16);
    Click(Doc.IconBar, ButtonX(10), 16);
    // One request per click and nothing else; bold and italic send the same code, and ToolRequest
    // reads the attributes from the bar.
    const std::vector<std::pair<int, WORD>> expected = {{IconBarId, HIB_ATTRCHANGED},
                                                        {IconBarId, HIB_ATTRCHANGED},
                                                        {IconBarId, HIB_ALIGNCHANGED},
                                                        {IconBarId, HIB_SPACINGCHANGED}};
    EXPECT_EQ(Doc.Requests, expected);
    SendMessageA(editor, EM_SETSEL, 0, 4);
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    // The character format is read before ParagraphAt is called, which would collapse the
    // selection.
    SendMessageA(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_TRUE(format.dwEffects & CFE_BOLD);
    EXPECT_TRUE(format.dwEffects & CFE_ITALIC);
    EXPECT_FALSE(format.dwEffects & CFE_UNDERLINE);
    const PARAFORMAT2 paragraph = ParagraphAt(2);
    EXPECT_EQ(paragraph.wAlignment, PFA_CENTER);
    // In the rich edit, rule 2 is double line spacing.
    EXPECT_EQ(paragraph.bLineSpacingRule, 2);
    SaveWindowShot(Doc.IconBar, "highedit_iconbar");

    // The font button asks for the dialog; the ruler for the paragraph's.
    Doc.Requests.clear();
    Click(Doc.IconBar, ButtonX(17), 16);
    Click(Doc.Ruler, 100, 8);
    Click(Doc.IconBar, ButtonX(15), 16);
    // ToolRequest has no branch for these three codes, so they are recorded without an effect on
    // the control.
    const std::vector<std::pair<int, WORD>> asked = {
        {IconBarId, HIB_FONTDIALOG}, {RulerId, HTR_CLICK}, {IconBarId, HIB_MARKSCHANGED}};
    EXPECT_EQ(Doc.Requests, asked);
    EXPECT_EQ(SendMessageA(Doc.IconBar, HIB_GETMARKS, 0, 0), 1);

    // The colour button asks the kit's colour dialog; cancelled, nothing is asked of the control.
    ASSERT_NE(HEDIALOGINIT(GetModuleHandleA(nullptr)), 0);
    DialogAnswers answers;
    for (const char* button : {"Abbrechen", "OK"}) {
        answers.On(HEDLG_COLOR, [&](HWND dialog) {
            HWND colors = GetDlgItem(dialog, HEID_COLOR);
            // The selection is set without a notification here; the dialog reads the chosen entry
            // when OK is pressed.
            SendMessageA(colors, CB_SETCURSEL,
                         SendMessageA(colors, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("Rot")), 0);
            DialogAnswers::Click(dialog, std::string(button) == "OK" ? IDOK : IDCANCEL);
        });
        Doc.Requests.clear();
        // The text is selected again before the button is clicked, since the colour applies to the
        // selection.
        SendMessageA(editor, EM_SETSEL, 0, 4);
        Click(Doc.IconBar, ButtonX(16), 16);
    }
    EXPECT_EQ(Doc.Requests, (std::vector<std::pair<int, WORD>>{{IconBarId, HIB_COLORCHANGED}}));
    SendMessageA(editor, EM_SETSEL, 0, 4);
    format.cbSize = sizeof format;
    SendMessageA(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_EQ(format.crTextColor, RGB(255, 0, 0));
}

// Raster faces first, TrueType ones second.
int CALLBACK NoteFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM faces)
{
    // The parameter carries the pair of lists through the enumeration, which passes it on
    // unchanged.
    auto& found = *reinterpret_cast<std::pair<std::vector<std::string>, std::vector<std::string>>*>(faces);
    // Faces that begin with @ are the variants for vertical writing and are left out, as are fonts
    // that are neither raster nor TrueType.
    if (font->lfFaceName[0] != '@' && (type & (RASTER_FONTTYPE | TRUETYPE_FONTTYPE)))
        ((type & RASTER_FONTTYPE) ? found.first : found.second).push_back(font->lfFaceName);
    // Any value other than 0 lets the enumeration continue.
    return 1;
}

// Without screen fonts the face list offers the printable faces alone, and
// the control tells a screen font from a printer font.
TEST_F(ToolWindows, TheIconBarOffersScreenFontsOnlyWhenTheyAreAvailable)
{
    std::pair<std::vector<std::string>, std::vector<std::string>> found;
    HDC screen = GetDC(nullptr);
    LOGFONTA all{};
    // With this character set and an empty face name, the fonts of the system are enumerated
    // whatever their character set. A face can appear more than once, which does no harm as just
    // the first of each list is used.
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(screen, &all, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    const auto& [raster, trueType] = found;
    ASSERT_FALSE(raster.empty()) << "the system has no raster font";
    ASSERT_FALSE(trueType.empty()) << "the system has no TrueType font";
    HWND faces = FindWindowExA(Doc.IconBar, nullptr, "ComboBox", nullptr);
    auto listed = [faces](const std::string& face) {
        return SendMessageA(faces, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(face.c_str())) >= 0;
    };
    // Switched off first and then on: the raster face has to disappear and come back, while the
    // TrueType face stays listed in both states.
    for (const auto& [on, shown] : {std::pair{0, false}, std::pair{1, true}}) {
        SendMessageA(Doc.IconBar, HIB_SETSCREENFONTS, on, 0);
        EXPECT_EQ(listed(raster.front()), shown) << raster.front();
        EXPECT_TRUE(listed(trueType.front())) << trueType.front();
    }
    const struct {
        std::string face;
        LRESULT screenFont;
    } faceCases[] = {{raster.front(), TRUE}, {trueType.front(), FALSE}};
    for (const auto& test : faceCases) {
        HECHARFORMAT format{};
        lstrcpynA(format.Font.lfFaceName, test.face.c_str(), LF_FACESIZE);
        SendMessageA(editor, EM_SETSEL, 0, 4);
        SendMessageA(Doc.Control, HEM_SETCHARFORMAT, HECF_FACE, reinterpret_cast<LPARAM>(&format));
        EXPECT_EQ(SendMessageA(Doc.Control, HEM_ISSCREENFONT, WPARAM(-1), 0), test.screenFont) << test.face;
    }
}

// Tests both directions: a choice in the lists changes the selected text, and a format given to
// the icon bar shows up in the lists.
TEST_F(ToolWindows, TheIconBarsListsGiveTheSelectionItsFaceAndSize)
{
    HWND faces = FindWindowExA(Doc.IconBar, nullptr, "ComboBox", nullptr);
    // Searching on from the first combo box finds the next one among the children, which holds the
    // sizes.
    HWND sizes = FindWindowExA(Doc.IconBar, faces, "ComboBox", nullptr);
    ASSERT_TRUE(faces && sizes);
    // Entry 1 is chosen below, so the list needs at least two faces.
    ASSERT_GT(SendMessageA(faces, CB_GETCOUNT, 0, 0), 1);
    char face[LF_FACESIZE] = "";
    SendMessageA(faces, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(face));

    SendMessageA(editor, EM_SETSEL, 0, 4);
    SendMessageA(faces, CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL sends no notification, so the icon bar is told of the choice as the list would
    // do it.
    SendMessageA(Doc.IconBar, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(faces), CBN_SELCHANGE), reinterpret_cast<LPARAM>(faces));
    HWND sizeEdit = FindWindowExA(sizes, nullptr, "Edit", nullptr);
    // The focus goes into the size field and back to the text, like a user who types 14 and then
    // returns to writing. Exactly one size request must come of it.
    SetFocus(sizeEdit ? sizeEdit : sizes);
    SetWindowTextA(sizes, "14");
    SetFocus(Doc.Control);
    DispatchWaitingMessages();
    const std::vector<std::pair<int, WORD>> expected = {{IconBarId, HIB_FACECHANGED}, {IconBarId, HIB_SIZECHANGED}};
    EXPECT_EQ(Doc.Requests, expected);

    SendMessageA(editor, EM_SETSEL, 0, 4);
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    SendMessageA(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_STREQ(format.szFaceName, face);
    // 14 points are 280 twips.
    EXPECT_EQ(format.yHeight, 14 * 20);
    // Positions 6 to 8 lie in "Ort", outside the selected "Name".
    SendMessageA(editor, EM_SETSEL, 6, 8);
    SendMessageA(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    EXPECT_NE(format.yHeight, 14 * 20) << "the text outside the selection keeps its size";

    // What the control reports shows in the lists.
    HECHARFORMAT shown{};
    std::strcpy(shown.Font.lfFaceName, face);
    // Sizes are in quarter points: 10 times 4 plus 2 is 42, or 10,5 points, shown with a decimal
    // comma.
    shown.Size = 10 * 4 + 2;
    SendMessageA(Doc.IconBar, HIB_SETFONT, 0, reinterpret_cast<LPARAM>(&shown));
    char text[LF_FACESIZE] = "";
    GetWindowTextA(sizes, text, sizeof text);
    EXPECT_STREQ(text, "10,5");
    GetWindowTextA(faces, text, sizeof text);
    EXPECT_STREQ(text, face);
    RedrawWindow(Doc.IconBar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    DispatchWaitingMessages();
    SaveWindowShot(Doc.IconBar, "highedit_iconbar_lists");
}

} // namespace
