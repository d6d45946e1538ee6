// What a record print-out prints: its layout from the document's list of
// print layouts, the records (one, or every marked one) in index order,
// and each field's value as print text.
#pragma once

#include "storage/documents/DocumentHost.h"
#include "support/string.h"

#include <cstdint>
#include <optional>

class TKLXFileDataManager;
class TKLXMapFile;
class TPrintData;

// The layout for printing every marked record: the list's work copy,
// whatever its kind. For one record: the work copy when it is a mask
// layout, else the first mask layout in title order, else a new mask
// layout with default settings, titled "Neu" (or "Neu 2", "Neu 3", ...
// when that title is taken), put into the list. Null when the list is
// full.
TPrintData* ChooseLayout(TKLXMapFile& list, bool oneRecord);

// A field's value in the record last read, as printed: Logisch "Ja" or
// "Nein", Datum as d.m.yyyy, tabs of Text and Liste as three blanks, the
// others as their text; a field not in use is empty.
string& FieldPrintText(const TKLXFileDataManager& data, int field, string& out);

class TRecordCursor {
public:
    // record -1: every marked record; else that record alone, marked or not.
    TRecordCursor(TKLXFileDataManager& data, std::int32_t record);

    // The number of records to print.
    std::int32_t Count() const;
    // The first position from `from` on to print whose record could be
    // read into the current values; -1 when none is left. With checks,
    // the stop test and the gauge before each position (stop is set by
    // Esc or Enter; the walk then ends after that record).
    std::int32_t Next(std::int32_t from, bool checks, std::uint16_t& stop);
    // Whether a record to print remains from `from` on (reads it).
    bool Remains(std::int32_t from);
    // The gauge back to 0.
    void ClearGauge() { gauge_.reset(); }

    bool OneRecord() const { return record_ >= 0; }

private:
    TKLXFileDataManager& data_;
    const std::int32_t record_;
    std::optional<TProgressSteps> gauge_;
};
