// "HEIconBar": buttons for the character attributes, the paragraph's
// alignment and line spacing, the kind of new tab stops and the font dialog.
#include "highedit/tools/HETools.h"
#include "highedit/tools/win32/ToolWindow.h"

#include <windowsx.h>

#include <iterator>

namespace {

enum class TGroup { Attribute, Alignment, Spacing, TabKind, FontDialog };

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
    {TGroup::FontDialog, 0, "Schrift..."},
};
constexpr int ButtonSize = 24;
constexpr int GroupGap = 10;
constexpr int Top = 4;

RECT ButtonRect(size_t index)
{
    int x = 4;
    for (size_t i = 0; i < index; ++i)
        x += ButtonSize + (Buttons[i + 1].Group != Buttons[i].Group ? GroupGap : 0);
    const int width = Buttons[index].Group == TGroup::FontDialog ? 3 * ButtonSize : ButtonSize;
    return RECT{x, Top, x + width, Top + ButtonSize};
}

// Lines of text as the alignment sets them.
void DrawAlignment(HDC dc, RECT box, unsigned alignment)
{
    const int width = box.right - box.left - 10;
    for (int line = 0; line < 4; ++line) {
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

struct TIconBar {
    HWND Window = nullptr;
    unsigned Attributes = 0;
    unsigned Alignment = 0;
    unsigned Spacing = 0;
    unsigned TabKind = HETAB_LEFT;

    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    bool IsOn(const TButton& button) const;
    void Press(int x, int y);
    void Paint();
};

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
    case TGroup::FontDialog:
        break;
    }
    return false;
}

void TIconBar::Press(int x, int y)
{
    for (size_t i = 0; i < std::size(Buttons); ++i) {
        const RECT box = ButtonRect(i);
        if (!PtInRect(&box, POINT{x, y}))
            continue;
        const TButton& button = Buttons[i];
        WORD code = HIB_FONTDIALOG;
        switch (button.Group) {
        case TGroup::Attribute:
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
        case TGroup::FontDialog:
            break;
        }
        InvalidateRect(Window, nullptr, TRUE);
        NotifyParent(Window, code);
        return;
    }
}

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
    case WM_LBUTTONDOWN:
        Press(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    default:
        return DefWindowProcA(Window, msg, wp, lp);
    }
    InvalidateRect(Window, nullptr, TRUE);
    return TRUE;
}

void TIconBar::Paint()
{
    TToolPaint paint(Window);
    HDC dc = paint.Dc;
    for (size_t i = 0; i < std::size(Buttons); ++i) {
        const TButton& button = Buttons[i];
        RECT box = ButtonRect(i);
        const bool on = IsOn(button);
        if (on)
            FillRect(dc, &box, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        DrawBox(dc, box, on);
        if (button.Group == TGroup::Alignment)
            DrawAlignment(dc, box, button.Value);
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
