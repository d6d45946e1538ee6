/*
 * Ties window objects to window handles through a window property and runs them from one shared
 * window procedure. Create registers the class if needed and makes the handle; the first message
 * binds the object, or Attach does so for a predefined class. From then on StandardProc looks up
 * the object and hands the message to WindowProc, which tries the response table before the
 * built-in handling and DefaultProcessing. WM_NCDESTROY cuts the tie, so an object can outlive its
 * window and be created again.
 */
#include "framework/Window.h"
#include "framework/Application.h"
#include "framework/DC.h"

#include <algorithm>

namespace {

const char BindingProperty[] = "KxWindowObject";

// The object whose window is being created: its first messages arrive
// before CreateWindowEx returns the handle.
thread_local TWindow* Creating = nullptr;

} // namespace

KX_DEFINE_RESPONSE_TABLE(TWindow, TEventHandler)

TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : Title(title), Parent(parent), Module(module ? module : (parent ? parent->Module : TApplication::Current()))
{
    if (Parent)
        Parent->Children.push_back(this);
}

TWindow::~TWindow()
{
    Destroy();
    // Each child's destructor takes it out of Children through SetParent(nullptr), so the loop
    // ends; an iterator over the list would be invalidated by the same removal.
    while (!Children.empty())
        delete Children.back();
    SetParent(nullptr);
}

void TWindow::SetParent(TWindow* parent)
{
    // Only the object lists change here, not the parent of an existing window handle. Null just
    // detaches the object.
    if (Parent) {
        auto& siblings = Parent->Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        Parent->ChildRemoved(this);
    }
    Parent = parent;
    if (Parent)
        Parent->Children.push_back(this);
}

TApplication* TWindow::GetApplication() const
{
    return TApplication::Current();
}

TWindow* TWindow::FromHandle(HWND handle)
{
    return handle ? static_cast<TWindow*>(GetPropA(handle, BindingProperty)) : nullptr;
}

TWindow* TWindow::ChildWithId(int id) const
{
    for (TWindow* child : Children)
        if (child->Attr.Id == id)
            return child;
    return nullptr;
}

bool TWindow::RegisterClassOnce() const
{
    HINSTANCE instance = Module ? Module->GetInstance() : GetModuleHandleA(nullptr);
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // A class already registered under this name is used as it stands, and GetWindowClass is not
    // asked.
    if (GetClassInfoExA(instance, GetClassName(), &existing))
        return true;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    GetWindowClass(windowClass);
    return RegisterClassExA(&windowClass) != 0;
}

void TWindow::GetWindowClass(WNDCLASSEXA& windowClass) const
{
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = StandardProc;
    windowClass.hInstance = Module ? Module->GetInstance() : GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // The system takes a colour index plus one in place of a brush, so that index 0 differs from a
    // null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = GetClassName();
}

HWND TWindow::CreateHandle()
{
    HWND parent = Parent ? Parent->Handle : nullptr;
    // For a child window this parameter carries the control id; for other windows it would be a
    // menu.
    HMENU idOrMenu = (Attr.Style & WS_CHILD) ? reinterpret_cast<HMENU>(INT_PTR(Attr.Id)) : nullptr;
    HINSTANCE instance = Module ? Module->GetInstance() : GetModuleHandleA(nullptr);
    return CreateWindowExA(Attr.ExStyle, GetClassName(), Title.c_str(), Attr.Style, Attr.X, Attr.Y, Attr.W,
                           Attr.H, parent, idOrMenu, instance, nullptr);
}

bool TWindow::Create()
{
    if (Handle)
        return true;
    // The parent needs its handle first. A child that is refused here for that reason is created
    // later by the parent's SetupWindow.
    if ((Parent && !Parent->Handle) || !RegisterClassOnce())
        return false;
    // Creation can nest: a handler running inside CreateHandle may create another window, so the
    // outer object is saved and put back.
    TWindow* outer = Creating;
    Creating = this;
    HWND handle = CreateHandle();
    Creating = outer;
    if (!handle)
        return false;
    if (!Handle) // a predefined class never called our procedure
        Attach(handle);
    // Setup runs once per handle. Unbind clears the flag, so a window created anew sets up its
    // children again.
    if (!SetupDone) {
        SetupDone = true;
        SetupWindow();
    }
    return true;
}

void TWindow::Attach(HWND handle)
{
    Bind(handle);
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(handle, GWLP_WNDPROC));
    // If our own procedure were stored as the previous one, DefaultProcessing would call
    // StandardProc again without end.
    if (previous != StandardProc) {
        SubclassedProc = previous;
        SetWindowLongPtrA(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StandardProc));
    }
}

void TWindow::Bind(HWND handle)
{
    Handle = handle;
    SetPropA(handle, BindingProperty, this);
}

