// How commands, enablers, messages and control notifications find their
// handlers in real windows.
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/FrameWindow.h"
#include "common/WindowShot.h"

#include <utility>
#include <vector>

namespace {

// CmByFocus is also used as the id of two buttons below, so a menu command and a control
// notification can carry the same number.
enum : UINT {
    CmByFocus = 101, CmByApp = 102, CmByNobody = 103, CmDisabled = 104, CmByBase = 105, CmByManager = 106
};

struct TCounts {
    int Focus = 0, App = 0, Base = 0, Disabled = 0, Click = 0, Timer = 0, Manager = 0, ManagerApp = 0;
};
// One global set, because the handlers sit in unrelated classes. SetUp resets it, so every Routing
// test starts from zero.
TCounts counts;

class TBaseView : public TWindow {
public:
    using TWindow::TWindow;
    // TFocusView does not list this command. It is found by following that class's response table
    // to the one of its base.
    void CmBase() { ++counts.Base; }
    KX_RESPONSE_TABLE(TBaseView);
};
KX_DEFINE_RESPONSE_TABLE(TBaseView, TWindow,
    KX_COMMAND(CmByBase, CmBase))

// Handles its own command and inherits its base's.
class TFocusView : public TBaseView {
public:
    using TBaseView::TBaseView;
    void CmFocus() { ++counts.Focus; }
    void CmOff() { ++counts.Disabled; }
    // Says no every time. CmOff exists for the same command, so without this enabler the menu item
    // would be enabled.
    void CeOff(TCommandEnabler& ce) { ce.Enable(false); }
    void EvTimer(UINT) { ++counts.Timer; }
    // The view is a child of the frame's client, not of the frame itself, so a refusal here shows
    // that the question reaches further down than one level.
    bool CanClose() override { return MayClose; }
    bool MayClose = true;
    KX_RESPONSE_TABLE(TFocusView);
};
KX_DEFINE_RESPONSE_TABLE(TFocusView, TBaseView,
    KX_COMMAND(CmByFocus, CmFocus),
    KX_COMMAND(CmDisabled, CmOff),
    KX_COMMAND_ENABLE(CmDisabled, CeOff),
    KX_EV_TIMER(EvTimer))

// A button that handles its own click unless its parent does.
class TSelfButton : public TWindow {
public:
    TSelfButton(TWindow* parent, int id) : TWindow(parent, "Hilfe")
    {
        // The id decides whether the parent's table has an entry for this button, so it must be
        // set before Create.
        Attr.Id = id;
        Attr.X = 10, Attr.Y = 70, Attr.W = 80, Attr.H = 24;
    }
    void BnClicked() { ++Clicks; }
    int Clicks = 0;

protected:
    // Makes the window a system button, which answers BM_CLICK with a BN_CLICKED notification to
    // its parent.
    const char* GetClassName() const override { return "BUTTON"; }
    KX_RESPONSE_TABLE(TSelfButton);
};
KX_DEFINE_RESPONSE_TABLE(TSelfButton, TWindow,
    KX_NOTIFY_AT_CHILD(BN_CLICKED, BnClicked))

// A client whose button has the same id as a menu command.
class TClient : public TWindow {
public:
    using TWindow::TWindow;
    void BnClicked() { ++counts.Click; }
    KX_RESPONSE_TABLE(TClient);
};
KX_DEFINE_RESPONSE_TABLE(TClient, TWindow,
    KX_CHILD_NOTIFY(CmByFocus, BN_CLICKED, BnClicked))

class TTestApp : public TApplication {
public:
    TTestApp() : TApplication("Testanwendung") {}
    void CmApp() { ++counts.App; }
    KX_RESPONSE_TABLE(TTestApp);
};
KX_DEFINE_RESPONSE_TABLE(TTestApp, TApplication,
    KX_COMMAND(CmByApp, CmApp))

// The last in the route: it sees only what the application leaves.
class TManager : public TEventHandler {
public:
    void CmManager() { ++counts.Manager; }
    // Competes with the application's handler for the same command. The application comes first,
    // so this counter has to stay at 0.
    void CmApp() { ++counts.ManagerApp; }
    KX_RESPONSE_TABLE(TManager);
};
KX_DEFINE_RESPONSE_TABLE(TManager, TEventHandler,
    KX_COMMAND(CmByManager, CmManager),
    KX_COMMAND(CmByApp, CmApp))

class Routing : public ::testing::Test {
protected:
    void SetUp() override
    {
        counts = {};
        // The client gets its parent from the frame, and the view is made a child of the client.
        // With the focus in the view a command can thus travel from view to client, frame,
        // application and document manager.
        client = new TClient(nullptr);
        frame = new TFrameWindow(nullptr, "Rahmen", client);
        view = new TFocusView(client);
        view->Attr.X = 10, view->Attr.Y = 10, view->Attr.W = 100, view->Attr.H = 50;
        popup = CreatePopupMenu();
        for (UINT id : {CmByFocus, CmByApp, CmByNobody, CmDisabled, CmByBase, CmByManager})
            AppendMenuA(popup, MF_STRING, id, "Eintrag");
        HMENU bar = CreateMenu();
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "&Datei");
        // The bar now contains the popup, and the frame gets the bar. The fixture keeps the
        // popup's handle just to read the state of its items.
        frame->SetMenu(bar);
        frame->Attr.X = 0, frame->Attr.Y = 0, frame->Attr.W = 400, frame->Attr.H = 300;
        app.SetMainWindow(frame);
        app.SetDocManager(&manager);
        ASSERT_TRUE(frame->Create());
        ShowWindow(frame->GetHandle(), SW_SHOW);
        // A plain Windows button without a framework object. For a child window the menu parameter
        // carries the control id, here the same number as the menu command CmByFocus.
        button = CreateWindowA("BUTTON", "Knopf", WS_CHILD | WS_VISIBLE, 150, 10, 80, 24, client->GetHandle(),
                               reinterpret_cast<HMENU>(INT_PTR(CmByFocus)), nullptr, nullptr);
        // The route of a menu command starts at the focus window. This comes last, because showing
        // the frame can move the focus.
        SetFocus(view->GetHandle());
    }
    // The manager and the main window are taken out of the application before the frame goes, so
    // it holds no pointer to something deleted.
    void TearDown() override { app.SetMainWindow(nullptr), app.SetDocManager(nullptr), delete frame; }

