// "HEToolsRuler": the scale above the text in centimetres or inches.
#include "highedit/tools/HETools.h"
#include "highedit/tools/win32/RulerScale.h"
#include "highedit/tools/win32/ToolWindow.h"

#include <string>

namespace {

struct TRuler {
    HWND Window = nullptr;
    TRulerScale Scale = ScreenScale();

    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void Paint();
};

// The scale's setters share the repaint at the end; clicks are only passed on to the parent.
LRESULT TRuler::Handle(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case HTR_SETSCROLL:
        Scale.Scroll = int(wp);
        break;
    case HTR_SETORIGIN:
        // The offset arrives negated: an lp of -20 puts the text's edge at pixel 20.
        Scale.Origin = -int(lp);
        break;
    case HTR_SETUNIT:
        // Another unit is refused and the scale stays unchanged.
        if (wp != UnitCentimetres && wp != UnitInches)
            return FALSE;
        Scale.Unit = int(wp);
        break;
    case WM_LBUTTONDOWN:
        NotifyParent(Window, HTR_CLICK);
        return 0;
    case WM_LBUTTONDBLCLK:
        NotifyParent(Window, HTR_DBLCLK);
        return 0;
    default:
        return DefWindowProcA(Window, msg, wp, lp);
    }
    InvalidateRect(Window, nullptr, TRUE);
    return TRUE;
}

// Long marks with the number at each unit, a middle one at each half.
void TRuler::Paint()
{
    TToolPaint paint(Window);
    HDC dc = paint.Dc;
    const RECT& area = paint.Area;
    RECT paper{Scale.ToX(0), area.top + 2, area.right, area.bottom - 2};
    FillRect(dc, &paper, GetSysColorBrush(COLOR_WINDOW));
    const int perUnit = Scale.MarksPerUnit();
    // Ends only when a mark reaches the right edge, so the distance between marks and the
    // resolution must be above zero.
    for (int mark = 1;; ++mark) {
        // Multiplied afresh for each mark, so rounding errors don't add up: the fourth centimetre
        // mark is 4 * 141.73, rounded to 567 twips.
        const int x = Scale.ToX(std::uint32_t(mark * Scale.MarkTwips() + 0.5));
        if (x >= area.right)
            break;
        if (mark % perUnit == 0) {
            const std::string number = std::to_string(mark / perUnit);
            RECT text{x - 12, paper.top, x + 12, paper.bottom};
            DrawTextA(dc, number.c_str(), -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            continue;
        }
        // In centimetres mark 2 of 4 is the middle one, in inches mark 4 of 8.
        const int length = (2 * mark) % perUnit == 0 ? 4 : 2;
        MoveToEx(dc, x, paper.bottom - 1 - length, nullptr);
        LineTo(dc, x, paper.bottom - 1);
    }
}

} // namespace

LRESULT CALLBACK RulerProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    return ToolWindowProc<TRuler>(window, msg, wp, lp);
}
