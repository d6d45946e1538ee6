/*
 * Lets the user reorder the fields in a list while the document's header stays untouched until OK.
 * Each move changes the position array, after which FillList rebuilds the list from it and
 * UpdateSelection adjusts the buttons and the number. List rows and Lines share one order, so a
 * row's index also finds its field.
 */
#include "app/TabsDialog.h"
#include "app/SettingsRules.h"
#include "storage/documents/DataManager.h"
#include "views/fields/FieldViewManager.h"

#include <cstdio>
#include <cstring>

KX_DEFINE_RESPONSE_TABLE(TTabsDialog, TDialog,
    KX_CHILD_NOTIFY(ListId, LBN_SELCHANGE, UpdateSelection),
    KX_CHILD_NOTIFY(UpId, BN_CLICKED, CmUp),
    KX_CHILD_NOTIFY(DownId, BN_CLICKED, CmDown))

TTabsDialog::TTabsDialog(TWindow* parent, TKLXFieldViewManager& fields, int resourceId, TModule* module)
    : TDialog(parent, resourceId, module), Fields(fields), Number(this, NumberId, 4), Up(this, UpId),
      Down(this, DownId), List(this, ListId), Help(this, 1180)
{
}

void TTabsDialog::SetupWindow()
{
    TDialog::SetupWindow();
    std::memcpy(Tabs, Fields.GetDataManager()->Head.Header.TabOrder, sizeof Tabs);
    Number.SetReadOnly(true);
    FillList();
    List.SetSelIndex(0);
    // Called by hand because selecting a row from the program sends no LBN_SELCHANGE. Move does
    // the same.
    UpdateSelection();
}

void TTabsDialog::FillList()
{
    TKLXFileDataManager& data = *Fields.GetDataManager();
    // Refreshes the used-field array and its count, which the next line copies.
    data.CollectUsedFields();
    Used.assign(data.UsedFields, data.UsedFields + data.UsedFieldCount);
    Lines = TabLines(Tabs, Used);
    List.ClearList();
    for (std::uint16_t field : Lines) {
        string description;
        Fields.GetFieldDescription(field, description);
        List.AddString(description.c_str());
    }
}

void TTabsDialog::UpdateSelection()
{
    const int s = List.GetSelIndex();
    Up.EnableWindow(s > 0);
    // Without a selection the index is -1, and both buttons are disabled.
    Down.EnableWindow(s >= 0 && s < List.GetCount() - 1);
    if (s < 0) {
        Number.SetText("");
        return;
    }
    Selected = s;
    char text[8];
    // Shows the field's own number counted from 1, not its place in the list: field 4 shows as 5
    // wherever it stands.
    std::snprintf(text, sizeof text, "%d", Lines[s] + 1);
    Number.SetText(text);
}

void TTabsDialog::Move(int step)
{
    const int s = List.GetSelIndex();
    // MoveTabLine also refuses the -1 of a missing selection, so no list is rebuilt for it.
    if (!MoveTabLine(Tabs, Used, s, step))
        return;
    FillList();
    List.SetSelIndex(s + step);
    UpdateSelection();
}

void TTabsDialog::CmOk()
{
    UpdateSelection();
    std::memcpy(Fields.GetDataManager()->Head.Header.TabOrder, Tabs, sizeof Tabs);
    CloseWindow(IDOK);
}
