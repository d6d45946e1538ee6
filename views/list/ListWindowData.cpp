/*
 * Feeds a record list with texts, titles, marks and counts: the base class answers as an empty
 * source, the derived one from a document's data manager. Column identifiers pass through
 * FieldOfColumn, whose field number selects both the cell value and the title. Moves of the
 * current record and changes of appearance travel the other way, to the host if there is one.
 */
#include "views/list/ListWindowData.h"

#include "storage/documents/DataManager.h"
#include "storage/utils/ResString.h"

#include <algorithm>
#include <string>

namespace {

enum : std::uint16_t {
    SRowNumber = 2744,  // "Satz Nummer "
    SRowOf = 2745,      // " von "
};

}  // namespace

// ---- the defaults

const char* TListWindowData::GetCellText(std::int32_t, std::int32_t) { return nullptr; }
bool TListWindowData::IsSelected(std::int32_t) { return false; }
bool TListWindowData::SetSelected(std::int32_t, bool) { return false; }
const char* TListWindowData::GetColumnTitle(std::int32_t) { return nullptr; }
std::int16_t TListWindowData::GetColumnId(std::int16_t) { return 0; }
std::int32_t TListWindowData::GetColumnCount() { return 0; }
std::int32_t TListWindowData::GetRecordCount() { return 0; }
// Accepts every number, negative ones too, although the default count is 0; a source that needs
// bounds overrides this.
bool TListWindowData::IsValidRecord(std::int32_t) { return true; }
bool TListWindowData::GetRowTitle(std::int32_t, string&) { return false; }
void TListWindowData::CurrentChanged(std::int32_t, std::int32_t) {}
void TListWindowData::SettingsChanged() {}

// ---- a document's records

TKLXListWindowData::TKLXListWindowData(TKLXFileDataManager& data, TListDataHost* host) : Data(data), Host(host) {}

int TKLXListWindowData::FieldOfColumn(std::int32_t columnId) const
{
    // Checks the index before the table is read, then the entry found there, because callers use
    // the result to index Layouts.
    if (columnId < 0 || columnId >= KLXFieldCount)
        return -1;
    const int field = Data.Head.Header.ListColumns[columnId];
    return field < KLXFieldCount ? field : -1;
}

const char* TKLXListWindowData::GetCellText(std::int32_t columnId, std::int32_t record)
{
    const int field = FieldOfColumn(columnId);
    // A column without a field is turned away before anything is read; a failed read likewise
    // shows as an empty cell.
    if (field < 0 || !Data.ReadField(record, field, &WorkValue, false))
        return nullptr;
    const std::uint16_t type = Data.Head.Layouts[field].Type;
    return (type == FieldPicture || type == FieldTextDocument ? WorkValue.Name : WorkValue.Text).c_str();
}

bool TKLXListWindowData::IsSelected(std::int32_t record) { return Data.IsSelected(record); }

bool TKLXListWindowData::SetSelected(std::int32_t record, bool mark)
{
    // The count follows real changes only: with 3 marked, marking a fourth record gives 4, and
    // marking it again leaves 4.
    const bool changed = Data.SetSelected(record, mark ? 1 : 0);
    if (changed)
        MarkedCount += mark ? 1 : -1;
    return changed;
}

const char* TKLXListWindowData::GetColumnTitle(std::int32_t columnId)
{
    const int field = FieldOfColumn(columnId);
    return field < 0 ? nullptr : Data.Head.Layouts[field].Title;
}

std::int16_t TKLXListWindowData::GetColumnId(std::int16_t index)
{
    // Identifiers are the table positions themselves. An index outside the table yields 0, which
    // is also the first column's identifier and so can't serve as an error sign.
    return index >= 0 && index < KLXFieldCount ? index : 0;
}

std::int32_t TKLXListWindowData::GetColumnCount()
{
    // Cut to the table's size, so a stored count of 70 yields 64 and no column lies past the end.
    return std::min<std::int32_t>(Data.Head.Header.ListColumnCount, KLXFieldCount);
}

std::int32_t TKLXListWindowData::GetRecordCount() { return Data.RecordCount(); }

bool TKLXListWindowData::IsValidRecord(std::int32_t record) { return record >= 0 && record < GetRecordCount(); }

bool TKLXListWindowData::GetRowTitle(std::int32_t record, string& title)
{
    // On failure title keeps its previous text.
    if (!IsValidRecord(record))
        return false;
    // Widened before adding 1, so that even the largest 32-bit record number can't overflow.
    title = LoadResString(SRowNumber) + std::to_string(std::int64_t(record) + 1).c_str() + LoadResString(SRowOf) +
            std::to_string(GetRecordCount()).c_str();
    return true;
}

void TKLXListWindowData::CurrentChanged(std::int32_t, std::int32_t newRecord)
{
    if (Host)
        Host->GoToRecordFromList(newRecord);
}

// Colours and column widths are stored with the document, so changing them makes it count as
// modified.
void TKLXListWindowData::SettingsChanged()
{
    if (Host)
        Host->MarkDocumentModified();
}
