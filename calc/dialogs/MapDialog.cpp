#include "calc/dialogs/MapDialog.h"

#include "storage/documents/DataManager.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"
#include "storage/utils/win32/HelpButton.h"

#include <string>

namespace {

constexpr unsigned kTitleLength = 32;         // at most 31 characters
constexpr unsigned kDescriptionLength = 128;  // at most 127 characters
constexpr int kMostNewTitles = 32767;         // "Neu1" .. "Neu32767"

constexpr std::uint16_t kNewTitle = 2608;         // "Neu"
constexpr std::uint16_t kAskDelete = 2688;        // "Soll ich diesen Eintrag wirklich löschen?"
constexpr std::uint16_t kInvalidTitle = 2689;     // "Ungültiger Titel!"
constexpr std::uint16_t kTitleExists = 2690;      // "Der Titel existiert bereits!"
constexpr std::uint16_t kCannotSave = 2785;       // "Fehler beim Speichern!"

// The title edit's focus loss to the entry list, handled once the click
// into the list has been dealt with.
constexpr UINT kRenameLater = WM_APP + 1;

int Message(std::uint16_t text, unsigned style)
{
    return TheHost().ShowMessage(LoadResString(text).c_str(), nullptr, style);
}

} // namespace

KX_DEFINE_RESPONSE_TABLE(TKLXMapDialog, TDialog,
    KX_CHILD_NOTIFY(102, LBN_SELCHANGE, LbnSelChangeList),
    KX_CHILD_NOTIFY(102, LBN_DBLCLK, LbnDblClkList),
    KX_CHILD_NOTIFY(103, BN_CLICKED, CmDelete),
    KX_CHILD_NOTIFY(104, BN_CLICKED, CmCopy),
    KX_CHILD_NOTIFY(105, BN_CLICKED, CmNew),
    KX_CHILD_NOTIFY(101, EN_KILLFOCUS, EnKillFocusDescription),
    KX_CHILD_NOTIFY(100, EN_KILLFOCUS, EnKillFocusTitle),
    KX_MESSAGE(kRenameLater, EvRenameLater))

TKLXMapDialog::TKLXMapDialog(TWindow* parent, TKLXFileDataManager& manager, TKLXMapFile& list, int resourceId,
                             std::int16_t helpTopic, TModule* module)
    : TDialog(parent, resourceId, module), Manager(manager), List(list),
      TitleBox(new TTitleEdit(this, 100, kTitleLength)), DescriptionBox(new TEdit(this, 101, kDescriptionLength)),
      Entries(new TListBox(this, 102)), TitleText(*TitleBox), DescriptionText(*DescriptionBox), EntryItems(*Entries)
{
    new THelpButton(this, helpTopic);
}

// An emptied list must never be written over its file: its changed flag
// goes with its entries.
TKLXMapDialog::~TKLXMapDialog()
{
    List.Clear();
    List.Changed = 0;
}

// A missing or unreadable list file starts the list empty, with one new
// entry for the user; a dialog that is driven without being shown adds its
// own entry and gets none of its own.
void TKLXMapDialog::SetupWindow()
{
    TDialog::SetupWindow();
    List.Clear();
    List.Read();
    List.FillListBox(*this);
    UpdateButtons();
    if (List.Count() == 0 && IsModal())
        CmNew();
    PreviousSelection = std::int16_t(Entries->GetSelIndex());
}

void TKLXMapDialog::UpdateButtons()
{
    bool selected = Entries->GetSelIndex() >= 0;
    EnableWindow(GetItem(103), selected);
    EnableWindow(GetItem(104), selected);
}

TKLXMap* TKLXMapDialog::PreviousEntry() const
{
    return List.Entry(PreviousSelection);
}

void TKLXMapDialog::StoreTypedText()
{
    if (TKLXMap* entry = PreviousEntry())
        entry->Description = DescriptionBox->GetText();
}

void TKLXMapDialog::EnKillFocusDescription()
{
    StoreTypedText();
}

// A click into the entry list renames the entry it leaves (the list's
// selection change does); the rename must not re-sort the list under the
// click that is still being handled.
void TKLXMapDialog::EnKillFocusTitle()
{
    if (TitleBox->FocusGoesTo() == Entries->GetHandle())
        PostMessage(kRenameLater);
    else
        RenameEntry(Entries->GetSelIndex());
}

