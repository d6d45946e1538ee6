/*
 * Keeps the single table of functions that the search dialog calls for its actions; a null entry
 * makes that action unavailable.
 */
#include "exchange/search/win32/SearchActions.h"

#include "exchange/recordprint/win32/KartolixPrintOut.h"
#include "exchange/search/win32/SearchDialog.h"

namespace {

const TSearchActions Actions{
    /* Print */ [](TSearchDialog& dialog) { PrintMarkedRecords(&dialog, dialog.GetOwner()); },
    /* ExportKlxFile */ nullptr,
    /* ExportDbase */ nullptr,
    /* ExportRtfTable */ nullptr,
    /* ExportText */ nullptr,
    /* ExportClipboard */ nullptr,
};

} // namespace

const TSearchActions& SearchActions()
{
    return Actions;
}

bool CanSaveAs()
{
    const TSearchActions& a = SearchActions();
    // The clipboard entry does not count here, being an action of its own.
    return a.ExportKlxFile || a.ExportDbase || a.ExportRtfTable || a.ExportText;
}
