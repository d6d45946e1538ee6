/*
 * Implements a window class whose windows host a rich-text editor for the text and one each for
 * header and footer. HIGHEDITINIT registers the class; HighEditProc creates a THighEditControl on
 * WM_CREATE, keeps it in the window's bytes and deletes it on WM_NCDESTROY. Messages in between go
 * through HandleMessage to the group handlers, then to its own switch, then to the default
 * procedure. EditorClicks stands in front of the text editor and filters the user's input, and
 * ReportCaret turns the editor's selection notices into WM_COMMAND codes for the parent. Both
 * paths share the control object and steer each other by its flags.
 */
#include "highedit/control/HighEditControl.h"

#include <commctrl.h>
#include <windowsx.h>
#include <richedit.h>

#include <algorithm>

namespace {

// The window bytes of a "HighEdit" window hold its THighEditControl*.
constexpr int ControlSlot = 0;
// Removing the subclass needs the same procedure and number as setting it.
constexpr UINT_PTR ClickSubclass = 1;

THighEditControl* ControlOf(HWND window)
{
    // Null before Create has stored the pointer and again after WM_NCDESTROY has cleared it, so
    // callers test the result.
    return reinterpret_cast<THighEditControl*>(GetWindowLongPtrA(window, ControlSlot));
}

bool LoadRichEdit()
{
    // Loaded at the first call and kept, because the library registers the window class that
    // CreateEditor and CreatePane use. Later calls repeat the first result, a failure included.
    static HMODULE library = LoadLibraryA("riched20.dll");
    return library != nullptr;
}

// Overwriting: a typed character replaces the one after the caret, though
// never the end of a paragraph. The editor has no overwrite mode of its own.
void OverwriteNext(HWND editor, WCHAR typed)
{
    CHARRANGE range{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    // Control characters such as Backspace, Tab and Enter replace nothing, and a selection is
    // replaced by the typing itself.
    if (typed < ' ' || range.cpMin != range.cpMax)
        return;
    // Room for one character and its terminator; it stays empty when the caret is at the end of
    // the text.
    char next[2] = {};
    TEXTRANGEA following{{range.cpMin, range.cpMin + 1}, next};
    SendMessageA(editor, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&following));
    if (next[0] == '\0' || next[0] == '\r' || next[0] == '\n')
        return;
    // The character is only selected here: the WM_CHAR that EditorClicks passes on afterwards
    // replaces it. With the caret at 5, the selection becomes 5 to 6.
    range.cpMax = range.cpMin + 1;
    SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

// The user's own changes of the text, which may not touch input fields (the
// editor's protected text is not kept from the user here).
bool IsUserEdit(UINT msg, WPARAM wp)
{
    // Delete sends no WM_CHAR, so it has to be caught by its key.
    if (msg == WM_KEYDOWN)
        return wp == VK_BACK || wp == VK_DELETE;
    return msg == WM_CHAR || msg == WM_PASTE || msg == WM_CUT || msg == WM_CLEAR;
}

// Left clicks in the text go to the control window first, so that a window
// subclassing the control sees them; the control passes them back.
LRESULT CALLBACK EditorClicks(HWND editor, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data)
{
    auto* control = reinterpret_cast<THighEditControl*>(data);
    // PassingClick marks a click that PassClickToEditor is handing back. Without this test the two
    // windows would send it to each other endlessly.
    if ((msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) && !control->PassingClick) {
        POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        // A mouse message carries client coordinates of the window that receives it, so they are
        // converted before it changes windows.
        MapWindowPoints(editor, control->Window, &at, 1);
        return SendMessageA(control->Window, msg, wp, MAKELPARAM(at.x, at.y));
    }
    // The parent decides on overwriting: it answers with HEM_SETOVERWRITE.
    if (msg == WM_KEYDOWN && wp == VK_INSERT) {
        Notify(*control, HEN_INSERTKEY);
        return 0;
    }
    // Tested before the undo step is noted and before overwriting selects anything, so a refused
    // edit changes neither.
    if (IsUserEdit(msg, wp) && TouchesField(*control, msg, wp)) {
        MessageBeep(MB_OK);
        return 0;
    }
    NoteUndoStep(*control, msg, wp);
    if (msg == WM_CHAR && control->Overwrite)
        OverwriteNext(editor, WCHAR(wp));
    // The subclass has to be gone before its window is; the message still goes on to the editor
    // below.
    if (msg == WM_NCDESTROY)
        RemoveWindowSubclass(editor, EditorClicks, ClickSubclass);
    if (msg == WM_PAINT) {
        // The editor paints first, or it would paint over what PaintPictures draws.
        const LRESULT painted = DefSubclassProc(editor, msg, wp, lp);
        PaintPictures(editor, control->View.PictureFrames);
        return painted;
    }
    return DefSubclassProc(editor, msg, wp, lp);
}

LRESULT PassClickToEditor(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp)
{
    POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    MapWindowPoints(control.Window, control.Editor, &at, 1);
    // SendMessageA returns only once the editor is done with the click, so the flag covers just
    // this message and what it sets off.
    control.PassingClick = true;
    const LRESULT result = SendMessageA(control.Editor, msg, wp, MAKELPARAM(at.x, at.y));
    control.PassingClick = false;
    if (msg == WM_LBUTTONDBLCLK) {
        POINTL point{at.x, at.y};
        // The rich-text editor takes a pointer to a POINTL here, where a plain edit control takes
        // packed coordinates.
        const auto clicked = LONG(SendMessageA(control.Editor, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point)));
        WORD code = HEN_DBLCLK;
        // The parent gets a single code for a double click, and a field goes before a picture.
        if (FieldAt(control, clicked) >= 0)
            code = HEN_FIELDDBLCLK;
        else if (IsPictureAt(control.Editor, clicked))
            code = HEN_PICTUREDBLCLK;
        Notify(control, code);
    }
    return result;
}

// Tells the parent that the caret moved and which of the format's parts
// differ from what it was told last.
void ReportCaret(THighEditControl& control)
{
    // The format is asked for through the control's own messages, so what is compared is what the
    // parent would get if it asked.
    auto ask = [&control](UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
        return SendMessageA(control.Window, msg, wp, lp);
    };
    auto report = [&control](auto& last, const auto& now, WORD code) {
        if (last == now)
            return;
        // Stored before the parent is told: if its handler moves the caret and so comes back here,
        // the same change is not reported again.
        last = now;
        Notify(control, code);
    };
    // Nothing is stored while Quiet is set, so a change that lasts beyond it is still reported by
    // the next call.
    if (control.Quiet)
        return;
    THighEditControl::TReported& told = control.Reported;
    Notify(control, HEN_CARETMOVED);
    report(told.Attributes, ask(HEM_GETCHARATTR), HEN_CHARATTRCHANGED);
    // Shares its code with the attributes, so the parent can get HEN_CHARATTRCHANGED twice for one
    // move of the caret.
    report(told.Color, ask(HEM_GETTEXTCOLOR, WPARAM(-1)), HEN_CHARATTRCHANGED);
    report(told.Alignment, ask(HEM_GETALIGNMENT), HEN_PARAGRAPHCHANGED);
    report(told.Spacing, ask(HEM_GETLINESPACING), HEN_LINESPACINGCHANGED);
    HECHARFORMAT format{};
    ask(HEM_GETCHARFORMAT, WPARAM(-1), reinterpret_cast<LPARAM>(&format));
    report(told.Face, std::string(format.Font.lfFaceName), HEN_FONTCHANGED);
    report(told.Size, int(format.Size), HEN_FONTSIZECHANGED);
    HETABS tabs{};
    ask(HEM_GETTABS, 0, reinterpret_cast<LPARAM>(&tabs));
    // The tab stops are compared as raw bytes kept in a string, so a difference anywhere in the
    // struct counts as a change.
    report(told.Tabs, std::string(reinterpret_cast<const char*>(&tabs), sizeof tabs), HEN_TABSCHANGED);
}

LRESULT EditorNotice(THighEditControl& control, const NMHDR& notice)
{
    // Only the text editor counts. It sends EN_SELCHANGE because CreateEditor puts ENM_SELCHANGE
    // in its event mask.
    if (notice.code == EN_SELCHANGE && notice.hwndFrom == control.Editor) {
        ReportCaret(control);
        ReportHorizontalScroll(control);
    }
    return 0;
}

// News from the panes: which has the focus, and the text's sideways scroll.
LRESULT PaneCommand(THighEditControl& control, WPARAM wp, LPARAM lp)
{
    HWND pane = reinterpret_cast<HWND>(lp);
    // Typing keeps the pane that had the focus last, and FocusPane returns it when the control
    // gets the focus back.
    if (HIWORD(wp) == EN_SETFOCUS && (pane == control.Editor || pane == control.Header || pane == control.Footer))
        control.Typing = pane;
    else if (HIWORD(wp) == EN_HSCROLL && pane == control.Editor)
        ReportHorizontalScroll(control);
    return 0;
}

// A new document: the parent hears of it and of the format at its caret.
void StartDocument(THighEditControl& control)
{
    // Forgetting what was told last makes ReportCaret compare with the initial values, so the
    // parent hears of each part that differs from them. The undo kinds belonged to the former text
    // and go with it.
    control.Reported = {};
    control.UndoKinds.clear();
    // Laying a long document out takes long: pages are counted on demand.
    control.Pages = {0};
    Notify(control, HEN_DOCINIT);
    ReportCaret(control);
}

// The scroll bars asked for belong to the text, so they move to the editor.
HWND CreateEditor(THighEditControl& control, const CREATESTRUCTA& create)
{
    const DWORD scrollBars = create.style & (WS_HSCROLL | WS_VSCROLL);
    DWORD style = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | scrollBars;
    if (scrollBars & WS_HSCROLL)
        style |= ES_AUTOHSCROLL;
    if (scrollBars) {
        SetWindowLongPtrA(control.Window, GWL_STYLE, create.style & ~scrollBars);
        // Windows takes note of changed frame styles only with SWP_FRAMECHANGED. It comes before
        // GetClientRect, so that the area measured includes the room the scroll bars leave.
        SetWindowPos(control.Window, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT area;
    GetClientRect(control.Window, &area);
    HWND editor = CreateWindowExA(0, RICHEDIT_CLASSA, "", style, 0, 0, area.right, area.bottom, control.Window,
                                  reinterpret_cast<HMENU>(1), create.hInstance, nullptr);
    if (!editor)
        return nullptr;
    // No limit but memory: a long document is never cut.
    SendMessageA(editor, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    // Lines wrap at the window's edge unless the text scrolls sideways.
    SendMessageA(editor, EM_SETTARGETDEVICE, 0, (scrollBars & WS_HSCROLL) ? 1 : 0);
    // The subclass keeps a bare pointer to the control. It outlives the editor, since child
    // windows are destroyed before their parent gets the WM_NCDESTROY that deletes the control.
    SetWindowSubclass(editor, EditorClicks, ClickSubclass, reinterpret_cast<DWORD_PTR>(&control));
    // Without these flags the editor sends neither EN_SELCHANGE nor EN_HSCROLL, on which the caret
    // and scroll reports depend.
    SendMessageA(editor, EM_SETEVENTMASK, 0, ENM_SELCHANGE | ENM_SCROLL);
    return editor;
}

// A header or footer pane, hidden until header and footer mode.
HWND CreatePane(THighEditControl& control, HINSTANCE instance, int id)
{
    // Created without a size, which LayOutPanes gives it. It is not subclassed, so the field
    // check, the undo notes and overwriting in EditorClicks apply to the text alone.
    HWND pane = CreateWindowExA(0, RICHEDIT_CLASSA, "",
                                WS_CHILD | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 0, 0, 0,
                                control.Window, reinterpret_cast<HMENU>(INT_PTR(id)), instance, nullptr);
    if (pane) {
        SendMessageA(pane, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
        EmptyPane(pane);
    }
    return pane;
}

LRESULT CALLBACK PreviewProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg != WM_PAINT)
        return DefWindowProcA(window, msg, wp, lp);
    PAINTSTRUCT paint;
    // BeginPaint also marks the window as painted; without it Windows would go on sending
    // WM_PAINT.
    HDC dc = BeginPaint(window, &paint);
    RECT area;
    GetClientRect(window, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_APPWORKSPACE));
    // The preview is a child of the control window, whose window bytes lead to the control.
    if (auto* control = ControlOf(GetParent(window))) {
        // The sheet as large as fits with a margin, in its proportions.
        const HEPAGEFORMAT& page = control->View.Page;
        const int margin = 8;
        const int height = std::max<int>(area.bottom - 2 * margin, 1);
        // The height is tried first, and the width decides if the sheet is then too wide. For an
        // area of 400 by 616 and paper of 2100 by 2970, the height 600 gives a width of 424, more
        // than the 384 between the margins, so the sheet becomes 384 by 543.
        int width = MulDiv(height, page.PaperWidth, page.PaperHeight);
        int shownHeight = height;
        if (width > area.right - 2 * margin) {
            width = std::max<int>(area.right - 2 * margin, 1);
            shownHeight = MulDiv(width, page.PaperHeight, page.PaperWidth);
        }
        const RECT sheet{(area.right - width) / 2, margin, (area.right - width) / 2 + width, margin + shownHeight};
        FillRect(dc, &sheet, GetStockBrush(WHITE_BRUSH));
        FrameRect(dc, &sheet, GetStockBrush(BLACK_BRUSH));
        DrawPreviewPage(*control, dc, sheet);
    }
    EndPaint(window, &paint);
    return 0;
}

constexpr char PreviewClassName[] = "HighEditPreview";

void TogglePreview(THighEditControl& control)
{
    if (control.Preview) {
        DestroyWindow(control.Preview);
        // Preview being null is what tells LayOutPanes and HEM_ISPREVIEW that the mode is off, so
        // it is cleared before the panes are laid out.
        control.Preview = nullptr;
    } else {
        const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(control.Window, GWLP_HINSTANCE));
        // Created hidden; LayOutPanes sizes and shows it. If this fails, Preview stays null and
        // the text remains in view.
        control.Preview =
            CreateWindowExA(0, PreviewClassName, "", WS_CHILD, 0, 0, 0, 0, control.Window, nullptr, instance, nullptr);
    }
    LayOutPanes(control);
}

void SetHeaderFooter(THighEditControl& control, bool on)
{
    // The mode needs both panes: if either could not be created, it stays off.
    control.HeaderFooter = on && control.Header && control.Footer;
    if (!control.HeaderFooter && control.Typing != control.Editor) {
        control.Typing = control.Editor;
        // The panes are about to be hidden, so the focus goes back to the text, but only if it is
        // within the control: another window's focus is not taken.
        if (IsChild(control.Window, GetFocus()))
            SetFocus(control.Editor);
    }
    LayOutPanes(control);
}

LRESULT PaneWindows(const THighEditControl& control)
{
    return MAKELRESULT(WORD(reinterpret_cast<UINT_PTR>(control.Header)),
                       WORD(reinterpret_cast<UINT_PTR>(control.Footer)));
}

LRESULT FocusPaneKind(const THighEditControl& control)
{
    HWND pane = FocusPane(control);
    return pane == control.Header ? HEPANE_HEADER : pane == control.Footer ? HEPANE_FOOTER : HEPANE_TEXT;
}

LRESULT Create(HWND window, const CREATESTRUCTA& create)
{
    auto* control = new THighEditControl;
    control->Window = window;
    // Stored before the editor is created, as that can already send messages to this window.
    // HighEditProc leaves them to the default procedure while Editor is null.
    SetWindowLongPtrA(window, ControlSlot, reinterpret_cast<LONG_PTR>(control));
    control->Editor = CreateEditor(*control, create);
    if (!control->Editor) {
        Notify(*control, HEN_INITFAILED);
        // Makes the creation of the window fail. Windows then destroys it, and the WM_NCDESTROY
        // this brings deletes the control.
        return -1;
    }
    control->Typing = control->Editor;
    control->Header = CreatePane(*control, create.hInstance, 2);
    control->Footer = CreatePane(*control, create.hInstance, 3);
    control->View = LoadDefaults();
    ShowBackground(*control);
    ClearDocument(*control);
    // The parent gets HEN_DOCINIT while its call to create the window is still running, so it has
    // to take the handle from the message.
    StartDocument(*control);
    return 0;
}

void SetRedraw(THighEditControl& control, bool on)
{
    control.RedrawSuspended = !on;
    SendMessageA(control.Editor, WM_SETREDRAW, on, 0);
    // Changes made while drawing was off left nothing marked for painting, so the whole editor is
    // drawn again, with its frame and scroll bars.
    if (on)
        RedrawWindow(control.Editor, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

const char* PathOf(LPARAM lp)
{
    return reinterpret_cast<const char*>(lp);
}

BOOL Load(THighEditControl& control, const char* path, TDocumentForm form)
{
    // After a failed load the parent gets no HEN_DOCINIT, only the FALSE.
    if (!LoadDocument(control, path, form))
        return FALSE;
    StartDocument(control);
    return TRUE;
}

// The control's own messages; none of the editor's reaches it from outside,
// since their numbers overlap.
LRESULT HandleMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp)
{
    // The first group with an answer ends the search. An empty optional means that the message is
    // not the group's, which keeps an answer of 0 distinct from none.
    for (auto group : {HandleCharMessage, HandleParagraphMessage, HandleEditingMessage, HandleFieldMessage,
                       HandleTableMessage, HandleViewMessage, HandlePictureMessage})
        if (const std::optional<LRESULT> answer = group(control, msg, wp, lp))
            return *answer;
    switch (msg) {
    case HEM_LOADTEXT:
        return Load(control, PathOf(lp), TDocumentForm::Text);
    case HEM_LOADHED:
        return Load(control, PathOf(lp), TDocumentForm::Hed);
    case HEM_LOADRTF:
        return Load(control, PathOf(lp), TDocumentForm::Rtf);
    case HEM_LOADOEMTEXT:
        return Load(control, PathOf(lp), TDocumentForm::OemText);
    case HEM_INSERTTEXT:
        return InsertDocument(control, PathOf(lp), TDocumentForm::Text);
    case HEM_INSERTOEMTEXT:
        return InsertDocument(control, PathOf(lp), TDocumentForm::OemText);
    case HEM_INSERTHED:
        return InsertDocument(control, PathOf(lp), TDocumentForm::Hed);
    case HEM_INSERTRTF:
        return InsertDocument(control, PathOf(lp), TDocumentForm::Rtf);
    case HEM_SAVEOEMTEXT:
        return SaveDocument(control, PathOf(lp), TDocumentForm::OemText);
    case HEM_SAVETEXT:
        return SaveDocument(control, PathOf(lp), TDocumentForm::Text);
    case HEM_SAVEHED:
        return SaveDocument(control, PathOf(lp), TDocumentForm::Hed);
    case HEM_SAVERTF:
        return SaveDocument(control, PathOf(lp), TDocumentForm::Rtf);
    case HEM_SETHEADERFOOTER:
        SetHeaderFooter(control, wp != 0);
        return TRUE;
    case HEM_GETHEADERFOOTER:
        return LRESULT(control.HeaderFooter);
    case HEM_GETHEADERFOOTERWND:
        return PaneWindows(control);
    case HEM_GETFOCUSPANE:
        return FocusPaneKind(control);
    case HEM_TOGGLEPREVIEW:
        TogglePreview(control);
        return TRUE;
    case HEM_ISPREVIEW:
        return LRESULT(control.Preview != nullptr);
    case HEM_NEWDOCUMENT:
        ClearDocument(control);
        ClearBands(control);
        control.FileName.clear();
        control.Fields.clear();
        // Comes last, so that a parent asking about the document on HEN_DOCINIT finds it already
        // emptied.
        StartDocument(control);
        return TRUE;
    case HEM_SELECTALL:
        SendMessageA(control.Editor, EM_SETSEL, 0, -1);
        return TRUE;
    case HEM_SETREDRAW:
        SetRedraw(control, wp != 0);
        return TRUE;
    case HEM_PRINT:
        return PrintDocument(control, reinterpret_cast<const HEPRINTINFO*>(lp));
    case WM_NOTIFY:
        return EditorNotice(control, *reinterpret_cast<const NMHDR*>(lp));
    case WM_COMMAND:
        return PaneCommand(control, wp, lp);
    case WM_SIZE:
        LayOutPanes(control);
        return 0;
    case WM_SETFOCUS:
        // The control window does not keep the focus itself but hands it to the pane in use.
        SetFocus(FocusPane(control));
        return 0;
    case WM_ENABLE:
        EnableWindow(control.Editor, BOOL(wp));
        return 0;
    // The clipboard commands of a program's Edit menu reach the text.
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        // Sent to the editor's window, these pass EditorClicks, so the field check and the undo
        // notes apply to them as well.
        return SendMessageA(control.Editor, msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return PassClickToEditor(control, msg, wp, lp);
    }
    return DefWindowProcA(control.Window, msg, wp, lp);
}

LRESULT CALLBACK HighEditProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CREATE)
        return Create(window, *reinterpret_cast<const CREATESTRUCTA*>(lp));
    // Null for the messages Windows sends ahead of WM_CREATE, which go to the default procedure
    // below.
    THighEditControl* control = ControlOf(window);
    if (msg == WM_NCDESTROY) {
        // Cleared before the deletion, so that a message still to come finds no control instead of
        // a deleted one.
        SetWindowLongPtrA(window, ControlSlot, 0);
        delete control;
        return DefWindowProcA(window, msg, wp, lp);
    }
    if (!control || !control->Editor)
        return DefWindowProcA(window, msg, wp, lp);
    return HandleMessage(*control, msg, wp, lp);
}

} // namespace

