/*
 * The picture is composed off screen: the background is copied into the work bitmap, then the
 * picture is stretched over it, in two passes if one colour is transparent. The destination is
 * only read from, so showing the result is left to the caller. Both bitmaps are created when null,
 * handed back by reference and not deleted here, so later calls can reuse them.
 */
#include "image/win32/PaintDib.h"

#include <optional>
#include <vector>

#include "image/Transparency.h"

namespace {

// A palette of the picture's colours, for displays of at most 8 bits.
HPALETTE PaletteOfDib(const TDib& dib)
{
    UINT count = dib.NumColors() > 256 ? 256 : dib.NumColors();
    if (count == 0)
        return nullptr;
    // LOGPALETTE already contains one entry, so the block is one entry larger than needed.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + count * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = WORD(count);
    for (UINT i = 0; i < count; ++i) {
        RgbQuad c = dib.GetColor(i);
        logical->palPalEntry[i] = {c.red, c.green, c.blue, 0};
    }
    return CreatePalette(logical);
}

void Stretch(HDC dc, POINT offset, SIZE drawing, TDib& dib, DWORD rop)
{
    StretchDIBits(dc, offset.x, offset.y, drawing.cx, drawing.cy, 0, 0, dib.Width(), dib.Height(), dib.Bits(),
                  reinterpret_cast<const BITMAPINFO*>(dib.Block().Data()), DIB_RGB_COLORS, rop);
}

// Copies `size` pixels at `from` in one context to the origin of another.
void CopyArea(HDC to, HDC from, POINT at, SIZE size)
{
    BitBlt(to, 0, 0, size.cx, size.cy, from, at.x, at.y, SRCCOPY);
}

} // namespace

void PaintDib(HDC destination, SIZE frame, SIZE drawing, POINT background, POINT offset, COLORREF transparentColour,
              bool keepBackground, bool transparent, HBITMAP& work, HBITMAP& backgroundBitmap, TDib& dib)
{
    if (!dib.IsOk())
        return;
    if (!work)
        work = CreateCompatibleBitmap(destination, frame.cx, frame.cy);
    HDC workDc = CreateCompatibleDC(destination);
    HGDIOBJ previousBitmap = SelectObject(workDc, work);

    HPALETTE palette = nullptr, previousPalette = nullptr;
    if (GetDeviceCaps(destination, BITSPIXEL) * GetDeviceCaps(destination, PLANES) <= 8
        && (palette = PaletteOfDib(dib)) != nullptr) {
        previousPalette = SelectPalette(workDc, palette, FALSE);
        RealizePalette(workDc);
    }
    // This mode drops surplus pixels instead of blending them. Blended edges in the mask would be
    // neither black nor white and would spoil the AND and OR steps.
    SetStretchBltMode(workDc, COLORONCOLOR);
    SetStretchBltMode(destination, COLORONCOLOR);

    if (keepBackground) {
        HDC keptDc = CreateCompatibleDC(destination);
        // The background is taken from the destination once; later calls start from this kept
        // copy, without what has been drawn there since.
        if (!backgroundBitmap) {
            backgroundBitmap = CreateCompatibleBitmap(destination, frame.cx, frame.cy);
            HGDIOBJ old = SelectObject(keptDc, backgroundBitmap);
            CopyArea(keptDc, destination, background, frame);
            SelectObject(keptDc, old);
        }
        HGDIOBJ old = SelectObject(keptDc, backgroundBitmap);
        CopyArea(workDc, keptDc, POINT{0, 0}, frame);
        SelectObject(keptDc, old);
        DeleteDC(keptDc);
    } else {
        CopyArea(workDc, destination, background, frame);
    }

    // The passes keep a copy of what they change: made only when asked for.
    std::optional<TransparencyPasses> passes;
    if (transparent)
        passes.emplace(dib, RgbQuad{GetBValue(transparentColour), GetGValue(transparentColour),
                                    GetRValue(transparentColour), 0});
    if (passes && passes->Supported()) {
        // Where the mask is white, AND keeps the background and OR with black leaves it: 0x5A &
        // 0xFF | 0 = 0x5A. Elsewhere AND clears it to 0 and OR puts in the picture's colour.
        passes->MaskPass();
        Stretch(workDc, offset, drawing, dib, SRCAND);
        passes->ColourPass();
        Stretch(workDc, offset, drawing, dib, SRCPAINT);
        passes->Restore();
    } else {
        Stretch(workDc, offset, drawing, dib, SRCCOPY);
    }

    if (palette) {
        // The palette has to leave the context before it can be deleted.
        SelectPalette(workDc, previousPalette, FALSE);
        DeleteObject(palette);
    }
    // A bitmap can be selected into only one context at a time, so the work bitmap is released for
    // the caller's use.
    SelectObject(workDc, previousBitmap);
    DeleteDC(workDc);
}
