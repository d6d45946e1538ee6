// The colour dialog and its data: the colour and the 16 custom colours,
// which the caller keeps.
#pragma once

#include <windows.h>

class TWindow;

class TChooseColorDialog {
public:
    struct TData {
        DWORD Flags = 0;      // CC_ flags
        DWORD Error = 0;      // the common-dialog error of the last dialog
        COLORREF Color = 0;
        COLORREF* CustColors = nullptr; // 16 colours, not owned
    };

    TChooseColorDialog(TWindow* parent, TData& data) : Parent(parent), Data(data) {}
    // IDOK or IDCANCEL; the colour changes only on OK.
    int Execute();

private:
    TWindow* Parent;
    TData& Data;
};
