/*
 * Runs a record print-out through the printout framework's calls and holds the drawing helpers
 * shared by the mask, label and table pages. The constructor picks layout and fonts,
 * SetPrintParams turns the device's measures into Frame, HasPage looks ahead for a record, and
 * PrintPage passes control to the page method for the layout's kind. Those methods move
 * NextPosition forward and set Done when finished, while Stop, raised during the record walk, ends
 * the print-out after the page at hand.
 */
#include "exchange/recordprint/win32/KartolixPrintOut.h"

#include "app/App.h"
#include "app/ProgramObjects.h"
#include "exchange/print/win32/BasePrintOut.h"
#include "framework/Printer.h"
#include "image/TDib.h"
#include "storage/documents/DataManager.h"
#include "storage/lists/KLXMapFile.h"
#include "views/fields/FieldViewManager.h"

#include <cstdlib>

namespace {

// The printer's extents measure the wrap.
class TDCMeasure : public TTextMeasure {
public:
    explicit TDCMeasure(HDC dc) : DC(dc) {}
    int FitCount(const char* text, int n, unsigned width) override
    {
        int fit = 0;
        SIZE size;
        // A failed measurement counts as "all fits", which leaves the rest of the paragraph on one
        // line. The bound keeps the unsigned width from turning negative as an int.
        if (!GetTextExtentExPointA(DC, text, n, int(std::min(width, 0x7FFFFFFFu)), &fit, nullptr, &size))
            return n;
        return fit;
    }

private:
    HDC DC;
};

void PrintRecords(TWindow* parent, TKLXFieldViewManager& manager, std::int32_t record)
{
    TPrinter* printer = ProgramPrinter();
    if (!printer)
        return;
    TKartolixPrintOut printout(AppName, manager, 1, record);
    // On behalf of the window active now, as the print dialog's owner.
    TWindow* active = TWindow::FromHandle(GetActiveWindow());
    printer->Print(active ? active : parent, printout, true);
}

} // namespace

TPrinter* ProgramPrinter()
{
    auto* app = dynamic_cast<klx31App*>(TApplication::Current());
    return app ? app->GetPrinter() : nullptr;
}

std::unique_ptr<TFont> MakePrintFont(const TFontData& font)
{
    TLogFont logFont = font.LogFont;
    // PointSize is in tenths of a point, so 120 gives -12. A negative height asks Windows for the
    // character height without internal leading.
    logFont.lfHeight = std::int16_t(-std::abs(font.PointSize / 10));
    logFont.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    return std::make_unique<TFont>(logFont);
}

TKartolixPrintOut::TKartolixPrintOut(const char* title, TKLXFieldViewManager& manager, std::int16_t flag,
                                     std::int32_t record)
    : TPrintout(title), Manager(manager), Data(*manager.GetDataManager()), Records(Data, record),
      RecordPosition(record)
{
    RecordsToPrint = Records.Count();
    // Done is settled before a layout is looked for, so a print-out with nothing to print has no
    // first page.
    Done = flag == 0 || RecordsToPrint == 0;
    Layout = ChooseLayout(*Data.Lists[TKLXFileDataManager::PrintList], record != -1);
    // Without a layout the fonts stay null; Done keeps HasPage from touching either, and
    // SetPrintParams tests Layout itself.
    if (!Layout) {
        Done = 1;
        return;
    }
    TitleGdiFont = MakePrintFont(Layout->TitleFont);
    FieldGdiFont = MakePrintFont(Layout->FieldFont);
}

TKartolixPrintOut::~TKartolixPrintOut() = default;

