#include "image/win32/OrthoPal.h"

#include <vector>

TOrthoPal::TOrthoPal()
{
    std::vector<uint8_t> block(OrthoPaletteBytes);
    BuildOrthoPalette(block.data());
    palette_ = CreatePalette(reinterpret_cast<const LOGPALETTE*>(block.data()));
}

TOrthoPal::~TOrthoPal()
{
    if (palette_)
        DeleteObject(palette_);
}

PaletteTable PaletteTableFromHandle(HPALETTE palette)
{
    PaletteTable table;
    if (!palette)
        return table;
    PALETTEENTRY entries[256];
    UINT count = GetPaletteEntries(palette, 0, 256, entries);
    for (UINT i = 0; i < count && i < 256; ++i)
        table.entries[i] = {entries[i].peRed, entries[i].peGreen, entries[i].peBlue};
    table.count = count > 256 ? 256 : count;
    return table;
}