    // Gives 0 for an enabled item. For an id that is not in the menu Windows returns all bits set,
    // which would read as disabled here.
    UINT StateOf(UINT id) { return GetMenuState(popup, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED); }

    TTestApp app;
    TManager manager;
    TClient* client;
    TFrameWindow* frame;
    TFocusView* view;
    HMENU popup;
    HWND button;
};

TEST_F(Routing, MenuCommandsTravelFromTheFocusUpToTheApplication)
{
    // With nothing in the high word and no window handle in the last parameter, this has the form
    // of a command from a menu.
    frame->SendMessage(WM_COMMAND, CmByFocus);
    frame->SendMessage(WM_COMMAND, CmByApp);
    frame->SendMessage(WM_COMMAND, CmByBase);
    frame->SendMessage(WM_COMMAND, CmByNobody);
    frame->SendMessage(WM_COMMAND, CmByManager);
    EXPECT_EQ(counts.Focus, 1);
    EXPECT_EQ(counts.App, 1);
    EXPECT_EQ(counts.Base, 1);
    EXPECT_EQ(counts.Manager, 1) << "the document manager comes after the application";
    EXPECT_EQ(counts.ManagerApp, 0) << "the application's handler comes first";
    SaveWindowShot(frame->GetHandle(), "test_framework_routing");
}

TEST_F(Routing, WithTheFocusElsewhereTheViewIsNotInTheRoute)
{
    SetFocus(frame->GetHandle());
    // The client is the view's parent. A route that starts there leads upwards and passes the view
    // by, so its handler must not run.
    SetFocus(client->GetHandle());
    frame->SendMessage(WM_COMMAND, CmByFocus);
    EXPECT_EQ(counts.Focus, 0);
}

TEST_F(Routing, EnablersGreyWhatNobodyHandles)
{
    // Windows sends this before a popup is shown, and the enablers run in answer to it. The item
    // states can be read as soon as the call returns.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_EQ(StateOf(CmByFocus), 0u);
    EXPECT_EQ(StateOf(CmByApp), 0u);
    EXPECT_EQ(StateOf(CmByBase), 0u);
    EXPECT_EQ(StateOf(CmByManager), 0u);
    EXPECT_NE(StateOf(CmByNobody), 0u);
    EXPECT_NE(StateOf(CmDisabled), 0u) << "its own enabler wins over its handler";
}

TEST_F(Routing, ControlNotificationsNeverRunMenuCommands)
{
    // The button sends its parent a WM_COMMAND with its id and BN_CLICKED. That code is 0, the
    // same as in a menu command, so just the button's handle in the last parameter tells the two
    // apart.
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(counts.Click, 1);
    EXPECT_EQ(counts.Focus, 0);
}

