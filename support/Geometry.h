// Points, sizes and rectangles in the coordinates of the window system.
#pragma once

struct TPoint {
    int x = 0;
    int y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int x_, int y_) : x(x_), y(y_) {}
    friend constexpr bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
    int cx = 0;
    int cy = 0;
    constexpr TSize() = default;
    constexpr TSize(int cx_, int cy_) : cx(cx_), cy(cy_) {}
    friend constexpr bool operator==(const TSize&, const TSize&) = default;
};

// Width and Height are plain differences: left 10 and right 30 give 20, so the right and bottom
// edges themselves are not counted. The edges are not put in order, and a right below left gives a
// negative width.
struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};
