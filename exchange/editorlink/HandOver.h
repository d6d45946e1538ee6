// The hand-over file of a document for the editor's form letters: the
// template's path, the document's fields in use and, for printing, its
// marked records (exchange/mergefile/KLXMergeFile.h has the layout).
#pragma once

#include "exchange/mergefile/KLXMergeFile.h"
#include "support/string.h"

class KLXFieldData;
struct KLXFieldInfoStruct;
class TKLXFileDataManager;

// The value as the editor gets it: Logisch "Ja" or "Nein", Datum
// day.month.year without leading zeros ("" without a date), an empty Zahl
// "0", Bild and a Text-Dokument shown as a document their file name, the
// others their text; a field not in use "".
string HandOverText(const KLXFieldData& value, const KLXFieldInfoStruct& layout);

// The fields in use (collected again) in ascending number and, with
// records, every marked record that can be read, in index order; a marked
// record that cannot be read is left out and not counted. Reading the
// records replaces the current values: the caller shows its record again.
KLXMergeWriter BuildHandOver(TKLXFileDataManager& data, const string& templatePath, bool withRecords);
