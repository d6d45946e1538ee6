// A print-out: what a printer prints. The printer calls its operations in
// this order: GetDialogInfo (for the print dialog), SetPrintParams,
// BeginPrinting, BeginDocument, then HasPage and PrintPage for pages 1, 2, ...
// each between the start and the end of a device page, EndDocument and
// EndPrinting.
#pragma once

#include "framework/DC.h"
#include "support/string.h"

class TPrintout {
public:
    explicit TPrintout(const char* title);
    virtual ~TPrintout() = default;
    TPrintout(const TPrintout&) = delete;
    TPrintout& operator=(const TPrintout&) = delete;

    // The printer's device context and the printable area in device pixels;
    // null when the print job is over.
    virtual void SetPrintParams(TPrintDC* dc, TSize pageSize);
    // The page range the print dialog offers; all 0 offers none.
    virtual void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage);
    virtual void BeginPrinting() {}
    virtual void BeginDocument(int startPage, int endPage, unsigned flags) {}
    virtual bool HasPage(int pageNumber) { return pageNumber == 1; }
    virtual void PrintPage(int page, TRect& rect, unsigned flags) {}
    virtual void EndDocument() {}
    virtual void EndPrinting() {}

    const char* GetTitle() const { return Title.c_str(); }
    TPrintDC* GetPrintDC() const { return DC; }
    TSize GetPageSize() const { return PageSize; }

protected:
    TPrintDC* DC = nullptr; // the printer's, during a print job; not owned
    TSize PageSize;

private:
    string Title;
};
