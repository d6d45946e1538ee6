#include "exchange/search/win32/SearchActions.h"

namespace {

const TSearchActions Actions{
    /* Print */ nullptr,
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
    return a.ExportKlxFile || a.ExportDbase || a.ExportRtfTable || a.ExportText;
}
