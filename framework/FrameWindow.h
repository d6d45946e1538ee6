// A top-level window with a menu, an icon and one client window that fills
// it. Opening a popup of its menu runs the enablers of the popup's items.
#pragma once

#include "framework/Window.h"

class TFrameWindow : public TWindow {
public:
    TFrameWindow(TWindow* parent, const char* title, TWindow* clientWindow = nullptr);
    ~TFrameWindow() override;

    virtual bool SetMenu(HMENU menu);
    HMENU GetMenu() const { return Menu; }
    bool AssignMenu(int resourceId);
    bool SetIcon(int resourceId);
    bool SetIcon(const char* resourceName);
    TWindow* GetClientWindow() const { return ClientWindow; }

protected:
    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // Enables the items of a popup that is about to open.
    void EnableMenuItems(HMENU popup);

    void CmExit();

private:
    void FitClientWindow();

    TWindow* ClientWindow;
    HMENU Menu = nullptr;
    HICON Icon = nullptr;

    KX_RESPONSE_TABLE(TFrameWindow);
};
