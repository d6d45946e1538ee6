/*
 * Creates GDI objects, reads their properties back and converts fonts between the stored and the
 * Windows form. Constructors pass the new handle to TGdiObject together with ownership. A failed
 * creation throws nothing: it leaves a null handle, which IsValid reports.
 */
#include "framework/Gdi.h"

#include <cstring>
#include <vector>

TGdiObject::~TGdiObject()
{
    // GDI does not delete a pen or brush that is still selected into a device context, so deselect
    // it before its object goes.
    if (Owned && Handle)
        DeleteObject(Handle);
}

LOGFONTA ToLOGFONT(const TLogFont& f)
{
    LOGFONTA font{};
    font.lfHeight = f.lfHeight;
    font.lfWidth = f.lfWidth;
    font.lfEscapement = f.lfEscapement;
    font.lfOrientation = f.lfOrientation;
    font.lfWeight = f.lfWeight;
    font.lfItalic = f.lfItalic;
    font.lfUnderline = f.lfUnderline;
    font.lfStrikeOut = f.lfStrikeOut;
    font.lfCharSet = f.lfCharSet;
    font.lfOutPrecision = f.lfOutPrecision;
    font.lfClipPrecision = f.lfClipPrecision;
    font.lfQuality = f.lfQuality;
    font.lfPitchAndFamily = f.lfPitchAndFamily;
    // The copy below takes the whole array, so both face names must have the same size.
    static_assert(sizeof font.lfFaceName == sizeof f.lfFaceName);
    std::memcpy(font.lfFaceName, f.lfFaceName, sizeof font.lfFaceName);
    // Terminates a stored name that fills the whole array; at most 31 characters survive.
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return font;
}

// The stored form keeps 16-bit sizes; larger values are clamped.
TLogFont FromLOGFONT(const LOGFONTA& font)
{
    // A bare cast would wrap: 40000 would become -25536, where clamping gives 32767.
    auto i16 = [](LONG v) { return std::int16_t(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    TLogFont f;
    f.lfHeight = i16(font.lfHeight);
    f.lfWidth = i16(font.lfWidth);
    f.lfEscapement = i16(font.lfEscapement);
    f.lfOrientation = i16(font.lfOrientation);
    f.lfWeight = i16(font.lfWeight);
    f.lfItalic = font.lfItalic;
    f.lfUnderline = font.lfUnderline;
    f.lfStrikeOut = font.lfStrikeOut;
    f.lfCharSet = font.lfCharSet;
    f.lfOutPrecision = font.lfOutPrecision;
    f.lfClipPrecision = font.lfClipPrecision;
    f.lfQuality = font.lfQuality;
    f.lfPitchAndFamily = font.lfPitchAndFamily;
    std::memcpy(f.lfFaceName, font.lfFaceName, sizeof f.lfFaceName);
    f.lfFaceName[sizeof f.lfFaceName - 1] = '\0';
    return f;
}

TFont::TFont(const LOGFONTA& font) : TGdiObject(CreateFontIndirectA(&font), true) {}

TFont::TFont(const TLogFont& font) : TFont(ToLOGFONT(font)) {}

LOGFONTA TFont::GetLogFont() const
{
    // Stays all zero if the query fails.
    LOGFONTA font{};
    GetObjectA(GetHandle(), sizeof font, &font);
    return font;
}

TBrush::TBrush(COLORREF color) : TGdiObject(CreateSolidBrush(color), true) {}

// With a width above 1, GDI draws the dashed and dotted styles as solid.
TPen::TPen(COLORREF color, int width, int style) : TGdiObject(CreatePen(style, width, color), true) {}

// Pass a window or screen context for colour: a fresh memory context holds a monochrome bitmap,
// and so would yield another.
TBitmap::TBitmap(HDC compatible, int width, int height)
    : TGdiObject(CreateCompatibleBitmap(compatible, width, height), true)
{
}

TBitmap::TBitmap(HINSTANCE instance, int resourceId)
    : TGdiObject(LoadBitmapA(instance, MAKEINTRESOURCEA(resourceId)), true)
{
}

BITMAP TBitmap::Info() const
{
    // Zeroed first, so a bitmap that failed to load reports width and height 0.
    BITMAP info{};
    if (IsValid())
        GetObjectA(GetHandle(), sizeof info, &info);
    return info;
}

int TBitmap::Width() const { return Info().bmWidth; }
int TBitmap::Height() const { return Info().bmHeight; }

namespace {

HPALETTE MakePalette(const PALETTEENTRY* entries, int count)
{
    // A count outside 1 to 256 makes no palette, and the TPalette is then invalid.
    if (count <= 0 || count > 256)
        return nullptr;
    // LOGPALETTE already contains one entry, so the block has one to spare. CreatePalette copies
    // the entries, so it can be freed on return.
    std::vector<BYTE> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * size_t(count));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(count);
    std::memcpy(palette->palPalEntry, entries, sizeof(PALETTEENTRY) * size_t(count));
    return CreatePalette(palette);
}

} // namespace

TPalette::TPalette(const PALETTEENTRY* entries, int count) : TGdiObject(MakePalette(entries, count), true) {}

int TPalette::GetNumEntries() const
{
    // For a palette GetObject writes just a 16-bit entry count, hence the WORD.
    WORD count = 0;
    return IsValid() && GetObjectA(GetHandle(), sizeof count, &count) ? count : 0;
}
