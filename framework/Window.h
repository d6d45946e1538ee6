// A window object bound to its window handle. Messages reach the object's
// response table; menu commands travel from the focused window up through
// its parents to the application and the document manager, and a command
// nobody in that chain handles is greyed.
#pragma once

#include "framework/CommandEnabler.h"
#include "framework/EventHandler.h"
#include "framework/Module.h"
#include "framework/Scroller.h"
#include "support/Geometry.h"
#include "support/string.h"

#include <memory>
#include <vector>

class TApplication;
class TDC;

class TWindow : public TEventHandler {
public:
    struct TWindowAttr {
        DWORD Style = WS_CHILD | WS_VISIBLE;
        DWORD ExStyle = 0;
        int X = CW_USEDEFAULT, Y = CW_USEDEFAULT, W = CW_USEDEFAULT, H = CW_USEDEFAULT;
        int Id = 0;
        HACCEL AccelTable = nullptr;
    };

    // A child window object belongs to its parent, which deletes it.
    explicit TWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TWindow() override;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;

    virtual bool Create();
    virtual void Destroy();
    // Destroys the window and deletes the object.
    void ShutDownWindow();

    HWND GetHandle() const { return Handle; }
    TWindow* GetParent() const { return Parent; }
    // Moves a window object that has no window yet to another parent.
    void SetParent(TWindow* parent);
    TModule* GetModule() const { return Module; }
    TApplication* GetApplication() const;
    const std::vector<TWindow*>& GetChildren() const { return Children; }
    TWindow* ChildWithId(int id) const;
    static TWindow* FromHandle(HWND handle);

    void SetCaption(const char* title);
    const char* GetCaption() const { return Title.c_str(); }
    LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
    bool PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;

    // Asks every child; a window that may not close keeps the others open.
    virtual bool CanClose();
    // Gets messages of this window and its children before they are dispatched.
    virtual bool PreProcessMsg(MSG& msg);
    // Work done while the queue is empty, passed on to every child (control
    // bars enable their buttons here); true asks to be called again.
    virtual bool IdleAction(long idleCount);

    // Runs the command's handler along the route; false when there is none.
    bool RouteCommand(UINT id);
    // Sets the enabler's state: its own enabler in the route decides, else
    // the command is enabled exactly when a handler is in the route.
    void EnableCommand(TCommandEnabler& enabler);

    // Style, position and id used when the window is created.
    TWindowAttr Attr;
    // Scrolls the contents when set; the window owns it.
    std::unique_ptr<TScroller> Scroller;

protected:
    // Called once the window exists: creates the child windows.
    virtual void SetupWindow();
    // Called while the window is being destroyed.
    virtual void CleanupWindow();
    // Draws the part of the contents that rect covers (erase: its background
    // was erased). With a scroller set to AutoOrg, the device context and
    // rect are in the coordinates of the scrolled contents.
    virtual void Paint(TDC& dc, bool erase, TRect& rect);

    // The window class is registered once per name, the first time a window
    // of it is made: a class that changes GetWindowClass (styles, brush)
    // gives it a name of its own too.
    virtual const char* GetClassName() const { return "KxWindow"; }
    virtual void GetWindowClass(WNDCLASSEXA& windowClass) const;
    virtual LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp);
    virtual LRESULT DefaultProcessing(UINT msg, WPARAM wp, LPARAM lp);
    // What the window would do without a colour handler (KX_EV_CTLCOLOR).
    HBRUSH DefaultCtlColor(HDC dc, HWND child, UINT ctlType);
    virtual HWND CreateHandle();
    // A child window object leaves this window (it is deleted or moved).
    virtual void ChildRemoved(TWindow*) {}
    // Where the route of a command starts.
    virtual TWindow* CommandTarget();
    // The window with the focus when it lies in this one, else null.
    TWindow* FocusedDescendant();

    // Binds an existing window (a dialog control) to this object.
    void Attach(HWND handle);
    // Binds without taking over the window procedure (dialogs keep theirs).
    void Bind(HWND handle);
    void Unbind();

    void EvClose();
    void EvPaint();
    LRESULT EvCommand(UINT id, HWND control, UINT code);

    string Title;

private:
    bool FindInRoute(TEventInfo& event);
    bool RegisterClassOnce() const;
    static LRESULT CALLBACK StandardProc(HWND, UINT, WPARAM, LPARAM);

    HWND Handle = nullptr;
    TWindow* Parent;
    TModule* Module;
    std::vector<TWindow*> Children;
    WNDPROC SubclassedProc = nullptr;
    bool SetupDone = false;

    friend class TApplication;
    KX_RESPONSE_TABLE(TWindow);
};
