// Document windows: the icon bar, the ruler, the tab-stop bar and the
// word-processor control in an MDI child; the control's notifications
// become messages and tool-bar updates, the tool bars' requests go to the
// control.
#include "editor/EditorIds.h"
#include "editor/win32/Editor.h"
#include "highedit/tools/HETools.h"

#include <cstdio>

namespace {

// In pixels. The window stacks the icon bar at 0 to 32, the ruler at 32 to 48 and the tab bar at
// 48 to 64, with the control from 64 down. The ruler, the tab bar and the control begin at
// TextLeft, so their left edges line up.
constexpr int IconBarHeight = 32;
constexpr int BarHeight = 16;
constexpr int TextLeft = 23;
constexpr int TextOrigin = 15; // the text's left edge in the control, in pixels
constexpr int TextTop = 5;

// The block's address sits in the window's extra bytes at offset 0, where BlockOf reads it back.
// The window class therefore has to reserve room there for a pointer.
void SetBlock(HWND window, EditorWindowBlock* block)
{
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(block));
}

// Loads a fresh menu each time and hands it to the MDI client, with the submenu that is to list
// the open windows: position 6 in the document menu, position 0 in the other. Moving submenus in
// the resource means changing these positions too.
void SetFrameMenu(UINT menuId)
{
    HMENU menu = LoadMenuA(Editor.Instance, MAKEINTRESOURCEA(menuId));
    HMENU windowMenu = menuId == IDM_DOCUMENT ? GetSubMenu(menu, 6) : GetSubMenu(menu, 0);
    HMENU old = HMENU(SendMessageA(Editor.Client, WM_MDISETMENU, WPARAM(menu), LPARAM(windowMenu)));
    // The client hands back the menu it replaced. No window owns that one any more, so it has to
    // be destroyed here or it would leak at every swap.
    if (old && old != menu)
        DestroyMenu(old);
    // WM_MDISETMENU does not repaint the menu bar by itself.
    DrawMenuBar(Editor.Frame);
}

// Runs inside WM_CREATE. The block is attached before the first child is created, because a child
// may already send WM_COMMAND from within CreateWindowA, and ChildWndProc leaves messages without
// a block to the default procedure. Destroyed frees the block.
void Create(HWND window)
{
    Editor.ActiveDocWindow = window;
    auto* block = new EditorWindowBlock;
    SetBlock(window, block);
    // The children start with no size; LayOut places them when WM_SIZE arrives. For a child window
    // the menu argument carries its id, which Command later switches on.
    auto child = [&](const char* cls, DWORD style, int id) {
        return CreateWindowA(cls, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window, HMENU(INT_PTR(id)),
                             Editor.Instance, nullptr);
    };
    block->TabBar = child(HEToolsTabClassName, 0, ID_TABBAR);
    block->Ruler = child(HEToolsRulerClassName, 0x00A0, ID_RULER);
    block->IconBar = child(HEIconBarClassName, WS_CLIPSIBLINGS, ID_ICONBAR);
    HWND control = child(HighEditClassName, WS_CLIPCHILDREN | WS_BORDER | WS_HSCROLL | WS_VSCROLL | 0x0A80, ID_CONTROL);
    block->Control = control;
    Editor.ActiveEditControl = control;
    // Each of these sub-blocks keeps its own copy of the control's handle, so a change of control
    // would have to reach all of them.
    block->Find.Options = 0x0020;
    block->Find.Control = control;
    block->Format.Control = control;
    block->Info.Control = control;
    block->Paragraph.Control = control;
    SendMessageA(block->TabBar, HTT_SETORIGIN, 0, TextOrigin);
    // The scale comes from the control, so this has to wait until the control exists.
    SendMessageA(block->TabBar, HTT_SETSCALE, WPARAM(SendMessageA(control, HEM_GETRULERSCALE, 0, 0)), 0);
    // The ruler takes the same origin with the opposite sign: -15 here, where the tab bar gets 15.
    SendMessageA(block->Ruler, HTR_SETORIGIN, 0, -TextOrigin);
    SendMessageA(control, HEM_SETORIGIN, TextOrigin, TextTop);
    if (SendMessageA(control, HEM_GETSCREENFONTS, 0, 0))
        SendMessageA(block->IconBar, HIB_SETSCREENFONTS, 1, 0);
    SetFocus(control);
    // Tested before the count goes up, so the document menu comes in with the first window and
    // stays for the later ones. WM_DESTROY makes the matching test for the last one.
    if (Editor.DocWindowCount == 0)
        SetFrameMenu(IDM_DOCUMENT);
    ++Editor.DocWindowCount;
}

