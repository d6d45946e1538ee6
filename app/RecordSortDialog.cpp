/*
 * Edits the sort order directly in the document's header. SetupWindow keeps a copy in Saved, which
 * CmOk compares with the new order and puts back if the user declines the rebuild.
 */
#include "app/RecordSortDialog.h"
#include "app/ProgramObjects.h"
#include "app/SettingsRules.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/ResString.h"

#include <cstring>

namespace {

enum : std::uint16_t { SResortNeeded = 2724 };  // "Die Sortieroption hat sich geändert, ..."

bool SameOrder(const KLXSortOrder& a, const KLXSortOrder& b)
{
    // Compares the stored form, so padding bytes in the structures cannot make equal orders
    // differ.
    std::uint8_t left[KLXSortOrder::kStoredSize], right[KLXSortOrder::kStoredSize];
    a.Store(left);
    b.Store(right);
    return std::memcmp(left, right, sizeof left) == 0;
}

} // namespace

TRecordSortDialog::TRecordSortDialog(TWindow* parent, TKLXFileDataManager& data, int resourceId, TModule* module)
    : TDialog(parent, resourceId, module), Data(data),
      Keys{{this, FirstKeyId}, {this, FirstKeyId + 1}, {this, FirstKeyId + 2}, {this, FirstKeyId + 3}},
      Ascending{{this, FirstAscendingId}, {this, FirstAscendingId + 1}, {this, FirstAscendingId + 2},
                {this, FirstAscendingId + 3}},
      Help(this, 1200)
{
}

void TRecordSortDialog::SetupWindow()
{
    TDialog::SetupWindow();
    const KLXDataFileHead& head = Data.Head;
    Saved = head.Header.SortOrder;
    // Unused fields are skipped, so an item's position is not its field number; the item data
    // carries that. With fields 0 and 2 in use, the items hold 0 and 2.
    for (int i = 0; i < KLXFieldCount; ++i)
        if (head.Layouts[i].IsUsed())
            for (TComboBox& key : Keys)
                key.SetItemData(key.AddString(head.Layouts[i].Title), i);
    for (int k = 0; k < KeyCount; ++k) {
        const int field = ShownSortKey(head, Saved.field[k]);
        if (field < 0)
            continue;
        for (int item = 0; item < Keys[k].GetCount(); ++item)
            if (Keys[k].GetItemData(item) == field)
                Keys[k].SetSelIndex(item);
        Ascending[k].SetCheck(!Saved.descending[k]);
    }
}

void TRecordSortDialog::CmOk()
{
    KLXSortOrder& order = Data.Head.Header.SortOrder;
    for (int k = 0; k < KeyCount; ++k) {
        const int item = Keys[k].GetSelIndex();
        // A box without a selection leaves the stored key field as it is.
        if (item >= 0)
            order.field[k] = std::uint16_t(Keys[k].GetItemData(item));
        order.descending[k] = !Ascending[k].GetCheck();
    }
    if (!SameOrder(order, Saved) && Data.RecordCount() > 0) {
        // Reorganize works with the order already written to the header, so declining has to
        // restore it.
        if (MessageBoxA(GetHandle(), LoadResString(SResortNeeded).c_str(), AppName,
                        MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
            Failed = !Data.Reorganize();
        else
            order = Saved;
    }
    // Also IDOK after a declined or failed rebuild; the caller learns of a failure from
    // ReorganizeFailed.
    CloseWindow(IDOK);
}
