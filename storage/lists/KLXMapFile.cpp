/*
 * Loads a list file into an array sorted by title, lets a dialog's controls show and change it,
 * and writes it back through a temporary file. Loading fills a separate array that takes the
 * list's place once the whole file has parsed. Storing an entry takes it out and inserts it again
 * so that the title order holds, and the list box is then refilled from the array. An index in
 * that box is used directly as an array index, and CurrentIndex carries the selection between the
 * two and into the file header.
 */
#include "storage/lists/KLXMapFile.h"

#include "storage/utils/FileUtilsPlatform.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"
#include "storage/text/StoredForms.h"
#include "support/TFile.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kTag[4] = {'K', 'L', 'X', 0};
constexpr std::uint8_t kOldTag[4] = {0x01, 0x5C, 0xBC, 0x00};
constexpr std::size_t kHeaderSize = 10;
constexpr int kTitleExists = 2690;   // "Der Titel existiert bereits!"
constexpr std::int32_t kKindData = 2500;   // kind box item data = 2500 + kind

using Entries = std::vector<std::unique_ptr<TKLXMap>>;

// Titles in byte order; an entry goes behind the titles equal to its own.
int InsertSorted(Entries& entries, std::unique_ptr<TKLXMap> entry)
{
    // With titles A, B, B a new B goes to index 3, so equal titles keep the order in which they
    // came.
    auto at = std::upper_bound(entries.begin(), entries.end(), entry, [](const auto& a, const auto& b) {
        return std::strcmp(a->Title.c_str(), b->Title.c_str()) < 0;
    });
    auto inserted = entries.insert(at, std::move(entry));
    return int(inserted - entries.begin());
}

// Puts the low byte first whatever the machine's own byte order: 0x34 0x12 gives 0x1234.
std::uint16_t U16(const std::uint8_t* b) { return std::uint16_t(b[0] | b[1] << 8); }

void PutU16(std::uint8_t* b, std::uint16_t v)
{
    b[0] = std::uint8_t(v);
    b[1] = std::uint8_t(v >> 8);
}

// The item of a list whose data is `data`, or -1.
int FindItemData(const TKLXListControl& list, std::int32_t data)
{
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetItemData(i) == data) return i;
    return -1;
}

}  // namespace

TKLXMapFile::TKLXMapFile(const string& path, std::int16_t listType)
    : WorkEntry(listType), path_(path), listType_(listType)
{
}

TKLXMapFile::~TKLXMapFile()
{
    // A destructor cannot report a failed write; a caller that must know calls Write itself first.
    Write();
    Clear();
}

bool TKLXMapFile::Clear()
{
    bool had = !entries_.empty();
    entries_.clear();
    return had;
}

int TKLXMapFile::IndexOf(const string& title) const
{
    for (int i = 0; i < Count(); ++i)
        if (std::strcmp(entries_[i]->Title.c_str(), title.c_str()) == 0) return i;
    return -1;
}

std::unique_ptr<TKLXMap> TKLXMapFile::Detach(int index)
{
    if (!IsValidIndex(index)) return nullptr;
    auto entry = std::move(entries_[index]);
    entries_.erase(entries_.begin() + index);
    // Taking an entry out counts as a change by the user, which lifts the block that a damaged
    // read put on Write.
    damaged_ = false;
    return entry;
}

int TKLXMapFile::Insert(std::unique_ptr<TKLXMap> entry)
{
    // The limit keeps the count and the indexes within the 16 signed bits that Count and
    // CurrentIndex have.
    if (!entry || Count() >= kMaxEntries) return -1;
    damaged_ = false;
    return InsertSorted(entries_, std::move(entry));
}

// ---- the list file

bool TKLXMapFile::Read()
{
    TFile file;
    // Returning before Clear leaves the entries, CurrentIndex and Changed as they were.
    if (!file.Open(path_.c_str(), TFile::ReadOnly) || file.Length() == 0) {
        readStatus_ = ReadNoFile;
        return false;
    }
    Entries entries;
    std::int16_t current = -1;
    bool ok = ReadFile(file, entries, current);
    Clear();
    Changed = 0;
    damaged_ = !ok;
    readStatus_ = ok ? ReadDone : ReadDamaged;
    if (!ok) {
        CurrentIndex = -1;
        return false;
    }
    entries_ = std::move(entries);
    // Other values stay as stored: with 7 in a list of 3, Entry gives null and the work entry
    // keeps its content.
    CurrentIndex = current == -1 ? 0 : current;
    if (TKLXMap* entry = Entry(CurrentIndex)) WorkEntry.CopyFrom(*entry);
    return true;
}

