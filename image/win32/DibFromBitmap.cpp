// A packed bitmap copied from a device-dependent bitmap (the screen print).
#include <windows.h>

#include <cstring>

#include "image/Bmp.h"
#include "image/Dib.h"

namespace {

// A display depth the packed forms do not have is read as the next one up.
int16_t PackedBitCount(int bits)
{
    if (DibValidBitCount(bits))
        return int16_t(bits);
    if (bits < 4)
        return 4;
    if (bits < 8)
        return 8;
    return bits < 16 ? 16 : 24;
}

} // namespace

_TDIB::_TDIB(HBITMAP__* bitmap, HPALETTE__* palette) : _TDIB()
{
    BITMAP description;
    if (!bitmap || !GetObject(bitmap, sizeof description, &description))
        return;
    Width = description.bmWidth;
    Height = description.bmHeight;
    BitCount = PackedBitCount(description.bmPlanes * description.bmBitsPixel);
    ColourCount = PaletteEntries(BitCount);
    if (AllocateBitmap() != ImageOk)
        return;

    // The system writes its own sizes into the header; ours stand.
    uint8_t header[DibInfoHeaderSize];
    std::memcpy(header, BitmapAddress, sizeof header);
    HDC screen = GetDC(nullptr);
    HPALETTE previous = palette ? SelectPalette(screen, palette, FALSE) : nullptr;
    int rows = GetDIBits(screen, bitmap, 0, UINT(Height), PixelAddress, reinterpret_cast<BITMAPINFO*>(BitmapAddress),
                         DIB_RGB_COLORS);
    if (previous)
        SelectPalette(screen, previous, FALSE);
    ReleaseDC(nullptr, screen);
    std::memcpy(BitmapAddress, header, sizeof header);
    if (rows == 0)
        ReleaseDib();
}
