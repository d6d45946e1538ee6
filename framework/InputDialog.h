// A dialog that asks for one line of text (dialog template 32514: prompt
// 4091, edit field 4090, OK and cancel). In password mode only the letters
// A-Z, a-z and the digits can be typed, and the field shows "*" for each.
#pragma once

#include "framework/Dialog.h"

#include <cstdint>

class TEdit;
class TValidator;

class TInputDialog : public TDialog {
public:
    static constexpr int TemplateId = 32514;
    static constexpr int PromptId = 4091;
    static constexpr int EditId = 4090;

    // Set to 1 just before an input dialog is made to make it a password
    // dialog; the dialog takes it and sets it back to 0 at once, so no
    // later dialog inherits it.
    static std::uint16_t PasswordMode;

    enum TTransferDirection { SetData, GetData };

    // The text goes into buffer (bufferSize bytes, terminator included) on
    // OK. The dialog owns the validator; in password mode it is not used.
    TInputDialog(TWindow* parent, const char* title, const char* prompt, char* buffer, unsigned bufferSize,
                 TModule* module = nullptr, TValidator* validator = nullptr);

    bool IsPassword() const { return Password; }
    void TransferData(TTransferDirection direction);

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    string Prompt;
    char* Buffer; // the caller's
    unsigned BufferSize;
    bool Password;
    TEdit* Edit; // a child, owned by the dialog
};
