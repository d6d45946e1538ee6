// Printing the whole document on the default printer. The editor's text is
// read run by run with its character and paragraph formats, laid out on
// pages within the document's margins (PrintLayout.h) and drawn in the
// printer's fonts; the header and footer in the top and bottom margins of
// every page.
#include "highedit/control/HighEditControl.h"
#include "highedit/control/PrintLayout.h"

#include <richedit.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

constexpr int TwipsPerInch = 1440;
// Tab stops every half inch, as on screen.
constexpr int TabTwips = 720;
// The parts of a character format that make a printer font.
constexpr DWORD FontParts =
    CFM_FACE | CFM_SIZE | CFM_CHARSET | CFM_COLOR | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;

// The first call asks for the name's length and leaves 0 where there is no default printer. The
// result may be null; otherwise the caller has to delete it.
HDC DefaultPrinter()
{
    DWORD size = 0;
    GetDefaultPrinterA(nullptr, &size);
    if (size == 0)
        return nullptr;
    std::vector<char> name(size);
    if (!GetDefaultPrinterA(name.data(), &size))
        return nullptr;
    return CreateDCA("WINSPOOL", name.data(), nullptr, nullptr);
}

// The job is named after the document's file, without its directory.
std::string JobName(const THighEditControl& control)
{
    const std::string& path = control.FileName;
    if (path.empty())
        return "unbenannt";
    // The colon covers a path with a drive but no directory: both "C:\Texts\a.hed" and "C:a.hed"
    // give "a.hed".
    const std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Colour is compared too, although it is no part of the font handle, because Select sets the text
// colour from the same entry.
bool SameFont(const CHARFORMAT2A& a, const CHARFORMAT2A& b)
{
    const DWORD effects = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_AUTOCOLOR;
    return std::strcmp(a.szFaceName, b.szFaceName) == 0 && a.yHeight == b.yHeight && a.bCharSet == b.bCharSet
           && (a.dwEffects & effects) == (b.dwEffects & effects) && a.crTextColor == b.crTextColor;
}

// The printer's fonts of the document's character formats, by number.
class TPrinterFonts : public TTextMeasure {
public:
    explicit TPrinterFonts(HDC printer) : printer_(printer) {}
    // A font can't be deleted while it is selected, so a stock font takes its place first. The
    // device context must therefore still exist when this object goes.
    ~TPrinterFonts() override
    {
        SelectObject(printer_, GetStockObject(SYSTEM_FONT));
        for (HFONT font : fonts_)
            DeleteObject(font);
    }
    TPrinterFonts(const TPrinterFonts&) = delete;
    TPrinterFonts& operator=(const TPrinterFonts&) = delete;

    // Hands out the number that stands for a format from here on. Entries aren't removed or
    // reordered, so a number stays valid as an index into both lists as long as this object lives.
    int Add(const CHARFORMAT2A& format)
    {
        for (std::size_t i = 0; i < formats_.size(); ++i)
            if (SameFont(formats_[i], format))
                return int(i);
        LOGFONTA font{};
        // A negative height asks for the character height without internal leading, as point sizes
        // are meant: 240 twips (12 points) at 600 dpi give -100.
        font.lfHeight = -MulDiv(format.yHeight, GetDeviceCaps(printer_, LOGPIXELSY), TwipsPerInch);
        font.lfWeight = (format.dwEffects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
        font.lfItalic = (format.dwEffects & CFE_ITALIC) != 0;
        font.lfUnderline = (format.dwEffects & CFE_UNDERLINE) != 0;
        font.lfStrikeOut = (format.dwEffects & CFE_STRIKEOUT) != 0;
        font.lfCharSet = format.bCharSet;
        font.lfPitchAndFamily = format.bPitchAndFamily;
        lstrcpynA(font.lfFaceName, format.szFaceName, LF_FACESIZE);
        formats_.push_back(format);
        fonts_.push_back(CreateFontIndirectA(&font));
        return int(fonts_.size() - 1);
    }

    void Select(int font)
    {
        SelectObject(printer_, fonts_[std::size_t(font)]);
        const CHARFORMAT2A& format = formats_[std::size_t(font)];
        SetTextColor(printer_, (format.dwEffects & CFE_AUTOCOLOR) ? RGB(0, 0, 0) : format.crTextColor);
    }

    // Measuring leaves the font selected in the printer's context, as Metrics does too, so drawing
    // code must call Select itself.
    int Width(int font, const std::string& text) override
    {
        Select(font);
        SIZE size{};
        GetTextExtentPoint32A(printer_, text.data(), int(text.size()), &size);
        return size.cx;
    }
    TFontMetrics Metrics(int font) override
    {
        Select(font);
        TEXTMETRICA metrics{};
        GetTextMetricsA(printer_, &metrics);
        // The external leading is counted with the descent, so the gap between lines falls below
        // the text.
        return {metrics.tmAscent, metrics.tmDescent + metrics.tmExternalLeading};
    }

private:
    HDC printer_;
    std::vector<CHARFORMAT2A> formats_;
    std::vector<HFONT> fonts_;
};

// Reads the editor's text with its formats. It moves the selection to read
// them; the selection, the scroll position and the screen are kept.
class TDocumentReader {
public:
    // Redraw is turned off after the state is saved, so the many selections made while reading
    // don't show.
    TDocumentReader(const THighEditControl& control, HWND editor, TPrinterFonts& fonts)
        : control_(control), fonts_(fonts), editor_(editor)
    {
        SendMessageA(editor_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
        SendMessageA(editor_, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
        SendMessageA(editor_, WM_SETREDRAW, FALSE, 0);
    }
    // The scroll position is put back after the selection, since setting a selection may scroll.
    // Redraw stays off if the control had it suspended already.
    ~TDocumentReader()
    {
        SendMessageA(editor_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
        SendMessageA(editor_, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
        if (!control_.RedrawSuspended)
            SendMessageA(editor_, WM_SETREDRAW, TRUE, 0);
    }
    TDocumentReader(const TDocumentReader&) = delete;
    TDocumentReader& operator=(const TDocumentReader&) = delete;

    // Splits the text at its carriage returns; Start is the paragraph's first character in the
    // editor.
    std::vector<TPrintParagraph> Paragraphs(int pixelsPerInch)
    {
        const std::string text = Text();
        std::vector<TPrintParagraph> paragraphs;
        // The bound is inclusive, so text after the last return, even none, makes a paragraph:
        // "ab\r" gives one at 0 and an empty one at 3, which is dropped below.
        for (LONG start = 0; start <= LONG(text.size());) {
            LONG end = start;
            while (end < LONG(text.size()) && text[std::size_t(end)] != '\r')
                ++end;
            paragraphs.push_back(Paragraph(text, start, end, pixelsPerInch));
            paragraphs.back().Start = std::size_t(start);
            start = end + 1;
        }
        // The editor's last paragraph end is not part of its text.
        if (paragraphs.size() > 1 && paragraphs.back().Runs.empty())
            paragraphs.pop_back();
        return paragraphs;
    }

private:
    std::string Text()
    {
        GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
        const LONG count = LONG(SendMessageA(editor_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
        // One byte more than the count, for the terminating null that EM_GETTEXTRANGE writes.
        std::vector<char> buffer(std::size_t(std::max<LONG>(count, 0)) + 1);
        TEXTRANGEA range{{0, count}, buffer.data()};
        const LONG got = LONG(SendMessageA(editor_, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
        return std::string(buffer.data(), std::size_t(std::clamp<LONG>(got, 0, count)));
    }

    // Selects the range, since the format is read from the selection; the destructor puts the
    // user's own back. In the answer, dwMask keeps the bits of those attributes that are the same
    // throughout the range.
    CHARFORMAT2A FormatOf(LONG from, LONG to)
    {
        CHARRANGE range{from, to};
        SendMessageA(editor_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        CHARFORMAT2A format{};
        format.cbSize = sizeof format;
        SendMessageA(editor_, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        return format;
    }

    // One missing bit means that part of the font changes somewhere in the range.
    bool OneFont(LONG from, LONG to) { return (FormatOf(from, to).dwMask & FontParts) == FontParts; }

    // The end of the run of one font from start, at most limit: doubling
    // steps, then halving ones.
    LONG RunEnd(LONG start, LONG limit)
    {
        // With a change at 10, start 0 and limit 100, the end grows over 2 and 4 to 8 and fails at
        // 16; halving then fails at 12, takes 10 and fails at 11. Long runs thus need few queries.
        // Start must lie below limit; the result is at least start + 1, so the loop in Paragraph
        // moves on.
        LONG good = start + 1, step = 1;
        while (good < limit && OneFont(start, std::min(limit, good + step))) {
            good = std::min(limit, good + step);
            step *= 2;
        }
        for (; step > 0; step /= 2)
            if (good + step <= limit && OneFont(start, good + step))
                good += step;
        return good;
    }

    TPrintParagraph Paragraph(const std::string& text, LONG start, LONG end, int pixelsPerInch)
    {
        TPrintParagraph paragraph;
        for (LONG at = start; at < end;) {
            const LONG runEnd = RunEnd(at, end);
            // Marks are replaced one for one, so the run keeps its length. Tabs and vertical tabs
            // are left for the layout.
            std::string piece = text.substr(std::size_t(at), std::size_t(runEnd - at));
            // Marks the editor keeps in the text draw nothing.
            for (char& c : piece)
                if (static_cast<unsigned char>(c) < ' ' && c != '\t' && c != '\v')
                    c = ' ';
            paragraph.Runs.push_back({piece, fonts_.Add(FormatOf(at, runEnd))});
            at = runEnd;
        }
        // The format of the paragraph's end mark gives an empty paragraph a font as well.
        paragraph.Font = fonts_.Add(FormatOf(end, end + 1));
        PARAFORMAT2 format{};
        format.cbSize = sizeof format;
        // An empty selection at the start is enough to read the format of the paragraph around it.
        CHARRANGE here{start, start};
        SendMessageA(editor_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&here));
        SendMessageA(editor_, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
        // Other alignments, justified among them, are set left.
        paragraph.Alignment = format.wAlignment == PFA_RIGHT    ? TAlignment::Right
                              : format.wAlignment == PFA_CENTER ? TAlignment::Center
                                                                : TAlignment::Left;
        // 720 twips at 600 dpi become 300 pixels.
        paragraph.LeftIndent = MulDiv(format.dxStartIndent, pixelsPerInch, TwipsPerInch);
        paragraph.RightIndent = MulDiv(format.dxRightIndent, pixelsPerInch, TwipsPerInch);
        paragraph.PageBreakBefore = (format.wEffects & PFE_PAGEBREAKBEFORE) != 0;
        return paragraph;
    }

    const THighEditControl& control_;
    TPrinterFonts& fonts_;
    HWND editor_;
    CHARRANGE selection_{};
    POINT scroll_{};
};

// The text area on the sheet, in the printer's pixels from the printable
// area's corner; the header's and footer's tops.
struct TSheet {
    int Left, Top;
    TPageArea Area;
    int HeaderTop, FooterTop;
};

// Margins count from the paper's edge, but the device's origin is the corner of the printable
// area, so the offset is taken off positions, not off sizes. A margin of 1440 twips at 600 dpi
// with an offset of 100 puts the text at 500.
TSheet SheetOf(HDC printer, const HEPAGEFORMAT& page)
{
    const int dpiX = GetDeviceCaps(printer, LOGPIXELSX), dpiY = GetDeviceCaps(printer, LOGPIXELSY);
    auto x = [dpiX](int twips) { return MulDiv(twips, dpiX, TwipsPerInch); };
    auto y = [dpiY](int twips) { return MulDiv(twips, dpiY, TwipsPerInch); };
    const int offsetY = GetDeviceCaps(printer, PHYSICALOFFSETY);
    TSheet sheet{};
    sheet.Left = x(page.LeftMargin) - GetDeviceCaps(printer, PHYSICALOFFSETX);
    sheet.Top = y(page.TopMargin) - offsetY;
    // A device without paper (the screen's) takes the document's.
    const int paperX = GetDeviceCaps(printer, PHYSICALWIDTH), paperY = GetDeviceCaps(printer, PHYSICALHEIGHT);
    // Paper 5100 pixels wide with margins of 600 leaves 3900 for the text.
    sheet.Area.Width = (paperX ? paperX : x(page.PaperWidth)) - x(page.LeftMargin) - x(page.RightMargin);
    sheet.Area.Height = (paperY ? paperY : y(page.PaperHeight)) - y(page.TopMargin) - y(page.BottomMargin);
    sheet.Area.TabWidth = MulDiv(TabTwips, dpiX, TwipsPerInch);
    // Header and footer each in the middle third of their margin.
    sheet.HeaderTop = y(page.TopMargin) / 3 - offsetY;
    // Top already has the offset taken off, so it isn't subtracted again here. Top plus height is
    // where the bottom margin begins.
    sheet.FooterTop = sheet.Top + sheet.Area.Height + y(page.BottomMargin) / 3;
    return sheet;
}

// A measure with a screen's fonts where no printer is, for pagination.
HDC MeasuringDc()
{
    // Both kinds of context are released with DeleteDC, so callers needn't know which one they
    // got.
    HDC printer = DefaultPrinter();
    return printer ? printer : CreateCompatibleDC(nullptr);
}

// Pages from first to last, counted from 1.
struct TPageRange {
    // The open end is cut to the real page count in PrintPages.
    int First = 1, Last = INT_MAX;
};

std::vector<TPrintParagraph> ReadParagraphs(const THighEditControl& control, HWND editor, TPrinterFonts& fonts,
                                           HDC printer)
{
    // A header or footer without a window or text gives no paragraphs, and the reader isn't set up
    // for it.
    if (!editor || GetWindowTextLengthA(editor) == 0)
        return {};
    // Goes out of scope on return, which restores the editor before the layout begins.
    TDocumentReader reader(control, editor, fonts);
    return reader.Paragraphs(GetDeviceCaps(printer, LOGPIXELSX));
}

// The header or footer's first page of pieces, drawn with its top at top.
void DrawBand(HDC printer, TPrinterFonts& fonts, const TPrintLayout& band, int left, int top)
{
    // Stopping at the first piece of a later page relies on the pieces being in page order.
    for (const TPlacedText& piece : band.Pieces) {
        if (piece.Page != 0)
            break;
        fonts.Select(piece.Font);
        // The y passed is the baseline, so the alignment set in DrawPage must be in force.
        TextOutA(printer, left + piece.X, top + piece.Baseline, piece.Text.data(), int(piece.Text.size()));
    }
}

// The document laid out on the device's pages, with its header and footer.
struct TPrintedDocument {
    // Body, header and footer share one set of fonts, so the font numbers in their pieces all
    // refer to the same list.
    TPrintedDocument(const THighEditControl& control, HDC dc)
        : Fonts(dc), Sheet(SheetOf(dc, control.View.Page)),
          Body(LayOutPages(ReadParagraphs(control, control.Editor, Fonts, dc), Fonts, Sheet.Area)),
          Header(LayOutPages(ReadParagraphs(control, control.Header, Fonts, dc), Fonts, Sheet.Area)),
          Footer(LayOutPages(ReadParagraphs(control, control.Footer, Fonts, dc), Fonts, Sheet.Area))
    {
    }

    // Pages count from 0 here. The modes are set on each call, so the page doesn't depend on the
    // state the context was left in.
    void DrawPage(HDC dc, int page)
    {
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
        DrawBand(dc, Fonts, Header, Sheet.Left, Sheet.HeaderTop);
        for (const TPlacedText& piece : Body.Pieces) {
            if (piece.Page != page)
                continue;
            Fonts.Select(piece.Font);
            TextOutA(dc, Sheet.Left + piece.X, Sheet.Top + piece.Baseline, piece.Text.data(), int(piece.Text.size()));
        }
        DrawBand(dc, Fonts, Footer, Sheet.Left, Sheet.FooterTop);
    }

    // Members are initialised in the order declared here: the layouts use Fonts and Sheet, which
    // must stay ahead of them.
    TPrinterFonts Fonts;
    TSheet Sheet;
    TPrintLayout Body, Header, Footer;
};

bool PrintPages(const THighEditControl& control, HDC printer, const TPageRange& range)
{
    TPrintedDocument document(control, printer);
    // The range counts from 1, the loop from 0: pages 2 to 4 of a document of three print the
    // indexes 1 and 2.
    const int last = std::min(range.Last, document.Body.Pages);
    for (int page = range.First - 1; page < last; ++page) {
        // On a failed page the job is left open; PrintDocument aborts it.
        if (StartPage(printer) <= 0)
            return false;
        document.DrawPage(printer, page);
        if (EndPage(printer) <= 0)
            return false;
    }
    return true;
}

} // namespace

BOOL PrintDocument(const THighEditControl& control, const HEPRINTINFO* info)
{
    // A printer given by the caller stays the caller's; one opened here is deleted below.
    const bool ownPrinter = !info || !info->Printer;
    HDC printer = ownPrinter ? DefaultPrinter() : info->Printer;
    if (!printer) {
        Notify(control, HEN_NOPRINTER);
        return FALSE;
    }
    TPageRange range;
    if (info) {
        // A first page of 0 or less is taken as 1.
        range.First = std::max(1, int(info->FirstPage));
        range.Last = info->LastPage;
    }
    // An empty title counts as none. The string is kept in a local because the job information
    // points into it.
    const std::string name = info && info->Title && *info->Title ? std::string(info->Title) : JobName(control);
    DOCINFOA job{};
    job.cbSize = sizeof job;
    job.lpszDocName = name.c_str();
    // A range that ends before it begins starts no job and is reported as a failure below.
    bool printed = range.First <= range.Last && StartDocA(printer, &job) > 0;
    if (printed) {
        // The document laid out in PrintPages is gone on return, so its fonts are released before
        // the context can be deleted.
        printed = PrintPages(control, printer, range);
        if (printed)
            EndDoc(printer);
        else
            AbortDoc(printer);
    }
    if (ownPrinter)
        DeleteDC(printer);
    // Failures after the printer was opened send the same notification as a missing printer.
    if (!printed)
        Notify(control, HEN_NOPRINTER);
    return printed;
}

std::vector<std::size_t> PageStarts(const THighEditControl& control)
{
    HDC dc = MeasuringDc();
    // With no device to measure on, the text counts as a single page starting at character 0.
    if (!dc)
        return {0};
    std::vector<std::size_t> starts;
    {
        // The inner block makes the fonts go before their context is deleted.
        TPrinterFonts fonts(dc);
        const TSheet sheet = SheetOf(dc, control.View.Page);
        // Uses the same paragraphs, fonts and area as the printed body, so on the same device the
        // breaks agree with the printout.
        starts = LayOutPages(ReadParagraphs(control, control.Editor, fonts, dc), fonts, sheet.Area).PageStarts;
    }
    DeleteDC(dc);
    return starts;
}

void DrawPreviewPage(const THighEditControl& control, HDC dc, const RECT& page)
{
    HDC reference = MeasuringDc();
    if (!reference)
        return;
    // The page is recorded as printed and played into the rectangle.
    const HEPAGEFORMAT& format = control.View.Page;
    // The frame is the paper in hundredths of a millimetre: 12240 twips become 21590.
    const RECT frame{0, 0, MulDiv(format.PaperWidth, 2540, TwipsPerInch), MulDiv(format.PaperHeight, 2540, TwipsPerInch)};
    HDC recorder = CreateEnhMetaFileA(reference, nullptr, &frame, nullptr);
    if (recorder) {
        {
            // The document must be gone before the recorder is closed, because its destructor
            // still selects a font into that context.
            TPrintedDocument document(control, recorder);
            document.DrawPage(recorder, CaretPage(control));
        }
        HENHMETAFILE recorded = CloseEnhMetaFile(recorder);
        // Playing scales the recorded sheet to the rectangle, whatever the resolution it was laid
        // out in.
        PlayEnhMetaFile(dc, recorded, &page);
        DeleteEnhMetaFile(recorded);
    }
    DeleteDC(reference);
}
