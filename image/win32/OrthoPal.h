#pragma once
// The program's fixed 3-3-2 palette as a window-system palette, and the
// window system's palettes as tables for the row conversions.
#include <windows.h>

#include "framework/Gdi.h"
#include "image/Palette.h"

class TOrthoPal : public TPalette {
public:
    TOrthoPal();

    operator HPALETTE() const { return GetHandle(); }
};

// The entries of a palette handle (at most 256).
PaletteTable PaletteTableFromHandle(HPALETTE palette);