HWND FocusPane(const THighEditControl& control)
{
    // Typing counts only in header and footer mode; outside it the panes are hidden and the text
    // takes the focus.
    return control.HeaderFooter && control.Typing ? control.Typing : control.Editor;
}

void LayOutPanes(THighEditControl& control)
{
    RECT area;
    GetClientRect(control.Window, &area);
    const int width = area.right, height = area.bottom;
    const bool panes = control.HeaderFooter && !control.Preview;
    // Header and footer get a fifth of the height each, but at least 24 pixels. A height of 600
    // gives bands of 120 and leaves 360 for the text; a height of 100 gives bands of 24 and leaves
    // 52.
    const int band = panes ? std::max(height / 5, 24) : 0;
    if (control.Preview) {
        MoveWindow(control.Preview, 0, 0, width, height, TRUE);
        ShowWindow(control.Preview, SW_SHOW);
    }
    ShowWindow(control.Editor, control.Preview ? SW_HIDE : SW_SHOW);
    MoveWindow(control.Editor, 0, band, width, std::max(height - 2 * band, 0), TRUE);
    for (HWND pane : {control.Header, control.Footer})
        if (pane)
            ShowWindow(pane, panes ? SW_SHOW : SW_HIDE);
    if (panes) {
        MoveWindow(control.Header, 0, 0, width, band, TRUE);
        MoveWindow(control.Footer, 0, height - band, width, band, TRUE);
    }
    // The text starts at the ruler's origin.
    RECT text{};
    // Measured after the editor was moved, since the rectangle is in its client coordinates. The
    // limits keep an origin beyond a small window from turning the rectangle inside out.
    GetClientRect(control.Editor, &text);
    text.left = std::min<LONG>(control.Origin.x, text.right);
    text.top = std::min<LONG>(control.Origin.y, text.bottom);
    SendMessageA(control.Editor, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&text));
}

