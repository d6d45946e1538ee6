/*
 * Builds one shared colour table on first use and hands it out as a palette block or a
 * PaletteTable, which can instead take a bitmap's own colours for the nearest-colour search.
 */
#include "image/Palette.h"

#include "support/ByteOrder.h"

const std::array<RgbColour, 256>& OrthoPaletteTable()
{
    // The eight steps of 255 / 7, rounded.
    static constexpr uint8_t level[8] = {0, 36, 73, 109, 146, 182, 219, 255};
    static const std::array<RgbColour, 256> table = [] {
        std::array<RgbColour, 256> t{};
        // Entry 75 has indices 2, 2 and 3, giving 73, 73, 255.
        for (int i = 0; i < 256; ++i)
            t[i] = {level[i >> 5], level[(i >> 2) & 7], uint8_t(85 * (i & 3))};
        return t;
    }();
    return table;
}

// The caller's block must hold OrthoPaletteBytes, 1028 bytes.
void BuildOrthoPalette(uint8_t* block)
{
    PutU16(block, 0x300);
    PutU16(block + 2, 256);
    const auto& table = OrthoPaletteTable();
    for (int i = 0; i < 256; ++i) {
        uint8_t* e = block + 4 + 4 * i;
        e[0] = table[i].red;
        e[1] = table[i].green;
        e[2] = table[i].blue;
        e[3] = 0;
    }
}

PaletteTable PaletteTable::FromDib(const TDib& dib)
{
    PaletteTable p;
    // The cap keeps the loop inside the 256 entries.
    p.count = dib.NumColors() > 256 ? 256 : dib.NumColors();
    for (uint32_t i = 0; i < p.count; ++i) {
        RgbQuad q = dib.GetColor(i);
        p.entries[i] = {q.red, q.green, q.blue};
    }
    return p;
}

PaletteTable PaletteTable::Ortho()
{
    PaletteTable p;
    p.entries = OrthoPaletteTable();
    p.count = 256;
    return p;
}

uint8_t PaletteTable::NearestIndex(RgbColour c) const
{
    uint32_t best = 0;
    uint32_t bestDistance = UINT32_MAX;
    for (uint32_t i = 0; i < count; ++i) {
        int dr = int(entries[i].red) - c.red;
        int dg = int(entries[i].green) - c.green;
        int db = int(entries[i].blue) - c.blue;
        uint32_t d = uint32_t(dr * dr + dg * dg + db * db);
        // Strictly less keeps the earliest of equal entries. Distances reach at most 3 x 255 x 255
        // = 195075, so entry 0 always replaces the start value; an empty palette returns 0.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return uint8_t(best);
}