bool TKLXMapFile::ReadFile(TFile& file, Entries& entries, std::int16_t& current)
{
    std::uint8_t head[kHeaderSize];
    if (file.Read(head, sizeof head) != sizeof head) return false;
    bool oldTag = std::memcmp(head, kOldTag, 4) == 0;
    if (!oldTag && std::memcmp(head, kTag, 4) != 0) return false;
    std::uint16_t count = U16(head + 6);
    // The count is unsigned, so a stored 0x8000 is 32768 and is refused, not taken for a negative
    // number.
    if (count > kMaxEntries) return false;
    current = std::int16_t(U16(head + 8));
    // The older tag makes no difference to a calculation list, whose data has one stored form.
    bool oldForm = oldTag && IsLayoutList(listType_);
    for (int i = 0; i < count; ++i) {
        auto entry = std::make_unique<TKLXMap>(listType_);
        if (!entry->Read(file, oldForm)) return false;
        // Sorting on the way in means that the list is in order even when the file's entries are
        // not.
        InsertSorted(entries, std::move(entry));
    }
    // Bytes left over after the last entry make the file damaged, just as a short one is.
    return !file.Error() && file.Position() == file.Length();
}

bool TKLXMapFile::Write()
{
    if (!Changed) return true;
    if (damaged_) return false;
    string temp = path_ + "~";
    // The move comes after WriteFile has closed the new file. If either step fails, the old file
    // stays and Changed remains set, so a later Write tries again.
    if (!WriteFile(temp) || !platform::MoveOver(temp.c_str(), path_.c_str())) {
        platform::RemoveFile(temp.c_str());
        return false;
    }
    Changed = 0;
    return true;
}

bool TKLXMapFile::WriteFile(const string& path)
{
    TFile file;
    if (!file.Open(path.c_str(), TFile::Create)) return false;
    std::uint8_t head[kHeaderSize];
    std::memcpy(head, kTag, 4);
    PutU16(head + 4, std::uint16_t(listType_));
    PutU16(head + 6, std::uint16_t(Count()));
    PutU16(head + 8, std::uint16_t(CurrentIndex));
    bool ok = file.Write(head, sizeof head) == sizeof head;
    // After one failure the && skips the writing of the remaining entries.
    for (const auto& entry : entries_) ok = ok && entry->Write(file);
    ok = ok && file.Flush();
    // Close stands first so that it runs even when ok is already false, and its own failure counts
    // too.
    return file.Close() && ok && !file.Error();
}

// ---- the list dialog's operations

TKLXMap* TKLXMapFile::GetSelectedEntry(TKLXMapControls& dialog) const
{
    return Entry(dialog.EntryList().GetSelIndex());
}

bool TKLXMapFile::ShowEntry(TKLXMapControls& dialog)
{
    // The controls are emptied before the selection is looked at, so with nothing selected the
    // dialog shows blanks and CurrentIndex keeps its value.
    dialog.TitleEdit().SetText(string());
    dialog.DescriptionEdit().SetText(string());
    TKLXEditControl* statement = listType_ == KLXListCalc ? dialog.StatementEdit() : nullptr;
    if (statement) statement->SetText(string());
    TKLXListControl* active = IsLayoutList(listType_) ? dialog.ActiveFieldList() : nullptr;
    if (active) active->ClearList();

    int selected = dialog.EntryList().GetSelIndex();
    TKLXMap* entry = Entry(selected);
    if (!entry) return false;
    dialog.TitleEdit().SetText(entry->Title);
    dialog.DescriptionEdit().SetText(entry->Description);
    if (statement && entry->Calc()) statement->SetText(entry->Calc()->Statement);
    if (TPrintData* layout = entry->Layout(); layout && IsLayoutList(listType_)) ShowLayoutEntry(dialog, *layout);
    CurrentIndex = std::int16_t(selected);
    return true;
}

// The active fields that the available-field list still holds, and the kind.
void TKLXMapFile::ShowLayoutEntry(TKLXMapControls& dialog, const TPrintData& layout)
{
    TKLXListControl* available = dialog.AvailableFieldList();
    TKLXListControl* active = dialog.ActiveFieldList();
    if (available && active) {
        int count = std::min<int>(layout.ActiveCount, TPrintData::kSlots);
        for (int i = 0; i < count; ++i) {
            int field = FindItemData(*available, layout.ActiveFields[i]);
            if (field < 0) continue;
            // A sorting control may put the item elsewhere than at the end, so the field number is
            // attached at the index AddString returns.
            int item = active->AddString(available->GetString(field));
            active->SetItemData(item, layout.ActiveFields[i]);
        }
    }
    if (TKLXListControl* kind = dialog.KindBox(); kind && listType_ == KLXListPrint)
        kind->SetSelIndex(FindItemData(*kind, kKindData + layout.Kind));
}