LRESULT Notify(const THighEditControl& control, WORD code)
{
    const auto id = static_cast<WORD>(GetDlgCtrlID(control.Window));
    // Built like the notices of the standard controls: number and code in wParam, the window in
    // lParam. The parent handles it before this returns and may send messages back to the control
    // meanwhile, so callers bring their state up to date first.
    return SendMessageA(GetParent(control.Window), WM_COMMAND, MAKEWPARAM(id, code),
                        reinterpret_cast<LPARAM>(control.Window));
}

extern "C" DWORD WINAPI HIGHEDITVERSION()
{
    constexpr DWORD Major = 1, Minor = 0, Letter = 'a';
    // Gives 0x00010061: 1 in the high word, 0 in the next byte and the letter 'a' in the lowest.
    return Major << 16 | Minor << 8 | Letter;
}

extern "C" int WINAPI HIGHEDITINIT(HINSTANCE instance)
{
    if (!LoadRichEdit())
        return 0;
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // A further call for the same instance succeeds here, where registering the class a second
    // time would fail.
    if (GetClassInfoExA(instance, HighEditClassName, &existing))
        return 1;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = HighEditProc;
    // Room for the pointer at ControlSlot; without it SetWindowLongPtrA could not store the
    // control.
    windowClass.cbWndExtra = sizeof(THighEditControl*);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = HighEditClassName;
    if (!RegisterClassExA(&windowClass))
        return 0;
    WNDCLASSEXA preview{};
    preview.cbSize = sizeof preview;
    preview.lpfnWndProc = PreviewProc;
    preview.hInstance = instance;
    preview.hCursor = LoadCursor(nullptr, IDC_ARROW);
    preview.lpszClassName = PreviewClassName;
    RegisterClassExA(&preview);
    return 1;
}