// Undoes Bind and Attach. It needs the handle for the first two steps, so Handle is cleared after
// them; a second call does nothing.
void TWindow::Unbind()
{
    if (!Handle)
        return;
    RemovePropA(Handle, BindingProperty);
    if (SubclassedProc)
        SetWindowLongPtrA(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassedProc));
    SubclassedProc = nullptr;
    Handle = nullptr;
    SetupDone = false;
}

void TWindow::SetupWindow()
{
    // Children are created in the order in which they joined the list. A child's Create must not
    // add to or remove from this list, which would invalidate the loop.
    for (TWindow* child : Children)
        if (!child->Handle)
            child->Create();
}

void TWindow::CleanupWindow() {}

void TWindow::Paint(TDC&, bool, TRect&) {}

void TWindow::EvPaint()
{
    TPaintDC dc(Handle);
    const PAINTSTRUCT& paint = dc.GetPaintStruct();
    TRect rect = ToTRect(paint.rcPaint);
    if (Scroller && Scroller->AutoOrg) {
        Scroller->BeginView(dc);
        // The paint rectangle is in window coordinates and moves by the scrolled distance: at XPos
        // 3 with an XUnit of 8, dx is 24 and a left edge of 10 becomes 34.
        const int dx = int(Scroller->XPos * Scroller->XUnit), dy = int(Scroller->YPos * Scroller->YUnit);
        rect = TRect(rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
    }
    Paint(dc, paint.fErase != 0, rect);
}

void TWindow::Destroy()
{
    if (Handle)
        DestroyWindow(Handle);
}

void TWindow::ShutDownWindow()
{
    // Destroying before the delete lets the overrides of derived classes still see the closing
    // messages; inside ~TWindow they are no longer reached.
    Destroy();
    // The object must come from new, and callers must not touch it afterwards.
    delete this;
}

void TWindow::SetCaption(const char* title)
{
    Title = title;
    if (Handle)
        SetWindowTextA(Handle, Title.c_str());
}

LRESULT TWindow::SendMessage(UINT msg, WPARAM wp, LPARAM lp) const
{
    return ::SendMessageA(Handle, msg, wp, lp);
}

bool TWindow::PostMessage(UINT msg, WPARAM wp, LPARAM lp) const
{
    return ::PostMessageA(Handle, msg, wp, lp) != 0;
}

bool TWindow::CanClose()
{
    // Stops at the first child that refuses. Children without a window are not asked, and a window
    // without children may close.
    return std::all_of(Children.begin(), Children.end(), [](TWindow* child) {
        return !child->Handle || child->CanClose();
    });
}

bool TWindow::PreProcessMsg(MSG& msg)
{
    // A matching key is turned into a WM_COMMAND for this window, and true tells the caller that
    // the message is used up.
    return Attr.AccelTable && TranslateAcceleratorA(Handle, Attr.AccelTable, &msg);
}

bool TWindow::IdleAction(long idleCount)
{
    bool more = false;
    for (TWindow* child : Children)
        if (child->Handle)
            more |= child->IdleAction(idleCount);
    return more;
}

void TWindow::EvClose()
{
    if (!CanClose())
        return;
    TApplication* app = GetApplication();
    // The main window loses its handle but keeps its object, and its WM_DESTROY ends the message
    // loop. Other windows delete themselves here, so nothing may use this object after the call.
    if (app && app->GetMainWindow() == this)
        Destroy();
    else
        ShutDownWindow();
}

TWindow* TWindow::FocusedDescendant()
{
    // Climbs from the focused handle to the first one with an object, since a control may hold
    // inner windows that have none. That object alone decides: if this window is not among its
    // parents, the result is null.
    for (HWND focus = GetFocus(); focus; focus = ::GetParent(focus)) {
        TWindow* window = FromHandle(focus);
        if (!window)
            continue;
        for (TWindow* up = window; up; up = up->Parent)
            if (up == this)
                return window;
        return nullptr;
    }
    return nullptr;
}

TWindow* TWindow::CommandTarget()
{
    TWindow* focused = FocusedDescendant();
    return focused ? focused : this;
}

// The route of a command: from the command target (the focused window if
// it lies in this window) through each parent to the application and its
// document manager.
bool TWindow::FindInRoute(TEventInfo& event)
{
    for (TWindow* window = CommandTarget(); window; window = window->Parent)
        if (window->Find(event))
            return true;
    TApplication* app = GetApplication();
    if (app && app->Find(event))
        return true;
    return app && app->GetDocManager() && app->GetDocManager()->Find(event);
}

bool TWindow::RouteCommand(UINT id)
{
    // Find leaves the matching handler in the event for Call. True means that a handler ran,
    // whatever it returned.
    TEventInfo event{TEventKind::Command, 0, id};
    if (!FindInRoute(event))
        return false;
    event.Call(id);
    return true;
}

void TWindow::EnableCommand(TCommandEnabler& enabler)
{
    TEventInfo enable{TEventKind::CommandEnable, 0, enabler.GetId()};
    if (FindInRoute(enable)) {
        enable.Call(0, 0, &enabler);
        // An enabler handler that leaves the state unset falls through to the rule below, as if
        // there were none.
        if (enabler.WasHandled())
            return;
    }
    TEventInfo command{TEventKind::Command, 0, enabler.GetId()};
    enabler.Enable(FindInRoute(command));
}

// Control notifications go to the parent's table only: control ids overlap
// the command ids, so they never dispatch as menu commands.
LRESULT TWindow::EvCommand(UINT id, HWND control, UINT code)
{
    if (control) {
        TEventInfo notify{TEventKind::Notify, code, id};
        if (Find(notify))
            return notify.Call();
        // The parent comes first; then the control's own object is asked, with id 0 in place of
        // its real id.
        TEventInfo atChild{TEventKind::Notify, code, 0};
        if (TWindow* child = FromHandle(control); child && child != this && child->Find(atChild))
            return atChild.Call();
    } else if (RouteCommand(id)) {
        return 0;
    }
    return DefaultProcessing(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

LRESULT TWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND:
        return EvCommand(LOWORD(wp), reinterpret_cast<HWND>(lp), HIWORD(wp));
    case WM_DESTROY: {
        // Cleanup runs while the handle and the binding still exist. The response table is not
        // offered this message.
        CleanupWindow();
        TApplication* app = GetApplication();
        if (app && app->GetMainWindow() == this)
            PostQuitMessage(0);
        break;
    }
    case WM_SIZE:
        // A minimised window would report a size that says nothing about the visible contents. The
        // message then continues to the table and the default handling.
        if (Scroller && wp != SIZE_MINIMIZED)
            Scroller->SetSizeInPixels(LOWORD(lp), HIWORD(lp));
        break;
    }
    TEventInfo event{TEventKind::Message, msg, 0};
    if (msg != WM_DESTROY && Find(event))
        return event.Call(wp, lp);
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
        TEventInfo ctlColor{TEventKind::Message, kx::CtlColorFamily, 0};
        // The colour messages are consecutive, so WM_CTLCOLOREDIT, 0x133, less 0x132 gives 1,
        // which is CTLCOLOR_EDIT. DefaultCtlColor adds the offset back.
        UINT ctlType = msg - WM_CTLCOLORMSGBOX; // CTLCOLOR_MSGBOX .. CTLCOLOR_STATIC
        if (Find(ctlColor))
            return ctlColor.Call(wp, lp, &ctlType);
    }
    if (msg == WM_CLOSE) {
        // The object may be deleted by this call, so return without touching a member.
        EvClose();
        return 0;
    }
    // A control of the system's classes paints itself.
    if (msg == WM_PAINT && !SubclassedProc) {
        EvPaint();
        return 0;
    }
    // The window's own scroll bars (a scroll-bar control names itself).
    if (Scroller && !lp && (msg == WM_HSCROLL || msg == WM_VSCROLL)) {
        auto scroll = msg == WM_HSCROLL ? &TScroller::HScroll : &TScroller::VScroll;
        (Scroller.get()->*scroll)(LOWORD(wp), short(HIWORD(wp)));
        return 0;
    }
    return DefaultProcessing(msg, wp, lp);
}

