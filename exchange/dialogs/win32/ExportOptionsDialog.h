// The file format of a file-export layout ("Option/Speichern als") and its
// two conversions: OEM character set and dates as text. Changes the
// layout's ExportFlags only on OK, and there only the format and those two
// bits.
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "storage/lists/PrintData.h"

class TOptExportDialog : public TDialog {
public:
    static constexpr int ResourceId = 1900;

    TOptExportDialog(TWindow* parent, TPrintData& layout, TModule* module = nullptr);

protected:
    void SetupWindow() override;
    void CmOk() override;
    // Shows the boxes the format uses; a new choice of Text or dBase also
    // sets them to what that format usually wants.
    void CbnSelChangeFormat();

private:
    TPrintData& Layout;   // not owned
    TComboBox* Format;
    TCheckBox* Oem;
    TCheckBox* DatesAsText;
    std::int16_t PreviousFormat = -1;
    KX_RESPONSE_TABLE(TOptExportDialog);
};
