#include "app/RecordViewCore.h"

#include "calc/CalcRun.h"
#include "calc/QueryCache.h"
#include "storage/documents/DataManager.h"
#include "storage/text/cString.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

enum : std::uint16_t {
    SCalcAllErrorStart = 2678,  // "Es ist ein Fehler aufgetreten (Satz Nr. "
    SCalcAllErrorEnd = 2679,    // ")!\nTesten Sie die Abfrage im Bearbeiten-Dialog!"
    SDuplicateRecord = 2723,    // "Doppelter Datensatz!"
    SReorganizeStart = 2754,    // "Reorganisation wird gestartet!..."
    SDeleteQuestion = 2755,     // "Soll ich diesen Datensatz wirklich löschen?"
    SCalcError = 2759,          // "Es ist ein Fehler aufgetreten!\nTesten Sie ..."
    SRecordNumber = 2764,       // "Satz Nr. "
    SRecordOf = 2765,           // " von "
    SSaveFailed = 2785,         // "Fehler beim Speichern!"
    SReorganizeFailed = 2797,   // "Die Reorganisation ist fehlgeschlagen! ..."
};

constexpr int MaxMaskShift = 32000;

int Ask(std::uint16_t id, unsigned style)
{
    return TheHost().ShowMessage(LoadResString(id).c_str(), nullptr, style);
}

void ReportSaveFailed()
{
    Ask(SSaveFailed, MsgBox::Ok | MsgBox::IconExclamation);
}

// The index position the old version has after the new one went in at inserted.
std::int32_t AfterInsert(std::int32_t position, std::int32_t inserted)
{
    return inserted <= position ? position + 1 : position;
}

std::int32_t AfterRemove(std::int32_t position, std::int32_t removed)
{
    return removed < position ? position - 1 : position;
}

} // namespace

// The new version goes in before the old one leaves, so a failed write keeps
// the old one. With duplicates forbidden a new version whose keys equal the
// old one's would be refused next to it: it replaces the old version in
// place, which gives the same keys, position and mark.
bool RewriteRecord(TKLXFileDataManager& data, std::int32_t& position)
{
    if (data.WouldRefuseDuplicate(position)) {
        TheHost().SetStatusText(LoadResString(SDuplicateRecord).c_str());
        return false;
    }
    if (data.WouldRefuseDuplicate())
        return data.UpdateRecord(position);
    const std::uint16_t removedBefore = data.RecordsRemoved;
    const bool selected = data.IsSelected(position);
    std::int32_t inserted = -1;
    if (data.AppendRecordEx(inserted, false) != TKLXFileDataManager::AppendResult::Appended) {
        ReportSaveFailed();
        return false;
    }
    const std::int32_t old = AfterInsert(position, inserted);
    if (!data.DeleteRecord(old)) {
        data.DeleteRecord(inserted);
        data.RecordsRemoved = removedBefore;
        ReportSaveFailed();
        return false;
    }
    position = AfterRemove(inserted, old);
    if (selected)
        data.SetSelected(position, 1);
    data.RecordsRemoved = removedBefore;
    return true;
}

std::int32_t PickAfterStore(std::int32_t pick, std::int32_t before, std::int32_t after)
{
    if (pick == before)
        return after;
    return AfterInsert(AfterRemove(pick, before), after);
}

bool FillAutoNumbers(TKLXFileDataManager& data)
{
    bool set = false;
    for (int i = 0; i < KLXFieldCount; ++i) {
        KLXFieldInfoStruct& layout = data.Head.Layouts[i];
        if (layout.Type != FieldNumber || !layout.Has(FieldFlag::Counter))
            continue;
        // The counter is a 32-bit word that wraps; its text is signed.
        layout.Counter = std::int32_t(std::uint32_t(layout.Counter) + 1);
        cString text;
        text.FormatLong(layout.Counter, 1);
        data.Values[i].Text = text.Text();
        set = true;
    }
    return set;
}

