/*
 * Maps a value within a range to a filled length in pixels and draws it. The setters clamp their
 * input, store it and invalidate the window; Paint works everything out again from the fields, so
 * they can also be called before the window exists.
 */
#include "framework/Gauge.h"

#include <algorithm>

TGauge::TGauge(TWindow* parent, const char* title, int id, int x, int y, int w, int h, bool isHorizontal,
               int margin, TModule* module)
    : TControl(parent, id, title, x, y, w, h), IsHorizontal(isHorizontal), Margin(std::max(0, margin))
{
    Attr.Style = WS_CHILD | WS_VISIBLE;
}

void TGauge::SetRange(int min, int max)
{
    // A reversed range collapses onto its minimum: 10 to 5 becomes 10 to 10, and the value follows
    // to 10.
    Min = min;
    Max = std::max(min, max);
    Value = std::clamp(Value, Min, Max);
    Repaint();
}

void TGauge::SetValue(int value)
{
    value = std::clamp(value, Min, Max);
    if (value == Value)
        return;
    Value = value;
    Repaint();
}

void TGauge::SetLed(int spacing, int thicknessPercent)
{
    LedSpacing = std::max(0, spacing);
    LedThickness = std::clamp(thicknessPercent, 1, 100);
    Repaint();
}

void TGauge::SetColor(COLORREF color)
{
    Color = color;
    Repaint();
}

void TGauge::Repaint() const
{
    if (GetHandle())
        InvalidateRect(GetHandle(), nullptr, TRUE);
}

// LEDs sit at every spacing units of the range; the lit ones are those
// that lie wholly below the value.
void TGauge::PaintLeds(TDC& dc, const TRect& bar, int filled, int length)
{
    const TBrush brush(Color);
    const int span = Max - Min;
    // Needs a spacing above 0, which Paint checks. A range of 100 with spacing 10 gives 10 LEDs; a
    // spacing wider than the range gives one.
    const int leds = std::max(1, span / LedSpacing);
    for (int i = 0; i < leds; ++i) {
        // Both ends are computed from the full length, so rounding errors do not add up. With 200
        // pixels and 10 LEDs each place is 20 wide, 18 of them lit at 90 percent. A value of 55
        // fills 110 pixels: five LEDs light, as the sixth would end at 120.
        const int from = int(long(length) * i / leds);
        const int to = int(long(length) * (i + 1) / leds);
        if (to > filled)
            break;
        const int lit = std::max(1, (to - from) * LedThickness / 100);
        dc.FillRect(IsHorizontal ? TRect(bar.left + from, bar.top, bar.left + from + lit, bar.bottom)
                                 : TRect(bar.left, bar.bottom - from - lit, bar.right, bar.bottom - from),
                    brush);
    }
}

void TGauge::Paint(TDC& dc, bool, TRect&)
{
    RECT client;
    GetClientRect(GetHandle(), &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);

    // One pixel for the sunken edge, then the margin.
    const int inset = 1 + Margin;
    const TRect bar(client.left + inset, client.top + inset, client.right - inset, client.bottom - inset);
    if (bar.Width() <= 0 || bar.Height() <= 0)
        return;
    const int length = IsHorizontal ? bar.Width() : bar.Height();
    const int span = Max - Min;
    // An empty range counts as unfilled, which also avoids dividing by zero.
    const int filled = span > 0 ? int(long(length) * (Value - Min) / span) : 0;
    if (LedSpacing > 0 && span > 0) {
        PaintLeds(dc, bar, filled, length);
    } else if (filled > 0) {
        dc.FillRect(IsHorizontal ? TRect(bar.left, bar.top, bar.left + filled, bar.bottom)
                                 : TRect(bar.left, bar.bottom - filled, bar.right, bar.bottom),
                    TBrush(Color));
    }
    // Drawn last, so the title lies over the bar.
    if (!Title.is_null()) {
        dc.SetBkMode(TRANSPARENT);
        RECT area = ToRECT(bar);
        DrawTextA(dc, Title.c_str(), -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

LRESULT TGauge::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_ERASEBKGND) // Paint fills it all
        return 1;
    return TControl::WindowProc(msg, wp, lp);
}
