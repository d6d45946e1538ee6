// A gauge: a bar that shows a value within a range, filled from the left
// (horizontal) or from the bottom (vertical), solid or as a row of LEDs.
#pragma once

#include "framework/Control.h"
#include "framework/DC.h"

class TGauge : public TControl {
public:
    TGauge(TWindow* parent, const char* title, int id, int x, int y, int w, int h, bool isHorizontal = true,
           int margin = 1, TModule* module = nullptr);

    void SetRange(int min, int max);
    // Kept within the range; repaints only when the value changes.
    void SetValue(int value);
    int GetValue() const { return Value; }
    int GetRangeMin() const { return Min; }
    int GetRangeMax() const { return Max; }
    // LED style: one LED for every spacing units of the range, each filling
    // thicknessPercent of its place; a spacing of 0 draws a solid bar.
    void SetLed(int spacing, int thicknessPercent = 90);
    void SetColor(COLORREF color);

protected:
    const char* GetClassName() const override { return "KxGauge"; }
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

private:
    void PaintLeds(TDC& dc, const TRect& bar, int filled, int length);
    void Repaint() const;

    bool IsHorizontal;
    int Margin;
    int Min = 0, Max = 100;
    int Value = 0;
    int LedSpacing = 0;
    int LedThickness = 90;
    COLORREF Color = RGB(0, 0, 255);
};
