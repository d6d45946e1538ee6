/*
 * Palettes are converted both ways here: a built byte block becomes a window-system palette, and a
 * handle's entries become a table.
 */
#include "image/win32/OrthoPal.h"

#include <vector>

namespace {

// The palette as a LOGPALETTE block: version, count, then the entries.
std::vector<uint8_t> OrthoPaletteBlock()
{
    std::vector<uint8_t> block(OrthoPaletteBytes);
    BuildOrthoPalette(block.data());
    return block;
}

} // namespace

// The entries start behind 4 bytes of version and count. The temporary block lives until the base
// constructor returns.
TOrthoPal::TOrthoPal()
    : TPalette(reinterpret_cast<const PALETTEENTRY*>(OrthoPaletteBlock().data() + 4), 256)
{
}

PaletteTable PaletteTableFromHandle(HPALETTE palette)
{
    PaletteTable table;
    if (!palette)
        return table;
    PALETTEENTRY entries[256];
    // A failed call returns 0, which gives an empty table.
    UINT count = GetPaletteEntries(palette, 0, 256, entries);
    for (UINT i = 0; i < count && i < 256; ++i)
        table.entries[i] = {entries[i].peRed, entries[i].peGreen, entries[i].peBlue};
    table.count = count > 256 ? 256 : count;
    return table;
}
