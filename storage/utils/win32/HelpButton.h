// The help button of the program's dialogs (id 998): a click opens the help
// file at the dialog's own context number.
#pragma once

#include "framework/Control.h"
#include "storage/utils/win32/WindowUtils.h"

#include <cstdint>

class THelpButton : public TButton {
public:
    THelpButton(TWindow* dialog, std::int16_t context) : TButton(dialog, HelpButtonId), Context(context) {}

protected:
    void BnClicked();

private:
    std::int16_t Context;
    KX_RESPONSE_TABLE(THelpButton);
};
