#pragma once
// The program's fixed 256-colour palette, 3 bits red, 3 bits green, 2 bits
// blue: entry i has red = level[i >> 5], green = level[(i >> 2) & 7],
// blue = 85 x (i & 3), level = 0, 36, 73, 109, 146, 182, 219, 255.
#include <array>
#include <cstdint>

#include "image/TDib.h"

struct RgbColour {
    uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const RgbColour&, const RgbColour&) = default;
};

// The 256 entries, red, green, blue.
const std::array<RgbColour, 256>& OrthoPaletteTable();

// A logical palette in the window system's layout: u16 version 0x300,
// u16 count 256, then 256 entries red, green, blue, flags 0.
constexpr uint32_t OrthoPaletteBytes = 4 + 256 * 4;
void BuildOrthoPalette(uint8_t* block);

// A palette as the row conversions use it: up to 256 colours, with the
// nearest-colour search of the window system (least squared distance, the
// first such entry).
struct PaletteTable {
    std::array<RgbColour, 256> entries{};
    uint32_t count = 0;

    static PaletteTable FromDib(const TDib& dib);
    static PaletteTable Ortho();
    uint8_t NearestIndex(RgbColour colour) const;
};