// While the page preview shows, the ruler and the tab bar take no room.
void LayOut(HWND window, const EditorWindowBlock& block)
{
    RECT area;
    GetClientRect(window, &area);
    MoveWindow(block.IconBar, 0, 0, area.right, IconBarHeight, TRUE);
    if (SendMessageA(block.Control, HEM_ISPREVIEW, 0, 0)) {
        // One pixel is added to width and height so that the control's right and bottom border
        // falls outside the client area. With an area of 800 by 600 the control is 778 wide and
        // reaches x = 801; it is 569 high here and 537 high below the bars.
        MoveWindow(block.Control, TextLeft, IconBarHeight, area.right - TextLeft + 1, area.bottom - IconBarHeight + 1,
                   TRUE);
        return;
    }
    MoveWindow(block.Ruler, TextLeft, IconBarHeight, area.right - TextLeft, BarHeight, TRUE);
    MoveWindow(block.TabBar, TextLeft, IconBarHeight + BarHeight, area.right - TextLeft, BarHeight, TRUE);
    const int top = IconBarHeight + 2 * BarHeight;
    MoveWindow(block.Control, TextLeft, top, area.right - TextLeft + 1, area.bottom - top + 1, TRUE);
}

// The icon bar is told 0 for a screen font and 1 for the other kind, the reverse of what
// CurrentFont returns.
void ShowFont(const EditorWindowBlock& block)
{
    if (!block.IconBar)
        return;
    HECHARFORMAT format{};
    const bool screen = CurrentFont(block.Control, format);
    SendMessageA(block.IconBar, HIB_SETFONT, screen ? 0 : 1, reinterpret_cast<LPARAM>(&format));
}

// Fills three panes of the status bar shared by all document windows: page in 4, line in 2, column
// in 0.
void ShowCaret(const EditorWindowBlock& block)
{
    if (!Editor.StatusBar)
        return;
    HECARETPOS caret{};
    SendMessageA(block.Control, HEM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&caret));
    const auto page = DWORD(SendMessageA(block.Control, HEM_GETPAGEINFO, 0, 0));
    char text[32];
    // The page number counts from zero and the total is a plain count, so a low word of 2 and a
    // high word of 10 show as "3/10". Line and column below count from zero as well.
    std::snprintf(text, sizeof text, "%u/%u", unsigned(LOWORD(page)) + 1, unsigned(HIWORD(page)));
    SendMessageA(Editor.StatusBar, HTS_SETPANETEXT, 4, reinterpret_cast<LPARAM>(text));
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(caret.Line) + 1);
    SendMessageA(Editor.StatusBar, HTS_SETPANETEXT, 2, reinterpret_cast<LPARAM>(text));
    std::snprintf(text, sizeof text, "%u", unsigned(caret.Column) + 1);
    SendMessageA(Editor.StatusBar, HTS_SETPANETEXT, 0, reinterpret_cast<LPARAM>(text));
}

// For messages that need no inserted value and whose answer does not matter. The low-resources and
// overwrite messages call ResMessageBox themselves for those reasons.
void Report(UINT style, UINT id)
{
    ResMessageBox(style, id);
}