LRESULT TKLXMapDialog::EvRenameLater(WPARAM, LPARAM)
{
    RenameEntry(Entries->GetSelIndex());
    return 0;
}

// The entry list's selection follows its entry through the re-sort.
void TKLXMapDialog::RenameEntry(int index)
{
    TKLXMap* entry = List.Entry(index);
    if (!entry)
        return;
    string title = TitleBox->GetText();
    if (title.is_null() || title == entry->Title)
        return;
    TKLXMap* selected = List.Entry(Entries->GetSelIndex());
    auto taken = List.Detach(index);
    string old = taken->Title;
    taken->Title = title;
    if (List.IndexOf(title) >= 0) {
        Message(kTitleExists, MsgBox::Ok | MsgBox::IconInformation);
        taken->Title = old;
    }
    List.Insert(std::move(taken));
    for (int i = 0; i < List.Count(); ++i)
        if (List.Entry(i) == selected)
            List.CurrentIndex = std::int16_t(i);
    PreviousSelection = selected ? List.CurrentIndex : -1;
    List.FillListBox(*this);
}

// What was typed for the entry being left reaches that entry, whichever of
// the focus loss and the selection change came first.
void TKLXMapDialog::SettleSelection()
{
    StoreTypedText();
    RenameEntry(PreviousSelection);
}

void TKLXMapDialog::LbnSelChangeList()
{
    SettleSelection();
    List.ShowEntry(*this);
    UpdateButtons();
    PreviousSelection = std::int16_t(Entries->GetSelIndex());
    CbnSelChangeType();
}

string TKLXMapDialog::FreeTitle() const
{
    const string prefix = LoadResString(kNewTitle);
    for (int n = 1; n <= kMostNewTitles; ++n) {
        string title = prefix + std::to_string(n).c_str();
        if (List.IndexOf(title) < 0)
            return title;
    }
    return string();
}

void TKLXMapDialog::AddNewEntry(const TKLXMap* model)
{
    List.AddEntry(*this, model);
    PreviousSelection = std::int16_t(Entries->GetSelIndex());
    UpdateButtons();
    CbnSelChangeType();
}

void TKLXMapDialog::CmNew()
{
    SettleSelection();
    string title = FreeTitle();
    if (title.is_null())
        return;
    TitleBox->SetText(title.c_str());
    AddNewEntry(nullptr);
}

void TKLXMapDialog::CmCopy()
{
    SettleSelection();
    string title = FreeTitle();
    TKLXMap* model = List.GetSelectedEntry(*this);
    if (title.is_null() || !model)
        return;
    TitleBox->SetText(title.c_str());
    AddNewEntry(model);
}

void TKLXMapDialog::CmDelete()
{
    SettleSelection();
    if (Entries->GetSelIndex() < 0)
        return;
    if (Message(kAskDelete, MsgBox::YesNo | MsgBox::IconQuestion) != MsgBox::IdYes)
        return;
    List.DeleteSelected(*this);
    UpdateButtons();
    PreviousSelection = std::int16_t(Entries->GetSelIndex());
    CbnSelChangeType();
}

bool TKLXMapDialog::AddEntry()
{
    if (TitleBox->GetText().is_null()) {
        Message(kInvalidTitle, MsgBox::Ok | MsgBox::IconInformation);
        return false;
    }
    bool added = List.AddEntry(*this, nullptr);
    PreviousSelection = std::int16_t(Entries->GetSelIndex());
    UpdateButtons();
    return added;
}

// A list file that cannot be written stays as it was, and the dialog stays
// open with the changes, so that the user can try again or cancel.
void TKLXMapDialog::CmOk()
{
    if (!CanClose())
        return;
    if (KLXDocumentOwner* owner = Manager.Owner())
        owner->SetDirty(true);
    LbnSelChangeList();
    List.SelectEntry(*this);
    List.Changed = 1;
    if (!List.Write()) {
        Message(kCannotSave, MsgBox::Ok | MsgBox::IconExclamation);
        return;
    }
    CloseWindow(IDOK);
}
