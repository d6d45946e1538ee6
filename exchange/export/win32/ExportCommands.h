// The exports as the search dialog's actions run them: the save-file
// dialog (offering and remembering the name where the view keeps one),
// the export, and the message when the file cannot be written.
#pragma once

class TKLXFileDataManager;
class TSearchValues;
class TWindow;

// values: the record view's search settings, null without a view.
void ExportDbaseAction(TWindow* parent, TKLXFileDataManager& dm, TSearchValues* values);
void ExportRtfAction(TWindow* parent, TKLXFileDataManager& dm, TSearchValues* values);
void ExportTextAction(TWindow* parent, TKLXFileDataManager& dm, TSearchValues* values);
void ExportKlxAction(TWindow* parent, TKLXFileDataManager& dm);
// The text on the clipboard as CF_TEXT, then the clipboard viewer.
void ExportClipboardAction(TWindow* parent, TKLXFileDataManager& dm);
