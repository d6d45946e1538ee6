// "HEIconBar": buttons for the character attributes, the paragraph's
// alignment and line spacing, the kind of new tab stops and the font dialog.
#include "highedit/dialogs/FaceList.h"
#include "highedit/dialogs/HEDialogs.h"
#include "highedit/dialogs/Measures.h"
#include "highedit/tools/HETools.h"
#include "highedit/tools/win32/ToolWindow.h"

#include <windowsx.h>

#include <cstring>
#include <iterator>
#include <string>

namespace {

enum class TGroup { Attribute, Alignment, Spacing, TabKind, Marks, Color, FontDialog };

// How Value is read depends on Group: for Attribute it is a bit tested against a mask, for
// Alignment, Spacing and TabKind the one value the group takes. Marks, Color and FontDialog work
// without it.
struct TButton {
    TGroup Group;
    unsigned Value;
    const char* Label; // empty: drawn
};

// In the bar's order; a new group starts after a gap.
constexpr TButton Buttons[] = {
    {TGroup::Attribute, HEATTR_BOLD, "F"},
    {TGroup::Attribute, HEATTR_ITALIC, "K"},
    {TGroup::Attribute, HEATTR_UNDERLINE, "U"},
    {TGroup::Attribute, HEATTR_STRIKEOUT, "D"},
    {TGroup::Alignment, HEALIGN_LEFT, ""},
    {TGroup::Alignment, HEALIGN_CENTER, ""},
    {TGroup::Alignment, HEALIGN_RIGHT, ""},
    {TGroup::Alignment, HEALIGN_JUSTIFY, ""},
    {TGroup::Spacing, HESPACING_SINGLE, "1"},
    {TGroup::Spacing, HESPACING_ONEANDHALF, "1,5"},
    {TGroup::Spacing, HESPACING_DOUBLE, "2"},
    {TGroup::TabKind, HETAB_LEFT, ""},
    {TGroup::TabKind, HETAB_CENTER, ""},
    {TGroup::TabKind, HETAB_RIGHT, ""},
    {TGroup::TabKind, HETAB_DECIMAL, ""},
    {TGroup::Marks, 1, "\xB6"},
    {TGroup::Color, 0, "A"},
    {TGroup::FontDialog, 0, "Schrift..."},
};
constexpr int ButtonSize = 22;
constexpr int GroupGap = 10;
constexpr int Top = 5;
// The lists of faces and sizes come first.
enum : int { FaceList = 1, SizeList = 2 };
// ListHeight counts the dropped-down list too, as a combo box of this style takes its creation
// height; the closed field stays one line high.
constexpr int FaceWidth = 120, SizeWidth = 44, ListHeight = 240;
constexpr int ButtonsLeft = 4 + FaceWidth + 4 + SizeWidth + GroupGap;
constexpr int Sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72};
// A point is 20 twips, so a quarter point is 5: 12 points are a Size of 48, or 240 twips.
constexpr int TwipsPerSizeUnit = 5; // sizes are in quarter points
// The upper limit handed to ReadPoints: 81915 twips, which divided by 5 gives 16383 and so fits
// the 16-bit Size.
constexpr long LargestSize = 16383 * TwipsPerSizeUnit;

// Adds up the widths and gaps of the buttons before this one, so Paint and Press agree on the
// places without a stored layout. The first button starts at 182; the fifth, the first of a new
// group, at 182 + 4 * 22 + 10 = 280. The index must be below the number of buttons.
RECT ButtonRect(size_t index)
{
    int x = ButtonsLeft;
    for (size_t i = 0; i < index; ++i)
        x += ButtonSize + (Buttons[i + 1].Group != Buttons[i].Group ? GroupGap : 0);
    // The wider button has to stay last: the sum above counts ButtonSize for each button passed,
    // so a button after it would overlap it.
    const int width = Buttons[index].Group == TGroup::FontDialog ? 3 * ButtonSize : ButtonSize;
    return RECT{x, Top, x + width, Top + ButtonSize};
}

