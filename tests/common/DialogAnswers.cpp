/*
 * Leads from the activation of a dialog to its registered answer, with Active as the way from the
 * static callbacks to the object. Hook stores the window in Pending under a timer's id, Run takes
 * it out again, and Respond looks for an answer by number, then by name, and otherwise treats the
 * window as a message box. The hook covers just the creating thread, so the object has to be made
 * on the thread that opens the dialogs.
 */
#include "common/DialogAnswers.h"
#include "framework/Dialog.h"

namespace {

DialogAnswers* Active = nullptr;
std::map<UINT_PTR, HWND> Pending; // timer -> dialog to answer

std::string TextOf(HWND window)
{
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

bool IsDialog(HWND window)
{
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    return std::string(name) == "#32770";
}

} // namespace

DialogAnswers::DialogAnswers()
{
    Active = this;
    Handle = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

DialogAnswers::~DialogAnswers()
{
    UnhookWindowsHookEx(Handle);
    Active = nullptr;
}

// Activation comes after WM_INITDIALOG; the answer runs later, from a timer,
// so that the dialog is fully up.
LRESULT CALLBACK DialogAnswers::Hook(int code, WPARAM wp, LPARAM lp)
{
    // Without a window SetTimer makes up a new id, which serves as the key in Pending.
    if (code == HCBT_ACTIVATE && Active && IsDialog(HWND(wp)) && !Active->Responded.count(HWND(wp)))
        Pending[SetTimer(nullptr, 0, 1, Run)] = HWND(wp);
    else if (code == HCBT_DESTROYWND && Active)
        Active->Responded.erase(HWND(wp));
    return CallNextHookEx(nullptr, code, wp, lp);
}

void CALLBACK DialogAnswers::Run(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND dialog = Pending[timer];
    Pending.erase(timer);
    if (Active && IsWindow(dialog))
        Active->Respond(dialog);
}

void DialogAnswers::Respond(HWND dialog)
{
    if (!Responded.insert(dialog).second)
        return;
    int id = TDialog::ResourceIdOf(dialog);
    if (id) {
        auto answer = Answers.find(id);
        if (answer == Answers.end())
            return;
        // Noted before the answer runs, so a dialog opened by the answer comes after its parent in
        // the list.
        Answered.push_back(id);
        answer->second(dialog);
        return;
    }
    if (const char* name = TDialog::ResourceNameOf(dialog)) {
        auto answer = NamedAnswers.find(name);
        if (answer != NamedAnswers.end())
            answer->second(dialog);
        return;
    }
    // A message box: its text is the static control 0xFFFF.
    const std::string text = TextOf(GetDlgItem(dialog, 0xFFFF));
    Seen.push_back(text);
    if (MessageBoxes)
        Click(dialog, MessageBoxes(text, TextOf(dialog)));
}

void DialogAnswers::TypeText(HWND control, const std::string& text)
{
    SetFocus(control);
    SendMessageA(control, EM_SETSEL, 0, -1);
    SendMessageA(control, WM_CLEAR, 0, 0);
    for (unsigned char c : text)
        SendMessageA(control, WM_CHAR, c, 1);
}

void DialogAnswers::Click(HWND dialog, int buttonId)
{
    if (HWND button = GetDlgItem(dialog, buttonId))
        SendMessageA(button, BM_CLICK, 0, 0);
    else
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), 0);
}
