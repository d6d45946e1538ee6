#include "exchange/search/win32/SearchActions.h"

#include "exchange/export/win32/ExportCommands.h"
#include "exchange/recordprint/win32/KartolixPrintOut.h"
#include "exchange/search/win32/SearchDialog.h"

namespace {

const TSearchActions Actions{
    /* Print */ [](TSearchDialog& dialog) { PrintMarkedRecords(&dialog, dialog.GetOwner()); },
    /* ExportKlxFile */ [](TSearchDialog& d) { ExportKlxAction(&d, d.GetDataManager()); },
    /* ExportDbase */ [](TSearchDialog& d) { ExportDbaseAction(&d, d.GetDataManager(), d.GetSearchValues()); },
    /* ExportRtfTable */ [](TSearchDialog& d) { ExportRtfAction(&d, d.GetDataManager(), d.GetSearchValues()); },
    /* ExportText */ [](TSearchDialog& d) { ExportTextAction(&d, d.GetDataManager(), d.GetSearchValues()); },
    /* ExportClipboard */ [](TSearchDialog& d) { ExportClipboardAction(&d, d.GetDataManager()); },
};

} // namespace

const TSearchActions& SearchActions()
{
    return Actions;
}

bool CanSaveAs()
{
    const TSearchActions& a = SearchActions();
    return a.ExportKlxFile || a.ExportDbase || a.ExportRtfTable || a.ExportText;
}
