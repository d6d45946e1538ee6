/*
 * Turns a percentage into the bar's right edge, the text shown and the next value.
 */
#include "install/ui/PercentGeometry.h"

int BarRight(int w, double value)
{
    // Six pixels stay free at each side: w = 212 at 50 percent gives 200 * 50 * 0.01 + 6 = 106.
    return int((w - 12) * value * 0.01 + 6);
}

std::string PercentBarText(double value)
{
    return int(value) == 0 ? std::string() : std::to_string(int(value)) + " %";
}

std::string PercentWindowText(double value)
{
    return std::to_string(int(value)) + " % ...";
}

double SteppedValue(double value, int increment)
{
    value += increment;
    return value > 100 ? 100 : value;
}