HBRUSH TWindow::DefaultCtlColor(HDC dc, HWND child, UINT ctlType)
{
    return reinterpret_cast<HBRUSH>(DefaultProcessing(WM_CTLCOLORMSGBOX + ctlType, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(child)));
}

LRESULT TWindow::DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp)
{
    // A subclassed procedure must go through CallWindowProc, because the stored value can be a
    // handle rather than a plain function address.
    if (SubclassedProc)
        return CallWindowProcA(SubclassedProc, Handle, msg, wp, lp);
    return DefWindowProcA(Handle, msg, wp, lp);
}

LRESULT CALLBACK TWindow::StandardProc(HWND handle, UINT msg, WPARAM wp, LPARAM lp)
{
    TWindow* window = FromHandle(handle);
    // Only the first message of the pending window gets here with Creating unbound; Bind sets its
    // handle, and later messages find the property.
    if (!window && Creating && !Creating->Handle) {
        window = Creating;
        window->Bind(handle);
    }
    if (!window)
        return DefWindowProcA(handle, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // This is the last message of a window. The default handling comes first because Unbind
        // clears the handle and the subclassed procedure it uses.
        LRESULT result = window->DefaultProcessing(msg, wp, lp);
        window->Unbind();
        return result;
    }
    return window->WindowProc(msg, wp, lp);
}