bool TKLXMapFile::StoreEntry(TKLXMapControls& dialog)
{
    int selected = dialog.EntryList().GetSelIndex();
    TKLXMap* entry = Entry(selected);
    if (!entry) return false;
    // Kept because the title is overwritten before it is checked against the other entries.
    string oldTitle = entry->Title;
    entry->Title = dialog.TitleEdit().GetText();
    entry->Description = dialog.DescriptionEdit().GetText();
    TKLXEditControl* statement = listType_ == KLXListCalc ? dialog.StatementEdit() : nullptr;
    if (statement && entry->Calc()) entry->Calc()->Statement = statement->GetText();
    if (TPrintData* layout = entry->Layout(); layout && IsLayoutList(listType_)) StoreLayoutEntry(dialog, *layout);

    // The entry is out of the array during the title check, otherwise IndexOf would find the entry
    // itself.
    auto taken = Detach(selected);
    if (IndexOf(taken->Title) >= 0) {
        ReportTitleExists();
        // Just the title goes back; the new description and data stay stored.
        taken->Title = oldTitle;
    }
    // There is room, as one entry was just taken out. Renaming A to C in A, B, D leaves B, D and
    // inserts at index 1.
    CurrentIndex = std::int16_t(Insert(std::move(taken)));
    FillListBox(dialog);
    return true;
}

// The active-field list's numbers, at most one per slot, and the kind.
void TKLXMapFile::StoreLayoutEntry(TKLXMapControls& dialog, TPrintData& layout)
{
    if (TKLXListControl* active = dialog.ActiveFieldList()) {
        int count = std::min(active->GetCount(), TPrintData::kSlots);
        layout.ActiveCount = std::uint8_t(count);
        // With 3 items, slots 0 to 2 take their numbers and the rest get kNoField, so no earlier
        // field remains behind the count.
        for (int i = 0; i < TPrintData::kSlots; ++i)
            layout.ActiveFields[i] = i < count ? std::uint8_t(active->GetItemData(i)) : TPrintData::kNoField;
    }
    TKLXListControl* kind = dialog.KindBox();
    if (!kind || listType_ != KLXListPrint) return;
    int item = kind->GetSelIndex();
    if (item < 0) return;
    std::int32_t value = kind->GetItemData(item) - kKindData;
    // Item data 2502 gives 2; a value outside the known kinds leaves the layout's kind as it was.
    if (value >= TPrintData::KindMask && value <= TPrintData::KindTable) layout.Kind = std::uint8_t(value);
}

bool TKLXMapFile::AddEntry(TKLXMapControls& dialog, const TKLXMap* model)
{
    auto entry = std::make_unique<TKLXMap>(listType_);
    if (model && entry->Data) entry->Data->CopyFrom(model->Data.get());
    entry->Title = dialog.TitleEdit().GetText();
    // Checked before Insert, which accepts equal titles; on a clash the new entry is destroyed and
    // the list stays unchanged.
    if (IndexOf(entry->Title) >= 0) {
        ReportTitleExists();
        return false;
    }
    int index = Insert(std::move(entry));
    if (index < 0) return false;
    CurrentIndex = std::int16_t(index);
    FillListBox(dialog);
    return true;
}

// The entry that moves into the deleted one's place becomes the selected one;
// none when the last entry went.
bool TKLXMapFile::DeleteSelected(TKLXMapControls& dialog)
{
    if (!Detach(dialog.EntryList().GetSelIndex())) return false;
    // With index 1 of 3 current and deleted, 1 now means the former entry 2. Deleting index 2
    // leaves a count of 2, so nothing is current.
    if (CurrentIndex >= Count()) CurrentIndex = -1;
    FillListBox(dialog);
    return true;
}

bool TKLXMapFile::FillListBox(TKLXMapControls& dialog)
{
    TKLXListControl& list = dialog.EntryList();
    list.ClearList();
    for (const auto& entry : entries_) list.AddString(entry->Title);
    // An index outside the list selects nothing, and ShowEntry then blanks the edits and makes
    // this return false.
    list.SetSelIndex(IsValidIndex(CurrentIndex) ? CurrentIndex : -1);
    return ShowEntry(dialog);
}

bool TKLXMapFile::SelectEntry(TKLXMapControls& dialog)
{
    int selected = dialog.EntryList().GetSelIndex();
    TKLXMap* entry = Entry(selected);
    if (!entry) return false;
    CurrentIndex = std::int16_t(selected);
    // The work entry is a copy, so later edits to the list do not reach it until the next
    // selection or read.
    WorkEntry.CopyFrom(*entry);
    return true;
}

void TKLXMapFile::ReportTitleExists()
{
    TheHost().ShowMessage(LoadResString(kTitleExists).c_str(), nullptr, MsgBox::Ok | MsgBox::IconInformation);
}
