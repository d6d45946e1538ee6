/*
 * Passes a click on to OpenHelpAt with the parent dialog as owner, or with none when there is no
 * parent.
 */
#include "storage/utils/win32/HelpButton.h"

KX_DEFINE_RESPONSE_TABLE(THelpButton, TButton,
    KX_NOTIFY_AT_CHILD(BN_CLICKED, BnClicked))

void THelpButton::BnClicked()
{
    OpenHelpAt(GetParent() ? GetParent()->GetHandle() : nullptr, Context);
}
