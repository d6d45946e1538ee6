// The table options of one position of a print layout's active fields
// ("Feldoptionen tabellarische Ausgabe"): column width and height, each
// automatic or fixed, and the alignment. Changes the layout only on OK.
#pragma once

#include "exchange/dialogs/win32/OptionControls.h"
#include "framework/Dialog.h"
#include "storage/lists/PrintData.h"

class TTabelleOptDialog : public TDialog {
public:
    static constexpr int ResourceId = 2400;

    // position: an index into the layout's ActiveFields (0..63).
    TTabelleOptDialog(TWindow* parent, TPrintData& layout, int position, TModule* module = nullptr);

protected:
    void SetupWindow() override;
    void CmOk() override;
    // A ticked box greys its edit; the value there is stored all the same.
    void CmAutoWidth();
    void CmAutoHeight();

private:
    TPrintData& Layout;   // not owned
    const int Position;
    TEdit* Width;
    TEdit* Height;
    TCheckBox* AutoWidth;
    TCheckBox* AutoHeight;
    TAlignmentBox* Alignment;
    KX_RESPONSE_TABLE(TTabelleOptDialog);
};
