/*
 * Runs a top-level window around one client window: it keeps the client sized to the frame, hands
 * it the focus, and owns the menu bar. Menus built from a description, alone or merged with
 * another, all go through SetMenu, which disposes of the bar before. A menu or icon set before the
 * window exists is stored and applied during creation. Commands in a popup are enabled or disabled
 * just before it opens.
 */
#include "framework/FrameWindow.h"

#include <algorithm>
#include <iterator>

// The class library's exit command.
constexpr UINT CM_EXIT = 24310;

KX_DEFINE_RESPONSE_TABLE(TFrameWindow, TWindow,
    KX_COMMAND(CM_EXIT, CmExit))

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* clientWindow)
    : TWindow(parent, title), ClientWindow(clientWindow)
{
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    if (ClientWindow)
        ClientWindow->SetParent(this);
}

TFrameWindow::~TFrameWindow()
{
    Destroy();
    if (Menu && !GetHandle())
        DestroyMenu(Menu);
}

void TFrameWindow::SetupWindow()
{
    // The bar is attached before FitClientWindow measures the client area, which a menu bar makes
    // smaller.
    if (Menu)
        ::SetMenu(GetHandle(), Menu);
    TWindow::SetupWindow();
    FitClientWindow();
    // Activated while its client window did not exist yet.
    if (ClientWindow && ClientWindow->GetHandle() && GetFocus() == GetHandle())
        ::SetFocus(ClientWindow->GetHandle());
}

void TFrameWindow::ChildRemoved(TWindow* child)
{
    // Forgets a client window that is removed, so that later size and focus messages do not use a
    // stale pointer.
    if (child == ClientWindow)
        ClientWindow = nullptr;
}

bool TFrameWindow::SetMenu(HMENU menu)
{
    HMENU previous = Menu;
    Menu = menu;
    bool ok = true;
    // Without a window the menu is only remembered, and SetupWindow attaches it later.
    if (GetHandle()) {
        ok = ::SetMenu(GetHandle(), menu);
        DrawMenuBar(GetHandle());
    }
    // Windows does not free a bar that is replaced, so it is destroyed here, after the window has
    // let go of it. Passing the current handle again must not destroy it.
    if (previous && previous != menu)
        DestroyMenu(previous);
    return ok;
}

void TFrameWindow::SetMenuDescr(const TMenuDescr& descr)
{
    MenuDescr = descr;
    RestoreMenu();
}

void TFrameWindow::MergeMenu(const TMenuDescr& other)
{
    if (!MenuDescr.IsValid())
        return;
    int counts[TMenuDescr::NumGroups];
    HMENU bar = MenuDescr.Merge(other, counts);
    // The counts have to follow the bar being installed, because PopupIndexOf works out positions
    // from them.
    std::copy(std::begin(counts), std::end(counts), MenuCounts);
    SetMenu(bar);
}

void TFrameWindow::RestoreMenu()
{
    if (!MenuDescr.IsValid())
        return;
    for (int group = 0; group < TMenuDescr::NumGroups; ++group)
        MenuCounts[group] = MenuDescr.GroupCount(group);
    SetMenu(MenuDescr.MakeMenu());
}

int TFrameWindow::PopupIndexOf(int group) const
{
    // Adds up the popups of the groups before this one. With counts 1 and 2 in groups 0 and 1,
    // group 2 starts at position 3. An empty group yields the position where its first popup would
    // stand.
    int index = 0;
    for (int g = 0; g < group; ++g)
        index += MenuCounts[g];
    return index;
}

bool TFrameWindow::AssignMenu(int resourceId)
{
    HMENU menu = LoadMenuA(GetModule()->GetInstance(), MAKEINTRESOURCEA(resourceId));
    // If the resource cannot be loaded, the result is false and the present bar stays.
    return menu && SetMenu(menu);
}

bool TFrameWindow::SetIcon(int resourceId)
{
    return SetIcon(MAKEINTRESOURCEA(resourceId));
}

bool TFrameWindow::SetIcon(const char* resourceName)
{
    Icon = LoadIconA(GetModule()->GetInstance(), resourceName);
    // With no window yet, the icon waits in the field until WM_CREATE sends it.
    if (Icon && GetHandle())
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icon));
    return Icon != nullptr;
}

void TFrameWindow::FitClientWindow()
{
    if (!ClientWindow || !ClientWindow->GetHandle())
        return;
    RECT area;
    GetClientRect(GetHandle(), &area);
    MoveWindow(ClientWindow->GetHandle(), area.left, area.top, area.right - area.left, area.bottom - area.top,
               TRUE);
}

void TFrameWindow::EnableMenuItems(HMENU popup)
{
    for (int i = 0, n = GetMenuItemCount(popup); i < n; ++i) {
        UINT id = GetMenuItemID(popup, i);
        if (id == 0 || id == UINT(-1)) // separator or popup
            continue;
        TMenuItemEnabler enabler(popup, id);
        // The enabler wraps this one item, and EnableCommand looks for a handler that sets its
        // state.
        EnableCommand(enabler);
    }
}

void TFrameWindow::CmExit()
{
    // Posted and not sent, so the command handler has returned before the window begins to close.
    PostMessage(WM_CLOSE);
}

LRESULT TFrameWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        if (Icon)
            SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Icon));
        break;
    case WM_INITMENUPOPUP:
        if (!HIWORD(lp)) // not the system menu
            EnableMenuItems(reinterpret_cast<HMENU>(wp));
        break;
    case WM_SIZE:
        // A minimized frame has no useful client area, so the client window keeps its size until
        // the frame is restored.
        if (wp != SIZE_MINIMIZED)
            FitClientWindow();
        break;
    case WM_SETFOCUS:
        if (ClientWindow && ClientWindow->GetHandle()) {
            ::SetFocus(ClientWindow->GetHandle());
            // The focus has already moved on to the client window, so the base class does not get
            // the message.
            return 0;
        }
        break;
    }
    return TWindow::WindowProc(msg, wp, lp);
}
