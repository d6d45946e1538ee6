// A top-level window with a menu, an icon and one client window that fills
// it. Opening a popup of its menu runs the enablers of the popup's items.
#pragma once

#include "framework/MenuDescr.h"
#include "framework/Window.h"

class TFrameWindow : public TWindow {
public:
    TFrameWindow(TWindow* parent, const char* title, TWindow* clientWindow = nullptr);
    ~TFrameWindow() override;

    // Installs a menu bar, which the frame then owns; the previous bar goes.
    virtual bool SetMenu(HMENU menu);
    HMENU GetMenu() const { return Menu; }
    bool AssignMenu(int resourceId);
    // The frame's own menu, in groups.
    void SetMenuDescr(const TMenuDescr& descr);
    const TMenuDescr& GetMenuDescr() const { return MenuDescr; }
    // A document window's groups over the frame's, and back.
    void MergeMenu(const TMenuDescr& other);
    void RestoreMenu();
    // Position in the menu bar of the first popup of a group.
    int PopupIndexOf(int group) const;
    bool SetIcon(int resourceId);
    bool SetIcon(const char* resourceName);
    TWindow* GetClientWindow() const { return ClientWindow; }

protected:
    void SetupWindow() override;
    void ChildRemoved(TWindow* child) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    // Enables the items of a popup that is about to open.
    void EnableMenuItems(HMENU popup);

    void CmExit();

private:
    void FitClientWindow();

    TWindow* ClientWindow;
    HMENU Menu = nullptr;
    TMenuDescr MenuDescr;
    int MenuCounts[TMenuDescr::NumGroups] = {};
    HICON Icon = nullptr;

    KX_RESPONSE_TABLE(TFrameWindow);
};