// Frame depends on both the device and the layout, so it is built here, once a printer DC exists
// and before HasPage asks whether it is printable.
void TKartolixPrintOut::SetPrintParams(TPrintDC* dc, TSize pageSize)
{
    TPrintout::SetPrintParams(dc, pageSize);
    if (!dc || !Layout)
        return;
    Device.LogPixelsX = dc->GetDeviceCaps(LOGPIXELSX);
    Device.LogPixelsY = dc->GetDeviceCaps(LOGPIXELSY);
    Device.OffsetX = dc->GetDeviceCaps(PHYSICALOFFSETX);
    Device.OffsetY = dc->GetDeviceCaps(PHYSICALOFFSETY);
    Device.HorzSizeMM = dc->GetDeviceCaps(HORZSIZE);
    Device.VertSizeMM = dc->GetDeviceCaps(VERTSIZE);
    Frame = MakePageFrame(Device, *Layout);
}

void TKartolixPrintOut::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage)
{
    // The number of pages shows only as records are laid out; HasPage ends the print-out.
    minPage = maxPage = selFromPage = selToPage = 0;
}

bool TKartolixPrintOut::HasPage(int page)
{
    // Must come before the Printable test below, because SetUpLabels replaces the margins in
    // Frame.
    if (!Done && page == 1 && Layout->Kind == TPrintData::KindLabels)
        SetUpLabels();
    // Remains reads a record into the current values but leaves NextPosition alone, so the page
    // method finds the same record again.
    if (!Done && !(Frame.Printable() && Records.Remains(NextPosition)))
        Done = 1;
    if (Done)
        Records.ClearGauge();
    return !Done;
}

void TKartolixPrintOut::PrintPage(int, TRect&, unsigned)
{
    switch (Layout->Kind) {
    case TPrintData::KindMask: PrintMaskPage(); break;
    case TPrintData::KindLabels: PrintLabelPage(); break;
    case TPrintData::KindTable: PrintTablePage(); break;
    default: Done = 1; break;
    }
    // Tested after the page method, so a page begun before the stop is still completed.
    if (Stop)
        Done = 1;
}

// ---- the page

void TKartolixPrintOut::SetPageMapping(double x, double y)
{
    TPrintDC& dc = *GetPrintDC();
    // The mode goes first, since Windows ignores window and viewport extents in the fixed mapping
    // modes. The ratio of the two extents then sets the pixels per point on each axis.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(TPoint(int(x * Frame.PixelsPerPointX), int(y * Frame.PixelsPerPointY)));
    dc.SetWindowOrg(TPoint(0, 0));
    dc.MoveTo(TPoint(0, 0));
    dc.SetWindowExt(TSize(Frame.WindowExtentX(), Frame.WindowExtentY()));
    dc.SetViewportExt(TSize(32767, 32767));
}

// x and y are points from the corner of the printable area, not from the previous origin. The
// viewport origin is in pixels, hence the factors; the extents set by SetPageMapping stay in
// force.
void TKartolixPrintOut::SetOrigin(double x, double y)
{
    TPrintDC& dc = *GetPrintDC();
    dc.SetViewportOrg(TPoint(int(x * Frame.PixelsPerPointX), int(y * Frame.PixelsPerPointY)));
    dc.MoveTo(TPoint(0, 0));
}

void TKartolixPrintOut::StartPage(bool header)
{
    SetPageMapping(0, 0);
    if (header)
        PrintTitleAndPageNumber();
    // Printing the title and page number moves the origin, so it is put on the margins only
    // afterwards. Page methods then draw from (0, 0).
    SetOrigin(Frame.LeftMargin, Frame.TopMargin);
    GetPrintDC()->SetBkMode(TRANSPARENT);
}

int TKartolixPrintOut::GetTextHeight(bool externalLeading)
{
    // Measures the font selected in the DC, so callers select theirs first.
    TEXTMETRICA metrics{};
    GetPrintDC()->GetTextMetrics(metrics);
    return metrics.tmHeight + (externalLeading ? metrics.tmExternalLeading : 0);
}

void TKartolixPrintOut::DrawAlignedText(const char* text, std::int16_t align)
{
    TPrintDC& dc = *GetPrintDC();
    const UINT old = dc.SetTextAlign(UINT(align));
    // Draws at y = 0; the caller has moved the origin to the top of the line.
    dc.TextOut(TPoint(int(AlignedX(align, Frame.PrintWidth)), 0), text);
    dc.SetTextAlign(old);
}

