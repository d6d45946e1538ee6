// What the record view does with the records of its document, without a
// window: the current record, the moves, storing an edited record, inserting,
// duplicating and deleting records, the command rules and the calculations
// on the current record and on all records. The record view derives from it
// and supplies the field views; tests and benchmarks supply their own.
//
// Rules it keeps:
//  1. The current record is the index position whose values the field views
//     show; -1 before the first successful move. A move that cannot read its
//     target leaves it and the field views as they were.
//  2. An edited record is rewritten before the view leaves it, and never
//     lost: a rewrite that the document refuses (a duplicate key) or that
//     fails leaves the old version in the index and the edits in the views.
//  3. The views never show values that no record holds at the current
//     position: a refused insert shows the current record again.
//  4. The field views never write a record; this class does.
#pragma once

#include "support/string.h"

#include <cstdint>

class TKLXFileDataManager;

// Writes the current values as the new version of the record at position;
// position becomes its new index position. False, with the old version in
// place, when the document refuses the values as a duplicate or a write
// fails. The selection mark moves with the record; the number of selected
// records stays.
bool RewriteRecord(TKLXFileDataManager& data, std::int32_t& position);
// Advances the counter of every Zahl field that counts and puts it into the
// field's value; true when any field was set.
bool FillAutoNumbers(TKLXFileDataManager& data);
// Puts the layout's default text into every empty value.
void FillDefaultValues(TKLXFileDataManager& data);

// The index position of the record that was at pick before the record at
// before was stored and went to after.
std::int32_t PickAfterStore(std::int32_t pick, std::int32_t before, std::int32_t after);
// "Satz Nr. 3 von 120" for the current record 2; empty without records.
string RecordText(std::int32_t current, std::int32_t count);
// The field count a new document asks for, from the typed text: 1 .. 64.
int FieldCountFromText(const char* text);
// The mask shift from the typed text, -32000 .. 32000 (no number: 0).
int MaskShiftFromText(const char* text);

class TRecordViewCore {
public:
    explicit TRecordViewCore(TKLXFileDataManager& data) : Data(data) {}
    virtual ~TRecordViewCore() = default;
    TRecordViewCore(const TRecordViewCore&) = delete;
    TRecordViewCore& operator=(const TRecordViewCore&) = delete;

    // Makes record n (absolute) or current + n current, storing the edited
    // record first when asked; a relative target counts from where the
    // stored record went.
    bool GoToRecord(std::int32_t n, bool absolute, bool saveFirst);
    // Stores the field views into the values and rewrites the record at
    // position when a view was edited. False only when an edited record
    // could not be stored: its edits stay in the views, and the callers
    // then leave the record alone (a move does not happen).
    bool SaveRecord(std::int32_t& position);
    // Appends a new record (empty with counters and defaults, or a copy of
    // the shown values) after storing the current one, and shows it.
    void InsertRecord(bool copy);
    // Deletes the current record after the user agreed and shows the one
    // that took its place, or the one before it at the end.
    void DeleteRecord();
    // Asks, stores and reorganises the data file; tells the user when that
    // failed (the document then cannot be saved).
    void Reorganize();
    void CalcCurrent();
    void CalcAll();

    // The rules of the command enablers.
    bool IsDocumentOk() const;
    bool CanEditRecords() const { return IsDocumentOk() && !IsEditMode(); }
    // Whether current + step is a record (the relative moves).
    bool CanMoveBy(std::int32_t step) const;
    bool CanGoFirst() const;
    bool CanGoLast() const;
    bool CanDeleteRecord() const;
    bool CanDuplicateRecord() const;
    bool CanReorganize() const { return CanDeleteRecord(); }
    // A calculation statement is chosen and not empty.
    bool CanCalc() const;
    // The +Tab and -Tab step of the document.
    std::int32_t RecordStep() const;
    std::int32_t RecordCount() const;

    std::int32_t CurrentRecord = -1;

protected:
    // The field views of the mask.
    virtual void StoreFieldViews() = 0;
    // Forgets the remembered edited state; every view shows its value.
    virtual void ShowFieldValues() = 0;
    virtual void ClearFieldViews() = 0;
    virtual void ClearModifiedMarks() = 0;
    virtual bool IsModified() = 0;
    // The shown record counts as edited.
    virtual void SetModifiedMark() = 0;
    virtual bool IsEditMode() const = 0;
    virtual void UpdateRecordText() = 0;
    // The record lists follow the current record; recount: the number of
    // records changed.
    virtual void FollowInLists(bool /*recount*/) {}

    void MarkModified();
    void ReorganizeFailed();
    const string& Statement() const;

    TKLXFileDataManager& Data;
};
