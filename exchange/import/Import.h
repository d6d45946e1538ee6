// The three imports into an open document: a dBase table, a delimited text
// file, the marked records of another document. Each builds the source and
// target field lists, links equal names, lets the user edit the links (the
// link dialog, given by the caller) and appends one record per source
// record with the linked fields set and every other field empty.
#pragma once

#include "exchange/dbase/ConnectList.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TKLXFileDataManager;

// The link dialog's modes.
enum ImportMode : int { ImportModeOwn = 0, ImportModeDbase = 1, ImportModeText = 2 };

// The link dialog: true when the user confirmed the links (IDOK).
using LinkDialogRun = std::function<bool(int mode, TDBASE::TConnectList& source, TDBASE::TConnectList& target)>;

// Whether the dBase and text imports convert what they read from OEM to
// ANSI; the link dialog's check box. Set at program start.
extern bool ImportConvertAnsi;

// The document's fields in use in ascending field number: title, number.
TDBASE::TConnectList MakeTargetList(const TKLXFileDataManager& dm);

// The source names as the link dialog shows and links them: dBase and
// text names converted from OEM to ANSI while convert; the names stay as
// read, so the box can be clicked any number of times.
std::vector<std::string> ShownSourceNames(const TDBASE::TConnectList& source, int mode, bool convert);

// How an import ended.
enum class ImportResult {
    Done,        // the links were confirmed and the records appended
    Cancelled,   // the dialog was not confirmed
    Unreadable,  // the file cannot be opened or is not a table the reader accepts
    Empty,       // no records, no fields, an empty first line
};

// A dBase value as the import stores it: trimmed, converted while
// convert, a logical as "1"/"0", a date as day.month.year.
std::string DbaseImportValue(char type, const std::string& raw, bool convert);

ImportResult ImportDbaseFile(TKLXFileDataManager& dm, const char* path, const LinkDialogRun& links);
// The separator is asked through the host's input prompt (preset ",").
ImportResult ImportTextFile(TKLXFileDataManager& dm, const char* path, const LinkDialogRun& links);
// The other document's marked, readable records in its index order.
ImportResult ImportKlxRecords(TKLXFileDataManager& dm, TKLXFileDataManager& other, const LinkDialogRun& links);