void FillDefaultValues(TKLXFileDataManager& data)
{
    for (int i = 0; i < KLXFieldCount; ++i) {
        const KLXFieldInfoStruct& layout = data.Head.Layouts[i];
        if (layout.DefaultText[0] && data.Values[i].Text.length() == 0)
            data.Values[i].Text = layout.DefaultText;
    }
}

string RecordText(std::int32_t current, std::int32_t count)
{
    if (count == 0)
        return string();
    return LoadResString(SRecordNumber) + std::to_string(std::int64_t(current) + 1).c_str() +
           LoadResString(SRecordOf) + std::to_string(count).c_str();
}

int FieldCountFromText(const char* text)
{
    return int(std::clamp(std::atol(text), 1L, long(KLXFieldCount)));
}

// The mask offset is 16 bits: values below its range are cut as those above.
int MaskShiftFromText(const char* text)
{
    return int(std::clamp(std::atol(text), long(-MaxMaskShift), long(MaxMaskShift)));
}

// ---- the rules

bool TRecordViewCore::IsDocumentOk() const
{
    return Data.OpenStatus == TKLXFileDataManager::StatusOk;
}

std::int32_t TRecordViewCore::RecordCount() const
{
    return Data.RecordCount();
}

std::int32_t TRecordViewCore::RecordStep() const
{
    return std::int16_t(Data.Head.Header.RecordStep);
}

bool TRecordViewCore::CanMoveBy(std::int32_t step) const
{
    const std::int64_t target = std::int64_t(CurrentRecord) + step;
    return CanEditRecords() && target >= 0 && target < RecordCount();
}

bool TRecordViewCore::CanGoFirst() const
{
    return CanEditRecords() && RecordCount() != 0 && CurrentRecord != 0;
}

bool TRecordViewCore::CanGoLast() const
{
    return CanEditRecords() && RecordCount() != 0 && CurrentRecord != RecordCount() - 1;
}

bool TRecordViewCore::CanDeleteRecord() const
{
    return CanEditRecords() && RecordCount() >= 2;
}

bool TRecordViewCore::CanDuplicateRecord() const
{
    return CanEditRecords() && Data.Head.Header.AllowDuplicates != 0;
}

const string& TRecordViewCore::Statement() const
{
    static const string none;
    const TKLXMapFile* list = Data.Lists[TKLXFileDataManager::CalcList].get();
    const TKLXMap* entry = list ? list->Entry(list->CurrentIndex) : nullptr;
    const TCalcData* calc = entry ? entry->Calc() : nullptr;
    return calc ? calc->Statement : none;
}

bool TRecordViewCore::CanCalc() const
{
    return CanEditRecords() && Statement().length() != 0;
}

void TRecordViewCore::MarkModified()
{
    if (Data.Owner())
        Data.Owner()->SetDirty(true);
}

// ---- moving and storing

bool TRecordViewCore::GoToRecord(std::int32_t n, bool absolute, bool saveFirst)
{
    if (saveFirst && !SaveRecord(CurrentRecord)) {
        UpdateRecordText();
        return false;
    }
    const std::int32_t target = absolute ? n : CurrentRecord + n;
    if (!Data.ReadRecord(target, false)) {
        UpdateRecordText();
        return false;
    }
    ShowFieldValues();
    CurrentRecord = target;
    UpdateRecordText();
    FollowInLists(false);
    return true;
}

bool TRecordViewCore::SaveRecord(std::int32_t& position)
{
    StoreFieldViews();
    if (position == -1 || !IsModified())
        return true;
    if (!RewriteRecord(Data, position))
        return false;
    ClearModifiedMarks();
    UpdateRecordText();
    return true;
}

// ---- inserting and deleting

