/*
 * Turns a pixel on the bar into the twips of the nearest scale mark, and builds a scale with the
 * screen's horizontal resolution.
 */
#include "highedit/tools/win32/RulerScale.h"

#include <cmath>

std::uint32_t TRulerScale::ToTwips(int x) const
{
    const double twips = double(x - Origin + Scroll) * TwipsPerInch / PixelsPerInch;
    if (twips <= 0)
        return 0;
    // With inches at 96 pixels per inch, 50 pixels are 750 twips; 750 / 180 rounds to mark 4, or
    // 720.
    return std::uint32_t(std::lround(std::round(twips / MarkTwips()) * MarkTwips()));
}

TRulerScale ScreenScale()
{
    TRulerScale scale;
    HDC screen = GetDC(nullptr);
    scale.PixelsPerInch = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return scale;
}
