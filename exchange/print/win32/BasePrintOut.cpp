/*
 * Lays out the single page of a picture print-out. SetPrintParams turns the device's figures and
 * the margins into points; PrintPage then calls StartPage, which sets a mapping of one logical
 * unit per point and writes title and page number into their margins. SetOrigin, CharHeight and
 * WriteLine rely on that geometry and mapping, so they belong after both steps. The font objects
 * come from the font records through MakeFonts and must be rebuilt when a record changes.
 */
#include "exchange/print/win32/BasePrintOut.h"
#include "image/TDib.h"
#include "storage/text/StoredForms.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint32_t DefaultFontFlags = 0x00052103;

TFontData DefaultFont()
{
    TFontData font;
    font.Flags = DefaultFontFlags;
    font.LogFont.lfHeight = -13;
    std::strcpy(font.LogFont.lfFaceName, "Courier New");
    // Tenths of a point, so 10 points. MakeFont derives the printed height from this and
    // overwrites the lfHeight set above.
    font.PointSize = 100;
    font.FontType = 0x6000;
    font.SizeMin = 1;
    font.SizeMax = 36;
    return font;
}

std::unique_ptr<TFont> MakeFont(const TFontData& data)
{
    TLogFont logFont = data.LogFont;
    // One logical unit is one point on the page, so the point size serves directly as the height;
    // fractions are dropped, and 125 gives 12.
    logFont.lfHeight = std::int16_t(data.PointSize / 10);
    return std::make_unique<TFont>(logFont);
}

} // namespace

TBasePrintOutInfo::TBasePrintOutInfo() : PageNumberFont(DefaultFont()), PageTitleFont(DefaultFont())
{
    MakeFonts();
}

// The copy constructor comes through here too. The fields are listed by hand because the font
// objects are held by unique_ptr and can't be copied; a new setting must be added to the list or
// it is lost in both kinds of copy.
TBasePrintOutInfo& TBasePrintOutInfo::operator=(const TBasePrintOutInfo& other)
{
    if (this == &other)
        return *this;
    ShowPageNumber = other.ShowPageNumber;
    ShowTitle = other.ShowTitle;
    PageTitle = other.PageTitle;
    MarginLeft = other.MarginLeft, MarginTop = other.MarginTop;
    MarginRight = other.MarginRight, MarginBottom = other.MarginBottom;
    PageNumberFont = other.PageNumberFont;
    PageTitleFont = other.PageTitleFont;
    TitleAlignment = other.TitleAlignment;
    PageNumberAlignment = other.PageNumberAlignment;
    PictureFlags = other.PictureFlags;
    PictureWidth = other.PictureWidth, PictureHeight = other.PictureHeight;
    MakeFonts();
    return *this;
}

// Replacing the pointers frees the previous font objects, so a raw pointer taken from them earlier
// is no longer valid.
void TBasePrintOutInfo::MakeFonts()
{
    PageTitleFontObject = MakeFont(PageTitleFont);
    PageNumberFontObject = MakeFont(PageNumberFont);
}

void TBasePrintOut::SetPrintParams(TPrintDC* dc, TSize pageSize)
{
    TPrintout::SetPrintParams(dc, pageSize);
    // Without a device the geometry of the previous call stays in place.
    if (!dc)
        return;
    PixelsPerPointX = dc->GetDeviceCaps(LOGPIXELSX) * double(PointsToInches(1.0));
    PixelsPerPointY = dc->GetDeviceCaps(LOGPIXELSY) * double(PointsToInches(1.0));
    // A device that reports no resolution counts as one pixel per point, which keeps the divisions
    // below and in StartPage from dividing by zero.
    if (!(PixelsPerPointX > 0))
        PixelsPerPointX = 1.0;
    if (!(PixelsPerPointY > 0))
        PixelsPerPointY = 1.0;
    OffsetX = dc->GetDeviceCaps(PHYSICALOFFSETX) / PixelsPerPointX;
    OffsetY = dc->GetDeviceCaps(PHYSICALOFFSETY) / PixelsPerPointY;
    PageWidth = double(MMToPoints(dc->GetDeviceCaps(HORZSIZE)));
    PageHeight = double(MMToPoints(dc->GetDeviceCaps(VERTSIZE)));
    // The setup counts margins from the paper's edge, but the device's origin lies inside its
    // unprintable border. A margin of 57 points with a border of 12 leaves 45; one narrower than
    // the border becomes 0.
    const auto margin = [](double mm, double offset) {
        const double points = double(MMToPoints(mm)) - offset;
        return points > 0 ? points : 0.0;
    };
    LeftMargin = margin(Settings.MarginLeft, OffsetX);
    RightMargin = margin(Settings.MarginRight, OffsetX);
    TopMargin = margin(Settings.MarginTop, OffsetY);
    BottomMargin = margin(Settings.MarginBottom, OffsetY);
    // Margins wider than the page make these negative, which PrintPage tests before it draws.
    PrintableWidth = PageWidth - LeftMargin - RightMargin;
    PrintableHeight = PageHeight - TopMargin - BottomMargin;
}

void TBasePrintOut::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage)
{
    minPage = maxPage = selFromPage = selToPage = 0;
}

void TBasePrintOut::PrintPage(int, TRect&, unsigned)
{
    if (PrintableWidth >= 0 && PrintableHeight >= 0)
        StartPage();
    // Set even when the margins leave no room, so that HasPage ends the job after this page.
    Done = 1;
}

