/*
 * Wraps the Windows MDI protocol: the client creates, activates and destroys document windows
 * through messages, and the frame and children use the MDI default procedures in place of the
 * usual one. Menus follow activation: a child that becomes active merges its groups into the
 * frame's menu, and the frame hands the resulting bar to the client. Calls that can come before
 * the windows exist check the handles first.
 */
#include "framework/MDI.h"

#include <algorithm>

// The class library's window commands.
constexpr UINT CM_CASCADECHILDREN = 24361;
constexpr UINT CM_TILECHILDREN = 24362;
constexpr UINT CM_ARRANGEICONS = 24364;
constexpr UINT CM_CLOSECHILDREN = 24365;

// One enabler serves all four commands, since each needs an open document.
KX_DEFINE_RESPONSE_TABLE(TMDIClient, TWindow,
    KX_COMMAND(CM_CASCADECHILDREN, CmCascadeChildren),
    KX_COMMAND(CM_TILECHILDREN, CmTileChildren),
    KX_COMMAND(CM_ARRANGEICONS, CmArrangeIcons),
    KX_COMMAND(CM_CLOSECHILDREN, CmCloseChildren),
    KX_COMMAND_ENABLE(CM_CASCADECHILDREN, CeChildCommand),
    KX_COMMAND_ENABLE(CM_TILECHILDREN, CeChildCommand),
    KX_COMMAND_ENABLE(CM_ARRANGEICONS, CeChildCommand),
    KX_COMMAND_ENABLE(CM_CLOSECHILDREN, CeChildCommand))

TMDIClient::TMDIClient(TModule* module) : TWindow(nullptr, nullptr, module)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL;
    Attr.ExStyle = WS_EX_CLIENTEDGE;
    Attr.X = Attr.Y = Attr.W = Attr.H = 0;
}

HWND TMDIClient::CreateHandle()
{
    // The MDICLIENT class requires this structure. Its window popup is null for now; SetMenu
    // supplies it later.
    CLIENTCREATESTRUCT create{nullptr, IDW_FIRSTMDICHILD};
    HINSTANCE instance = GetModule() ? GetModule()->GetInstance() : GetModuleHandleA(nullptr);
    return CreateWindowExA(Attr.ExStyle, GetClassName(), nullptr, Attr.Style, Attr.X, Attr.Y, Attr.W, Attr.H,
                           GetParent()->GetHandle(), nullptr, instance, &create);
}

TMDIChild* TMDIClient::GetActiveMDIChild() const
{
    // The cast gives null for a window that is no TMDIChild.
    return dynamic_cast<TMDIChild*>(FromHandle(reinterpret_cast<HWND>(SendMessage(WM_MDIGETACTIVE))));
}

bool TMDIClient::CloseChildren()
{
    // Collected first, so closing a window cannot disturb the list being walked.
    std::vector<TMDIChild*> children;
    for (TWindow* child : GetChildren())
        if (auto* document = dynamic_cast<TMDIChild*>(child); document && document->GetHandle())
            children.push_back(document);
    // Every window is asked before one is closed, so a refusal leaves them all open. With no
    // documents the result is true.
    if (!std::all_of(children.begin(), children.end(), [](TMDIChild* c) { return c->CanClose(); }))
        return false;
    for (TMDIChild* child : children)
        child->ShutDownWindow();
    return true;
}

void TMDIClient::CmCascadeChildren() { SendMessage(WM_MDICASCADE); }
void TMDIClient::CmTileChildren() { SendMessage(WM_MDITILE, MDITILE_VERTICAL); }
void TMDIClient::CmArrangeIcons() { SendMessage(WM_MDIICONARRANGE); }
void TMDIClient::CmCloseChildren() { CloseChildren(); }

void TMDIClient::CeChildCommand(TCommandEnabler& ce)
{
    ce.Enable(GetActiveMDIChild() != nullptr);
}

// The client must not be null: the frame's methods use it unchecked.
TMDIFrame::TMDIFrame(const char* title, TMDIClient* client) : TFrameWindow(nullptr, title, client), Client(client) {}

