/*
 * Opens the document in the constructor and looks at the outcome once the window exists.
 * SetupWindow reads the status that the opening left in the data manager, picks the message for it
 * and asks the window to close. A successful opening shows nothing.
 */
#include "app/ShellView.h"
#include "app/ProgramObjects.h"
#include "storage/utils/ResString.h"

#include <windows.h>

#include <cstdint>

namespace {

enum : std::uint16_t { SNoPassword = 2748, SNoFileHandle = 2750, SCriticalError = 2751, SAlreadyOpen = 2771 };

} // namespace

TShellView::TShellView(TKartolixDocument& document) : TWindowView(document), Document(document)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    Document.EnsureOpen();
}

void TShellView::SetupWindow()
{
    TWindowView::SetupWindow();
    const auto status = Document.DataManager().OpenStatus;
    if (status == TKLXFileDataManager::StatusOk)
        return;
    MessageBeep(UINT(-1));
    if (status == TKLXFileDataManager::StatusNoPassword)
        MessageBoxA(GetHandle(), LoadResString(SNoPassword).c_str(), AppName, MB_OK);
    else if (status == TKLXFileDataManager::StatusAlreadyOpen)
        MessageBoxA(GetHandle(), LoadResString(SAlreadyOpen).c_str(), AppName, MB_OK);
    else
        MessageBoxA(GetHandle(), LoadResString(SNoFileHandle).c_str(), LoadResString(SCriticalError).c_str(), MB_OK);
    // Posted rather than sent, so that the close is handled from the message queue after the
    // set-up has returned, not in the middle of it.
    PostMessage(WM_CLOSE);
}
