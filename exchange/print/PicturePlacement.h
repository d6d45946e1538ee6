// Where a picture goes on a page: its size in points by the page setup's
// picture flags, centred in the printable area.
#pragma once

#include <cstdint>

namespace PictureFlag {
constexpr std::uint16_t FitPage = 0x01;     // fit the picture to the page
constexpr std::uint16_t FixedSize = 0x02;   // the fixed width and height
constexpr std::uint16_t KeepAspect = 0x04;  // keep the picture's aspect ratio
constexpr std::uint16_t HideOptions = 0x08; // the dialog hides the picture options
}

struct TPicturePlace {
    bool Draw = false;  // false: nothing to draw (no area or no picture)
    int X = 0, Y = 0, W = 0, H = 0;  // points from the printable area's corner
};

// The picture of dw x dh pixels on a printable area of width x height
// points; fixed sizes in millimetres. An empty area or picture draws nothing.
TPicturePlace PlacePicture(std::uint16_t flags, double width, double height, std::int32_t dw, std::int32_t dh,
                           double fixedWidthMM, double fixedHeightMM);
