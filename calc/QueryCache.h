// The calculation language bound to one open document: a statement whose
// field operations read and assign the data manager's current field values.
//
// One binding serves one run of a statement over one or more records and is
// destroyed right after. The caller constructs it on the document's data
// manager, sets TestMode or CacheOnly if it wants, compiles once and then,
// for each record: sets Position, calls LoadRecord, clears RecordChanged,
// evaluates, and calls WriteBack when it wants the assignments kept. At the
// end it rebuilds the sort index when SortKeyChanged is set.
//
// Modes of an assignment:
//   normal      the field value changes (fields marked assignable only) and
//               RecordChanged is set
//   TestMode    fields marked assignable only; the record is not touched
//   CacheOnly   any field; the record is not touched
// In every mode later reads of the same evaluation see the assigned text.
//
// The values in the data manager belong to the record at ValuesPosition,
// which is where WriteBack puts them: GeheZu may have loaded another record
// than the one at Position when the loop began, and it writes a changed
// record back before it leaves it.
//
// Destroying the binding delivers the output of the built-in functions:
// the text of SchreibeInDatei to its file (asking before it replaces an
// existing one), the text of SchreibeInClipboard to the clipboard.
#pragma once

#include "calc/QueryExpr.h"
#include "storage/text/cString.h"
#include "storage/datafile/DataFile.h"
#include "storage/text/MemStream.h"
#include "support/string.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TKLXFileDataManager;

class QX_QueryCache : public QueryExpr, public QX_Utilities {
public:
    // Defines every field in use by the identifier of its title, the
    // constants PI, CR and TAB, and the fifteen built-in functions; a name
    // already taken keeps its first meaning.
    explicit QX_QueryCache(TKLXFileDataManager* manager);
    ~QX_QueryCache() override;

    // Empties the field texts and reads the record at Position into the
    // data manager's current values; on failure they stay as they were.
    // With ValuesOnDemand, a value is read only when the statement first
    // asks for it (GetFieldText) or assigns it.
    bool LoadRecord();
    // As LoadRecord for the record at position whose file offset the caller
    // already has from the index (TKLXFileDataManager::PlacesInFileOrder).
    bool LoadRecordAt(std::int32_t position, std::int32_t offset);
    void ClearCache();
    // In normal mode, when an assignment changed the values: writes them
    // back as the record at ValuesPosition and clears RecordChanged. True
    // when nothing needed writing or the write succeeded (or, while the data
    // manager gathers updates in a batch, went into it).
    bool WriteBack();

    const char* GetFieldValue(const char** text, uint16_t index) override;
    const char* SetFieldValue(uint16_t index, const char* text) override;
    // Field n of the current values as text, in a buffer the next call
    // overwrites.
    virtual const char* GetFieldText(const char** text, uint16_t index);

    TKLXFileDataManager* Manager() const { return manager_; }
    // The record whose values the data manager holds: LoadedPosition, or
    // Position when the caller gave the values without loading them.
    std::int32_t ValuesPosition() const { return LoadedPosition >= 0 ? LoadedPosition : Position; }
    // GeheZu's move: the values keep their record, Position becomes
    // position and that record is loaded when there is one.
    void MoveTo(std::int32_t position);

    std::int32_t Position = 0;          // index position LoadRecord reads
    std::int32_t LoadedPosition = -1;   // the record last loaded; -1 none
    std::uint16_t TestMode = 0;
    std::uint16_t RecordChanged = 0;
    std::uint16_t CacheOnly = 0;
    std::uint16_t SortKeyChanged = 0;
    // Set by a caller that reads the records only through the statement
    // and writes them back only through WriteBack: a load then reads no
    // value, and the current values hold those the statement asked for or
    // assigned of the loaded record and others' of records before; a text
    // as stored (KLXFieldData::TextAsStored) is taken straight from the
    // record and leaves its current value as it was. A write-back takes
    // every value not assigned as the record stores it.
    bool ValuesOnDemand = false;
    // Set with ValuesOnDemand by a caller that judges records on several
    // threads, one binding each: a load by offset and a field read take
    // only what the data manager's view holds and only texts as stored
    // (LocateHeldRecord, StoredFieldText), and fail where that is not
    // enough; nothing of the data manager changes.
    bool HeldOnly = false;

    // What the built-in functions keep between calls.
    cString Result;                      // their result texts
    string OutputFileName;               // SchreibeInDatei's file; empty until its first call
    std::unique_ptr<TMemStream> ClipboardBuffer;  // null until the first call
    std::unique_ptr<TMemStream> FileBuffer;       // null until the first call

private:
    void DefineNames();
    bool Load(std::int32_t offset);
    bool WriteValues();
    // Reads those of the fields still to be read.
    bool ReadOnDemand(std::uint64_t fields);
    void DeliverFile();
    void DeliverClipboard();

    TKLXFileDataManager* manager_;  // not owned
    // The text of field n as fetched or assigned since the last load.
    std::array<std::string, KLXFieldCount> fieldTexts_;
    static_assert(KLXFieldCount <= 64, "a set of fields is one 64-bit word");
    std::uint64_t fetched_ = 0;  // bit n: field n
    // The fields of the loaded record whose values are still to be read,
    // from the record heads_[loadedHead_] gives; a load reads the next
    // record's head into the other one.
    std::uint64_t unread_ = 0;
    std::uint64_t used_ = 0;  // the fields in use when the binding was made
    // The loaded record's values were read on demand; assigned_: the fields
    // an assignment changed since.
    bool onDemand_ = false;
    std::uint64_t assigned_ = 0;
    KLXRecordHead heads_[2];
    int loadedHead_ = 0;
    string fieldText_;  // GetFieldText's buffer
};