bool TMDIFrame::SetMenu(HMENU menu)
{
    // Until both windows exist the base just takes the menu; SetupWindow calls again with it.
    if (!GetHandle() || !Client->GetHandle())
        return TFrameWindow::SetMenu(menu);
    HMENU windowPopup = GetSubMenu(menu, PopupIndexOf(TMenuDescr::WindowGroup));
    // Read before the message below replaces the bar.
    HMENU previous = GetMenu();
    Client->SendMessage(WM_MDISETMENU, reinterpret_cast<WPARAM>(menu), reinterpret_cast<LPARAM>(windowPopup));
    // WM_MDISETMENU does not redraw the bar itself.
    DrawMenuBar(GetHandle());
    // The base keeps the new bar and frees the old one.
    TFrameWindow::SetMenu(menu);
    return previous != menu;
}

// The client exists only now: it takes the menu's window popup.
void TMDIFrame::SetupWindow()
{
    TFrameWindow::SetupWindow();
    if (GetMenu())
        SetMenu(GetMenu());
}

TWindow* TMDIFrame::CommandTarget()
{
    // The order is the focused window, then the active document's view, then the document itself
    // if its view has no handle. The frame takes commands when no document is active.
    if (TWindow* focused = FocusedDescendant())
        return focused;
    TMDIChild* active = Client->GetActiveMDIChild();
    if (!active)
        return this;
    TWindow* view = active->GetClientWindow();
    return view && view->GetHandle() ? view : active;
}

bool TMDIFrame::PreProcessMsg(MSG& msg)
{
    // Lets the client translate its own keys, such as Ctrl+F6, first; a message it takes goes no
    // further.
    return (Client->GetHandle() && TranslateMDISysAccel(Client->GetHandle(), &msg)) ||
           TFrameWindow::PreProcessMsg(msg);
}

LRESULT TMDIFrame::DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp)
{
    return DefFrameProcA(GetHandle(), Client->GetHandle(), msg, wp, lp);
}

TMDIChild::TMDIChild(TMDIClient* parent, const char* title, TWindow* clientWindow)
    : TFrameWindow(parent, title, clientWindow)
{
    Attr.Style = WS_CHILD | WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    Attr.ExStyle = WS_EX_MDICHILD;
}

TMDIChild::~TMDIChild()
{
    // Called here because in the base destructor the call would no longer reach this class's
    // Destroy.
    Destroy();
}

TFrameWindow* TMDIChild::Frame() const
{
    // Two steps up: the parent is the client, and its parent the frame.
    return GetParent() ? dynamic_cast<TFrameWindow*>(GetParent()->GetParent()) : nullptr;
}

HWND TMDIChild::CreateHandle()
{
    MDICREATESTRUCTA create{};
    create.szClass = GetClassName();
    create.szTitle = Title.c_str();
    create.hOwner = GetModule() ? GetModule()->GetInstance() : GetModuleHandleA(nullptr);
    create.x = Attr.X, create.y = Attr.Y, create.cx = Attr.W, create.cy = Attr.H;
    create.style = Attr.Style;
    // The client creates the window itself and returns its handle, so it must exist before its
    // children.
    return reinterpret_cast<HWND>(Client()->SendMessage(WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
}

void TMDIChild::ChildRemoved(TWindow* child)
{
    // Compared before the base call, which may forget the client window.
    bool wasView = child == GetClientWindow();
    TFrameWindow::ChildRemoved(child);
    if (wasView && GetHandle())
        PostMessage(WM_CLOSE);
}

// Document windows go through the client, which keeps the window list.
void TMDIChild::Destroy()
{
    if (GetHandle() && Client() && Client()->GetHandle())
        Client()->SendMessage(WM_MDIDESTROY, reinterpret_cast<WPARAM>(GetHandle()));
    else
        TFrameWindow::Destroy();
}

LRESULT TMDIChild::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    // Both the window losing and the one gaining activation get this message, with the gaining one
    // in lp. Going from A to B, A does nothing and B sets the menu, so the bar changes once. When
    // lp is null no document follows, and the frame's own menu returns.
    if (msg == WM_MDIACTIVATE) {
        TFrameWindow* frame = Frame();
        if (frame && reinterpret_cast<HWND>(lp) == GetHandle())
            ChildMenu.IsValid() ? frame->MergeMenu(ChildMenu) : frame->RestoreMenu();
        else if (frame && !lp)
            frame->RestoreMenu();
    }
    return TFrameWindow::WindowProc(msg, wp, lp);
}

LRESULT TMDIChild::DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp)
{
    return DefMDIChildProcA(GetHandle(), msg, wp, lp);
}
