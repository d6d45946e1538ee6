/*
 * Takes a named mutex, chooses the mode from the command line and runs the application, whose main
 * window shows one dialog while it is being set up. The mode has to be known before Run, since
 * SetupWindow picks the dialog by it.
 */
#include "install/app/InstallApp.h"

#include "install/store/InstallConfig.h"
#include "install/author/win32/HauptDialog.h"
#include "install/ui/InstallDialog.h"
#include "storage/utils/FileUtils.h"

namespace {

string ProgramDirectory()
{
    string dir;
    return GetProgramDir(dir);
}

}  // namespace

TInstallApp::TInstallApp() : TApplication(InstallAppName) {}

void TInstallApp::InitMainWindow()
{
    SetMainWindow(new TInstallWindow(InstallAppName));
}

TInstallWindow::TInstallWindow(const char* title) : TWindow(nullptr, title)
{
    Attr.Style = WS_OVERLAPPEDWINDOW;
    ReadInstallCfg(ProgramDirectory(), InstallParameters);
}

void TInstallWindow::GetWindowClass(WNDCLASSEXA& windowClass) const
{
    TWindow::GetWindowClass(windowClass);
    windowClass.hIcon = LoadIconA(GetModuleHandleA(nullptr), "LOGO_ICON");
}

void TInstallWindow::SetupWindow()
{
    TWindow::SetupWindow();
    SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOREDRAW);
    if (AuthoringMode) {
        THauptDialog dialog(this, ProgramDirectory());
        dialog.Execute();
    } else {
        TInstallDialog dialog(this, ProgramDirectory());
        dialog.Execute();
    }
    // Posted, not sent: the close is handled only after SetupWindow has returned.
    PostMessage(WM_CLOSE);
}

int OwlMain(int argc, char* argv[])
{
    // A second copy of the installer ends at once.
    HANDLE running = CreateMutexA(nullptr, FALSE, "KartolixInstallerRunning");
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(running);
        return 0;
    }
    AuthoringMode = IsAuthoringCommand(argc, argv);
    int result;
    {
        // The inner block destroys the application before the mutex handle is closed, so no second
        // copy can start during the clean-up.
        TInstallApp app;
        result = app.Run();
    }
    CloseHandle(running);
    return result;
}
