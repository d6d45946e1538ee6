// The page setup of a print layout ("Druckseite einrichten"): page title,
// page number, their alignments and fonts, and the margins. Works on a copy
// of the whole layout that OK copies back; Abbruch drops it, fonts included.
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "storage/lists/PrintData.h"

#include <memory>

class TDruckDialog : public TDialog {
public:
    static constexpr int ResourceId = 300;

    TDruckDialog(TWindow* parent, TPrintData& layout, TModule* module = nullptr);

protected:
    void SetupWindow() override;
    void CmOk() override;
    void CmTitleFont();
    void CmPageNumberFont();
    void TransferToControls();
    void TransferFromControls();

private:
    TPrintData& Layout;                   // not owned
    std::unique_ptr<TPrintData> Working;  // owned
    TEdit* PageTitle;
    TCheckBox* ShowTitle;
    TCheckBox* ShowPageNumber;
    KX_RESPONSE_TABLE(TDruckDialog);
};
