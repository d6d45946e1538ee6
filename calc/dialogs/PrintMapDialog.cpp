/*
 * Applies what the user does to the selected entry's TPrintData at once, so the layout in memory
 * follows the controls step by step. The active list box holds the working order of the fields,
 * and the handlers that change it end by having StoreActiveFields rebuild the layout's slots from
 * it. The list's type decides at set-up which controls are shown and later which option dialog
 * opens; for print lists the layout's kind decides further. RunLayoutDefinitions builds the dialog
 * for one of the manager's lists and runs it.
 */
#include "calc/dialogs/PrintMapDialog.h"

#include "app/CommonDialogs.h"
#include "exchange/dialogs/win32/ClipboardOptionsDialog.h"
#include "exchange/dialogs/win32/ExportOptionsDialog.h"
#include "exchange/dialogs/win32/LabelOptionsDialog.h"
#include "exchange/dialogs/win32/PageSetupDialog.h"
#include "exchange/dialogs/win32/TableOptionsDialog.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"

#include <algorithm>

namespace {

enum : int {
    IdFieldFont = 107, IdAddFields = 109, IdRemoveFields = 110, IdFieldUp = 111, IdFieldDown = 112,
    IdTitleFont = 113, IdOptions = 114, IdPageSetup = 115, IdKind = 116, IdKindLabel = 120,
    IdDescription = 101,
};

constexpr std::uint16_t kKindStrings = 2500;      // "Maske", "Etiketten", "Tabelle": 2500 + kind
constexpr std::uint16_t kFileFormat = 2770;       // "Dateiformat"
constexpr std::uint16_t kSelectLeft = 2703;       // "Selektieren Sie zuerst einen (oder mehrere) ..."
constexpr std::uint16_t kSelectRight = 2704;      // "Selektieren Sie zuerst einen Eintrag der rechten Seite!"
constexpr int kOptionsBelowDescription = 4;       // pixels

void Message(std::uint16_t text)
{
    TheHost().ShowMessage(LoadResString(text).c_str(), nullptr, MsgBox::Ok);
}

} // namespace

KX_DEFINE_RESPONSE_TABLE(TKLXPrintMapDialog, TKLXMapDialog,
    KX_CHILD_NOTIFY(IdAddFields, BN_CLICKED, CmAddFields),
    KX_CHILD_NOTIFY(IdRemoveFields, BN_CLICKED, CmRemoveFields),
    KX_CHILD_NOTIFY(IdFieldUp, BN_CLICKED, CmFieldUp),
    KX_CHILD_NOTIFY(IdFieldDown, BN_CLICKED, CmFieldDown),
    KX_CHILD_NOTIFY(IdFieldFont, BN_CLICKED, CmFieldFont),
    KX_CHILD_NOTIFY(IdTitleFont, BN_CLICKED, CmTitleFont),
    KX_CHILD_NOTIFY(IdOptions, BN_CLICKED, CmOptions),
    KX_CHILD_NOTIFY(IdPageSetup, BN_CLICKED, CmPageSetup),
    KX_CHILD_NOTIFY(IdKind, CBN_SELCHANGE, CbnSelChangeType),
    KX_CHILD_NOTIFY(108, LBN_DBLCLK, CmOptions))

TKLXPrintMapDialog::TKLXPrintMapDialog(TWindow* parent, TKLXFileDataManager& manager, TKLXMapFile& list,
                                       TModule* module)
    : TKLXMapDialog(parent, manager, list, ResourceId, HelpTopic, module),
      Available(new TMultiSelListBox(this, 106)), Active(new TListBox(this, 108)), Kind(new TComboBox(this, IdKind)),
      AvailableItems(*Available), ActiveItems(*Active), KindItems(*Kind)
{
}

