// The installer's application and its main window, which is never seen: it
// only parents the one dialog of the mode the command line chose.
#pragma once

#include "framework/Application.h"
#include "framework/Window.h"

class TInstallApp : public TApplication {
public:
    TInstallApp();
    void InitMainWindow() override;
};

class TInstallWindow : public TWindow {
public:
    // Reads the parameters from the program directory.
    explicit TInstallWindow(const char* title);

protected:
    const char* GetClassName() const override { return "KxInstallWindow"; }
    void GetWindowClass(WNDCLASSEXA& windowClass) const override;
    // Runs the mode's dialog to its end, then closes the window.
    void SetupWindow() override;
};
