/*
 * Turns a print-out into one print job on the printer held in the setup data. Print first gets a
 * device context, from the dialog or from the stored printer, then gives the print-out its context
 * and page size, and lets RunJob drive the pages. The outcome is kept in Error, and failures other
 * than a cancelled dialog are shown to the user.
 */
#include "framework/Printer.h"
#include "framework/Application.h"
#include "framework/Window.h"

#include <climits>

TPrinter::TPrinter()
{
    // A failure is not reported here: the data then hold no device name, and a job without prompt
    // ends in NoPrinter.
    Data.SetToDefault();
}

void TPrinter::Setup(TWindow* parent)
{
    Data.Flags = PD_PRINTSETUP;
    TPrintDialog(parent, Data).Execute();
}

// The device context of the job: from the print dialog, or made for the
// printer as it is set up.
std::unique_ptr<TPrintDC> TPrinter::MakeJobDC(TWindow* parent, TPrintout& printout, bool prompt)
{
    if (!prompt)
        return Data.MakeDC();
    int minPage = 1, maxPage = 1, fromPage = 0, toPage = 0;
    printout.GetDialogInfo(minPage, maxPage, fromPage, toPage);
    Data.Flags = PD_RETURNDC | PD_ALLPAGES | PD_NOSELECTION;
    if (minPage == 0 && maxPage == 0) {
        Data.Flags |= PD_NOPAGENUMS;
        Data.MinPage = Data.MaxPage = Data.FromPage = Data.ToPage = 1;
    } else {
        Data.MinPage = minPage, Data.MaxPage = maxPage;
        // A 0 means no preselection: for pages 1 to 9 with 0 and 0 the dialog starts with 1 to 9.
        Data.FromPage = fromPage ? fromPage : minPage;
        Data.ToPage = toPage ? toPage : maxPage;
    }
    if (TPrintDialog(parent, Data).Execute() != IDOK) {
        Error = Data.Error ? NoPrinter : Cancelled;
        return nullptr;
    }
    return Data.TakeDC();
}

// A print-out without a first page starts no job at all.
bool TPrinter::RunJob(TPrintDC& dc, TPrintout& printout)
{
    int fromPage = 1, toPage = INT_MAX;
    // Without a chosen range HasPage alone ends the loop. A range of 3 to 5 in a print-out of four
    // pages prints 3 and 4.
    if (Data.Flags & PD_PAGENUMS)
        fromPage = Data.FromPage, toPage = Data.ToPage;

    printout.BeginPrinting();
    printout.BeginDocument(fromPage, toPage, 0);
    bool ok = true, started = false;
    for (int page = fromPage; ok && page <= toPage && printout.HasPage(page); ++page) {
        if (!started) {
            started = true;
            ok = dc.StartDoc(printout.GetTitle()) > 0;
            if (!ok)
                break;
        }
        ok = dc.StartPage() > 0;
        if (!ok)
            break;
        TRect rect(0, 0, printout.GetPageSize().cx, printout.GetPageSize().cy);
        printout.PrintPage(page, rect, 0);
        ok = dc.EndPage() > 0;
    }
    if (started && ok)
        ok = dc.EndDoc() > 0;
    else if (started)
        dc.AbortDoc();
    // Reached after a failure too, so both calls pair with BeginDocument and BeginPrinting.
    printout.EndDocument();
    printout.EndPrinting();
    return ok;
}

bool TPrinter::Print(TWindow* parent, TPrintout& printout, bool prompt)
{
    Error = Ok;
    // This also drops a PD_PAGENUMS left by an earlier prompted job, which would limit RunJob to
    // the old range.
    if (!prompt)
        Data.Flags = PD_ALLPAGES;
    std::unique_ptr<TPrintDC> dc = MakeJobDC(parent, printout, prompt);
    if (!dc) {
        if (Error == Ok)
            Error = NoPrinter;
    } else {
        printout.SetPrintParams(dc.get(), TSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES)));
        if (!RunJob(*dc, printout))
            Error = JobFailed;
        // The context is destroyed when this method returns; the print-out must not keep a pointer
        // to it.
        printout.SetPrintParams(nullptr, TSize());
    }
    if (Error != Ok && Error != Cancelled)
        ReportError(parent);
    return Error == Ok;
}

void TPrinter::ReportError(TWindow* parent) const
{
    // The hex escape ends after FC because the following g is not a hex digit.
    const char* text = Error == NoPrinter ? "Der Drucker ist nicht verf\xFCgbar."
                                          : "Beim Drucken ist ein Fehler aufgetreten.";
    TApplication* app = TApplication::Current();
    MessageBoxA(parent ? parent->GetHandle() : nullptr, text, app ? app->GetName() : nullptr,
                MB_OK | MB_ICONSTOP);
}
