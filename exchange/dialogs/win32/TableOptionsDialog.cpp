/*
 * Edits the column size and alignment of one field position directly against the layout.
 * SetupWindow loads the controls from the slot at Position, and CmOk writes them back to the same
 * slot. In between, the two check box handlers enable or disable their edits without touching the
 * layout.
 */
#include "exchange/dialogs/win32/TableOptionsDialog.h"

#include "exchange/dialogs/OptionNumbers.h"
#include "storage/utils/win32/HelpButton.h"

#include <algorithm>

namespace {

} // namespace

KX_DEFINE_RESPONSE_TABLE(TTabelleOptDialog, TDialog,
    KX_CHILD_NOTIFY(103, BN_CLICKED, CmAutoWidth),
    KX_CHILD_NOTIFY(104, BN_CLICKED, CmAutoHeight))

TTabelleOptDialog::TTabelleOptDialog(TWindow* parent, TPrintData& layout, int position, TModule* module)
    : TDialog(parent, ResourceId, module), Layout(layout), Position(std::clamp(position, 0, TPrintData::kSlots - 1))
{
    // Five characters hold 99.99 with two decimals or 99999 without a point.
    Width = LimitedEdit(this, 101, MillimetreChars, MillimetreFilter);
    Height = LimitedEdit(this, 102, MillimetreChars, MillimetreFilter);
    AutoWidth = new TCheckBox(this, 103);
    AutoHeight = new TCheckBox(this, 104);
    Alignment = new TAlignmentBox(this);
    new THelpButton(this, LayoutHelpTopic);
}

// The edits start as their boxes say, not enabled whatever the boxes show.
void TTabelleOptDialog::SetupWindow()
{
    TDialog::SetupWindow();
    // The constructor clamped Position, so a negative one edits slot 0 and one too large edits the
    // last slot.
    Width->SetText(MillimetreText(Layout.ColumnWidth[Position]).c_str());
    Height->SetText(MillimetreText(Layout.ColumnHeight[Position]).c_str());
    AutoWidth->SetCheck(Layout.AutoWidth[Position] != 0);
    AutoHeight->SetCheck(Layout.AutoHeight[Position] != 0);
    Alignment->Show(Layout.FieldAlign[Position]);
    // These calls must follow the SetCheck calls above, because the handlers read the boxes to
    // decide whether the edits are enabled.
    CmAutoWidth();
    CmAutoHeight();
}

void TTabelleOptDialog::CmAutoWidth()
{
    Width->EnableWindow(!AutoWidth->GetCheck());
}

void TTabelleOptDialog::CmAutoHeight()
{
    Height->EnableWindow(!AutoHeight->GetCheck());
}

void TTabelleOptDialog::CmOk()
{
    // Nothing has been written yet, so a refused close leaves the slot intact.
    if (!CanClose())
        return;
    Layout.ColumnWidth[Position] = ReadMillimetres(Width->GetText());
    Layout.ColumnHeight[Position] = ReadMillimetres(Height->GetText());
    Layout.AutoWidth[Position] = AutoWidth->GetCheck() ? 1 : 0;
    Layout.AutoHeight[Position] = AutoHeight->GetCheck() ? 1 : 0;
    // Leaves the stored alignment alone if Show found no item for it and the user chose none.
    Alignment->Take(Layout.FieldAlign[Position]);
    CloseWindow(IDOK);
}
