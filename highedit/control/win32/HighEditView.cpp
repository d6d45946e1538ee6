// The view: the switches, the unit and origin, the status text, the
// sideways scroll, undo kinds, pages and the page format, and the defaults
// every new control starts with.
#include "highedit/control/HighEditControl.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

namespace {

// The defaults live in the user's part of the registry, one value of the
// TViewOptions' bytes: a value of another size is an older form and ignored.
constexpr char DefaultsKey[] = "Software\\Kartolix\\HighEdit";
// The whole TViewOptions lies under this one value name, so LoadDefaults gets either a complete
// set of options or none.
constexpr char DefaultsValue[] = "Defaults";

constexpr COLORREF LightGray = RGB(192, 192, 192);

// The switch a message sets or reads, or none.
bool* SwitchOf(TViewOptions& view, UINT msg)
{
    // The setter and the getter of a switch share a case, so both reach the same field. A null
    // return tells HandleViewMessage that the message is no switch. A new switch needs its two
    // messages here and its setter in IsSetter too, or setting it would only read it.
    switch (msg) {
    case HEM_SETLINEBREAKSVISIBLE:
    case HEM_GETLINEBREAKSVISIBLE:
        return &view.LineBreaks;
    case HEM_SETTABSVISIBLE:
    case HEM_GETTABSVISIBLE:
        return &view.Tabs;
    case HEM_SETSPACESVISIBLE:
    case HEM_GETSPACESVISIBLE:
        return &view.Spaces;
    case HEM_SETFIELDSVISIBLE:
    case HEM_GETFIELDSVISIBLE:
        return &view.Fields;
    case HEM_SETFUNCTIONSVISIBLE:
    case HEM_GETFUNCTIONSVISIBLE:
        return &view.Functions;
    case HEM_SETHIDDENFIELDSSHOWN:
    case HEM_GETHIDDENFIELDSSHOWN:
        return &view.HiddenFields;
    case HEM_SETHIDDENLINESSHOWN:
    case HEM_GETHIDDENLINESSHOWN:
        return &view.HiddenLines;
    case HEM_SETPICTUREFRAMES:
    case HEM_GETPICTUREFRAMES:
        return &view.PictureFrames;
    case HEM_SETGRAYBACKGROUND:
    case HEM_GETGRAYBACKGROUND:
        return &view.GrayBackground;
    case HEM_SETSCREENFONTS:
    case HEM_GETSCREENFONTS:
        return &view.ScreenFonts;
    }
    return nullptr;
}

// Tells Switch which half of each pair in SwitchOf it has; a message not listed here is treated as
// a read.
bool IsSetter(UINT msg)
{
    switch (msg) {
    case HEM_SETLINEBREAKSVISIBLE:
    case HEM_SETTABSVISIBLE:
    case HEM_SETSPACESVISIBLE:
    case HEM_SETFIELDSVISIBLE:
    case HEM_SETFUNCTIONSVISIBLE:
    case HEM_SETHIDDENFIELDSSHOWN:
    case HEM_SETHIDDENLINESSHOWN:
    case HEM_SETPICTUREFRAMES:
    case HEM_SETGRAYBACKGROUND:
    case HEM_SETSCREENFONTS:
        return true;
    }
    return false;
}

// A getter answers 0 or 1; a setter takes any nonzero wp as on and answers TRUE, whatever the
// value was before.
LRESULT Switch(THighEditControl& control, UINT msg, WPARAM wp, bool& value)
{
    if (!IsSetter(msg))
        return LRESULT(value);
    value = wp != 0;
    // The value is stored first, since ShowBackground reads it from the view. Apart from these two
    // switches, nothing is repainted here.
    if (msg == HEM_SETGRAYBACKGROUND)
        ShowBackground(control);
    else if (msg == HEM_SETPICTUREFRAMES)
        InvalidateRect(control.Editor, nullptr, TRUE);
    return TRUE;
}

// Both sums must stay strictly below the paper, so at least one unit is left for text each way:
// margins of 1417 and 1417 on a width of 2834 are refused, on 2835 they pass. LoadDefaults and
// HEM_SETPAGEFORMAT both rely on this check.
bool FitsOnPaper(const HEPAGEFORMAT& page)
{
    return page.LeftMargin + page.RightMargin < page.PaperWidth
           && page.TopMargin + page.BottomMargin < page.PaperHeight;
}

// Low word the caret's page from 0, high word the count.
LRESULT PageInfo(const THighEditControl& control)
{
    // The count is at least 1, so a control not yet paginated reads as page 0 of 1.
    return MAKELRESULT(WORD(CaretPage(control)), WORD(std::max<std::size_t>(control.Pages.size(), 1)));
}

// Renews the page starts that CaretPage and PageInfo work from. An empty result becomes a single
// page starting at 0, so the answer is never 0.
LRESULT Paginate(THighEditControl& control)
{
    control.Pages = PageStarts(control);
    if (control.Pages.empty())
        control.Pages = {0};
    return LRESULT(control.Pages.size());
}

LRESULT StatusText(const THighEditControl& control, WPARAM size, LPARAM lp)
{
    auto* buffer = reinterpret_cast<char*>(lp);
    if (!buffer || size == 0)
        return 0;
    // The size counts the closing null, so one place is held back for it: a text of 12 characters
    // in a buffer of 5 is cut to 4, and 4 is returned. The refusal of size 0 above keeps size - 1
    // from wrapping round.
    const std::size_t n = std::min<std::size_t>(control.StatusText.size(), size - 1);
    std::memcpy(buffer, control.StatusText.data(), n);
    buffer[n] = '\0';
    return LRESULT(n);
}

// The share of physical memory not in use, in percent: a load of 63 gives 37. When the system
// can't be asked, the answer is 100.
LRESULT FreeResources()
{
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory))
        return 100;
    return LRESULT(100 - std::min<DWORD>(memory.dwMemoryLoad, 100));
}

