// What the two percent controls draw, as numbers: the bar's right edge and
// the centred text. Both draw a sunken frame at 4 and 5 pixels from the
// edge and fill the bar from 6, 6 to BarRight, h - 6.
#pragma once

#include <string>

// The right edge of the bar of a control w pixels wide at value percent.
int BarRight(int w, double value);

// The bar's text: the truncated value and " %", empty at 0.
std::string PercentBarText(double value);
// The popup's text: the truncated value and " % ...", also at 0.
std::string PercentWindowText(double value);

// The value after a step of increment, never above 100.
double SteppedValue(double value, int increment);
