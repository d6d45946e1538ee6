// The record view's import commands: the file chooser, the import with
// its link dialog, and a message for a file the import cannot take.
#pragma once

class TKLXFileDataManager;
class TWindow;

// True when records may have been appended (the caller marks the
// document changed and shows its record again).
bool ImportDbase(TWindow* parent, TKLXFileDataManager& dm);
bool ImportText(TWindow* parent, TKLXFileDataManager& dm);
bool ImportKlxRecords(TWindow* parent, TKLXFileDataManager& dm, TKLXFileDataManager& other);
