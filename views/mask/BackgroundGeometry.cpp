/*
 * Works out the rectangles and colours for filling a background and draws nothing itself; callers
 * get lists in painting order, top to bottom and left to right.
 */
#include "views/mask/BackgroundGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace {

int Channel(std::uint32_t color, int shift)
{
    return int((color >> shift) & 0xFF);
}

}  // namespace

std::vector<TGradientBand> GradientBands(const TRect& rect, std::uint32_t start, std::uint32_t end)
{
    std::vector<TGradientBand> bands;
    const int height = rect.Height();
    if (height <= 0)
        return bands;
    const int count = height / GradientBandHeight + (height % GradientBandHeight ? 1 : 0);
    int steps[3] = {0, 0, 0};
    // A single band keeps the start colour, and the test avoids dividing by zero. A height of 20
    // gives 3 bands; a channel going from 0 to 255 steps by 127 and takes 0, 127 and 254.
    if (count > 1)
        for (int c = 0; c < 3; ++c)
            steps[c] = (Channel(end, 8 * c) - Channel(start, 8 * c)) / (count - 1);
    for (int i = 0; i < count; ++i) {
        std::uint32_t color = 0;
        for (int c = 0; c < 3; ++c)
            color |= std::uint32_t(std::clamp(Channel(start, 8 * c) + i * steps[c], 0, 255)) << (8 * c);
        const int top = rect.top + GradientBandHeight * i;
        bands.push_back({TRect(rect.left, top, rect.right, top + GradientBandHeight), color});
    }
    return bands;
}

std::vector<TRect> PictureTiles(const TRect& rect, int pictureWidth, int pictureHeight)
{
    std::vector<TRect> tiles;
    // A picture size of 0 would keep the loops below from ever ending.
    if (pictureWidth <= 0 || pictureHeight <= 0 || rect.Width() <= 0 || rect.Height() <= 0)
        return tiles;
    // A width of 100 with a picture of 40 gives tiles of 40, 40 and 20.
    for (int y = rect.top; y < rect.bottom; y += pictureHeight)
        for (int x = rect.left; x < rect.right; x += pictureWidth)
            tiles.push_back(TRect(x, y, std::min(x + pictureWidth, rect.right), std::min(y + pictureHeight, rect.bottom)));
    return tiles;
}

TRect GrowByOffset(const TRect& rect, const TPoint& offset)
{
    return TRect(rect.left, rect.top, rect.right + std::abs(offset.x), rect.bottom + std::abs(offset.y));
}
