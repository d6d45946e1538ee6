// "HEToolsTab": the paragraph's tab stops under the ruler, set, moved and
// removed with the mouse.
#include "highedit/tools/HETools.h"
#include "highedit/tools/win32/RulerScale.h"
#include "highedit/tools/win32/ToolWindow.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// How near a click must come to a stop to take hold of it, in pixels.
constexpr int HoldDistance = 4;
// HEM_SETTAB's answer when the paragraph has no room for another stop.
constexpr std::uint32_t FullParagraph = 0xFFFFFFFF;

struct TStop {
    std::uint32_t Position;
    std::uint32_t Kind;
};

// The indent markers and the codes of their moves (the low byte).
struct TMarker {
    std::uint8_t Code;
    std::uint32_t Position;
};

struct TTabBar {
    HWND Window = nullptr;
    TRulerScale Scale = ScreenScale();
    std::vector<TStop> Tabs;
    TMarker Markers[3] = {{HEINDENT_FIRSTLINE, 0}, {HEINDENT_LEFT, 0}, {HEINDENT_RIGHT, 0}};
    int DraggedMarker = -1;
    std::uint32_t NewKind = HETAB_LEFT;
    std::uint32_t Record[3] = {};
    WORD LastRequest = 0;
    int Dragged = -1; // the stop held by the mouse

    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    int StopAt(int x) const;
    int MarkerAt(int x) const;
    void Press(int x);
    void Release(int x, int y);
    void Request(WORD code, std::uint32_t first, std::uint32_t second);
    void Paint();
};

int TTabBar::MarkerAt(int x) const
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(Scale.ToX(Markers[i].Position) - x) <= HoldDistance)
            return i;
    return -1;
}

int TTabBar::StopAt(int x) const
{
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (std::abs(Scale.ToX(Tabs[i].Position) - x) <= HoldDistance)
            return int(i);
    return -1;
}

void TTabBar::Request(WORD code, std::uint32_t first, std::uint32_t second)
{
    Record[0] = first;
    Record[1] = second;
    Record[2] = 0;
    LastRequest = code;
    NotifyParent(Window, code);
}

void TTabBar::Press(int x)
{
    DraggedMarker = MarkerAt(x);
    if (DraggedMarker >= 0) {
        SetCapture(Window);
        return;
    }
    Dragged = StopAt(x);
    if (Dragged >= 0) {
        SetCapture(Window);
        return;
    }
    if (x >= Scale.Origin - Scale.Scroll && Tabs.size() < HeMaxTabs)
        Request(HTT_NEWTAB, Scale.ToTwips(x), 0);
}

// A stop let go on the bar moves there; dragged off the bar it goes.
void TTabBar::Release(int x, int y)
{
    if (DraggedMarker >= 0) {
        ReleaseCapture();
        const TMarker held = Markers[DraggedMarker];
        DraggedMarker = -1;
        if (Scale.ToTwips(x) != held.Position)
            Request(WORD(HTT_MOVETAB | held.Code), held.Position, Scale.ToTwips(x));
        return;
    }
    if (Dragged < 0)
        return;
    ReleaseCapture();
    const TStop held = Tabs[size_t(Dragged)];
    Dragged = -1;
    RECT area;
    GetClientRect(Window, &area);
    if (y < area.top - area.bottom || y > 2 * area.bottom) {
        Request(HTT_DELETETAB, 0, held.Position);
        Tabs.erase(std::remove_if(Tabs.begin(), Tabs.end(),
                                  [&](const TStop& tab) { return tab.Position == held.Position; }),
                   Tabs.end());
    } else if (Scale.ToTwips(x) != held.Position) {
        Request(HTT_MOVETAB, held.Position, Scale.ToTwips(x));
    }
    InvalidateRect(Window, nullptr, TRUE);
}

LRESULT TTabBar::Handle(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case HTT_SETTABS: {
        const auto* list = reinterpret_cast<const HETABS*>(lp);
        if (!list || list->Count > HeMaxTabs)
            return FALSE;
        Tabs.clear();
        for (std::uint32_t i = 0; i < list->Count; ++i)
            Tabs.push_back({list->Position[i], list->Kind[i]});
        Markers[0].Position = list->FirstLine;
        Markers[1].Position = list->Left;
        Markers[2].Position = list->Right;
        break;
    }
    case HTT_REPLY: {
        // The control's answer to the last request: a new stop it took
        // shows at once where the control set it, a moved one where the
        // control left it.
        const auto* reply = reinterpret_cast<const std::uint32_t*>(lp);
        if (!reply)
            return FALSE;
        if (LastRequest == HTT_NEWTAB && reply[0] != FullParagraph && Tabs.size() < HeMaxTabs)
            Tabs.push_back({reply[0], NewKind});
        for (TStop& tab : Tabs)
            if (LastRequest == HTT_MOVETAB && tab.Position == Record[0])
                tab.Position = reply[1];
        // A marker stands where the control left it, and the one that
        // moves with it (the first line's with the left one) too.
        for (int i = 0; i < 3; ++i)
            if (LastRequest == WORD(HTT_MOVETAB | Markers[i].Code)) {
                Markers[i].Position = reply[0];
                if (Markers[i].Code != HEINDENT_RIGHT)
                    Markers[1 - i].Position = reply[1];
            }
        LastRequest = 0;
        break;
    }
    case HTT_GETRECORD:
        return reinterpret_cast<LRESULT>(Record);
    case HTT_SETORIGIN:
        Scale.Origin = int(lp);
        break;
    case HTT_SETSCROLL:
        Scale.Scroll = int(wp);
        break;
    case HTT_SETUNIT:
        if (wp != UnitCentimetres && wp != UnitInches)
            return FALSE;
        Scale.Unit = int(wp);
        break;
    case HTT_SETSCALE:
        Scale.PixelsPerInch = wp ? int(wp) : ScreenScale().PixelsPerInch;
        break;
    case HTT_GETKIND:
        return LRESULT(NewKind);
    case HTT_SETKIND:
        if (wp > HETAB_DECIMAL)
            return FALSE;
        NewKind = std::uint32_t(wp);
        return TRUE;
    case WM_LBUTTONDOWN:
        Press(GET_X_LPARAM(lp));
        return 0;
    case WM_LBUTTONUP:
        Release(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        return 0;
    default:
        return DefWindowProcA(Window, msg, wp, lp);
    }
    InvalidateRect(Window, nullptr, TRUE);
    return TRUE;
}

void TTabBar::Paint()
{
    TToolPaint paint(Window);
    for (const TStop& tab : Tabs)
        DrawTabMark(paint.Dc, Scale.ToX(tab.Position), paint.Area.top + 3, paint.Area.bottom - 3, tab.Kind);
    // The first line's marker hangs from the top, the others stand on the bottom.
    const int top = paint.Area.top, bottom = paint.Area.bottom;
    for (const TMarker& marker : Markers) {
        const int x = Scale.ToX(marker.Position);
        const bool hangs = marker.Code == HEINDENT_FIRSTLINE;
        const POINT triangle[3] = {{x - 4, hangs ? top : bottom - 1}, {x + 4, hangs ? top : bottom - 1},
                                   {x, hangs ? top + 5 : bottom - 6}};
        SelectObject(paint.Dc, GetStockObject(GRAY_BRUSH));
        Polygon(paint.Dc, triangle, 3);
    }
}

} // namespace

LRESULT CALLBACK TabBarProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    return ToolWindowProc<TTabBar>(window, msg, wp, lp);
}
