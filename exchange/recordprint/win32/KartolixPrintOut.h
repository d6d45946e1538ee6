// The record print-out: the current record or every marked record of a
// document printed by one print layout of its list, as masks (one record
// per page), label sheets or a table. Every page works in typographic
// points from the printable area's corner.
#pragma once

#include "exchange/recordprint/PageFrame.h"
#include "exchange/recordprint/PrintRecords.h"
#include "exchange/recordprint/WordWrap.h"
#include "framework/Gdi.h"
#include "framework/Printout.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDib;
class TKLXFieldViewManager;
class TKLXFileDataManager;
class TPrintData;
class TPrinter;
class TWindow;
struct TFontData;

class TKartolixPrintOut : public TPrintout {
public:
    // record -1: every marked record by the list's current layout; else the
    // record at that index position, as a mask. A flag of 0 prints nothing.
    TKartolixPrintOut(const char* title, TKLXFieldViewManager& manager, std::int16_t flag, std::int32_t record);
    ~TKartolixPrintOut() override;

    void SetPrintParams(TPrintDC* dc, TSize pageSize) override;
    void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) override;
    void BeginPrinting() override { PageNumber = 1; }
    // Only while a record to print remains, so no sheet comes out empty.
    bool HasPage(int page) override;
    void PrintPage(int page, TRect& rect, unsigned flags) override;

    TPrintData* GetLayout() const { return Layout; }
    std::int32_t GetRecordsToPrint() const { return RecordsToPrint; }

private:
    void StartPage(bool header);
    void SetPageMapping(double x, double y);
    void SetOrigin(double x, double y);
    void PrintTitleAndPageNumber();
    void DrawAlignedText(const char* text, std::int16_t align);
    int GetTextHeight(bool externalLeading);
    void DrawFrame(const TRect& r);
    void StretchPicture(const TDib& picture, const TRect& into);
    // Wrapped lines of the text in the font now selected, in Lines.
    const std::vector<string>& Wrap(const string& text, int width);
    // Lines from top, each shifted by align in the area and clipped to clip;
    // the y below the last line.
    int DrawLines(const TRect& area, const TRect& clip, int top, int align);
    void EndOfPage();

    void PrintMaskPage();
    void SetUpLabels();
    void PrintLabelPage();
    bool PrepareTable();
    void PrintTablePage();
    int TableRowHeight();
    void PrintTableRow(int y, int rowHeight, int first, int end);

    TKLXFieldViewManager& Manager;
    TKLXFileDataManager& Data;
    TRecordCursor Records;
    TPrintData* Layout = nullptr;
    std::int16_t PagesDone = 0;
    std::int32_t NextPosition = 0;
    std::int32_t RecordsToPrint = 0;
    std::int32_t RecordPosition = -1;
    std::int16_t TablePrepared = 0;
    std::int16_t HeaderHeight = 1;
    std::int32_t LabelsPrinted = 0;
    std::int16_t PageNumber = 1;
    TDeviceCaps Device;
    TPageFrame Frame;
    std::uint16_t Done = 0;
    std::uint16_t Stop = 0;   // Esc or Enter during the print-out
    std::unique_ptr<TFont> TitleGdiFont, FieldGdiFont;
    const std::int16_t CellPadding = 2;
    std::int16_t GroupNumbering = 0;
    std::int16_t CurrentGroup = 1;
    std::int16_t GroupCount = 1;
    std::vector<std::int16_t> GroupStarts;
    std::vector<string> Lines;   // the word wrap's list, reused
    string Text;                 // the print text of the field at hand
};

// The program's printer object; null when it has none (then nothing prints).
TPrinter* ProgramPrinter();

// A font for the printer's points: the record's face at its point size.
std::unique_ptr<TFont> MakePrintFont(const TFontData& font);

// Prints every marked record of the manager's document by the current
// layout of its print layouts, after the print dialog, when the program
// has its printer; the dialog's owner is the window active then, else
// parent.
void PrintMarkedRecords(TWindow* parent, TKLXFieldViewManager& manager);
// Prints the record at position as a mask, likewise.
void PrintOneRecord(TWindow* parent, TKLXFieldViewManager& manager, std::int32_t position);
