/*
 * Walks the records of a document and applies the replace settings to the chosen fields. Run loads
 * a record and copies its values, ExamineRecord puts new texts into the copy, Decide asks the user
 * when confirmation is on, and Run writes the copy back if something changed. A change to a
 * sort-key field is only noted during the walk, and the index is reorganized once after it. A
 * cancel, a stop and a failed write leave the loop early but still pass through that closing work.
 */
#include "exchange/replace/ReplaceRun.h"

#include "exchange/replace/ReplaceRules.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"

#include <array>
#include <string>
#include <vector>

namespace {

enum : std::uint16_t {
    SNotADate = 2603,     // "Kein gültiges Datum: das Feld bleibt unverändert!"
    STooLong = 2605,      // "Zeichenkette zu lang!"
    SConfirm = 2606,      // "Soll ich den gefundenen Begriff ersetzen?"
    SChangedCount = 2607, // "Anzahl geänderter Felder: "
    SSaveFailed = 2785,   // "Fehler beim Speichern!"
};

constexpr unsigned SystemModal = 0x1000;

enum class Answer { Yes, No, Cancel };

Answer Ask()
{
    int button = TheHost().ShowMessage(LoadResString(SConfirm).c_str(), nullptr,
                                       MsgBox::YesNoCancel | MsgBox::IconQuestion | SystemModal);
    // A result other than Yes or No counts as Cancel, so an unexpected answer ends the run and
    // changes nothing.
    return button == MsgBox::IdYes ? Answer::Yes : button == MsgBox::IdNo ? Answer::No : Answer::Cancel;
}

std::vector<int> FieldsToExamine(const TReplaceStruct& settings)
{
    std::vector<int> fields;
    // A field number outside 0 .. KLXFieldCount - 1 gives an empty list; the run then reads the
    // records and changes none.
    if (!settings.InAllFields) {
        if (settings.Field >= 0 && settings.Field < KLXFieldCount)
            fields.push_back(settings.Field);
        return fields;
    }
    for (int f = 0; f < KLXFieldCount; ++f)
        fields.push_back(f);
    return fields;
}

// One run's state over its records.
class ReplaceRun {
public:
    ReplaceRun(TKLXFileDataManager& data, const TReplaceStruct& settings, TReplaceSite& site)
        : data_(data), settings_(settings), site_(site), fields_(FieldsToExamine(settings))
    {
    }

    TReplaceOutcome Run();

private:
    // False when the user cancelled.
    bool ExamineRecord(std::int32_t position, bool& changed);
    // The answer for field f of the record at position, with the new text.
    Answer Decide(std::int32_t position, int f, const string& value);

    TKLXFileDataManager& data_;
    const TReplaceStruct& settings_;
    TReplaceSite& site_;
    // Worked out once for the whole run; its order is the order in which the user is asked.
    const std::vector<int> fields_;
    // Working copy of the loaded record, taken anew for each record read. data_.Values gets it
    // back only when a field changed.
    std::array<KLXFieldData, KLXFieldCount> work_;
    TReplaceOutcome outcome_;
    // Set when a sort-key field takes a new text and not cleared again during the run, even if
    // Cancel then drops that record.
    bool keyChanged_ = false;
};

TReplaceOutcome ReplaceRun::Run()
{
    TDocumentWait wait;
    TProgressSteps gauge;
    site_.SetStatusLine(string());
    // The view is asked to store its record first, before the walk reads any.
    if (site_.HasView())
        site_.ShowRecord(site_.ShownRecord(), true);
    bool documentChanged = false, stop = false;
    for (std::int32_t p = 0; p < data_.RecordCount(); ++p) {
        // A stop noticed here is acted on only at the foot of the loop, so the record in hand is
        // still examined and written.
        TheHost().CheckUserAbort(stop);
        if (!data_.ReadRecord(p, false))
            continue;
        // Set only after a successful read: a record that cannot be read is passed over and is not
        // shown at the end.
        outcome_.LastRecord = p;
        gauge.Show(p, data_.RecordCount());
        work_ = data_.Values;
        bool changed = false;
        // Records written before the cancelled one keep their new texts.
        if (!ExamineRecord(p, changed)) {
            outcome_.Cancelled = true;
            break;
        }
        if (changed) {
            // UpdateRecord is given only the position, so the values must be in data_ before the
            // call.
            data_.Values = work_;
            if (!data_.UpdateRecord(p)) {
                outcome_.WriteFailed = true;
                TheHost().ShowMessage(LoadResString(SSaveFailed).c_str(), nullptr, MsgBox::IconInformation);
                break;
            }
            documentChanged = true;
        }
        if (stop) {
            outcome_.Stopped = true;
            break;
        }
    }
    // Needed after an early end too, since records written before it may already have new keys.
    if (keyChanged_ && !data_.Reorganize())
        data_.OpenStatus = TKLXFileDataManager::StatusReorganizeFailed;
    if (site_.HasView() && outcome_.LastRecord >= 0)
        site_.ShowRecord(outcome_.LastRecord, false);
    if (documentChanged)
        site_.MarkDocumentModified();
    return outcome_;
}

bool ReplaceRun::ExamineRecord(std::int32_t position, bool& changed)
{
    for (int f : fields_) {
        const KLXFieldInfoStruct& layout = data_.Head.Layouts[f];
        const string value = ReplaceValueText(work_[f], layout);
        string replaced;
        ReplaceMatch match = ReplaceInValue(value, settings_, replaced);
        if (match == ReplaceMatch::None)
            continue;
        if (match == ReplaceMatch::TooLong) {
            site_.SetStatusLine(LoadResString(STooLong));
            continue;
        }
        // Tried on a copy before asking: the user is not asked about a date that cannot be stored,
        // and a No leaves work_[f] as it was.
        KLXFieldData candidate = work_[f];
        if (!StoreReplacement(candidate, layout, replaced)) {
            site_.SetStatusLine(LoadResString(SNotADate));
            continue;
        }
        Answer answer = Decide(position, f, value);
        if (answer == Answer::Cancel)
            return false;
        if (answer == Answer::No)
            continue;
        work_[f] = std::move(candidate);
        changed = true;
        keyChanged_ = keyChanged_ || IsSortKeyField(data_.Head.Header.SortOrder, std::int16_t(f));
        ++outcome_.Changed;
        site_.SetStatusLine(LoadResString(SChangedCount) + std::to_string(outcome_.Changed).c_str());
    }
    return true;
}

Answer ReplaceRun::Decide(std::int32_t position, int f, const string& value)
{
    // Without confirmation the view is left alone until Run shows the last record.
    if (!settings_.Confirm)
        return Answer::Yes;
    const bool view = site_.HasView();
    if (view) {
        // For further matches in the same record the view already stands there and is not moved
        // again.
        if (site_.ShownRecord() != position)
            site_.ShowRecord(position, false);
        site_.Highlight(f, value);
    }
    Answer answer = Ask();
    // Showing the record again takes the highlight away.
    if (answer == Answer::Yes && view)
        site_.ShowRecord(position, true);
    return answer;
}

} // namespace

TReplaceOutcome RunReplace(TKLXFileDataManager& data, const TReplaceStruct& settings, TReplaceSite& site)
{
    return ReplaceRun(data, settings, site).Run();
}
