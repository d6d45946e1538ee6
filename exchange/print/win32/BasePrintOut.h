// The page frame of a single-picture print-out. TBasePrintOutInfo is the
// page setup (title, page number, their fonts and places, margins, picture
// size); TBasePrintOut sets the printer's units to typographic points with
// the origin at the printable area's corner, prints the title in the top
// margin and the page number in the bottom margin, and draws pictures
// scaled into a rectangle. The job has one page.
#pragma once

#include "framework/Gdi.h"
#include "framework/Printout.h"
#include "support/FontData.h"
#include "support/string.h"

#include <cstdint>
#include <memory>

class TDib;

// The whole picture stretched into the rectangle (colour on colour, copied).
void StretchDibInto(TDC& dc, const TDib& dib, const TRect& into);

class TBasePrintOutInfo {
public:
    TBasePrintOutInfo();
    virtual ~TBasePrintOutInfo() = default;
    TBasePrintOutInfo(const TBasePrintOutInfo& other) { *this = other; }
    // Copies every setting and builds the two font objects anew from the
    // copied font records.
    TBasePrintOutInfo& operator=(const TBasePrintOutInfo& other);
    // The font objects from the font records, sized in whole points.
    void MakeFonts();

    std::uint16_t ShowPageNumber = 0;
    std::uint16_t ShowTitle = 0;
    string PageTitle;
    double MarginLeft = 20.0, MarginTop = 20.0, MarginRight = 20.0, MarginBottom = 20.0;  // mm
    TFontData PageNumberFont;
    TFontData PageTitleFont;
    std::unique_ptr<TFont> PageTitleFontObject;
    std::unique_ptr<TFont> PageNumberFontObject;
    std::uint16_t TitleAlignment = 1;       // 0 left, 1 centred, 2 right
    std::uint16_t PageNumberAlignment = 1;
    std::uint16_t PictureFlags = 0x05;      // PictureFlag bits
    double PictureWidth = 100.0, PictureHeight = 100.0;  // mm
};

class TBasePrintOut : public TPrintout {
public:
    explicit TBasePrintOut(const char* title) : TPrintout(title) {}

    void SetPrintParams(TPrintDC* dc, TSize pageSize) override;
    void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) override;
    void BeginPrinting() override { PageCounter = 1; }
    bool HasPage(int) override { return !Done; }
    void PrintPage(int page, TRect& rect, unsigned flags) override;

    TBasePrintOutInfo Settings;

protected:
    // Points as the unit, then the title and page number the setup asks for.
    void StartPage();
    // Moves the origin to that point (in points) of the printable area.
    void SetOrigin(double x, double y);
    // The source rectangle of the picture into the destination rectangle,
    // scaled with stretch, else copied unscaled from the source's corner.
    void DrawDib(const TDib& dib, int srcLeft, int srcTop, int srcRight, int srcBottom, int dstLeft, int dstTop,
                 int dstRight, int dstBottom, bool stretch);

    // In points; margins from the printable area's edge.
    double LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    std::uint16_t PageCounter = 1;
    double PageWidth = 0, PageHeight = 0;
    double PrintableWidth = 0, PrintableHeight = 0;
    double OffsetX = 0, OffsetY = 0;
    double PixelsPerPointX = 1, PixelsPerPointY = 1;
    std::uint16_t Done = 0;

private:
    // One line of text at y = 0 of the current origin, placed across the
    // printable width by alignment.
    void WriteLine(const char* text, TFont* font, COLORREF color, std::uint16_t alignment);
    // The character height of the font, without external leading.
    int CharHeight(TFont* font);
};