void TBasePrintOut::SetOrigin(double x, double y)
{
    TPrintDC& dc = *GetPrintDC();
    // The viewport origin is in device pixels, hence the conversion: 45 points at 8 pixels per
    // point give 360.
    dc.SetViewportOrg(TPoint(int(x * PixelsPerPointX + 0.5), int(y * PixelsPerPointY + 0.5)));
    dc.MoveTo(TPoint(0, 0));
}

void TBasePrintOut::StartPage()
{
    TPrintDC& dc = *GetPrintDC();
    // The mode must come before the extents, because GDI ignores extents in its fixed-scale modes.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(TPoint(0, 0));
    dc.SetWindowOrg(TPoint(0, 0));
    dc.MoveTo(TPoint(0, 0));
    // The ratio of the two extents is the scale: at 8 pixels per point the window extent is 4096,
    // and 32767 / 4096 makes a unit about 8 pixels.
    dc.SetWindowExt(TSize(int(32767 / PixelsPerPointX + 0.5), int(32767 / PixelsPerPointY + 0.5)));
    dc.SetViewportExt(TSize(32767, 32767));
    if (Settings.ShowTitle) {
        const int h = CharHeight(Settings.PageTitleFontObject.get());
        // A title that doesn't fit the margin is left out. With a margin of 50 and a height of 12
        // it starts at 19.
        if (TopMargin > h) {
            SetOrigin(LeftMargin, (TopMargin - h) * 0.5);
            WriteLine(Settings.PageTitle.c_str(), Settings.PageTitleFontObject.get(), Settings.PageTitleFont.Color,
                      Settings.TitleAlignment);
        }
    }
    if (Settings.ShowPageNumber) {
        const int h = CharHeight(Settings.PageNumberFontObject.get());
        if (BottomMargin > h) {
            // On a page 800 high with a bottom margin of 50 and a height of 10, the number starts
            // at 750 + 20 = 770.
            SetOrigin(LeftMargin, PageHeight - BottomMargin + (BottomMargin - h) * 0.5);
            char number[16];
            std::snprintf(number, sizeof number, "-%d-", PageCounter);
            WriteLine(number, Settings.PageNumberFontObject.get(), Settings.PageNumberFont.Color,
                      Settings.PageNumberAlignment);
        }
    }
    ++PageCounter;
}

// The metrics come in logical units, so the result is in points only under StartPage's mapping.
int TBasePrintOut::CharHeight(TFont* font)
{
    TPrintDC& dc = *GetPrintDC();
    dc.SelectObject(*font);
    TEXTMETRICA metrics{};
    dc.GetTextMetrics(metrics);
    dc.RestoreObjects();
    return metrics.tmHeight;
}

void TBasePrintOut::WriteLine(const char* text, TFont* font, COLORREF color, std::uint16_t alignment)
{
    TPrintDC& dc = *GetPrintDC();
    dc.SelectObject(*font);
    const COLORREF oldColor = dc.SetTextColor(color);
    // The text alignment decides which part of the line sits at x: on a width of 400, left starts
    // at 0, centred has its middle at 200 and right ends at 400. Values other than 1 and 2 count
    // as left.
    const UINT oldAlign = dc.SetTextAlign((alignment == 2 ? TA_RIGHT : alignment == 1 ? TA_CENTER : TA_LEFT) | TA_TOP);
    const int x = alignment == 2 ? int(PrintableWidth) : alignment == 1 ? int(PrintableWidth * 0.5) : 0;
    dc.TextOut(TPoint(x, 0), text);
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldColor);
    dc.RestoreObjects();
}

void StretchDibInto(TDC& dc, const TDib& dib, const TRect& into)
{
    if (!dib.IsOk())
        return;
    dc.SetStretchBltMode(COLORONCOLOR);
    // The block begins with the bitmap header and is therefore passed as the BITMAPINFO; Bits()
    // supplies the pixels.
    StretchDIBits(dc, into.left, into.top, into.Width(), into.Height(), 0, 0, dib.Width(), dib.Height(), dib.Bits(),
                  reinterpret_cast<const BITMAPINFO*>(dib.Block().Data()), DIB_RGB_COLORS, SRCCOPY);
}

void TBasePrintOut::DrawDib(const TDib& dib, int srcLeft, int srcTop, int srcRight, int srcBottom, int dstLeft,
                            int dstTop, int dstRight, int dstBottom, bool stretch)
{
    if (!dib.IsOk())
        return;
    TPrintDC& dc = *GetPrintDC();
    dc.SetStretchBltMode(COLORONCOLOR);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib.Block().Data());
    const std::uint8_t* bits = dib.Bits();
    // Only the stretched form uses srcRight and srcBottom; the unscaled one copies as much as the
    // destination's size asks for.
    if (stretch)
        StretchDIBits(dc, dstLeft, dstTop, dstRight - dstLeft, dstBottom - dstTop, srcLeft, srcTop,
                      srcRight - srcLeft, srcBottom - srcTop, bits, info, DIB_RGB_COLORS, SRCCOPY);
    else
        SetDIBitsToDevice(dc, dstLeft, dstTop, dstRight - dstLeft, dstBottom - dstTop, srcLeft, srcTop, 0,
                          dib.Height(), bits, info, DIB_RGB_COLORS);
}
