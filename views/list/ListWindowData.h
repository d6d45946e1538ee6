// What a record list shows, one cell at a time: the data source of a list
// window. Record numbers are 0-based positions in the list's order; a
// column identifier names what a column shows. Every operation has a
// default, so a source supplies only what it has.
#pragma once

#include "storage/datafile/FieldData.h"
#include "support/string.h"

#include <cstdint>

class TKLXFileDataManager;

class TListWindowData {
public:
    virtual ~TListWindowData() = default;

    // A text the source keeps until the next call, or null for an empty cell.
    virtual const char* GetCellText(std::int32_t columnId, std::int32_t record);
    virtual bool IsSelected(std::int32_t record);
    // True when the mark changed.
    virtual bool SetSelected(std::int32_t record, bool mark);
    virtual const char* GetColumnTitle(std::int32_t columnId);
    virtual std::int16_t GetColumnId(std::int16_t index);
    virtual std::int32_t GetColumnCount();
    virtual std::int32_t GetRecordCount();
    virtual bool IsValidRecord(std::int32_t record);
    // True when it produced a title for the record.
    virtual bool GetRowTitle(std::int32_t record, string& title);
    // The list moved its current record (-1 none); the source follows.
    virtual void CurrentChanged(std::int32_t oldRecord, std::int32_t newRecord);
    // The list's appearance was changed by the user.
    virtual void SettingsChanged();

    std::int32_t MarkedCount = 0;    // records that carry the selection mark
    bool MarkedCountValid = false;  // set by whoever counted them
};

// The record view that a document's list follows.
class TListDataHost {
public:
    virtual ~TListDataHost() = default;
    // Stores the edited record, then shows record (an index position).
    virtual void GoToRecordFromList(std::int32_t record) = 0;
    virtual void MarkDocumentModified() = 0;
};

// A document's records in sort-index order; the columns are the header's
// list-column table, each naming a field.
class TKLXListWindowData : public TListWindowData {
public:
    TKLXListWindowData(TKLXFileDataManager& data, TListDataHost* host);

    // The field's value unformatted; the file name of a Bild or
    // Text-Dokument field.
    const char* GetCellText(std::int32_t columnId, std::int32_t record) override;
    bool IsSelected(std::int32_t record) override;
    bool SetSelected(std::int32_t record, bool mark) override;
    const char* GetColumnTitle(std::int32_t columnId) override;
    std::int16_t GetColumnId(std::int16_t index) override;
    // The header's count, at most the 64 entries of its table.
    std::int32_t GetColumnCount() override;
    std::int32_t GetRecordCount() override;
    bool IsValidRecord(std::int32_t record) override;
    // "Satz Nummer 5 von 120" for record 4 of 120.
    bool GetRowTitle(std::int32_t record, string& title) override;
    void CurrentChanged(std::int32_t oldRecord, std::int32_t newRecord) override;
    void SettingsChanged() override;

private:
    // The field of a column, or -1 for a column outside the table or an
    // entry that names no field.
    int FieldOfColumn(std::int32_t columnId) const;

    TKLXFileDataManager& Data;
    TListDataHost* Host;  // not owned; null: nothing follows the list
    KLXFieldData WorkValue;  // every cell is read into it
};