TEST_F(Routing, AControlHandlesItsOwnNotificationWhenItsParentDoesNot)
{
    // The client's table has no entry for 998, so this button's own handler gets the click. The
    // second button uses an id that the client does handle.
    auto* own = new TSelfButton(client, 998);
    auto* shadowed = new TSelfButton(client, CmByFocus);
    own->Attr.Style = shadowed->Attr.Style = WS_CHILD | WS_VISIBLE;
    ASSERT_TRUE(own->Create() && shadowed->Create());
    SendMessageA(own->GetHandle(), BM_CLICK, 0, 0);
    SendMessageA(shadowed->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ(own->Clicks, 1);
    EXPECT_EQ(shadowed->Clicks, 0) << "the parent's entry for the id comes first";
    // The one click counted by the client is that of the second button.
    EXPECT_EQ(counts.Click, 1);
}

TEST_F(Routing, MessagesReachTheirHandlers)
{
    view->SendMessage(WM_TIMER, 1);
    EXPECT_EQ(counts.Timer, 1);
}

// Colours the edits it holds, all but one, and notes who asked.
class TColourView : public TWindow {
public:
    static constexpr int Plain = 1, ReadOnly = 2, Disabled = 3, Default = 4;
    static constexpr COLORREF Yellow = RGB(255, 255, 0);

    using TWindow::TWindow;
    HBRUSH EvCtlColor(HDC dc, HWND child, UINT ctlType)
    {
        // Noted before the id is examined, so the edit left to the default processing appears in
        // the list too.
        Asked.emplace_back(GetDlgCtrlID(child), ctlType);
        if (GetDlgCtrlID(child) == Default)
            return DefaultCtlColor(dc, child, ctlType);
        // The background colour fills the area behind the letters and the returned brush the rest
        // of the edit. Both have to be the same yellow for an even surface.
        SetBkColor(dc, Yellow);
        return Brush;
    }

    std::vector<std::pair<int, UINT>> Asked;
    // The edits paint with this brush for as long as they exist, so it belongs to the window
    // object and is deleted in its destructor, not after each message.
    HBRUSH Brush = CreateSolidBrush(Yellow);
    ~TColourView() override { DeleteObject(Brush); }
    KX_RESPONSE_TABLE(TColourView);
};
KX_DEFINE_RESPONSE_TABLE(TColourView, TWindow,
    KX_EV_CTLCOLOR(EvCtlColor))

TEST(ControlColours, EditsOfEveryStateAskTheirParentsOneColourHandler)
{
    TTestApp app;
    auto* window = new TColourView(nullptr, "Maske");
    window->Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    window->Attr.X = 0, window->Attr.Y = 0, window->Attr.W = 300, window->Attr.H = 200;
    ASSERT_TRUE(window->Create());
    // Makes a plain Windows edit whose id comes back through GetDlgCtrlID in the colour handler.
    // The extra style decides the state it is in.
    auto edit = [&](int id, DWORD style, int y) {
        return CreateWindowA("EDIT", "Text", WS_CHILD | WS_VISIBLE | style, 10, y, 120, 20, window->GetHandle(),
                             reinterpret_cast<HMENU>(INT_PTR(id)), nullptr, nullptr);
    };
    HWND plain = edit(TColourView::Plain, 0, 10);
    edit(TColourView::ReadOnly, ES_READONLY, 40);
    edit(TColourView::Disabled, WS_DISABLED, 70);
    HWND standard = edit(TColourView::Default, 0, 100);
    // Forces all edits to paint before the call returns. Painting is what makes them ask the
    // parent for colours, so the list is filled afterwards.
    RedrawWindow(window->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);

    auto asked = [&](int id) {
        std::vector<UINT> kinds;
        for (const auto& [who, kind] : window->Asked)
            if (who == id)
                kinds.push_back(kind);
        return kinds;
    };
    // The check for an empty list has to end the test, since front() on an empty vector is
    // undefined.
    ASSERT_FALSE(asked(TColourView::Plain).empty());
    EXPECT_EQ(asked(TColourView::Plain).front(), UINT(CTLCOLOR_EDIT));
    ASSERT_FALSE(asked(TColourView::ReadOnly).empty());
    // Windows asks for read-only and disabled edits with the message for static controls. The
    // handler must receive that kind too, or these edits would keep the system's colours.
    EXPECT_EQ(asked(TColourView::ReadOnly).front(), UINT(CTLCOLOR_STATIC));
    ASSERT_FALSE(asked(TColourView::Disabled).empty());
    EXPECT_EQ(asked(TColourView::Disabled).front(), UINT(CTLCOLOR_STATIC));

    // The brush the handler gives is the edit's background; the default
    // processing gives the system's.
    auto background = [](HWND control) {
        HDC dc = GetDC(control);
        COLORREF pixel = GetPixel(dc, 2, 2);
        ReleaseDC(control, dc);
        return pixel;
    };
    EXPECT_EQ(background(plain), TColourView::Yellow);
    EXPECT_EQ(background(standard), GetSysColor(COLOR_WINDOW));
    SaveWindowShot(window->GetHandle(), "test_framework_routing_colours");
    delete window;
}

TEST_F(Routing, AWindowThatMayNotCloseKeepsTheFrameOpen)
{
    view->MayClose = false;
    // The refusal of the view is enough to keep the window, although the frame itself has no
    // objection.
    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(IsWindow(frame->GetHandle()));
    view->MayClose = true;
    frame->SendMessage(WM_CLOSE);
    // Closing destroys the window and clears the handle, but the frame object lives on until
    // TearDown deletes it.
    EXPECT_EQ(frame->GetHandle(), nullptr);
}

} // namespace
