// A mask on paper: one mask pixel per point, shrunk uniformly when the
// mask does not fit inside the margins.
#pragma once

#include "support/Geometry.h"

// 0 when the mask's extent fits the print area, else the larger of its
// overshoots; the area must be printable (above 0 both ways).
double ShrinkFactor(const TRect& extent, double printWidth, double printHeight);
// The rectangle divided by the factor (unchanged for 0), sizes taken from
// the unscaled rectangle.
TRect ScaleRect(const TRect& rect, double factor);
// A title rectangle that holds at least three quarters of the title's
// printed width grows to the left to hold all of it.
TRect WidenTitle(TRect rect, int titleWidth);
