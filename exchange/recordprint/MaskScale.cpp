/*
 * Shrinks a mask to the paper: ShrinkFactor finds the divisor, and ScaleRect applies it to each
 * rectangle.
 */
#include "exchange/recordprint/MaskScale.h"

#include <algorithm>

double ShrinkFactor(const TRect& extent, double printWidth, double printHeight)
{
    // An extent of 600 x 400 on 500 x 400 gives 1.2.
    if (extent.right > printWidth || extent.bottom > printHeight)
        return std::max(extent.right / printWidth, extent.bottom / printHeight);
    return 0;
}

TRect ScaleRect(const TRect& rect, double factor)
{
    if (!(factor > 0))
        return rect;
    // From 5 to 16 by 2 gives 2 to 7, so equal widths stay equal wherever they start.
    const int left = int(rect.left / factor), top = int(rect.top / factor);
    return TRect(left, top, int(left + rect.Width() / factor), int(top + rect.Height() / factor));
}

TRect WidenTitle(TRect rect, int titleWidth)
{
    const int w = rect.Width();
    // A title 100 wide in a box of 80 fits this limit; in one of 70 it doesn't.
    if (w > 0 && titleWidth > 0 && w < titleWidth && titleWidth - w <= titleWidth / 4.0)
        rect.left = rect.right - titleWidth - 1;
    return rect;
}
