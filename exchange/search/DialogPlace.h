// Where a dialog whose saved place may lie off the screen (the display
// changed since) goes: the saved top-left corner moved just enough that the
// whole dialog is inside the work area; a dialog larger than the area keeps
// its top-left corner inside it.
#pragma once

#include <cstdint>

struct TPlace {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

TPlace PlaceInArea(TPlace saved, std::int32_t width, std::int32_t height, std::int32_t left, std::int32_t top,
                   std::int32_t right, std::int32_t bottom);
