// The multiple-document interface: a frame whose client window holds the
// document windows; the active document window's menu groups are merged
// into the frame's menu.
#pragma once

#include "framework/FrameWindow.h"

class TMDIChild;

// Menu ids of the window list that Windows appends to the Window popup.
constexpr UINT IDW_FIRSTMDICHILD = 0xFF00;

class TMDIClient : public TWindow {
public:
    TMDIClient(TModule* module = nullptr);

    TMDIChild* GetActiveMDIChild() const;
    // Asks every document window, then closes them all; false when one refused.
    bool CloseChildren();

protected:
    const char* GetClassName() const override { return "MDICLIENT"; }
    HWND CreateHandle() override;

    void CmCascadeChildren();
    void CmTileChildren();
    void CmArrangeIcons();
    void CmCloseChildren();
    void CeChildCommand(TCommandEnabler& ce);

    KX_RESPONSE_TABLE(TMDIClient);
};

class TMDIFrame : public TFrameWindow {
public:
    TMDIFrame(const char* title, TMDIClient* client);

    TMDIClient* GetClientWindow() const { return Client; }
    bool SetMenu(HMENU menu) override;
    bool PreProcessMsg(MSG& msg) override;

protected:
    void SetupWindow() override;
    LRESULT DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp) override;
    // Without the focus inside, commands go to the active document window.
    TWindow* CommandTarget() override;

private:
    TMDIClient* Client;
};

class TMDIChild : public TFrameWindow {
public:
    // The child belongs to the client; the client window (a view) to the child.
    TMDIChild(TMDIClient* parent, const char* title = nullptr, TWindow* clientWindow = nullptr);
    ~TMDIChild() override;

    void Destroy() override;
    // Menu groups merged into the frame's menu while this window is active.
    void SetChildMenuDescr(const TMenuDescr& descr) { ChildMenu = descr; }

protected:
    HWND CreateHandle() override;
    // A document window closes when its view goes.
    void ChildRemoved(TWindow* child) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    LRESULT DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    TMDIClient* Client() const { return static_cast<TMDIClient*>(GetParent()); }
    TFrameWindow* Frame() const;

    TMenuDescr ChildMenu;
};
