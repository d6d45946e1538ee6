// The actions on the marked records that other libraries carry out, one
// entry each. An entry is null until its library is there; the search dialog
// greys the action (and the record view the command that opens the dialog
// for it) while its entry is null. To give an action, point its entry in
// SearchActions.cpp at the function that does it.
#pragma once

class TSearchDialog;

// Reads the dialog's owner (field view manager), its document's layout
// lists and its view (GetOwner, GetDataManager, GetView,
// GetSearchValues); marked records are TKLXFileDataManager::IsSelected.
using TSearchAction = void (*)(TSearchDialog& dialog);

struct TSearchActions {
    TSearchAction Print;           // "Drucken", by the .PRN work entry
    TSearchAction ExportKlxFile;   // "Speichern als...", ExportFlags 0x04
    TSearchAction ExportDbase;     //   0x01
    TSearchAction ExportRtfTable;  //   0x02
    TSearchAction ExportText;      //   0x10
    TSearchAction ExportClipboard; // "Clipboard", by the .CLP work entry
};

const TSearchActions& SearchActions();
// "Speichern als..." is there when any of its exports is.
bool CanSaveAs();