// The base set-up showed the current entry before the available fields
// were there: it is shown again with its active fields.
void TKLXPrintMapDialog::SetupWindow()
{
    TKLXMapDialog::SetupWindow();
    AddFieldsInUse(*Available, Manager);
    // The string id is kept as item data, so CbnSelChangeType finds the kind by subtraction
    // wherever the box places the text.
    for (std::uint16_t id = kKindStrings; id <= kKindStrings + TPrintData::KindTable; ++id)
        Kind->SetItemData(Kind->AddString(LoadResString(id).c_str()), id);
    List.FillListBox(*this);
    // Export and clipboard lists do without fonts, page setup and kind, so the options button
    // moves up into the space this leaves.
    if (List.ListType() != KLXListPrint) {
        for (int id : {IdFieldFont, IdTitleFont, IdPageSetup, IdKind, IdKindLabel})
            ShowButton(id, false);
        PlaceOptionsUnderDescription();
        if (List.ListType() == KLXListExport)
            SetDlgItemTextA(GetHandle(), IdOptions, LoadResString(kFileFormat).c_str());
    }
    // Matches the buttons to the kind of the entry shown at opening; for the other lists it
    // returns early, so what was hidden above stays hidden.
    CbnSelChangeType();
}

void TKLXPrintMapDialog::ShowButton(int id, bool show) const
{
    ShowWindow(GetItem(id), show ? SW_SHOW : SW_HIDE);
}