// Lines of text as the alignment sets them.
void DrawAlignment(HDC dc, RECT box, unsigned alignment)
{
    const int width = box.right - box.left - 10;
    for (int line = 0; line < 4; ++line) {
        // In a 22 pixel box the full width is 12 and the short lines, every second one, are 8.
        // They start 4 pixels further in for right alignment and 2 for centred; justified text has
        // no short lines.
        const int length = alignment == HEALIGN_JUSTIFY || line % 2 == 0 ? width : width * 2 / 3;
        int from = box.left + 5;
        if (alignment == HEALIGN_RIGHT)
            from += width - length;
        else if (alignment == HEALIGN_CENTER)
            from += (width - length) / 2;
        const int y = box.top + 6 + 4 * line;
        MoveToEx(dc, from, y, nullptr);
        LineTo(dc, from + length, y);
    }
}

// The letter over a bar of the colour.
void DrawColorButton(HDC dc, RECT box, COLORREF color)
{
    RECT letter{box.left, box.top, box.right, box.bottom - 5};
    DrawTextA(dc, "A", 1, &letter, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    RECT bar{box.left + 5, box.bottom - 7, box.right - 5, box.bottom - 3};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &bar, brush);
    // FillRect takes the brush as an argument, so it is not selected into the DC and can be
    // deleted at once.
    DeleteObject(brush);
}

// The bar's state lives here and the parent asks for it with the HIB_GET messages. Changes made by
// the user are reported through NotifyParent; values set by message are not, so a parent can show
// the selection's format without being notified of its own change.
struct TIconBar {
    HWND Window = nullptr;
    unsigned Attributes = 0;
    unsigned Alignment = 0;
    unsigned Spacing = 0;
    unsigned TabKind = HETAB_LEFT;
    unsigned Marks = 0;
    COLORREF Color = 0;
    // Also what ListCommand compares with, so leaving the field unchanged reports nothing.
    std::string Face;     // as chosen or shown
    std::uint16_t Size = 0; // quarter points, 0 none
    bool PrinterFont = false;

    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void CreateLists();
    void ListCommand(int id, int code, HWND list);
    void ShowFont(const HECHARFORMAT& format);
    bool IsOn(const TButton& button) const;
    void Press(int x, int y);
    void Paint();
};

// Attributes are independent bits, so several of those buttons can be lit together; alignment,
// spacing and tab kind each hold a single value. The colour and font dialog buttons have no lit
// state.
bool TIconBar::IsOn(const TButton& button) const
{
    switch (button.Group) {
    case TGroup::Attribute:
        return (Attributes & button.Value) != 0;
    case TGroup::Alignment:
        return Alignment == button.Value;
    case TGroup::Spacing:
        return Spacing == button.Value;
    case TGroup::TabKind:
        return TabKind == button.Value;
    case TGroup::Marks:
        return Marks != 0;
    case TGroup::Color:
    case TGroup::FontDialog:
        break;
    }
    return false;
}

// Finds the button under the point, changes the state and only then notifies, so a parent that
// asks for the value in its handler gets the new one. A click in a gap does nothing.
void TIconBar::Press(int x, int y)
{
    for (size_t i = 0; i < std::size(Buttons); ++i) {
        const RECT box = ButtonRect(i);
        // PtInRect leaves out the right and bottom edges, so the pixel shared by two adjoining
        // buttons, such as x = 204, belongs to the second alone.
        if (!PtInRect(&box, POINT{x, y}))
            continue;
        const TButton& button = Buttons[i];
        WORD code = HIB_FONTDIALOG;
        switch (button.Group) {
        case TGroup::Attribute:
            // Flips this attribute's bit and leaves the others. The alignment, spacing and tab
            // kind groups assign instead, so a second press keeps the value and still notifies.
            Attributes ^= button.Value;
            code = HIB_ATTRCHANGED;
            break;
        case TGroup::Alignment:
            Alignment = button.Value;
            code = HIB_ALIGNCHANGED;
            break;
        case TGroup::Spacing:
            Spacing = button.Value;
            code = HIB_SPACINGCHANGED;
            break;
        case TGroup::TabKind:
            TabKind = button.Value;
            code = HIB_TABKINDCHANGED;
            break;
        case TGroup::Marks:
            Marks ^= 1;
            code = HIB_MARKSCHANGED;
            break;
        case TGroup::Color:
            // A result of -1 ends the press with neither a repaint nor a notification.
            if (COLORDIALOGBOX(GetParent(Window), &Color) == -1)
                return;
            code = HIB_COLORCHANGED;
            break;
        case TGroup::FontDialog:
            break;
        }
        InvalidateRect(Window, nullptr, TRUE);
        NotifyParent(Window, code);
        return;
    }
}

