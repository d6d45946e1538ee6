// The label options of a print layout ("Feldoptionen Etikettendruck"): the
// label sheet's geometry for the whole layout, and the alignment and font of
// one position of its active fields. Changes the layout only on OK.
#pragma once

#include "exchange/dialogs/win32/OptionControls.h"
#include "framework/Dialog.h"
#include "storage/lists/PrintData.h"

class TEtikettOptDialog : public TDialog {
public:
    static constexpr int ResourceId = 2500;

    // position: an index into the layout's ActiveFields (0..63).
    TEtikettOptDialog(TWindow* parent, TPrintData& layout, int position, TModule* module = nullptr);

protected:
    void SetupWindow() override;
    void CmOk() override;
    void CmFont();

private:
    TPrintData& Layout;   // not owned
    const int Position;
    TFontData Font;       // LineFonts[Position] until OK
    TAlignmentBox* Alignment;
    KX_RESPONSE_TABLE(TEtikettOptDialog);
};
