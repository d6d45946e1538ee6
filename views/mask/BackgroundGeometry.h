// The arithmetic of painting a mask background: the bands of a gradient and
// the tiles of a repeated picture, apart from any device.
#pragma once

#include "support/Geometry.h"

#include <cstdint>
#include <vector>

// Gradients are painted in bands of this height.
constexpr int GradientBandHeight = 8;

struct TGradientBand {
    TRect Rect;
    std::uint32_t Color;  // 0x00BBGGRR
};

// The bands from start (top) to end (bottom) colour over rect: height / 8
// bands, one more for a remainder; each channel steps by (end - start) /
// (count - 1), truncated, and stays within 0..255. The last band may reach
// below rect. No bands for an empty rect.
std::vector<TGradientBand> GradientBands(const TRect& rect, std::uint32_t start, std::uint32_t end);

// The tiles of a picture of the given size repeated from rect's top left
// corner, each clipped to rect. None for a picture without width or height.
std::vector<TRect> PictureTiles(const TRect& rect, int pictureWidth, int pictureHeight);

// rect grown at the right and bottom by the size of a scroll offset, so
// that a fill reaches every scrolled-in pixel.
TRect GrowByOffset(const TRect& rect, const TPoint& offset);