void TKartolixPrintOut::PrintTitleAndPageNumber()
{
    if (!Layout->ShowTitle && !Layout->ShowPageNumber)
        return;
    TPrintDC& dc = *GetPrintDC();
    const auto printLine = [&](const TFontData& data, const char* text, std::int16_t align, bool top) {
        TLogFont logFont = data.LogFont;
        // A positive height means the cell height here, unlike the negative one in MakePrintFont.
        logFont.lfHeight = std::int16_t(data.PointSize / 10);
        TFont font(logFont);
        dc.SelectObject(font);
        const COLORREF old = dc.SetTextColor(data.Color);
        const int h = GetTextHeight(false);
        double y = 0;
        // The line's height decides its place; when there is none, the text is left out but the DC
        // is still restored below.
        if (top ? TitlePlace(Frame, h, y) : PageNumberPlace(Frame, h, y)) {
            SetOrigin(Frame.LeftMargin, y);
            DrawAlignedText(text, align);
        }
        dc.SetTextColor(old);
        // Takes the font out of the DC before the local TFont is destroyed.
        dc.RestoreObjects();
    };
    if (Layout->ShowTitle)
        printLine(Layout->PageTitleFont, Layout->PageTitle, Layout->TitleAlign, true);
    if (Layout->ShowPageNumber)
        printLine(Layout->PageNumberFont, PageNumberText(PageNumber, GroupNumbering, CurrentGroup).c_str(),
                  Layout->PageNumberAlign, false);
    ++PageNumber;
}

// Draws lines only, without Rectangle's fill, so it can go round a cell whose contents are already
// there.
void TKartolixPrintOut::DrawFrame(const TRect& r)
{
    TPrintDC& dc = *GetPrintDC();
    dc.MoveTo(TPoint(r.left, r.top));
    dc.LineTo(TPoint(r.right, r.top));
    dc.LineTo(TPoint(r.right, r.bottom));
    dc.LineTo(TPoint(r.left, r.bottom));
    dc.LineTo(TPoint(r.left, r.top));
}

void TKartolixPrintOut::StretchPicture(const TDib& picture, const TRect& into)
{
    StretchDibInto(*GetPrintDC(), picture, into);
}

// The result refers to Lines, which the next call overwrites; DrawLines draws whatever was wrapped
// last.
const std::vector<string>& TKartolixPrintOut::Wrap(const string& text, int width)
{
    TDCMeasure measure(*GetPrintDC());
    WrapText(text, width, measure, Lines);
    return Lines;
}

int TKartolixPrintOut::DrawLines(const TRect& area, const TRect& clip, int top, int align)
{
    TPrintDC& dc = *GetPrintDC();
    // AlignShift already places each line, so x has to mean the left edge.
    const UINT old = dc.SetTextAlign(TA_LEFT);
    const RECT clipRect{clip.left, clip.top, clip.right, clip.bottom};
    int y = top;
    for (const string& line : Lines) {
        // An empty string has no extent to advance by, so the font's line height is used.
        if (line.length() == 0) {
            y += GetTextHeight(true);
            continue;
        }
        const TSize extent = dc.GetTextExtent(line.c_str(), int(line.length()));
        const int x = area.left + AlignShift(align, area.Width(), extent.cx);
        // Clipped text still moves y on, so the returned y can lie below the area.
        ExtTextOutA(dc, x, y, ETO_CLIPPED, &clipRect, line.c_str(), UINT(line.length()), nullptr);
        y += extent.cy;
    }
    dc.SetTextAlign(old);
    return y;
}

void PrintMarkedRecords(TWindow* parent, TKLXFieldViewManager& manager)
{
    PrintRecords(parent, manager, -1);
}

void PrintOneRecord(TWindow* parent, TKLXFieldViewManager& manager, std::int32_t position)
{
    PrintRecords(parent, manager, position);
}
