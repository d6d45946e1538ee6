/*
 * Fits a saved dialog corner into an area, treating each axis on its own.
 */
#include "exchange/search/DialogPlace.h"

#include <algorithm>

namespace {

std::int32_t Inside(std::int32_t at, std::int32_t size, std::int32_t low, std::int32_t high)
{
    // With at 900, size 300 and 0 to 1000 the result is 700. Size 1200 gives -200, which max,
    // applied last, lifts to 0.
    return std::max(low, std::min(at, high - size));
}

} // namespace

TPlace PlaceInArea(TPlace saved, std::int32_t width, std::int32_t height, std::int32_t left, std::int32_t top,
                   std::int32_t right, std::int32_t bottom)
{
    return TPlace{Inside(saved.X, width, left, right), Inside(saved.Y, height, top, bottom)};
}
