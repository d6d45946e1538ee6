/*
 * Runs the system's font dialog on a local copy of the caller's font, so a cancelled dialog leaves
 * LogFont, size and colour as they were.
 */
#include "framework/ChooseFontDialog.h"
#include "framework/Gdi.h"
#include "framework/Window.h"

int TChooseFontDialog::Execute()
{
    LOGFONTA font = ToLOGFONT(Data.LogFont);
    CHOOSEFONTA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Parent ? Parent->GetHandle() : nullptr;
    dialog.hDC = reinterpret_cast<HDC>(Data.DC);
    dialog.lpLogFont = &font;
    dialog.iPointSize = Data.PointSize;
    dialog.Flags = Data.Flags;
    dialog.rgbColors = Data.Color;
    dialog.lpszStyle = (Data.Flags & CF_USESTYLE) ? Data.Style : nullptr;
    dialog.nFontType = WORD(Data.FontType);
    dialog.nSizeMin = Data.SizeMin;
    dialog.nSizeMax = Data.SizeMax;
    const BOOL ok = ChooseFontA(&dialog);
    // Cancelling gives 0; a nonzero Error means the dialog itself failed.
    Data.Error = ok ? 0 : CommDlgExtendedError();
    if (!ok)
        return IDCANCEL;
    Data.LogFont = FromLOGFONT(font);
    // In tenths of a point: 12 points come back as 120.
    Data.PointSize = std::int16_t(dialog.iPointSize);
    Data.Color = dialog.rgbColors;
    Data.FontType = dialog.nFontType;
    return IDOK;
}
