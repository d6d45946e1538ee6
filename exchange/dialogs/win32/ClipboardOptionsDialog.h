// The separators of a clipboard layout ("Optionen/Clipboard"): the
// character written after each field and after each record, as the codes
// 0..5. The creator gives the layout's codes and, after OK, takes the
// dialog's back.
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"

#include <cstdint>

class TOptClipbDialog : public TDialog {
public:
    static constexpr int ResourceId = 1800;

    // helpTopic: the help button's topic, which the creator sets.
    TOptClipbDialog(TWindow* parent, std::int16_t fieldEnd, std::int16_t recordEnd, std::int16_t helpTopic,
                    TModule* module = nullptr);

    // The codes; OK puts each box's choice here. A code outside 0..5
    // selects nothing and stays unless the user chooses one.
    std::int16_t FieldEnd;
    std::int16_t RecordEnd;

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    TComboBox* FieldEndBox;
    TComboBox* RecordEndBox;
};
