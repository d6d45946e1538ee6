/*
 * Answers the field views' calls by looking up the open search dialog and the program's printer.
 */
#include "exchange/search/win32/SearchSeam.h"

#include "app/RecordView.h"
#include "exchange/recordprint/win32/KartolixPrintOut.h"
#include "exchange/search/win32/SearchDialog.h"

void TSearchSeam::RefillSearchFieldList(TKLXFieldViewManager& manager)
{
    auto* view = dynamic_cast<TKartolixSetView*>(manager.GetRecordView());
    // The dialog object can exist without a window, and its field list needs one.
    if (view && view->SearchDialog && view->SearchDialog->GetHandle())
        view->SearchDialog->FillFieldList();
}

bool TSearchSeam::PrinterReady()
{
    return ProgramPrinter() != nullptr;
}

TSearchSeam& SearchSeam()
{
    static TSearchSeam seam;
    return seam;
}
