/*
 * Runs the system's colour dialog on the caller's data.
 */
#include "framework/ChooseColorDialog.h"
#include "framework/Window.h"

int TChooseColorDialog::Execute()
{
    // ChooseColorA needs 16 custom colours even if the caller keeps none; being static, they last
    // between calls.
    static COLORREF unused[16];
    CHOOSECOLORA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Parent ? Parent->GetHandle() : nullptr;
    dialog.rgbResult = Data.Color;
    dialog.lpCustColors = Data.CustColors ? Data.CustColors : unused;
    dialog.Flags = Data.Flags;
    const BOOL ok = ChooseColorA(&dialog);
    Data.Error = ok ? 0 : CommDlgExtendedError();
    if (!ok)
        return IDCANCEL;
    Data.Color = dialog.rgbResult;
    return IDOK;
}