// Counts back from the latest step: with typing and then paste noted, n = 0 gives paste and n = 1
// typing.
LRESULT UndoKind(const THighEditControl& control, WPARAM n)
{
    const std::vector<LRESULT>& kinds = control.UndoKinds;
    // The editor is asked first, because the list may still hold kinds after its undo steps are
    // gone; NoteUndoStep clears them only at the next step. The test of n also covers an empty
    // list and keeps the index below from wrapping.
    if (!SendMessageA(control.Editor, EM_CANUNDO, 0, 0) || n >= kinds.size())
        return -1;
    return kinds[kinds.size() - 1 - n];
}

LONG HorizontalScroll(HWND editor)
{
    POINT scroll{};
    SendMessageA(editor, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    return scroll.x;
}

// The span of the horizontal scroll bar's range; where there is no bar or its range is empty, the
// width of the visible area stands in.
LRESULT HorizontalExtent(HWND editor)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    if (GetScrollInfo(editor, SB_HORZ, &info) && info.nMax > info.nMin)
        return info.nMax - info.nMin;
    RECT area{};
    GetClientRect(editor, &area);
    return area.right;
}

} // namespace

// Switches are tried first, then the messages with work of their own. An empty result means that
// the message was not handled here, which differs from a handled one that answers 0 or FALSE.
std::optional<LRESULT> HandleViewMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp)
{
    if (bool* value = SwitchOf(control.View, msg))
        return Switch(control, msg, wp, *value);
    switch (msg) {
    case HEM_SETUNIT:
        // An unknown unit is refused and the old one stays; LoadDefaults holds stored options to
        // the same two values.
        if (wp != HEUNIT_CENTIMETRES && wp != HEUNIT_INCHES)
            return FALSE;
        control.View.Unit = wp;
        return TRUE;
    case HEM_GETUNIT:
        return LRESULT(control.View.Unit);
    case HEM_SETORIGIN:
        // wp is unsigned, so it is cast to a signed type before clamping: -5 becomes 0 and not
        // 200. Both offsets end up within 0 to 200, and the panes are laid out anew from them.
        control.Origin = {LONG(std::clamp<LPARAM>(LPARAM(wp), 0, 200)), LONG(std::clamp<LPARAM>(lp, 0, 200))};
        LayOutPanes(control);
        return TRUE;
    case HEM_GETRULERSCALE: {
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return dpi;
    }
    case HEM_GETHSCROLLAMOUNT:
        return HorizontalScroll(control.Editor);
    case HEM_GETHSCROLLEXTENT:
        return HorizontalExtent(control.Editor);
    case HEM_GETSTATUSTEXT:
        return StatusText(control, wp, lp);
    case HEM_GETSTATUSTEXTLEN:
        return LRESULT(control.StatusText.size());
    case HEM_GETFREERESOURCES:
        return FreeResources();
    case HEM_GETUNDOKIND:
        return UndoKind(control, wp);
    case HEM_SAVEDEFAULTS:
        return SaveDefaults(control.View);
    case HEM_REFORMAT:
        // Only the editor is redrawn; the page starts are recomputed as well, and the page count
        // is dropped in favour of TRUE.
        InvalidateRect(control.Editor, nullptr, TRUE);
        Paginate(control);
        return TRUE;
    case HEM_PAGINATE:
        return Paginate(control);
    case HEM_GETPAGEINFO:
        return PageInfo(control);
    case HEM_GETPAGEFORMAT:
        if (!lp)
            return FALSE;
        *reinterpret_cast<HEPAGEFORMAT*>(lp) = control.View.Page;
        return TRUE;
    case HEM_SETPAGEFORMAT:
        // The format is checked before it is copied, so a refused one leaves both the page and the
        // page starts as they were.
        if (!lp || !FitsOnPaper(*reinterpret_cast<const HEPAGEFORMAT*>(lp)))
            return FALSE;
        control.View.Page = *reinterpret_cast<const HEPAGEFORMAT*>(lp);
        Paginate(control);
        return TRUE;
    case HEM_SETBKCOLOR:
        // The colour is kept even while the gray background is on, and appears once that switch is
        // turned off.
        control.Background = COLORREF(lp);
        ShowBackground(control);
        return TRUE;
    }
    return std::nullopt;
}