void TRecordViewCore::InsertRecord(bool copy)
{
    if (!SaveRecord(CurrentRecord))
        return;
    if (!copy) {
        ClearFieldViews();
        FillAutoNumbers(Data);
        FillDefaultValues(Data);
    }
    ShowFieldValues();
    std::int32_t position = CurrentRecord;
    const auto appended = Data.AppendRecordEx(position, false);
    if (appended != TKLXFileDataManager::AppendResult::Appended) {
        if (appended == TKLXFileDataManager::AppendResult::Failed)
            ReportSaveFailed();
        if (CurrentRecord >= 0)
            GoToRecord(CurrentRecord, true, false);
        return;
    }
    CurrentRecord = position;
    if (RecordCount() > 1)
        MarkModified();
    UpdateRecordText();
    FollowInLists(true);
}

void TRecordViewCore::DeleteRecord()
{
    if (Ask(SDeleteQuestion, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    if (!Data.DeleteRecord(CurrentRecord)) {
        GoToRecord(CurrentRecord, true, false);
        return;
    }
    ClearModifiedMarks();
    MarkModified();
    const std::int32_t count = RecordCount();
    GoToRecord(CurrentRecord <= count - 1 ? CurrentRecord : CurrentRecord - 1, true, true);
    FollowInLists(true);
}

void TRecordViewCore::Reorganize()
{
    if (Ask(SReorganizeStart, MsgBox::OkCancel | MsgBox::IconInformation) != MsgBox::IdOk)
        return;
    if (!SaveRecord(CurrentRecord))
        return;
    if (Data.Reorganize()) {
        GoToRecord(CurrentRecord, true, false);
        return;
    }
    ReorganizeFailed();
}

// The work files stay as they were, but they no longer match what the
// document holds in memory: it cannot be saved, and the user hears so.
void TRecordViewCore::ReorganizeFailed()
{
    Data.OpenStatus = TKLXFileDataManager::StatusReorganizeFailed;
    Ask(SReorganizeFailed, MsgBox::Ok | MsgBox::IconStop);
}

// ---- calculations

// The values in the data manager are the shown record's: SaveRecord put
// them there, so nothing is loaded first.
void TRecordViewCore::CalcCurrent()
{
    if (!SaveRecord(CurrentRecord))
        return;
    QX_QueryCache cache(&Data);
    cache.Position = CurrentRecord;
    cache.RecordChanged = 0;
    const char* error = cache.Compile(Statement().c_str());
    bool truth = false;
    if (!error)
        error = cache.Evaluate(truth);
    const bool changed = !error && cache.RecordChanged;
    const bool written = !changed || cache.WriteBack();
    if (error)
        TheHost().ShowMessage(LoadResString(SCalcError).c_str(), error, MsgBox::Ok | MsgBox::IconInformation);
    else if (!written)
        ReportSaveFailed();
    cache.ClearCache();
    GoToRecord(CurrentRecord, true, false);
    if (changed && written)
        SetModifiedMark();
}

// A record that cannot be read is left alone: the values still hold the
// record before it, and writing them back would put that one over it. The
// message of an error waits until the mouse is free again.
void TRecordViewCore::CalcAll()
{
    if (!SaveRecord(CurrentRecord))
        return;
    QX_QueryCache cache(&Data);
    TCalcResult result;
    {
        TDocumentWait wait;
        result = RunCalculation(cache, Statement().c_str());
    }
    if (!result.Written) {
        ReportSaveFailed();
    } else if (result.Error) {
        const string text = LoadResString(SCalcAllErrorStart) +
                            std::to_string(std::int64_t(result.ErrorRecord) + 1).c_str() +
                            LoadResString(SCalcAllErrorEnd);
        TheHost().ShowMessage(text.c_str(), result.Error, MsgBox::Ok | MsgBox::IconInformation);
    }
    if (cache.SortKeyChanged && !Data.Reorganize())
        ReorganizeFailed();
    if (IsDocumentOk())
        GoToRecord(CurrentRecord, true, false);
    MarkModified();
}