// Cases that break change something the buttons show and share the repaint at the end. Cases that
// return directly either only read, pass the work on, or change the two lists, which are child
// windows and redraw themselves.
LRESULT TIconBar::Handle(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case HIB_SETATTR:
        Attributes = unsigned(wp);
        break;
    case HIB_GETATTR:
        return Attributes;
    case HIB_SETALIGNMENT:
        Alignment = unsigned(wp);
        break;
    case HIB_GETALIGNMENT:
        return Alignment;
    case HIB_SETSPACING:
        Spacing = unsigned(wp);
        break;
    case HIB_GETSPACING:
        return Spacing;
    case HIB_GETTABKIND:
        return TabKind;
    case HIB_GETMARKS:
        return Marks;
    case HIB_GETCOLOR:
        return LRESULT(Color);
    case HIB_SETCOLOR:
        Color = COLORREF(lp);
        break;
    case HIB_GETFONT: {
        auto* format = reinterpret_cast<HECHARFORMAT*>(lp);
        if (!format)
            return FALSE;
        TakeFace(GetDlgItem(Window, FaceList), Face, *format);
        // In quarter points; 0 when no size has been set.
        format->Size = Size;
        return TRUE;
    }
    case HIB_SETFONT:
        if (!lp)
            return FALSE;
        PrinterFont = wp != 0;
        ShowFont(*reinterpret_cast<const HECHARFORMAT*>(lp));
        return TRUE;
    case HIB_SETSIZE:
        Size = std::uint16_t(wp);
        // A Size of 0 empties the field instead of showing a zero.
        SetWindowTextA(GetDlgItem(Window, SizeList), Size ? PointsText(long(Size) * TwipsPerSizeUnit).c_str() : "");
        return TRUE;
    case HIB_ISSCREENFONT:
        return !PrinterFont;
    case HIB_SETSCREENFONTS: {
        // The list is filled anew; the face shown stays.
        HWND faces = GetDlgItem(Window, FaceList);
        // Resetting the content clears the edit field along with the list, which is why the text
        // is put back from Face afterwards.
        SendMessageA(faces, CB_RESETCONTENT, 0, 0);
        FillFaceList(faces, wp != 0);
        SetWindowTextA(faces, Face.c_str());
        return TRUE;
    }
    case HIB_CLOSELISTS:
        for (int id : {FaceList, SizeList})
            SendDlgItemMessageA(Window, id, CB_SHOWDROPDOWN, FALSE, 0);
        return TRUE;
    case WM_CREATE:
        // Window must already be set at this point, since the lists are created as its children.
        CreateLists();
        return 0;
    case WM_COMMAND:
        ListCommand(LOWORD(wp), HIWORD(wp), reinterpret_cast<HWND>(lp));
        return 0;
    case WM_LBUTTONDOWN:
        Press(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    default:
        return DefWindowProcA(Window, msg, wp, lp);
    }
    InvalidateRect(Window, nullptr, TRUE);
    return TRUE;
}

