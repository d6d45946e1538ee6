/*
 * Fills a rectangle of a device context according to the kind of background: with a solid or
 * pattern brush, with gradient bands, or with a picture drawn through DrawDib. PaintBackground
 * picks the painter and falls back to the window colour when no brush can be made or when the
 * picture or the DrawDib handle is missing. The brush, gradient and tile painters leave the result
 * of GrowByOffset in the caller's rect; the stretched picture and the fallback do not change it.
 */
#include "views/mask/win32/BackgroundPaint.h"

#include "views/mask/BackgroundGeometry.h"

namespace {

constexpr int FirstPatternBitmap = 9000;

RECT ToRect(const TRect& r)
{
    return RECT{r.left, r.top, r.right, r.bottom};
}

void FillWith(HDC dc, const TRect& rect, HBRUSH brush)
{
    const RECT r = ToRect(rect);
    FillRect(dc, &r, brush);
}

void FillWindowColour(HDC dc, const TRect& rect, TPoint offset)
{
    // The rectangle is moved, not grown: 0, 0, 100, 50 with an offset of 0, 20 fills 0, 20, 100,
    // 70.
    FillWith(dc, TRect(rect.left + offset.x, rect.top + offset.y, rect.right + offset.x, rect.bottom + offset.y),
             GetSysColorBrush(COLOR_WINDOW));
}

void PaintBrush(HDC dc, TRect& rect, TPoint offset, HBRUSH brush)
{
    rect = GrowByOffset(rect, offset);
    UnrealizeObject(brush);
    POINT origin{0, 0};
    GetDCOrgEx(dc, &origin);
    // The pattern's phase comes from the origin of the DC and not from rect, so it does not depend
    // on which rectangle is being filled.
    SetBrushOrgEx(dc, origin.x, origin.y, nullptr);
    FillWith(dc, rect, brush);
}

void PaintGradient(const TBackground& background, HDC dc, TRect& rect, TPoint offset)
{
    rect = GrowByOffset(rect, offset);
    // The inverse kind swaps the two end colours; the bands themselves are worked out in the same
    // way.
    const bool inverse = background.Type == TBackground::InverseGradient;
    for (const TGradientBand& band : GradientBands(rect, inverse ? background.Color2 : background.Color1,
                                                   inverse ? background.Color1 : background.Color2)) {
        HBRUSH brush = CreateSolidBrush(band.Color);
        FillWith(dc, band.Rect, brush);
        // Deleted within its own turn, so that a long run of bands does not pile up GDI handles.
        DeleteObject(brush);
    }
}

BITMAPINFOHEADER* Header(const TDib& picture)
{
    // DrawDib takes pointers that are not const, hence the cast; the block has to begin with the
    // bitmap header.
    return reinterpret_cast<BITMAPINFOHEADER*>(const_cast<std::uint8_t*>(picture.Block().Data()));
}

void PaintStretched(const TDib& picture, HDC dc, const TRect& rect, HDRAWDIB drawDib)
{
    // TRUE realizes the palette as a background one. It has to happen before the drawing, because
    // DDF_SAME_HDC makes DrawDibDraw rely on what is already set up in the DC.
    DrawDibRealize(drawDib, dc, TRUE);
    DrawDibDraw(drawDib, dc, rect.left, rect.top, rect.Width(), rect.Height(), Header(picture),
                const_cast<TDib&>(picture).Bits(), 0, 0, picture.Width(), picture.Height(), DDF_SAME_HDC);
}

void PaintTiled(const TDib& picture, HDC dc, TRect& rect, TPoint offset, HDRAWDIB drawDib)
{
    DrawDibRealize(drawDib, dc, TRUE);
    rect = GrowByOffset(rect, offset);
    for (const TRect& tile : PictureTiles(rect, picture.Width(), picture.Height()))
        DrawDibDraw(drawDib, dc, tile.left, tile.top, tile.Width(), tile.Height(), Header(picture),
                    const_cast<TDib&>(picture).Bits(), 0, 0, tile.Width(), tile.Height(), DDF_SAME_HDC);
}

}  // namespace

HBRUSH CreateBackgroundBrush(const TBackground& background)
{
    if (background.Type == TBackground::Colour)
        return CreateSolidBrush(background.Color1);
    if (background.Type != TBackground::PatternBrush || background.Pattern >= TBackground::PatternCount)
        return nullptr;
    // Pattern n is the bitmap resource 9000 + n of the running executable, so pattern 3 loads
    // 9003.
    HBITMAP bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(FirstPatternBitmap + background.Pattern));
    if (!bitmap)
        return nullptr;
    HBRUSH brush = CreatePatternBrush(bitmap);
    // The brush keeps its own copy of the bitmap, which can therefore go at once.
    DeleteObject(bitmap);
    return brush;
}

void PaintBackground(const TBackground& background, HDC dc, TRect& rect, TPoint offset, HDRAWDIB drawDib)
{
    // A picture that is present but not OK counts as none.
    const TDib* picture = background.Dib && background.Dib->IsOk() ? background.Dib.get() : nullptr;
    switch (background.Type) {
    case TBackground::PatternBrush:
    case TBackground::Colour:
        if (HBRUSH brush = CreateBackgroundBrush(background)) {
            PaintBrush(dc, rect, offset, brush);
            DeleteObject(brush);
            return;
        }
        break;
    case TBackground::Gradient:
    case TBackground::InverseGradient:
        PaintGradient(background, dc, rect, offset);
        return;
    case TBackground::StretchedPicture:
        if (picture && drawDib) {
            PaintStretched(*picture, dc, rect, drawDib);
            return;
        }
        break;
    case TBackground::TiledPicture:
        // Tiling steps by the picture's size, so a width or height of zero goes to the fallback.
        if (picture && drawDib && picture->Width() > 0 && picture->Height() > 0) {
            PaintTiled(*picture, dc, rect, offset, drawDib);
            return;
        }
        break;
    default: break;
    }
    FillWindowColour(dc, rect, offset);
}

HDRAWDIB BackgroundDrawDib()
{
    // Opened by the first call. A null result is kept as well, and PaintBackground then leaves
    // pictures out.
    static HDRAWDIB shared = DrawDibOpen();
    return shared;
}
