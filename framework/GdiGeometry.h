// The portable points, sizes and rectangles and the window system's own.
#pragma once

#include "support/Geometry.h"

#include <windows.h>

// These conversions copy field by field, so neither type depends on the other's memory layout.
inline POINT ToPOINT(const TPoint& p) { return POINT{p.x, p.y}; }
inline TPoint ToTPoint(const POINT& p) { return TPoint(p.x, p.y); }
inline SIZE ToSIZE(const TSize& s) { return SIZE{s.cx, s.cy}; }
inline TSize ToTSize(const SIZE& s) { return TSize(s.cx, s.cy); }
inline RECT ToRECT(const TRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
inline TRect ToTRect(const RECT& r) { return TRect(r.left, r.top, r.right, r.bottom); }

// Right and bottom are outside: a rectangle from 0 to 10 contains 9 but not 10, so adjoining
// rectangles never share a point.
inline bool Contains(const TRect& r, const TPoint& p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
