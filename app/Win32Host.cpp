/*
 * Implements the host interfaces by passing requests on to dialogs and to the status bar and abort
 * functions, converting arguments where the types differ. Prompts work on copies, so the caller's
 * text or path changes only when the user confirms. The wait cursor lasts from BeginWait to
 * EndWait as an owned object.
 */
#include "app/Win32Host.h"
#include "app/ProgramObjects.h"
#include "app/CommonDialogs.h"
#include "app/UserAbort.h"
#include "framework/Application.h"
#include "framework/InputDialog.h"
#include "framework/Window.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The window that owns a prompt: the active one when it is ours, else the
// main window.
TWindow* PromptOwner()
{
    if (TWindow* active = TWindow::FromHandle(GetActiveWindow()))
        return active;
    TApplication* app = TApplication::Current();
    return app ? app->GetMainWindow() : nullptr;
}

} // namespace

int TWin32Host::ShowMessage(const char* text, const char* caption, unsigned style)
{
    return MessageBoxA(GetActiveWindow(), text ? text : "", caption ? caption : AppName, style);
}

bool TWin32Host::InputText(const char* caption, const char* prompt, string& text, unsigned bufferSize,
                           bool password)
{
    // Without this test, bufferSize - 1 would wrap round to a huge length for the copy below.
    if (bufferSize == 0)
        return false;
    std::vector<char> buffer(bufferSize, '\0');
    // Copies at most bufferSize - 1 characters into the zeroed buffer, so the text stays
    // terminated: with a size of 5, "kartei" is offered as "kart".
    std::memcpy(buffer.data(), text.c_str(), std::min<std::size_t>(text.length(), bufferSize - 1));
    // The mode is a static of the dialog class, so it is set both ways before each prompt;
    // otherwise a password prompt would affect the next plain one.
    TInputDialog::PasswordMode = password ? 1 : 0;
    TInputDialog dialog(PromptOwner(), caption ? caption : AppName, prompt, buffer.data(), bufferSize);
    if (dialog.Execute() != IDOK)
        return false;
    text = buffer.data();
    return true;
}

void TWin32Host::SetProgress(int percent)
{
    // With a total of 100, the done count is itself the percentage.
    ShowProgress(100, percent, percent == 0);
}

void TWin32Host::SetStatusText(const char* text)
{
    ::SetStatusText(text);
}

bool TWin32Host::CheckUserAbort(bool& stop)
{
    // The free function takes a 16-bit flag by reference, so the bool travels through a local. A
    // stop already set stays set.
    std::uint16_t flag = stop ? 1 : 0;
    const bool taken = ::CheckUserAbort(flag);
    stop = flag != 0;
    return taken;
}

bool TWin32Host::PromptSaveFileName(string& path, const char* filter)
{
    string chosen = path;
    if (!SelectFileName(PromptOwner(), chosen, false, filter, nullptr,
                        OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_CREATEPROMPT))
        return false;
    path = chosen;
    return true;
}

void TWin32Host::BeginWait()
{
    Wait = std::make_unique<TWaitCursor>(GetActiveWindow());
}

void TWin32Host::EndWait()
{
    // Destroys the cursor object, and does nothing when no wait is active.
    Wait.reset();
}
