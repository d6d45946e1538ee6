// The record list window: a thin child window that hands every message it
// handles to its manager, made when the window is set up. Neither the data
// source nor the appearance belongs to it.
#pragma once

#include "framework/Window.h"
#include "views/list/ListWindowManager.h"

#include <memory>

class TListWindowData;
class TListWindowInfo;

class TListWindow : public TWindow {
public:
    static constexpr int ControlId = 666;

    TListWindow(TWindow* parent, const TRect& rect, int id, TListWindowData* data, TListWindowInfo* info);
    ~TListWindow() override;

    // Null until the window is set up.
    TListWindowManager* GetManager() const { return Manager.get(); }
    // The cursor the window shows while the mouse is over it.
    void SetWindowCursor(HCURSOR cursor) { Cursor = cursor; }

protected:
    const char* GetClassName() const override { return "KxListWindow"; }
    void SetupWindow() override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

    LRESULT EvGetDlgCode(WPARAM, LPARAM) { return DLGC_WANTARROWS; }
    LRESULT EvHScroll(WPARAM, LPARAM);
    LRESULT EvVScroll(WPARAM, LPARAM);
    LRESULT EvSize(WPARAM, LPARAM);
    LRESULT EvKeyDown(WPARAM, LPARAM);
    LRESULT EvChar(WPARAM, LPARAM) { return 0; }
    LRESULT EvLButtonDown(WPARAM, LPARAM);
    LRESULT EvRButtonDblClk(WPARAM, LPARAM);
    LRESULT EvLButtonDblClk(WPARAM, LPARAM);
    LRESULT EvLButtonUp(WPARAM, LPARAM);
    LRESULT EvMouseMove(WPARAM, LPARAM);
    LRESULT EvKillFocus(WPARAM, LPARAM);
    LRESULT EvSetCursor(WPARAM, LPARAM);

private:
    TListWindowInfo* Info;  // not owned
    TListWindowData* Data;  // not owned
    std::unique_ptr<TListWindowManager> Manager;
    HCURSOR Cursor;

    KX_RESPONSE_TABLE(TListWindow);
};
