/*
 * Moves one line of text from the caller's buffer into an edit field and, on OK alone, back again.
 * The buffer must therefore outlive the dialog.
 */
#include "framework/InputDialog.h"
#include "framework/Control.h"

#include <cstring>
#include <memory>

std::uint16_t TInputDialog::PasswordMode = 0;

TInputDialog::TInputDialog(TWindow* parent, const char* title, const char* prompt, char* buffer,
                           unsigned bufferSize, TModule* module, TValidator* validator)
    : TDialog(parent, TemplateId, module), Prompt(prompt), Buffer(buffer), BufferSize(bufferSize),
      Password(PasswordMode != 0)
{
    // Holds the validator from the start, so it is freed when password mode passes it over.
    std::unique_ptr<TValidator> given(validator);
    PasswordMode = 0;
    Title = title;
    Edit = new TEdit(this, EditId, bufferSize);
    if (Password)
        Edit->SetValidator(new TFilterValidator("0-9A-Za-z"));
    else
        Edit->SetValidator(given.release());
}

void TInputDialog::SetupWindow()
{
    TDialog::SetupWindow();
    SetCaption(Title.c_str());
    // The limit leaves out the terminator. A limit of 0 would mean the maximum to Windows, so a
    // size of 1 sets none.
    if (BufferSize > 1)
        Edit->LimitText(BufferSize - 1);
    if (Password)
        Edit->SendMessage(EM_SETPASSWORDCHAR, '*');
    TransferData(SetData);
}

void TInputDialog::TransferData(TTransferDirection direction)
{
    if (direction == SetData) {
        SetDlgItemTextA(GetHandle(), PromptId, Prompt.c_str());
        // strnlen stops at the buffer's end if no terminator is there.
        Edit->SetText(Buffer && BufferSize ? string(Buffer, strnlen(Buffer, BufferSize)).c_str() : "");
    } else if (Buffer && BufferSize) {
        GetDlgItemTextA(GetHandle(), EditId, Buffer, int(BufferSize));
    }
}

void TInputDialog::CmOk()
{
    // A refusal leaves the caller's buffer untouched.
    if (!CanClose())
        return;
    TransferData(GetData);
    CloseWindow(IDOK);
}
