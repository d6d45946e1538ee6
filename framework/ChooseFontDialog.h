// The font dialog. Its data is the program's font record: logical font,
// point size (tenths), colour, font type, size limits and the CF_ flags.
#pragma once

#include "support/FontData.h"

#include <windows.h>

class TWindow;

class TChooseFontDialog {
public:
    using TData = TFontData;

    TChooseFontDialog(TWindow* parent, TData& data) : Parent(parent), Data(data) {}
    // IDOK or IDCANCEL; the record changes only on OK (its Error always).
    int Execute();

private:
    TWindow* Parent;
    TData& Data;
};
