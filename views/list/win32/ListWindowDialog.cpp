/*
 * Edits a copy of a list's appearance. The buttons change Work, and Target stays as it was until
 * CmOk copies Work into it, so leaving the dialog any other way changes nothing.
 */
#include "views/list/ListWindowDialog.h"

#include "app/CommonDialogs.h"
#include "framework/Control.h"
#include "storage/utils/win32/HelpButton.h"

KX_DEFINE_RESPONSE_TABLE(TListWindowDialog, TDialog,
    KX_CHILD_NOTIFY(100, BN_CLICKED, CmFont),
    KX_CHILD_NOTIFY(101, BN_CLICKED, CmBackColor),
    KX_CHILD_NOTIFY(102, BN_CLICKED, CmSelBackColor),
    KX_CHILD_NOTIFY(103, BN_CLICKED, CmSelTextColor),
    KX_CHILD_NOTIFY(104, BN_CLICKED, CmGridColor),
    KX_CHILD_NOTIFY(105, BN_CLICKED, CmDefault))

TListWindowDialog::TListWindowDialog(TWindow* parent, TListWindowInfo* target, int resourceId, TModule* module)
    : TDialog(parent, resourceId, module), Target(target), WorkStored(target->Stored), Work(WorkStored)
{
    // The constructor of Work sets only part of the values; this brings in the margins, counts and
    // switches too.
    Work.TakeValues(*target);
    for (int id = 100; id <= 105; ++id)
        new TButton(this, id);
    new THelpButton(this, HelpContext);
}

void TListWindowDialog::CmFont() { SelectFont(this, Work.Stored.FontRecord); }

void TListWindowDialog::PickColor(std::uint32_t& color)
{
    // The choice goes into a local, so a cancelled one leaves color untouched.
    COLORREF chosen = color;
    if (SelectColor(this, chosen))
        color = chosen;
}

void TListWindowDialog::CmOk()
{
    Target->TakeValues(Work);
    TDialog::CmOk();
}