void ShowStatusText(const EditorWindowBlock& block)
{
    if (!Editor.StatusBar)
        return;
    // The extra character leaves room for the terminating zero. The second message returns the
    // length really copied, and the string is cut to that before it goes to the status bar.
    std::string text(size_t(SendMessageA(block.Control, HEM_GETSTATUSTEXTLEN, 0, 0)) + 1, '\0');
    text.resize(size_t(SendMessageA(block.Control, HEM_GETSTATUSTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    SendMessageA(Editor.StatusBar, HTS_SETSTATUSTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
}

// The unit of a new document reaches the rulers.
void TakeUnit(EditorWindowBlock& block)
{
    const auto unit = std::uint16_t(SendMessageA(block.Control, HEM_GETUNIT, 0, 0));
    // The block remembers the unit last passed on, so both bars are told only when it differs.
    if (unit == block.Unit)
        return;
    SendMessageA(block.TabBar, HTT_SETUNIT, unit, 0);
    SendMessageA(block.Ruler, HTR_SETUNIT, unit, 0);
    block.Unit = unit;
}

// The result travels back through Command as the answer to the control's WM_COMMAND. It is 0
// except for HEN_FILEEXISTS, where 1 means that the user answered No.
LRESULT ControlNotification(HWND window, EditorWindowBlock& block, WORD code)
{
    HWND control = block.Control;
    switch (code) {
    case HEN_LOWMEMORY:
        Report(MB_ICONEXCLAMATION, IDS_LOWMEMORY);
        break;
    case HEN_NOSELECTION:
        Report(MB_ICONEXCLAMATION, IDS_NOSELECTION);
        break;
    case HEN_INITFAILED:
        Report(MB_ICONSTOP, IDS_INITFAILED);
        break;
    case HEN_SWAPCLOSEERROR:
        Report(MB_ICONEXCLAMATION, IDS_SWAPCLOSEERROR);
        break;
    case HEN_SWAPOPENERROR:
        Report(MB_ICONSTOP, IDS_SWAPOPENERROR);
        break;
    case HEN_SWAPDISKFULL:
        Report(MB_ICONSTOP, IDS_SWAPDISKFULL);
        break;
    case HEN_FONTERROR:
        Report(MB_ICONEXCLAMATION, IDS_FONTERROR);
        break;
    case HEN_FILEINUSE:
        Report(MB_ICONEXCLAMATION, IDS_FILEINUSE);
        break;
    case HEN_LOWRESOURCES:
        ResMessageBox(MB_ICONEXCLAMATION, IDS_LOWRESOURCES, unsigned(SendMessageA(control, HEM_GETFREERESOURCES, 0, 0)));
        break;
    case HEN_HSCROLL: {
        // The ruler and the tab bar must follow the text sideways, or their marks would no longer
        // stand above it. The tab bar also needs the extent.
        const auto amount = WPARAM(SendMessageA(control, HEM_GETHSCROLLAMOUNT, 0, 0));
        SendMessageA(block.TabBar, HTT_SETSCROLL, amount, SendMessageA(control, HEM_GETHSCROLLEXTENT, 0, 0));
        SendMessageA(block.Ruler, HTR_SETSCROLL, amount, 0);
        break;
    }
    case HEN_STATUSTEXT:
        ShowStatusText(block);
        break;
    case HEN_PICTUREDBLCLK:
        PictureSettingsDialog(block);
        break;
    case HEN_NOTHEDFILE:
        Report(MB_ICONEXCLAMATION, IDS_NOTHEDFILE);
        break;
    case HEN_READERROR:
        Report(MB_ICONEXCLAMATION, IDS_READERROR);
        break;
    case HEN_OUTOFMEMORY:
        Report(MB_ICONSTOP, IDS_OUTOFMEMORY);
        break;
    case HEN_WRITEERROR:
        Report(MB_ICONEXCLAMATION, IDS_WRITEERROR);
        break;
    case HEN_NOTRTFFILE:
        Report(MB_ICONEXCLAMATION, IDS_NOTRTFFILE);
        break;
    case HEN_WRONGVERSION:
        Report(MB_ICONEXCLAMATION, IDS_WRONGVERSION);
        break;
    case HEN_NOPRINTER:
        Report(MB_ICONEXCLAMATION, IDS_NOPRINTER);
        break;
    case HEN_PARAGRAPHCHANGED:
        // For alignment, line spacing and character attributes the control is asked for its new
        // state, the block keeps a copy and the icon bar shows it. IconBarRequest runs the same
        // path the other way.
        block.Alignment = std::uint8_t(SendMessageA(control, HEM_GETALIGNMENT, 0, 0));
        SendMessageA(block.IconBar, HIB_SETALIGNMENT, block.Alignment, 0);
        break;
    case HEN_DBLCLK:
        SendMessageA(control, HEM_SELECTWORD, 0, 0);
        break;
    case HEN_INSERTKEY:
        SendMessageA(control, HEM_SETOVERWRITE, SendMessageA(control, HEM_GETOPTIONS, 0, 0) == 0 ? 1 : 0, 0);
        break;
    case HEN_FIELDDBLCLK:
        FieldSettingsDialog(block);
        break;
    case HEN_LINESPACINGCHANGED:
        block.LineSpacing = std::uint8_t(SendMessageA(control, HEM_GETLINESPACING, 0, 0));
        SendMessageA(block.IconBar, HIB_SETSPACING, block.LineSpacing, 0);
        break;
    case HEN_CHARATTRCHANGED:
        block.Attributes = std::uint8_t(SendMessageA(control, HEM_GETCHARATTR, 0, 0));
        block.TextColor = COLORREF(SendMessageA(control, HEM_GETTEXTCOLOR, WPARAM(-1), 0));
        SendMessageA(block.IconBar, HIB_SETATTR, block.Attributes, 0);
        SendMessageA(block.IconBar, HIB_SETCOLOR, 0, LPARAM(block.TextColor));
        break;
    case HEN_TABSCHANGED: {
        // The control fills this structure and the tab bar reads it, both through a pointer that
        // is valid only during the two calls.
        HETABS tabs{};
        SendMessageA(control, HEM_GETTABS, 0, reinterpret_cast<LPARAM>(&tabs));
        SendMessageA(block.TabBar, HTT_SETTABS, 1, reinterpret_cast<LPARAM>(&tabs));
        break;
    }
    case HEN_CARETMOVED:
        ShowCaret(block);
        break;
    case HEN_FILEEXISTS:
        // Without the flag no question is asked and the answer is 0, the same as for Yes.
        if (block.Flags & EWB_ASKOVERWRITE)
            return ResMessageBox(MB_YESNO | MB_ICONQUESTION, IDS_OVERWRITE) == IDNO;
        break;
    case HEN_FONTCHANGED:
        ShowFont(block);
        break;
    case HEN_FONTSIZECHANGED: {
        HECHARFORMAT format{};
        SendMessageA(control, HEM_GETCHARFORMAT, WPARAM(-1), reinterpret_cast<LPARAM>(&format));
        SendMessageA(block.IconBar, HIB_SETSIZE, format.Size, 0);
        break;
    }
    case HEN_DOCINIT:
        TakeUnit(block);
        DefineFieldNames(control);
        break;
    }
    return 0;
}

// The high byte of the code names the request; the low byte matters for moves, where it holds the
// marker. The tab bar's record supplies the positions. For new and moved marks the control's
// result goes back with HTT_REPLY, so that the bar can show what the control settled on and not
// what was dragged.
void TabBarRequest(EditorWindowBlock& block, WORD code)
{
    const auto* record = reinterpret_cast<const std::uint32_t*>(SendMessageA(block.TabBar, HTT_GETRECORD, 0, 0));
    if (!record)
        return;
    switch (code & 0xFF00) {
    case HTT_NEWTAB: {
        const WPARAM kind = WPARAM(SendMessageA(block.TabBar, HTT_GETKIND, 0, 0));
        const std::uint32_t answer[2] = {
            std::uint32_t(SendMessageA(block.Control, HEM_SETTAB, kind, LPARAM(record[0]))), 0};
        SendMessageA(block.TabBar, HTT_REPLY, 0, reinterpret_cast<LPARAM>(answer));
        break;
    }
    case HTT_MOVETAB: {
        // A low byte of 0 means a tab stop. Anything else is an indent marker: HTT_MOVETAB with 2
        // in the low byte moves marker 2 through HEM_MOVEINDENT.
        if (const auto marker = std::uint8_t(code & 0xFF)) {
            HEMOVEINDENT indent{record[0], record[1], 0, marker};
            SendMessageA(block.Control, HEM_MOVEINDENT, 0, reinterpret_cast<LPARAM>(&indent));
            const std::uint32_t answer[2] = {indent.To, indent.Other};
            SendMessageA(block.TabBar, HTT_REPLY, 0, reinterpret_cast<LPARAM>(answer));
            break;
        }
        HEMOVE move{record[0], record[1]};
        SendMessageA(block.Control, HEM_MOVETAB, 0, reinterpret_cast<LPARAM>(&move));
        // Read after the call on purpose: the control gets the structure by address and may have
        // changed the values.
        const std::uint32_t answer[2] = {move.From, move.To};
        SendMessageA(block.TabBar, HTT_REPLY, 0, reinterpret_cast<LPARAM>(answer));
        break;
    }
    // Deletion uses the record's second value, where a new tab uses the first, and sends no reply.
    case HTT_DELETETAB:
        SendMessageA(block.Control, HEM_DELETETAB, 0, LPARAM(record[1]));
        break;
    }
}

// The icon bar supplies a whole format, and part tells the control which piece of it is meant, the
// face or the size. HECF_PRINTERFONT is added when the bar's font is not a screen font.
void SetFontFromIconBar(EditorWindowBlock& block, WPARAM part)
{
    HECHARFORMAT format{};
    SendMessageA(block.IconBar, HIB_GETFONT, 0, reinterpret_cast<LPARAM>(&format));
    const bool screen = SendMessageA(block.IconBar, HIB_ISSCREENFONT, 0, 0) != 0;
    SendMessageA(block.Control, HEM_SETCHARFORMAT, part | (screen ? WPARAM(0) : WPARAM(HECF_PRINTERFONT)),
                 reinterpret_cast<LPARAM>(&format));
}

// Handled requests end by giving the focus back to the control, so that typing goes on in the text
// after a click on the bar. Unknown codes return early and leave the focus alone.
void IconBarRequest(EditorWindowBlock& block, WORD code)
{
    HWND bar = block.IconBar;
    HWND control = block.Control;
    switch (code) {
    case HIB_ATTRCHANGED:
        block.Attributes = std::uint8_t(SendMessageA(bar, HIB_GETATTR, 0, 0));
        // HEM_SETCHARATTR serves both attributes and color. Here the color argument is -1;
        // HIB_COLORCHANGED sends HEATTR_COLORONLY with a real color instead.
        SendMessageA(control, HEM_SETCHARATTR, block.Attributes, -1);
        break;
    case HIB_ALIGNCHANGED:
        block.Alignment = std::uint8_t(SendMessageA(bar, HIB_GETALIGNMENT, 0, 0));
        SendMessageA(control, HEM_SETALIGNMENT, block.Alignment, 0);
        break;
    case HIB_SPACINGCHANGED:
        block.LineSpacing = std::uint8_t(SendMessageA(bar, HIB_GETSPACING, 0, 0));
        SendMessageA(control, HEM_SETLINESPACING, block.LineSpacing, 0);
        break;
    case HIB_COLORCHANGED:
        block.TextColor = COLORREF(SendMessageA(bar, HIB_GETCOLOR, 0, 0));
        SendMessageA(control, HEM_SETCHARATTR, HEATTR_COLORONLY, LPARAM(block.TextColor));
        break;
    case HIB_MARKSCHANGED: {
        const auto marks = WPARAM(SendMessageA(bar, HIB_GETMARKS, 0, 0));
        // Drawing is off while the three settings change, so the text is not repainted after each.
        // Turning it on again paints nothing by itself, hence the InvalidateRect.
        SendMessageA(control, WM_SETREDRAW, FALSE, 0);
        for (UINT set : {HEM_SETLINEBREAKSVISIBLE, HEM_SETSPACESVISIBLE, HEM_SETTABSVISIBLE})
            SendMessageA(control, set, marks, 0);
        SendMessageA(control, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(control, nullptr, TRUE);
        break;
    }
    case HIB_FACECHANGED:
        SetFontFromIconBar(block, HECF_FACE);
        break;
    case HIB_SIZECHANGED:
        SetFontFromIconBar(block, HECF_SIZE);
        break;
    case HIB_FONTDIALOG:
        FrameCommand(Editor.Frame, CM_FONT);
        break;
    case HIB_TABKINDCHANGED:
        block.TabKind = std::uint8_t(SendMessageA(bar, HIB_GETTABKIND, 0, 0));
        // The kind goes to the tab bar and not to the control, which learns it when TabBarRequest
        // adds the next tab.
        SendMessageA(block.TabBar, HTT_SETKIND, block.TabKind, 0);
        break;
    default:
        return;
    }
    SetFocus(control);
}

LRESULT Command(HWND window, EditorWindowBlock& block, WPARAM wp, LPARAM lp)
{
    const WORD code = HIWORD(wp);
    switch (LOWORD(wp)) {
    case ID_CONTROL:
        // A child can notify before CreateWindowA has returned its handle to Create. The handle in
        // lp is taken then, so that the handlers have a window to send to. The two bars are
        // treated alike below.
        if (!block.Control) {
            block.Control = HWND(lp);
            Editor.ActiveEditControl = block.Control;
        }
        return ControlNotification(window, block, code);
    case ID_TABBAR:
        if (!block.TabBar)
            block.TabBar = HWND(lp);
        TabBarRequest(block, code);
        break;
    case ID_RULER:
        if (code == HTR_CLICK || code == HTR_DBLCLK)
            PARAGRAPHDIALOGBOX(window, &block.Paragraph);
        break;
    case ID_ICONBAR:
        if (!block.IconBar)
            block.IconBar = HWND(lp);
        IconBarRequest(block, code);
        break;
    }
    return 0;
}

// When one document window takes over from another, the one losing activation clears the shared
// handles and the one gaining it sets them, so the clearing has to come first.
void Activate(HWND window, EditorWindowBlock& block, bool active)
{
    Editor.ActiveDocWindow = active ? window : nullptr;
    Editor.ActiveEditControl = active ? block.Control : nullptr;
    if (active)
        ShowCaret(block);
    InvalidateRect(Editor.StatusBar, nullptr, TRUE);
}

// Runs at WM_NCDESTROY, when the child windows are already gone and can no longer send
// notifications that need the block. Clearing the pointer afterwards makes any later BlockOf
// return null.
void Destroyed(HWND window)
{
    EditorWindowBlock* block = BlockOf(window);
    if (Editor.DocWindowCount > 0)
        --Editor.DocWindowCount;
    if (block && block->Background)
        DeleteObject(block->Background);
    delete block;
    SetBlock(window, nullptr);
    // Another document may already be the active one; its handles must stay.
    if (Editor.ActiveDocWindow == window) {
        Editor.ActiveDocWindow = nullptr;
        Editor.ActiveEditControl = nullptr;
    }
}

} // namespace

// Asks first which kind of font is in use, since each kind has its own message for reading the
// format. Fills format and returns true for a screen font.
bool CurrentFont(HWND control, HECHARFORMAT& format)
{
    const bool screen = SendMessageA(control, HEM_ISSCREENFONT, WPARAM(-1), 0) != 0;
    SendMessageA(control, screen ? UINT(HEM_GETSCREENCHARFORMAT) : UINT(HEM_GETCHARFORMAT), WPARAM(-1),
                 reinterpret_cast<LPARAM>(&format));
    return screen;
}

// Gives null for a null window, before Create has run and after Destroyed. The handle must belong
// to a document window, as offset 0 means something else in other classes.
EditorWindowBlock* BlockOf(HWND docWindow)
{
    return docWindow ? reinterpret_cast<EditorWindowBlock*>(GetWindowLongPtrA(docWindow, 0)) : nullptr;
}

// Cases that break go on to DefMDIChildProcA, which does its own part for sizing, closing and
// system commands; cases that return keep the message from it.
LRESULT CALLBACK ChildWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CREATE) {
        Create(window);
        return DefMDIChildProcA(window, msg, wp, lp);
    }
    if (msg == WM_NCDESTROY) {
        Destroyed(window);
        return DefMDIChildProcA(window, msg, wp, lp);
    }
    EditorWindowBlock* block = BlockOf(window);
    // Some messages arrive before WM_CREATE, when there is no block yet.
    if (!block)
        return DefMDIChildProcA(window, msg, wp, lp);
    switch (msg) {
    case WM_SIZE:
        LayOut(window, *block);
        break;
    case WM_COMMAND:
        return Command(window, *block, wp, lp);
    case WM_SETFOCUS:
        SetFocus(block->Control);
        return 0;
    case WM_CLOSE:
        // Going on to the default procedure is what closes the window; returning 0 keeps it open.
        if (QuerySaveChanges(window))
            break;
        return 0;
    case WM_QUERYENDSESSION:
        return QuerySaveChanges(window) ? 0 : 1;
    case WM_ENDSESSION:
    case WM_MENUSELECT:
        SendMessageA(block->Control, msg, wp, lp);
        break;
    // The system sends this to top-level windows, so children depend on its being relayed. The
    // font is shown last, after both have dealt with the change.
    case WM_WININICHANGE:
        SendMessageA(block->Control, msg, wp, lp);
        SendMessageA(block->IconBar, msg, wp, lp);
        ShowFont(*block);
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The brush stays the block's property; the system only paints with it, and Destroyed
        // deletes it.
        if (block->Background)
            return reinterpret_cast<LRESULT>(block->Background);
        break;
    // The low four bits of wp are used by the system itself and must be masked off before the
    // comparison.
    case WM_SYSCOMMAND:
        // Ctrl+Tab is a tab in the text; Ctrl+F6 still switches windows.
        if (((wp & 0xFFF0) == SC_NEXTWINDOW || (wp & 0xFFF0) == SC_PREVWINDOW) && LOWORD(lp) == VK_TAB) {
            SendMessageA(block->Control, WM_KEYDOWN, VK_TAB, 0);
            return 0;
        }
        break;
    case WM_MDIACTIVATE:
        // Both the window losing activation and the one gaining it get this message, and lp names
        // the gaining one.
        Activate(window, *block, HWND(lp) == window);
        break;
    case WM_DESTROY:
        // WM_DESTROY comes before WM_NCDESTROY, so this window is still counted and 1 means it is
        // the last.
        if (Editor.DocWindowCount == 1)
            SetFrameMenu(IDM_NODOCUMENT);
        break;
    }
    return DefMDIChildProcA(window, msg, wp, lp);
}

// WM_MDICREATE is sent, not posted, so Create has already run when it returns and the title string
// lives long enough. The result is null if the window could not be created.
HWND NewDocumentWindow()
{
    const std::string title = LoadEditorString(IDS_UNTITLED);
    MDICREATESTRUCTA create{};
    create.szClass = ChildClassName;
    create.szTitle = title.c_str();
    create.hOwner = Editor.Instance;
    create.x = create.y = create.cx = create.cy = CW_USEDEFAULT;
    return HWND(SendMessageA(Editor.Client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
}

// The parts are joined without a separator, so Directory must end in one: "C:\DOCS\" and "A.HED"
// give "C:\DOCS\A.HED". The limit on each length allows for a field filled to the end without a
// terminating zero.
std::string DocumentPath(const HEFILEBLOCK& file)
{
    return std::string(file.Directory, strnlen(file.Directory, MAX_PATH)) +
           std::string(file.FileName, strnlen(file.FileName, MAX_PATH));
}

namespace {

struct TFileMessages {
    UINT Load, Save, Insert;
};

// Any type not listed is handled as HED, so a new file type needs its own case here.
TFileMessages MessagesOf(std::uint16_t type)
{
    switch (type) {
    case HEFT_ANSITEXT:
        return {HEM_LOADTEXT, HEM_SAVETEXT, HEM_INSERTTEXT};
    case HEFT_OEMTEXT:
        return {HEM_LOADOEMTEXT, HEM_SAVEOEMTEXT, HEM_INSERTOEMTEXT};
    case HEFT_RTF:
        return {HEM_LOADRTF, HEM_SAVERTF, HEM_INSERTRTF};
    }
    return {HEM_LOADHED, HEM_SAVEHED, HEM_INSERTHED};
}

// Passed as wParam with every save; loading and inserting pass 0.
constexpr WPARAM SaveOpenMode = 0x1042;

// The path is a local string, which is enough because SendMessageA returns only after the control
// has finished. The control's result is passed on unchanged.
LRESULT SendWithPath(const EditorWindowBlock& block, UINT msg, WPARAM wp)
{
    const std::string path = DocumentPath(block.File);
    return SendMessageA(block.Control, msg, wp, reinterpret_cast<LPARAM>(path.c_str()));
}

} // namespace

// Type, directory and name must already be in block.File. The window title is not touched; that is
// left to TakeFileName.
LRESULT LoadDocument(EditorWindowBlock& block)
{
    return SendWithPath(block, MessagesOf(block.File.FileType).Load, 0);
}

LRESULT SaveDocument(EditorWindowBlock& block)
{
    return SendWithPath(block, MessagesOf(block.File.FileType).Save, SaveOpenMode);
}

LRESULT InsertDocument(EditorWindowBlock& block)
{
    return SendWithPath(block, MessagesOf(block.File.FileType).Insert, 0);
}

// The order matters: the bars are hidden before the switch into preview and shown only after the
// layout on the way out, when they have their places again.
void TogglePreview(HWND docWindow, EditorWindowBlock& block)
{
    HWND control = block.Control;
    if (SendMessageA(control, HEM_GETHEADERFOOTER, 0, 0))
        SendMessageA(control, HEM_SETHEADERFOOTER, 0, 0);
    const bool bars = SendMessageA(control, HEM_ISPREVIEW, 0, 0) != 0; // they come back
    if (!bars) {
        ShowWindow(block.Ruler, SW_HIDE);
        ShowWindow(block.TabBar, SW_HIDE);
    }
    SendMessageA(control, HEM_TOGGLEPREVIEW, 0, 0);
    // LayOut asks the control whether preview is on, so it has to follow the toggle.
    LayOut(docWindow, block);
    if (bars) {
        ShowWindow(block.Ruler, SW_SHOW);
        ShowWindow(block.TabBar, SW_SHOW);
    }
    InvalidateRect(docWindow, nullptr, TRUE);
}

// The next window is looked up from the current one after the message, so a handler must not
// destroy or reorder document windows.
void BroadcastToControls(UINT msg, WPARAM wp, LPARAM lp)
{
    // The MDI client also holds the title windows of minimized children. Those have an owner and
    // no block of ours, so they are passed over.
    for (HWND child = GetWindow(Editor.Client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (EditorWindowBlock* block = GetWindow(child, GW_OWNER) ? nullptr : BlockOf(child))
            SendMessageA(block->Control, msg, wp, lp);
}

// One more character than the reported length is reserved for the terminating zero, then the
// string is cut to what was copied: 8 characters use a buffer of 9. A failed call returns 0 and
// gives an empty title.
std::string WindowTitle(HWND window)
{
    std::string title(size_t(GetWindowTextLengthA(window)) + 1, '\0');
    title.resize(size_t(GetWindowTextA(window, title.data(), int(title.size()))));
    return title;
}

// The title shows the file name without its directory, and the document no longer counts as
// untitled.
void TakeFileName(HWND docWindow, EditorWindowBlock& block)
{
    SetWindowTextA(docWindow, block.File.FileName);
    block.Flags &= ~EWB_UNTITLED;
}
