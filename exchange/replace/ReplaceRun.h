// The replace over all records of a document, record by record in index
// order, asking for each occurrence when the settings say so.
//
// Rules it keeps:
//  1. A record is written only when one of its fields took a new text, and
//     then once, with all of them; Cancel drops the record's changes.
//  2. A Datum field takes only a valid date (else the status line says so
//     and the field stays); a text over 32767 characters is never stored.
//  3. The index is rebuilt when a sort-key field changed; when that fails
//     the document is put into the failed state, in which it cannot be saved.
#pragma once

#include "exchange/replace/ReplaceStruct.h"
#include "support/string.h"

#include <cstdint>

class TKLXFileDataManager;

// Where the run shows what it does: the dialog's status line, the
// document's modified mark and, when there is one, the record view.
class TReplaceSite {
public:
    virtual ~TReplaceSite() = default;
    virtual void SetStatusLine(const string& text) = 0;
    virtual void MarkDocumentModified() = 0;

    // The record view's part; none of these is called while HasView() is false.
    virtual bool HasView() const = 0;
    virtual std::int32_t ShownRecord() const = 0;
    virtual void ShowRecord(std::int32_t position, bool storeFirst) = 0;
    // Marks the field's window as the one asked about, with its value.
    virtual void Highlight(int field, const string& value) = 0;
};

struct TReplaceOutcome {
    std::int32_t Changed = 0;       // fields that took a new text
    std::int32_t LastRecord = -1;   // the last record examined
    bool Cancelled = false;
    bool Stopped = false;           // Esc or Enter
    bool WriteFailed = false;       // a record could not be written: the run stopped
};

// The confirmation is a system-modal Yes/No/Cancel box through the host.
TReplaceOutcome RunReplace(TKLXFileDataManager& data, const TReplaceStruct& settings, TReplaceSite& site);
