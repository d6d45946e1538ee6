/*
 * Creates, fills and reads the controls that several dialogs have in common. One table of
 * MillimetreEdit rows drives creation, display and reading, so a dialog that passes the same table
 * to the three functions keeps them in step. The list helpers carry a field number or string id as
 * item data, which identifies an item independently of its position.
 */
#include "exchange/dialogs/win32/OptionControls.h"

#include "exchange/dialogs/OptionNumbers.h"
#include "storage/documents/DataManager.h"
#include "storage/text/StoredForms.h"
#include "storage/utils/ResString.h"

namespace {

constexpr std::uint16_t kAlignmentStrings = 2550;   // "links", "zentriert", "rechts"
constexpr int kAlignments = 3;

} // namespace

TEdit* LimitedEdit(TWindow* dialog, int id, unsigned characters, const char* filter)
{
    // The edit's length includes the terminating null, so five characters need 6.
    auto* edit = new TEdit(dialog, id, characters + 1);
    if (filter)
        edit->SetValidator(new TFilterValidator(filter));
    return edit;
}

void MakeMillimetreEdits(TWindow* dialog, std::span<const MillimetreEdit> edits)
{
    for (const MillimetreEdit& e : edits)
        LimitedEdit(dialog, e.id, MillimetreChars, MillimetreFilter);
}

void ShowMillimetres(HWND dialog, std::span<const MillimetreEdit> edits, const TPrintData& layout)
{
    // Values are shown with two decimals, so a stored 1.234 comes back through TakeMillimetres as
    // 1.23 even if nothing was typed.
    for (const MillimetreEdit& e : edits)
        SetDlgItemTextA(dialog, e.id, MillimetreText(layout.*e.member).c_str());
}

void TakeMillimetres(HWND dialog, std::span<const MillimetreEdit> edits, TPrintData& layout)
{
    for (const MillimetreEdit& e : edits)
        layout.*e.member = ReadMillimetres(ItemText(dialog, e.id));
}

void TAlignmentBox::Show(std::uint8_t alignment) const
{
    // Emptying the box first allows a second call without doubling the items.
    ClearList();
    for (int k = 0; k < kAlignments; ++k)
        SetItemData(AddString(LoadResString(std::uint16_t(kAlignmentStrings + k)).c_str()), kAlignmentStrings + k);
    // The alignment serves directly as item index here, which relies on the box keeping the order
    // of insertion.
    SetSelIndex(alignment < kAlignments ? alignment : -1);
}

void TAlignmentBox::Take(std::uint8_t& alignment) const
{
    int item = GetSelIndex();
    // The item data is a string id: 2552 - 2550 gives alignment 2.
    if (item >= 0)
        alignment = std::uint8_t(GetItemData(item) - kAlignmentStrings);
}

std::vector<int> TMultiSelListBox::GetSelIndexes(int most) const
{
    // The buffer's size is the limit passed to Windows, which returns the number of indexes
    // copied, or a negative value on error. The resize below cuts the vector to that number, and
    // to nothing on error.
    std::vector<int> indexes(std::size_t(most > 0 ? most : 0));
    LRESULT count = SendMessage(LB_GETSELITEMS, WPARAM(indexes.size()), reinterpret_cast<LPARAM>(indexes.data()));
    indexes.resize(count > 0 ? std::size_t(count) : 0);
    return indexes;
}

void TMultiSelListBox::SetSel(int index, bool selected) const
{
    SendMessage(LB_SETSEL, selected, LPARAM(index));
}

void AddFieldsInUse(const TListControl& list, const TKLXFileDataManager& manager)
{
    // Unused fields are skipped, so positions and field numbers differ: with fields 0 and 3 in
    // use, item 1 carries 3.
    for (int field = 0; field < KLXFieldCount; ++field) {
        const KLXFieldInfoStruct& layout = manager.Head.Layouts[field];
        if (layout.InUse)
            list.SetItemData(list.AddString(layout.Title), field);
    }
}

string ItemText(HWND dialog, int id)
{
    string text;
    GetControlText(text, GetDlgItem(dialog, id));
    return text;
}

void SwapItems(const TListControl& list, int a, int b)
{
    // Both items are read before either is deleted. Each deletion is followed by an insertion at
    // the same index, so the other index stays valid: swapping 1 and 2 in A B C gives A C C, then
    // A C B.
    const string textA = list.GetString(a), textB = list.GetString(b);
    const LPARAM dataA = list.GetItemData(a), dataB = list.GetItemData(b);
    list.DeleteString(a);
    list.SetItemData(list.InsertString(textB.c_str(), a), dataB);
    list.DeleteString(b);
    list.SetItemData(list.InsertString(textA.c_str(), b), dataA);
}

bool HoldsItemData(const TListControl& list, LPARAM data)
{
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetItemData(i) == data)
            return true;
    return false;
}
