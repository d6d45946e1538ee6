// The view's messages on a real control: switches, unit and origin, status
// text, sideways scroll, undo kinds, pages, page format, defaults, headers
// and footers, and the page preview.
#include "ControlFixture.h"

#include <cstring>

namespace {

// The text area's colour: the editor answers the old one when given one.
COLORREF BackgroundOf(HWND editor)
{
    // There is no message that only asks for the colour, so a throwaway colour is set to learn the
    // old one, which is put back at once.
    const auto old = COLORREF(SendMessageA(editor, EM_SETBKGNDCOLOR, 0, RGB(1, 2, 3)));
    SendMessageA(editor, EM_SETBKGNDCOLOR, 0, LPARAM(old));
    return old;
}

TEST_F(Control, SwitchesAreKeptAndTheGreyBackgroundShows)
{
    const struct {
        // Each row pairs the message that sets a switch with the one that reads it and the value a
        // new control has.
        UINT set, get;
        LRESULT initially;
    } switches[] = {
        {HEM_SETLINEBREAKSVISIBLE, HEM_GETLINEBREAKSVISIBLE, 0}, {HEM_SETTABSVISIBLE, HEM_GETTABSVISIBLE, 0},
        {HEM_SETSPACESVISIBLE, HEM_GETSPACESVISIBLE, 0},         {HEM_SETFIELDSVISIBLE, HEM_GETFIELDSVISIBLE, 1},
        {HEM_SETFUNCTIONSVISIBLE, HEM_GETFUNCTIONSVISIBLE, 0},   {HEM_SETHIDDENFIELDSSHOWN, HEM_GETHIDDENFIELDSSHOWN, 0},
        {HEM_SETHIDDENLINESSHOWN, HEM_GETHIDDENLINESSHOWN, 0},   {HEM_SETPICTUREFRAMES, HEM_GETPICTUREFRAMES, 0},
        {HEM_SETGRAYBACKGROUND, HEM_GETGRAYBACKGROUND, 0},       {HEM_SETSCREENFONTS, HEM_GETSCREENFONTS, 1},
    };
    for (const auto& toggle : switches) {
        SCOPED_TRACE(toggle.set);
        EXPECT_EQ(Send(toggle.get), toggle.initially);
        EXPECT_EQ(Send(toggle.set, !toggle.initially), TRUE);
        EXPECT_EQ(Send(toggle.get), !toggle.initially);
        // Each switch is its own.
        for (const auto& other : switches)
            if (other.get != toggle.get)
                EXPECT_EQ(Send(other.get), other.initially) << other.get;
        // Back to the first value, or the check of the other switches would fail in the next
        // round.
        Send(toggle.set, toggle.initially);
    }
    // The own colour is set before the grey, so that switching the grey off has something to
    // return to.
    Send(HEM_SETBKCOLOR, 0, RGB(255, 255, 224));
    EXPECT_EQ(BackgroundOf(editor), RGB(255, 255, 224));
    Send(HEM_SETGRAYBACKGROUND, 1);
    EXPECT_EQ(BackgroundOf(editor), RGB(192, 192, 192));
    Send(HEM_SETGRAYBACKGROUND, 0);
    EXPECT_EQ(BackgroundOf(editor), RGB(255, 255, 224)) << "the own colour comes back";
}

TEST_F(Control, UnitOriginAndRulerScale)
{
    EXPECT_EQ(Send(HEM_GETUNIT), LRESULT(HEUNIT_CENTIMETRES));
    // The rows build on each other: 1234 is no unit and is refused, so the unit must still be the
    // inches set by the row before.
    const struct {
        WPARAM unit;
        LRESULT answer, after;
    } units[] = {{HEUNIT_INCHES, TRUE, HEUNIT_INCHES}, {1234, FALSE, HEUNIT_INCHES}, {HEUNIT_CENTIMETRES, TRUE, HEUNIT_CENTIMETRES}};
    for (const auto& unit : units) {
        EXPECT_EQ(Send(HEM_SETUNIT, unit.unit), unit.answer) << unit.unit;
        EXPECT_EQ(Send(HEM_GETUNIT), unit.after) << unit.unit;
    }
    HDC screen = GetDC(nullptr);
    // The ruler's scale is the screen's horizontal dots per inch.
    EXPECT_EQ(Send(HEM_GETRULERSCALE), GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);

    // The text starts at the origin, also after the control's size changed.
    ASSERT_EQ(Send(HEM_SETORIGIN, 15, 5), TRUE);
    for (int width : {480, 300}) {
        MoveWindow(control, 10, 10, width, 200, TRUE);
        RECT text{};
        // EM_GETRECT answers the rectangle the editor lays its text out in, relative to the
        // editor's client area.
        SendMessageA(editor, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
        EXPECT_EQ(text.left, 15) << width;
        EXPECT_EQ(text.top, 5) << width;
    }
}

TEST_F(Control, TheStatusTextFollowsTheTypingMode)
{
    // Overwriting comes first because a control starts out inserting, and setting the mode it
    // already has sends no notification, as the end of the test shows.
    const struct {
        WPARAM overwrite;
        const char* text;
    } modes[] = {{1, "\xDC" "berschreiben"}, {0, "Einf\xFC" "gen"}};
    for (const auto& mode : modes) {
        Log = {};
        Send(HEM_SETOVERWRITE, mode.overwrite);
        EXPECT_EQ(Log.Status, std::vector<WORD>{HEN_STATUSTEXT});
        char text[64] = {};
        // The length doesn't count the closing zero.
        EXPECT_EQ(Send(HEM_GETSTATUSTEXTLEN), LRESULT(std::strlen(mode.text)));
        EXPECT_EQ(Send(HEM_GETSTATUSTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), LRESULT(std::strlen(mode.text)));
        EXPECT_STREQ(text, mode.text);
        // Filled with x beforehand, so the zero checked below must have been written by the
        // control. Of "Einf..." the four bytes hold "Ein" and the zero, and the answer is 3.
        char small[4] = {'x', 'x', 'x', 'x'};
        EXPECT_EQ(Send(HEM_GETSTATUSTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 3) << "cut to the buffer";
        EXPECT_EQ(small[3], '\0');
    }
    Log = {};
    Send(HEM_SETOVERWRITE, 0);
    EXPECT_TRUE(Log.Status.empty()) << "no news without a change";
    const LRESULT free = Send(HEM_GETFREERESOURCES);
    EXPECT_GE(free, 0);
    EXPECT_LE(free, 100);
}

// Sends a key press straight to the window. The lParam of WM_KEYUP sets the two top bits, which
// mark a key that was down and is now released, over a repeat count of 1.
void Key(HWND editor, WPARAM key)
{
    SendMessageA(editor, WM_KEYDOWN, key, 1);
    SendMessageA(editor, WM_KEYUP, key, 0xC0000001);
}

TEST_F(Control, UndoKindsNameTheStepsFromTheLast)
{
    // The text goes from "abc" to "ab" by the backspace; the caret then moves between the two
    // letters, and the delete takes the "b". The line break and "xy" follow the "a" that is left.
    Type("abc");
    Key(editor, VK_BACK);
    Key(editor, VK_LEFT);
    Key(editor, VK_DELETE);
    Type("\nxy");
    // The editor undoes typing a character at a time.
    const std::vector<LRESULT> expected = {HEUNDO_TYPING, HEUNDO_TYPING, HEUNDO_NEWLINE, HEUNDO_DELETE,
                                           HEUNDO_BACKSPACE, HEUNDO_TYPING, HEUNDO_TYPING, HEUNDO_TYPING,
                                           -1, -1};
    std::vector<LRESULT> kinds;
    for (WPARAM n = 0; n < expected.size(); ++n)
        kinds.push_back(Send(HEM_GETUNDOKIND, n));
    EXPECT_EQ(kinds, expected) << Text();
    // The parameter is the number of the last step to undo, counted from 0, so 2 undoes y, x and
    // the line break.
    ASSERT_EQ(Send(HEM_UNDO, 2), TRUE);
    EXPECT_EQ(Send(HEM_GETUNDOKIND, 0), HEUNDO_DELETE) << "three steps undone: " << Text();
    EXPECT_EQ(Text(), "a") << "the delete took the b";
    // A new document also forgets the steps.
    Send(HEM_NEWDOCUMENT);
    EXPECT_EQ(Send(HEM_GETUNDOKIND, 0), -1);
}

TEST_F(Control, PagesAreCountedOnThePageFormat)
{
    std::string text;
    // Enough lines that they can't fit on one page, so that the first and last page differ.
    for (int line = 1; line <= 120; ++line)
        text += "Zeile " + std::to_string(line) + "\r\n";
    ASSERT_EQ(Load(HEM_LOADTEXT, temp.Write("lang.txt", text)), TRUE);
    const LRESULT pages = Send(HEM_PAGINATE);
    EXPECT_GE(pages, 2);
    SendMessageA(editor, EM_SETSEL, 0, 0);
    // The low word is the caret's page counted from 0, the high word the number of pages. With
    // three pages the end of the text would answer 2 and 3.
    EXPECT_EQ(Send(HEM_GETPAGEINFO), MAKELRESULT(0, pages));
    SendMessageA(editor, EM_SETSEL, -1, -1);
    EXPECT_EQ(Send(HEM_GETPAGEINFO), MAKELRESULT(pages - 1, pages));

    HEPAGEFORMAT page{};
    ASSERT_EQ(Send(HEM_GETPAGEFORMAT, 0, reinterpret_cast<LPARAM>(&page)), TRUE);
    EXPECT_EQ(page.PaperWidth, 11906);
    EXPECT_EQ(page.TopMargin, 1417);
    HEPAGEFORMAT narrow = page;
    // Only the margins above and below grow, so each page holds fewer lines.
    narrow.TopMargin = narrow.BottomMargin = 5000;
    ASSERT_EQ(Send(HEM_SETPAGEFORMAT, 0, reinterpret_cast<LPARAM>(&narrow)), TRUE);
    // The new count is expected without another HEM_PAGINATE.
    EXPECT_GT(HIWORD(Send(HEM_GETPAGEINFO)), pages) << "less room, more pages";
    HEPAGEFORMAT impossible = page;
    // Two margins of 6000 make 12000, more than the paper's width of 11906, which leaves no room
    // for text.
    impossible.LeftMargin = impossible.RightMargin = 6000;
    EXPECT_EQ(Send(HEM_SETPAGEFORMAT, 0, reinterpret_cast<LPARAM>(&impossible)), FALSE);
    // A refused format must change nothing: the top margin is still the 5000 accepted before, and
    // the left margin is the first one.
    HEPAGEFORMAT kept{};
    Send(HEM_GETPAGEFORMAT, 0, reinterpret_cast<LPARAM>(&kept));
    EXPECT_EQ(kept.TopMargin, 5000);
    EXPECT_EQ(kept.LeftMargin, page.LeftMargin);
}

TEST_F(Control, SavedDefaultsAreWhatANewControlStartsWith)
{
    Send(HEM_SETUNIT, HEUNIT_INCHES);
    Send(HEM_SETTABSVISIBLE, 1);
    Send(HEM_SETGRAYBACKGROUND, 1);
    ASSERT_EQ(Send(HEM_SAVEDEFAULTS), TRUE);
    // Created only after the defaults were saved, since it is a new control that has to pick them
    // up.
    HWND second = CreateWindowExA(0, HighEditClassName, "", WS_CHILD, 0, 0, 100, 50, parent, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    EXPECT_EQ(SendMessageA(second, HEM_GETUNIT, 0, 0), LRESULT(HEUNIT_INCHES));
    EXPECT_EQ(SendMessageA(second, HEM_GETTABSVISIBLE, 0, 0), 1);
    // A switch that wasn't touched keeps its ordinary value.
    EXPECT_EQ(SendMessageA(second, HEM_GETSPACESVISIBLE, 0, 0), 0);
    // The editor is the control's child window; its colour shows that the saved grey is applied
    // and not just remembered.
    EXPECT_EQ(BackgroundOf(GetWindow(second, GW_CHILD)), RGB(192, 192, 192));
    // Back to the first defaults for the other tests.
    SendMessageA(second, HEM_SETUNIT, HEUNIT_CENTIMETRES, 0);
    SendMessageA(second, HEM_SETTABSVISIBLE, 0, 0);
    SendMessageA(second, HEM_SETGRAYBACKGROUND, 0, 0);
    // The defaults outlive this control, so the ordinary values are set on the second one and
    // saved over the changed ones.
    EXPECT_EQ(SendMessageA(second, HEM_SAVEDEFAULTS, 0, 0), TRUE);
    DestroyWindow(second);
}

TEST_F(Control, TheTextScrollsSidewaysWithNews)
{
    // A control of its own, because it needs the WS_HSCROLL style and a narrow width. It carries
    // the fixture's ControlId, and its notifications are looked for in the same log.
    HWND wide = CreateWindowExA(0, HighEditClassName, "", WS_CHILD | WS_VISIBLE | WS_HSCROLL, 10, 10, 200, 80,
                                parent, reinterpret_cast<HMENU>(ControlId), GetModuleHandleA(nullptr), nullptr);
    HWND text = GetWindow(wide, GW_CHILD);
    // With word wrap on, the 300 letters would be broken to the width and there would be nothing
    // to scroll.
    SendMessageA(wide, HEM_SETWORDWRAP, 0, 0);
    SetWindowTextA(text, std::string(300, 'w').c_str());
    DispatchWaitingMessages();
    EXPECT_EQ(SendMessageA(wide, HEM_GETHSCROLLAMOUNT, 0, 0), 0);
    EXPECT_GT(SendMessageA(wide, HEM_GETHSCROLLEXTENT, 0, 0), 200);
    Log = {};
    // Setting the selection behind the last letter and asking for the caret to be shown makes the
    // editor scroll by itself; the control has to notice and pass on the news.
    SendMessageA(text, EM_SETSEL, 300, 300);
    SendMessageA(text, EM_SCROLLCARET, 0, 0);
    DispatchWaitingMessages();
    EXPECT_GT(SendMessageA(wide, HEM_GETHSCROLLAMOUNT, 0, 0), 0);
    EXPECT_NE(std::find(Log.Status.begin(), Log.Status.end(), HEN_HSCROLL), Log.Status.end());
    DestroyWindow(wide);
}

// Reads at most 255 characters, which is plenty for the short lines used here.
std::string PaneText(HWND pane)
{
    char text[256] = {};
    GetWindowTextA(pane, text, sizeof text);
    return text;
}

TEST_F(Control, HeadersAndFootersShowInTheirModeAndLiveInHedFiles)
{
    // One answer carries both windows, the header in the low word and the footer in the high word.
    // They exist from the start and are merely hidden until the mode is switched on.
    const LRESULT panes = Send(HEM_GETHEADERFOOTERWND);
    HWND header = reinterpret_cast<HWND>(UINT_PTR(LOWORD(panes)));
    HWND footer = reinterpret_cast<HWND>(UINT_PTR(HIWORD(panes)));
    ASSERT_TRUE(IsWindow(header) && IsWindow(footer));
    EXPECT_FALSE(IsWindowVisible(header));
    ASSERT_EQ(Send(HEM_SETHEADERFOOTER, 1), TRUE);
    EXPECT_EQ(Send(HEM_GETHEADERFOOTER), 1);
    EXPECT_TRUE(IsWindowVisible(header) && IsWindowVisible(footer));
    RECT top{}, middle{}, bottom{};
    GetWindowRect(header, &top);
    GetWindowRect(editor, &middle);
    GetWindowRect(footer, &bottom);
    // The panes may touch but must not overlap: header, text, footer from top to bottom.
    EXPECT_LE(top.bottom, middle.top);
    EXPECT_LE(middle.bottom, bottom.top);

    Type("Brieftext");
    EXPECT_EQ(Send(HEM_GETFOCUSPANE), HEPANE_TEXT);
    SetFocus(header);
    EXPECT_EQ(Send(HEM_GETFOCUSPANE), HEPANE_HEADER);
    // The characters are sent straight to the pane, one WM_CHAR each.
    for (char c : std::string("Kopfzeile"))
        SendMessageA(header, WM_CHAR, WPARAM(c), 1);
    SetFocus(footer);
    EXPECT_EQ(Send(HEM_GETFOCUSPANE), HEPANE_FOOTER);
    for (char c : std::string("Fusszeile"))
        SendMessageA(footer, WM_CHAR, WPARAM(c), 1);
    Shot("highedit-headerfooter");
    ASSERT_EQ(Save(HEM_SAVEHED, temp.Path("kopf.hed")), TRUE);
    EXPECT_EQ(Send(HEM_GETMODIFY), FALSE);
    // Typed after saving, while the document counts as unchanged, so this letter alone accounts
    // for the change. It also isn't in the file, and loading must bring back "Kopfzeile" without
    // it.
    SendMessageA(header, WM_CHAR, 'X', 1);
    EXPECT_EQ(Send(HEM_GETMODIFY), TRUE) << "a change in the header";

    Send(HEM_SETHEADERFOOTER, 0);
    EXPECT_FALSE(IsWindowVisible(header));
    // The focus was in the footer; hiding the panes has to hand it back to the text.
    EXPECT_EQ(Send(HEM_GETFOCUSPANE), HEPANE_TEXT);
    // Empties the panes as well as the text, so what is found after loading can only come from the
    // file.
    Send(HEM_NEWDOCUMENT);
    EXPECT_EQ(PaneText(header), "");
    ASSERT_EQ(Load(HEM_LOADHED, temp.Path("kopf.hed")), TRUE);
    EXPECT_EQ(PaneText(header), "Kopfzeile");
    EXPECT_EQ(PaneText(footer), "Fusszeile");
    EXPECT_EQ(Text(), "Brieftext");
    EXPECT_EQ(Send(HEM_GETMODIFY), FALSE);
}

TEST_F(Control, HeadersAndFootersArePrintedOnEveryPage)
{
    std::string text;
    for (int line = 1; line <= 130; ++line)
        text += "Zeile" + std::to_string(line) + "\r\n";
    // The same unique name serves for the text file and for reading back what was printed.
    const std::string job = UniqueTitle("Kopf");
    ASSERT_EQ(Load(HEM_LOADTEXT, temp.Write(job + ".txt", text)), TRUE);
    const LRESULT panes = Send(HEM_GETHEADERFOOTERWND);
    // The panes are filled without switching their mode on: printing must not depend on whether
    // they are visible.
    SetWindowTextA(reinterpret_cast<HWND>(UINT_PTR(LOWORD(panes))), "Kopfzeile");
    SetWindowTextA(reinterpret_cast<HWND>(UINT_PTR(HIWORD(panes))), "Fusszeile");
    const std::vector<Word> words = PrintAndRead(job);
    ASSERT_FALSE(words.empty());
    // The page of the last word read is taken as the number of pages.
    const int pages = words.back().page;
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        // Here -1 means not seen yet. The limits for the body text start so far out that the first
        // word found replaces both.
        double headerY = -1, footerY = -1, top = 1e9, bottom = -1;
        for (const Word& word : words) {
            if (word.page != page)
                continue;
            if (word.text == "Kopfzeile")
                headerY = word.y;
            else if (word.text == "Fusszeile")
                footerY = word.y;
            else {
                top = std::min(top, word.y);
                bottom = std::max(bottom, word.y);
            }
        }
        ASSERT_GE(headerY, 0) << "no header";
        ASSERT_GE(footerY, 0) << "no footer";
        // y grows down the page, so the header must be smaller than the topmost body word and the
        // footer larger than the lowest.
        EXPECT_LT(headerY, top) << "the header above the text";
        EXPECT_GT(footerY, bottom) << "the footer below the text";
    }
}

TEST_F(Control, ThePagePreviewShowsInsteadOfTheText)
{
    Type("Vorschau der Seite");
    EXPECT_EQ(Send(HEM_ISPREVIEW), 0);
    ASSERT_EQ(Send(HEM_TOGGLEPREVIEW), TRUE);
    EXPECT_EQ(Send(HEM_ISPREVIEW), 1);
    EXPECT_FALSE(IsWindowVisible(editor));
    // The preview is a separate child window, found by its class name.
    HWND preview = FindWindowExA(control, nullptr, "HighEditPreview", nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(IsWindowVisible(preview));
    Shot("highedit-preview");
    ASSERT_EQ(Send(HEM_TOGGLEPREVIEW), TRUE);
    EXPECT_EQ(Send(HEM_ISPREVIEW), 0);
    EXPECT_TRUE(IsWindowVisible(editor));
    // FindWindowExA finds hidden windows too, so this asks for the preview to be gone and not just
    // out of sight.
    EXPECT_EQ(FindWindowExA(control, nullptr, "HighEditPreview", nullptr), nullptr);
}

} // namespace