// The ids given here are what GetDlgItem and ListCommand use to tell the lists apart. Being
// children, the lists are destroyed with the bar.
void TIconBar::CreateLists()
{
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(Window, GWLP_HINSTANCE));
    // CBS_DROPDOWN keeps the field editable, so faces and sizes can be typed. Only the faces are
    // sorted: sorted as text, 10 would come before 8.
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    HWND faces = CreateWindowExA(0, "COMBOBOX", "", style | CBS_SORT, 4, Top, FaceWidth, ListHeight, Window,
                                 reinterpret_cast<HMENU>(FaceList), instance, nullptr);
    HWND sizes = CreateWindowExA(0, "COMBOBOX", "", style, 4 + FaceWidth + 4, Top, SizeWidth, ListHeight, Window,
                                 reinterpret_cast<HMENU>(SizeList), instance, nullptr);
    for (HWND list : {faces, sizes})
        SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(ToolFont()), FALSE);
    FillFaceList(faces);
    for (int size : Sizes)
        SendMessageA(sizes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(size).c_str()));
}

// A face or size picked from its list, or typed and left.
void TIconBar::ListCommand(int id, int code, HWND list)
{
    // The other codes, such as those sent while typing, are ignored, so a half-typed name or size
    // is never taken.
    if (code != CBN_SELCHANGE && code != CBN_KILLFOCUS)
        return;
    char text[LF_FACESIZE] = "";
    if (code == CBN_SELCHANGE) {
        // At CBN_SELCHANGE the edit field still shows the old text, so the choice has to be read
        // from the list.
        const auto chosen = SendMessageA(list, CB_GETCURSEL, 0, 0);
        // CB_GETLBTEXT copies without a limit, so the length is checked first: text holds 31
        // characters and the terminator. A negative index means nothing is selected.
        if (chosen < 0 || SendMessageA(list, CB_GETLBTEXTLEN, chosen, 0) >= LF_FACESIZE)
            return;
        SendMessageA(list, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(text));
    } else {
        // Cuts longer typed text to 31 characters.
        GetWindowTextA(list, text, sizeof text);
    }
    // An empty name is ignored and Face stays as it was.
    if (id == FaceList && text[0] && Face != text) {
        Face = text;
        NotifyParent(Window, HIB_FACECHANGED);
    } else if (id == SizeList) {
        // Anything under 5 twips is refused, since it would become 0, the mark for no size. The
        // division drops the remainder: 210 twips (10.5 points) give 42, and so do 212. Refused
        // text stays in the field.
        const auto twips = ReadPoints(text, LargestSize);
        if (!twips || *twips < TwipsPerSizeUnit || std::uint16_t(*twips / TwipsPerSizeUnit) == Size)
            return;
        Size = std::uint16_t(*twips / TwipsPerSizeUnit);
        NotifyParent(Window, HIB_SIZECHANGED);
    }
}

void TIconBar::ShowFont(const HECHARFORMAT& format)
{
    // The length is bounded because a face name that fills the whole array has no terminator.
    Face.assign(format.Font.lfFaceName, strnlen(format.Font.lfFaceName, sizeof format.Font.lfFaceName));
    SetWindowTextA(GetDlgItem(Window, FaceList), Face.c_str());
    // Goes through the message so that Size and the field's text are set together in one place.
    Handle(HIB_SETSIZE, format.Size, 0);
}

void TIconBar::Paint()
{
    TToolPaint paint(Window);
    HDC dc = paint.Dc;
    for (size_t i = 0; i < std::size(Buttons); ++i) {
        const TButton& button = Buttons[i];
        RECT box = ButtonRect(i);
        const bool on = IsOn(button);
        // The highlight is filled first; later it would cover the frame and the mark.
        if (on)
            FillRect(dc, &box, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        DrawBox(dc, box, on);
        if (button.Group == TGroup::Alignment)
            DrawAlignment(dc, box, button.Value);
        else if (button.Group == TGroup::Color)
            DrawColorButton(dc, box, Color);
        else if (button.Group == TGroup::TabKind)
            DrawTabMark(dc, box.left + ButtonSize / 2 - 1, box.top + 5, box.bottom - 6, button.Value);
        else
            DrawTextA(dc, button.Label, -1, &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
}

} // namespace

LRESULT CALLBACK IconBarProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    return ToolWindowProc<TIconBar>(window, msg, wp, lp);
}
