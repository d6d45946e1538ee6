/*
 * Translates the window messages of a record list into calls on its TListWindowManager, which
 * holds the geometry and scroll state and does the painting. The manager exists only from
 * SetupWindow to the destructor, while messages such as WM_SIZE can arrive earlier, so handlers
 * that use it test for it first. A left double click goes to the parent window instead.
 */
#include "views/list/ListWindow.h"

#include "framework/DC.h"
#include "views/list/ListWindowInfo.h"

#include <windowsx.h>

namespace {

// The coordinates are signed: while the mouse is captured, a point left of the window may have x =
// -5, which LOWORD would turn into 65531.
TPoint PointOf(LPARAM lp) { return TPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)); }

}  // namespace

KX_DEFINE_RESPONSE_TABLE(TListWindow, TWindow,
    KX_MESSAGE(WM_GETDLGCODE, EvGetDlgCode),
    KX_MESSAGE(WM_HSCROLL, EvHScroll),
    KX_MESSAGE(WM_VSCROLL, EvVScroll),
    KX_MESSAGE(WM_SIZE, EvSize),
    KX_MESSAGE(WM_KEYDOWN, EvKeyDown),
    KX_MESSAGE(WM_CHAR, EvChar),
    KX_MESSAGE(WM_LBUTTONDOWN, EvLButtonDown),
    KX_MESSAGE(WM_RBUTTONDBLCLK, EvRButtonDblClk),
    KX_MESSAGE(WM_LBUTTONDBLCLK, EvLButtonDblClk),
    KX_MESSAGE(WM_LBUTTONUP, EvLButtonUp),
    KX_MESSAGE(WM_MOUSEMOVE, EvMouseMove),
    KX_MESSAGE(WM_KILLFOCUS, EvKillFocus),
    KX_MESSAGE(WM_SETCURSOR, EvSetCursor))

TListWindow::TListWindow(TWindow* parent, const TRect& rect, int id, TListWindowData* data, TListWindowInfo* info)
    : TWindow(parent), Info(info), Data(data), Cursor(LoadCursor(nullptr, IDC_ARROW))
{
    // Only creation attributes are set here; there is no window handle yet.
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL;
    Attr.X = rect.left;
    Attr.Y = rect.top;
    Attr.W = rect.Width();
    Attr.H = rect.Height();
    Attr.Id = id;
}

// The window goes while the manager its messages reach is still there.
TListWindow::~TListWindow()
{
    Destroy();
    Manager.reset();
}

void TListWindow::SetupWindow()
{
    TWindow::SetupWindow();
    // Made after the base class setup, when the window the manager works on is ready; false
    // switches multiple selection off.
    Manager = std::make_unique<TListWindowManager>(Data, Info, this, false);
}

void TListWindow::Paint(TDC& dc, bool, TRect& rect)
{
    if (!Manager)
        return;
    // The background must precede the rows, or it would paint over them. Only the rows are given
    // the update rectangle.
    Manager->PaintHeader(dc);
    Manager->PaintBackground(dc);
    Manager->PaintRows(dc, rect);
    Manager->PaintStatusLine(dc);
    Manager->PaintButton(dc);
}

LRESULT TListWindow::EvHScroll(WPARAM wp, LPARAM)
{
    // The message has just 16 bits for the thumb position, so the manager scales it back up for
    // longer ranges.
    if (Manager)
        Manager->HScroll(LOWORD(wp), std::int16_t(HIWORD(wp)));
    return 0;
}

LRESULT TListWindow::EvVScroll(WPARAM wp, LPARAM)
{
    if (Manager)
        Manager->VScroll(LOWORD(wp), std::int16_t(HIWORD(wp)));
    return 0;
}

LRESULT TListWindow::EvSize(WPARAM wp, LPARAM lp)
{
    DefaultProcessing(WM_SIZE, wp, lp);
    if (Manager)
        Manager->UpdateLayout();
    // UpdateLayout repaints nothing itself, so the whole window is invalidated once the new
    // rectangles are known.
    InvalidateRect(GetHandle(), nullptr, TRUE);
    return 0;
}

LRESULT TListWindow::EvKeyDown(WPARAM wp, LPARAM)
{
    if (Manager)
        Manager->KeyDown(UINT(wp));
    return 0;
}

LRESULT TListWindow::EvLButtonDown(WPARAM wp, LPARAM lp)
{
    // Default processing doesn't focus a clicked child window, and without the focus no keys would
    // reach EvKeyDown.
    DefaultProcessing(WM_LBUTTONDOWN, wp, lp);
    ::SetFocus(GetHandle());
    if (Manager)
        Manager->LButtonDown(UINT(wp), PointOf(lp));
    return 0;
}

LRESULT TListWindow::EvRButtonDblClk(WPARAM wp, LPARAM lp)
{
    if (Manager)
        Manager->RButtonDblClk(UINT(wp), PointOf(lp));
    return 0;
}

LRESULT TListWindow::EvLButtonDblClk(WPARAM, LPARAM)
{
    // The message carries no record: the first click of the pair has already passed through
    // LButtonDown, so the parent can look at the manager's current record.
    if (Manager && ::GetParent(GetHandle()))
        ::SendMessageA(::GetParent(GetHandle()), WM_LIST_DOUBLECLICK, 0, 0);
    return 0;
}

LRESULT TListWindow::EvLButtonUp(WPARAM wp, LPARAM lp)
{
    if (Manager)
        Manager->LButtonUp(UINT(wp), PointOf(lp));
    return 0;
}

LRESULT TListWindow::EvMouseMove(WPARAM wp, LPARAM lp)
{
    if (Manager)
        Manager->MouseMove(UINT(wp), PointOf(lp));
    return 0;
}

LRESULT TListWindow::EvKillFocus(WPARAM wp, LPARAM lp)
{
    // Losing the focus during a drag must not leave the mouse captured; a capture held by another
    // window is left alone.
    if (GetCapture() == GetHandle())
        ReleaseCapture();
    return DefaultProcessing(WM_KILLFOCUS, wp, lp);
}

LRESULT TListWindow::EvSetCursor(WPARAM wp, LPARAM lp)
{
    // Over the border and scroll bars the system picks the cursor. TRUE ends the processing, so
    // the class cursor doesn't replace the one just set.
    if (LOWORD(lp) != HTCLIENT)
        return DefaultProcessing(WM_SETCURSOR, wp, lp);
    SetCursor(Cursor);
    return TRUE;
}