// At the description edit's left edge, just below it; the size stays.
void TKLXPrintMapDialog::PlaceOptionsUnderDescription() const
{
    RECT description;
    GetWindowRect(GetItem(IdDescription), &description);
    // GetWindowRect gives screen coordinates, but a child window is placed in its parent's client
    // coordinates, hence the conversion.
    POINT at{description.left, description.bottom + kOptionsBelowDescription};
    ScreenToClient(GetHandle(), &at);
    SetWindowPos(GetItem(IdOptions), nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Null when no entry is selected or the entry has no layout; callers must test for it. The pointer
// leads into the list's own entry, so writing through it changes the entry.
TPrintData* TKLXPrintMapDialog::SelectedLayout()
{
    TKLXMap* entry = List.GetSelectedEntry(*this);
    return entry ? entry->Layout() : nullptr;
}

void TKLXPrintMapDialog::CbnSelChangeType()
{
    TPrintData* layout = SelectedLayout();
    int item = Kind->GetSelIndex();
    if (!layout || item < 0 || List.ListType() != KLXListPrint)
        return;
    // Shows the four buttons first, because the previous kind may have hidden some. Labels then
    // keep only the options, a mask loses only the options, and a table keeps all four.
    for (int id : {IdFieldFont, IdTitleFont, IdPageSetup, IdOptions})
        ShowButton(id, true);
    // Item data 2501 less 2500 stores kind 1.
    layout->Kind = std::uint8_t(Kind->GetItemData(item) - kKindStrings);
    if (layout->Kind == TPrintData::KindLabels)
        for (int id : {IdFieldFont, IdTitleFont, IdPageSetup})
            ShowButton(id, false);
    if (layout->Kind == TPrintData::KindMask)
        ShowButton(IdOptions, false);
}

// The slots behind the active ones name no field.
void TKLXPrintMapDialog::StoreActiveFields()
{
    TPrintData* layout = SelectedLayout();
    if (!layout)
        return;
    // With three active fields the count is 3, slots 0 to 2 take their numbers and the rest are
    // overwritten, so a removed field leaves nothing behind.
    int count = std::min(Active->GetCount(), TPrintData::kSlots);
    layout->ActiveCount = std::uint8_t(count);
    for (int i = 0; i < TPrintData::kSlots; ++i)
        layout->ActiveFields[i] = i < count ? std::uint8_t(Active->GetItemData(i)) : TPrintData::kNoField;
}

// Each selected field not yet active goes behind the active selection (or
// to the top), the next one behind it.
void TKLXPrintMapDialog::CmAddFields()
{
    std::vector<int> selected = Available->GetSelIndexes(TPrintData::kSlots);
    if (selected.empty()) {
        Message(kSelectLeft);
        return;
    }
    for (int item : selected) {
        LPARAM field = Available->GetItemData(item);
        // Fields are compared by number, not by text. A duplicate is passed over, and once the
        // slots are full the remaining fields are too.
        if (HoldsItemData(*Active, field) || Active->GetCount() >= TPrintData::kSlots)
            continue;
        // With item 1 of four selected, the field goes in at 2. Without a selection, -1 + 1 gives
        // the top; behind the last item, -1 appends.
        int at = Active->GetSelIndex() + 1;
        int inserted = Active->InsertString(Available->GetString(item).c_str(), at < Active->GetCount() ? at : -1);
        Active->SetItemData(inserted, field);
        // Moving the selection to the new item is what puts the next field behind it and keeps the
        // chosen order.
        Active->SetSelIndex(inserted);
    }
    StoreActiveFields();
}

void TKLXPrintMapDialog::CmRemoveFields()
{
    int item = Active->GetSelIndex();
    if (item < 0) {
        Message(kSelectRight);
        return;
    }
    Active->DeleteString(item);
    // The same index now names the following field, so repeated clicks remove one after the other.
    // After the last item of the list is removed nothing is selected.
    Active->SetSelIndex(item < Active->GetCount() ? item : -1);
    StoreActiveFields();
}

void TKLXPrintMapDialog::MoveActiveField(int by)
{
    int item = Active->GetSelIndex();
    if (item < 0) {
        Message(kSelectRight);
        return;
    }
    // Moving the first field up or the last one down ends here without a message.
    int to = item + by;
    if (Active->GetCount() < 2 || to < 0 || to >= Active->GetCount())
        return;
    SwapItems(*Active, std::min(item, to), std::max(item, to));
    // The selection follows the moved field, so the next click moves the same field on.
    Active->SetSelIndex(to);
    StoreActiveFields();
}

void TKLXPrintMapDialog::CmFieldUp()
{
    MoveActiveField(-1);
}

void TKLXPrintMapDialog::CmFieldDown()
{
    MoveActiveField(+1);
}

void TKLXPrintMapDialog::CmFieldFont()
{
    if (TPrintData* layout = SelectedLayout())
        SelectFont(this, layout->FieldFont);
}

void TKLXPrintMapDialog::CmTitleFont()
{
    if (TPrintData* layout = SelectedLayout())
        SelectFont(this, layout->TitleFont);
}

void TKLXPrintMapDialog::CmPageSetup()
{
    if (TPrintData* layout = SelectedLayout())
        TDruckDialog(this, *layout).Execute();
}

void TKLXPrintMapDialog::CmOptions()
{
    TPrintData* layout = SelectedLayout();
    if (!layout)
        return;
    if (List.ListType() == KLXListClipboard) {
        // This dialog works on its own values, which reach the layout only after OK; the export,
        // table and label dialogs are given the layout itself.
        TOptClipbDialog dialog(this, layout->FieldSeparator, layout->RecordSeparator, HelpTopic);
        if (dialog.Execute() == IDOK) {
            layout->FieldSeparator = std::int8_t(dialog.FieldEnd);
            layout->RecordSeparator = std::int8_t(dialog.RecordEnd);
        }
        return;
    }
    if (List.ListType() == KLXListExport) {
        TOptExportDialog(this, *layout).Execute();
        return;
    }
    // The options button is hidden for a mask, but a double click on an active field still arrives
    // here.
    if (layout->Kind == TPrintData::KindMask)
        return;
    // Table and label options belong to one active field, so its position must be known first.
    int position = Active->GetSelIndex();
    if (position < 0) {
        Message(kSelectRight);
        return;
    }
    if (layout->Kind == TPrintData::KindTable)
        TTabelleOptDialog(this, *layout, position).Execute();
    else
        TEtikettOptDialog(this, *layout, position).Execute();
}

bool RunLayoutDefinitions(TWindow* parent, TKLXFileDataManager& manager, int listIndex)
{
    // The index must lie within the manager's lists; an empty place or a list without layouts
    // gives false, just as a cancelled dialog does.
    TKLXMapFile* list = manager.Lists[listIndex].get();
    if (!list || !IsLayoutList(list->ListType()))
        return false;
    return TKLXPrintMapDialog(parent, manager, *list).Execute() == IDOK;
}
