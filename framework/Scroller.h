// Scrolls a window's contents by its scroll bars: positions in units, a
// range for each direction, line and page steps. Scrolling moves the
// window's child windows too (the system's ScrollWindow does).
#pragma once

#include <windows.h>

class TWindow;

class TScroller {
public:
    TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange);

    void SetUnits(int xUnit, int yUnit);
    void SetRange(long xRange, long yRange);
    void SetPageSize(int xPage, int yPage);
    // Positions are clamped to 0..range.
    void ScrollTo(long x, long y);
    void ScrollBy(long dx, long dy) { ScrollTo(XPos + dx, YPos + dy); }
    // The window's scroll-bar messages.
    void HScroll(UINT code, int thumb);
    void VScroll(UINT code, int thumb);
    // The client area's new size gives the page sizes (in units).
    void SetSizeInPixels(int width, int height);
    // With AutoOrg, painting sees the contents at their scrolled place.
    void BeginView(HDC dc) const;

    long XPos = 0, YPos = 0;
    long XRange, YRange;
    int XUnit, YUnit;
    int XLine = 1, YLine = 1;
    int XPage = 1, YPage = 1;
    bool AutoMode = true;   // the contents follow the thumb while it is dragged ...
    bool TrackMode = true;  // ... and not only when it is let go
    bool AutoOrg = true;

private:
    long Step(UINT code, int thumb, long position, int line, int page, long range) const;
    void UpdateScrollBars() const;

    TWindow* Window;
};
