/*
 * Keeps a scroll position in units and brings window contents and scroll bars in line with it.
 * Scroll-bar messages become a target position in Step, and ScrollTo clamps it, moves the pixels
 * and repaints. BeginView shifts the origin for painting by the same position, so newly exposed
 * parts match the moved ones.
 */
#include "framework/Scroller.h"
#include "framework/Window.h"

#include <algorithm>

TScroller::TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange)
    : XRange(xRange), YRange(yRange), XUnit(xUnit), YUnit(yUnit), Window(window)
{
}

void TScroller::SetUnits(int xUnit, int yUnit)
{
    XUnit = xUnit;
    YUnit = yUnit;
}

void TScroller::SetRange(long xRange, long yRange)
{
    XRange = std::max(0L, xRange);
    YRange = std::max(0L, yRange);
    // A smaller range pulls the position back: at 80 with a new range of 50 it becomes 50.
    // ScrollTo returns early when the position stays, so the bars need their own update
    // afterwards.
    ScrollTo(XPos, YPos);
    UpdateScrollBars();
}

void TScroller::SetPageSize(int xPage, int yPage)
{
    XPage = std::max(1, xPage);
    YPage = std::max(1, yPage);
    UpdateScrollBars();
}

void TScroller::SetSizeInPixels(int width, int height)
{
    // Partly visible units do not count: 805 pixels with a unit of 8 give a page of 100. A unit of
    // 0 gives 1 and avoids the division.
    SetPageSize(XUnit > 0 ? width / XUnit : 1, YUnit > 0 ? height / YUnit : 1);
}

void TScroller::ScrollTo(long x, long y)
{
    x = std::clamp(x, 0L, XRange);
    y = std::clamp(y, 0L, YRange);
    if (x == XPos && y == YPos)
        return;
    // Going from 10 to 12 with a unit of 8 gives -16, so the contents move left.
    const long dx = (XPos - x) * XUnit, dy = (YPos - y) * YUnit;
    // The new position must be stored before UpdateWindow, which paints at once and may read it
    // through BeginView.
    XPos = x;
    YPos = y;
    if (HWND handle = Window ? Window->GetHandle() : nullptr) {
        ScrollWindow(handle, int(dx), int(dy), nullptr, nullptr);
        UpdateWindow(handle);
    }
    UpdateScrollBars();
}

long TScroller::Step(UINT code, int thumb, long position, int line, int page, long range) const
{
    switch (code) {
    case SB_LINEUP: return position - line;
    case SB_LINEDOWN: return position + line;
    case SB_PAGEUP: return position - page;
    case SB_PAGEDOWN: return position + page;
    case SB_TOP: return 0;
    case SB_BOTTOM: return range;
    case SB_THUMBTRACK: return AutoMode && TrackMode ? thumb : position;
    case SB_THUMBPOSITION: return AutoMode ? thumb : position;
    default: return position;
    }
}

void TScroller::HScroll(UINT code, int thumb)
{
    // Step may return a position outside the range, such as -1 for a line up at 0; ScrollTo clamps
    // it.
    ScrollTo(Step(code, thumb, XPos, XLine, XPage, XRange), YPos);
}

void TScroller::VScroll(UINT code, int thumb)
{
    ScrollTo(XPos, Step(code, thumb, YPos, YLine, YPage, YRange));
}

void TScroller::BeginView(HDC dc) const
{
    if (AutoOrg)
        SetViewportOrgEx(dc, int(-XPos * XUnit), int(-YPos * YUnit), nullptr);
}

void TScroller::UpdateScrollBars() const
{
    HWND handle = Window ? Window->GetHandle() : nullptr;
    if (!handle)
        return;
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
        const long range = bar == SB_HORZ ? XRange : YRange;
        const int page = bar == SB_HORZ ? XPage : YPage;
        // The bar reaches range + page - 1, so the last position shows the last page.
        info.nMax = range > 0 ? int(range + page - 1) : 0;
        // Windows limits the position to nMax - nPage + 1: range 50 and page 10 give nMax 59 and a
        // last position of 50. With range 0 the bar has nothing to scroll.
        info.nPage = range > 0 ? UINT(page) : 0;
        info.nPos = int(bar == SB_HORZ ? XPos : YPos);
        SetScrollInfo(handle, bar, &info, TRUE);
    }
}
