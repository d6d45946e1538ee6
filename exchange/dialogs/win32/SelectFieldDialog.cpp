/*
 * Arranges the record list's columns with two list boxes whose items carry their field number as
 * item data. SetupWindow fills Available with the fields in use and Output with the header's
 * current columns. The buttons change the contents of Output alone, and CmOk writes its order to
 * the header. Filling and inserting both refuse a field that Output already holds, so a field can
 * be a column once at most.
 */
#include "exchange/dialogs/win32/SelectFieldDialog.h"

#include "storage/documents/DataManager.h"
#include "storage/utils/win32/HelpButton.h"

#include <algorithm>

namespace {

constexpr std::int16_t kHelpTopic = 1430;
// Neither list can hold more than the 64 fields, so this limit does not cut a selection short.
constexpr int kMostSelected = 120;   // selected items taken at once

} // namespace

KX_DEFINE_RESPONSE_TABLE(TSelectFieldDialog, TDialog,
    KX_CHILD_NOTIFY(103, BN_CLICKED, CmInsert),
    KX_CHILD_NOTIFY(104, BN_CLICKED, CmRemove),
    KX_CHILD_NOTIFY(105, BN_CLICKED, CmUp),
    KX_CHILD_NOTIFY(106, BN_CLICKED, CmDown))

TSelectFieldDialog::TSelectFieldDialog(TWindow* parent, TKLXFileDataManager& manager, TModule* module)
    : TDialog(parent, ResourceId, module), Manager(manager)
{
    Available = new TMultiSelListBox(this, 101);
    Output = new TMultiSelListBox(this, 102);
    new THelpButton(this, kHelpTopic);
}

// Columns of fields not in use and repeated fields are dropped; a count
// above the 64 entries reads only the 64.
void TSelectFieldDialog::SetupWindow()
{
    TDialog::SetupWindow();
    AddFieldsInUse(*Available, Manager);
    const KLXFileHeader& header = Manager.Head.Header;
    int count = std::min<int>(header.ListColumnCount, KLXFieldCount);
    for (int c = 0; c < count; ++c) {
        // A number outside the fields counts as field 0, which keeps the Layouts index in range.
        // With fields 0 and 5 in use, the columns 5, 200, 0 become 5, 0: the 200 turns into 0 and
        // the last entry is then a repeat.
        std::int32_t field = header.ListColumns[c] < KLXFieldCount ? header.ListColumns[c] : 0;
        if (Manager.Head.Layouts[field].InUse && !HoldsItemData(*Output, field))
            Output->SetItemData(Output->AddString(Manager.Head.Layouts[field].Title), field);
    }
}

int TSelectFieldDialog::FirstSelectedOutput() const
{
    // The indexes ascend, so the front one is the topmost selected column; CmUp and CmDown move
    // just that one.
    std::vector<int> selected = Output->GetSelIndexes(kMostSelected);
    return selected.empty() ? -1 : selected.front();
}

// Behind the first selected column, or at the end; in the available
// list's order.
void TSelectFieldDialog::CmInsert()
{
    int at = FirstSelectedOutput();
    at = at < 0 ? Output->GetCount() : at + 1;
    for (int item : Available->GetSelIndexes(kMostSelected)) {
        std::int32_t field = std::int32_t(Available->GetItemData(item));
        if (HoldsItemData(*Output, field))
            continue;
        // An index of -1 appends. Advancing the position after each insertion keeps the order: X
        // and Y inserted with A selected in A B C give A X Y B C.
        int inserted = Output->InsertString(Available->GetString(item).c_str(), at >= Output->GetCount() ? -1 : at);
        Output->SetItemData(inserted, field);
        at = inserted + 1;
    }
    // Clears the choice so that the next insertion starts from a new one.
    for (int item = 0; item < Available->GetCount(); ++item)
        Available->SetSel(item, false);
}

void TSelectFieldDialog::CmRemove()
{
    // The indexes were taken before the first deletion, and each deletion moves later items up by
    // one. Selected items 1, 3 and 4 are therefore deleted at 1, 2 and 2.
    int removed = 0;
    for (int item : Output->GetSelIndexes(kMostSelected))
        Output->DeleteString(item - removed++);
}

void TSelectFieldDialog::CmUp()
{
    int item = FirstSelectedOutput();
    // Covers both no selection (-1) and the topmost column, which has nowhere to go.
    if (item <= 0 || Output->GetCount() < 2)
        return;
    SwapItems(*Output, item - 1, item);
    Output->SetSel(item, false);
    // SwapItems loses the selection; setting it at the new place lets repeated clicks carry the
    // same column further.
    Output->SetSel(item - 1, true);
}

void TSelectFieldDialog::CmDown()
{
    int item = FirstSelectedOutput();
    if (item < 0 || item >= Output->GetCount() - 1)
        return;
    SwapItems(*Output, item, item + 1);
    Output->SetSel(item, false);
    Output->SetSel(item + 1, true);
}

// Entries behind the new count keep their old values.
void TSelectFieldDialog::CmOk()
{
    KLXFileHeader& header = Manager.Head.Header;
    // The header has room for 64 numbers, so the count bounds the writes below as well.
    int count = std::min(Output->GetCount(), KLXFieldCount);
    header.ListColumnCount = std::uint16_t(count);
    for (int c = 0; c < count; ++c)
        header.ListColumns[c] = std::uint16_t(Output->GetItemData(c));
    CloseWindow(IDOK);
}

bool RunListViewFields(TWindow* parent, TKLXFileDataManager& manager)
{
    // By the time this returns true, CmOk has already changed the header.
    return TSelectFieldDialog(parent, manager).Execute() == IDOK;
}