// The page holding the end of the selection, from 0. upper_bound finds the first page that starts
// beyond it, and the one before is the answer: with starts 0, 1200 and 2500, position 1200 gives 2
// - 1 = 1. This needs the starts in ascending order; an empty list gives page 0.
int CaretPage(const THighEditControl& control)
{
    CHARRANGE selection{};
    SendMessageA(control.Editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const std::vector<std::size_t>& pages = control.Pages;
    const auto after = std::upper_bound(pages.begin(), pages.end(), std::size_t(std::max<LONG>(selection.cpMax, 0)));
    return int(std::max<std::ptrdiff_t>(after - pages.begin() - 1, 0));
}

// Gray wins over the control's own colour. A pane whose handle is null is passed over.
void ShowBackground(const THighEditControl& control)
{
    const COLORREF color = control.View.GrayBackground ? LightGray : control.Background;
    for (HWND pane : {control.Editor, control.Header, control.Footer})
        if (pane)
            SendMessageA(pane, EM_SETBKGNDCOLOR, 0, LPARAM(color));
}

// The stored bytes go into a second copy, which replaces the built-in defaults only when size,
// unit and page all pass. A failure in any of them thus gives the full built-in set, never a
// mixture.
TViewOptions LoadDefaults()
{
    TViewOptions options;
    TViewOptions stored;
    DWORD size = sizeof stored;
    if (RegGetValueA(HKEY_CURRENT_USER, DefaultsKey, DefaultsValue, RRF_RT_REG_BINARY, nullptr, &stored, &size)
            == ERROR_SUCCESS
        && size == sizeof stored && (stored.Unit == HEUNIT_CENTIMETRES || stored.Unit == HEUNIT_INCHES)
        && FitsOnPaper(stored.Page))
        options = stored;
    return options;
}

// The bytes of TViewOptions are the stored form itself, so the order and types of its fields are
// part of that form. The key is created if it isn't there yet; false means that the key or the
// value could not be written.
bool SaveDefaults(const TViewOptions& options)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, DefaultsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    const bool stored = RegSetValueExA(key, DefaultsValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&options),
                                       sizeof options)
                        == ERROR_SUCCESS;
    RegCloseKey(key);
    return stored;
}

// Keeps UndoKinds in step with what the user does, the latest last, for UndoKind to read. Messages
// that match no case leave the list alone. Enter and Backspace also arrive as WM_CHAR with codes
// below the space, so the test for typing leaves them out and they are not noted twice.
void NoteUndoStep(THighEditControl& control, UINT msg, WPARAM wp)
{
    LRESULT kind = -1;
    // The editor takes line ends, deletions and backspaces from the keys.
    if (msg == WM_KEYDOWN && wp == VK_RETURN)
        kind = HEUNDO_NEWLINE;
    else if (msg == WM_KEYDOWN && wp == VK_BACK)
        kind = HEUNDO_BACKSPACE;
    else if (msg == WM_KEYDOWN && wp == VK_DELETE)
        kind = HEUNDO_DELETE;
    else if (msg == WM_CHAR && wp >= ' ')
        kind = HEUNDO_TYPING;
    else if (msg == WM_CUT)
        kind = HEUNDO_CUT;
    else if (msg == WM_PASTE)
        kind = HEUNDO_PASTE;
    else if (msg == WM_CLEAR)
        kind = HEUNDO_CLEAR;
    if (kind < 0)
        return;
    // The editor undoes each typed character on its own.
    std::vector<LRESULT>& kinds = control.UndoKinds;
    // With nothing left to undo in the editor, older kinds no longer stand for any step and are
    // dropped before the new one is added.
    if (!SendMessageA(control.Editor, EM_CANUNDO, 0, 0))
        kinds.clear();
    kinds.push_back(kind);
}

// An unchanged text causes no notification. The new text is stored before Notify, so an owner that
// reads it in answer already gets the new one.
void SetStatusText(THighEditControl& control, const std::string& text)
{
    if (control.StatusText == text)
        return;
    control.StatusText = text;
    Notify(control, HEN_STATUSTEXT);
}

// Notifies only when the position differs from the one last reported. That position is updated
// first, so a call made while the owner handles the notification doesn't report it again.
void ReportHorizontalScroll(THighEditControl& control)
{
    const LONG now = HorizontalScroll(control.Editor);
    if (now == control.ReportedScroll)
        return;
    control.ReportedScroll = now;
    Notify(control, HEN_HSCROLL);
}
