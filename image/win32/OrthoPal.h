#pragma once
// The program's fixed 3-3-2 palette as a window-system palette, and the
// window system's palettes as tables for the row conversions.
#include <windows.h>

#include "image/Palette.h"

class TOrthoPal {
public:
    TOrthoPal();
    ~TOrthoPal();
    TOrthoPal(const TOrthoPal&) = delete;
    TOrthoPal& operator=(const TOrthoPal&) = delete;

    HPALETTE GetHandle() const { return palette_; }
    operator HPALETTE() const { return palette_; }

private:
    HPALETTE palette_ = nullptr;
};

// The entries of a palette handle (at most 256).
PaletteTable PaletteTableFromHandle(HPALETTE palette);
