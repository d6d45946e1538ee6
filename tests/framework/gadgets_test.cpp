// A decorated frame with a control bar and a status bar as the program
// builds them: hints of menu items and pressed buttons in the status bar,
// buttons switched by command enablers at idle time, text gadgets, gauges.
#include <gtest/gtest.h>

#include "common/WindowShot.h"
#include "framework/Application.h"
#include "framework/ButtonGadget.h"
#include "framework/ControlBar.h"
#include "framework/ControlGadget.h"
#include "framework/DecoratedFrame.h"
#include "framework/Gauge.h"
#include "framework/StatusBar.h"

#include <string>

namespace {

// The command numbers double as bitmap resource ids: the fixture builds every button gadget with
// the same number for both arguments. CmInsertRecord has no handler in these tests, so its button
// serves as the one that stays disabled.
constexpr int CmFileNew = 24331, CmFileOpen = 24332, CmInsertRecord = 117;
constexpr int RecordText = 104, UnusedText = 103, Clock = 101, Progress = 105, Resources = 111;

// The view in the frame: handles New, and lets an enabler decide Open.
class TView : public TWindow {
public:
    // The parent is null because the frame's constructor takes the view as its client. The style
    // has to be set here, before the frame creates the windows.
    TView() : TWindow(nullptr) { Attr.Style = WS_CHILD | WS_VISIBLE; }
    void CmNew() { ++NewCount; }
    void CmOpen() {}
    // The enabler has the last word over the mere presence of CmOpen: while OpenAllowed is false,
    // the Open button stays disabled although a handler for it exists.
    void CeOpen(TCommandEnabler& ce) { ce.Enable(OpenAllowed); }

    int NewCount = 0;
    bool OpenAllowed = false;
    KX_RESPONSE_TABLE(TView);
};
KX_DEFINE_RESPONSE_TABLE(TView, TWindow,
    KX_COMMAND(CmFileNew, CmNew),
    KX_COMMAND(CmFileOpen, CmOpen),
    KX_COMMAND_ENABLE(CmFileOpen, CeOpen))

void Pump()
{
    MSG msg;
    // Drains what is queued now and returns without waiting. Messages that arrive later need
    // another call.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

// Gives a window's outer rectangle in the client coordinates of the frame, so that the edges of
// bars and client can be compared directly.
RECT ClientRectIn(HWND window, HWND frame)
{
    RECT r;
    GetWindowRect(window, &r);
    // A null source window means screen coordinates, which is what GetWindowRect delivers. The
    // RECT is passed as its two corner points, hence the count of 2.
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class Gadgets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The view must exist before the frame, which receives it in its constructor. The fixture
        // keeps plain pointers to all these windows and deletes just the frame.
        view = new TView;
        frame = new TDecoratedFrame(nullptr, "Kartolix Version 3.21", view, true);
        frame->Attr.X = 0, frame->Attr.Y = 0, frame->Attr.W = 640, frame->Attr.H = 480;
        frame->AssignMenu(100);

        controlBar = new TControlBar(frame);
        controlBar->Insert(*new TButtonGadget(CmFileNew, CmFileNew));
        controlBar->Insert(*new TButtonGadget(CmFileOpen, CmFileOpen));
        controlBar->Insert(*new TSeparatorGadget(6));
        controlBar->Insert(*new TButtonGadget(CmInsertRecord, CmInsertRecord));
        controlBar->Insert(*new TSeparatorGadget(6));
        // The last argument is a width in characters, not pixels. The pixel width follows from the
        // font's average character width.
        controlBar->Insert(*new TTextGadget(RecordText, TGadget::Recessed, TTextGadget::Left, 20));
        frame->Insert(*controlBar, TFrameDecorations::Top);

        statusBar = new TStatusBar(frame, TGadget::Recessed);
        statusBar->Insert(*new TTextGadget(UnusedText, TGadget::Recessed, TTextGadget::Left, 40));
        statusBar->Insert(*new TTextGadget(Clock, TGadget::Recessed, TTextGadget::Center, 5));
        // This gauge is horizontal (the true argument), 100 by 12 pixels. It has no parent yet,
        // because the control gadget around it brings it into the status bar.
        progress = new TGauge(nullptr, "", Progress, 0, 0, 100, 12, true, 0);
        progress->SetRange(1, 100);
        progress->SetLed(4, 90);
        progress->SetColor(RGB(0, 0, 255));
        statusBar->Insert(*new TControlGadget(*progress));
        statusBar->Insert(*new TSeparatorGadget(6));
        // The upright gauge, 8 by 14 pixels. Its value is set before any window exists, and the
        // gauge test later finds 73 painted, so the value has to survive creation.
        resources = new TGauge(nullptr, "", Resources, 0, 0, 8, 14, false, 2);
        resources->SetRange(1, 100);
        resources->SetValue(73);
        resources->SetColor(RGB(0, 255, 0));
        statusBar->Insert(*new TControlGadget(*resources));
        // Both bars are inserted before Create, and nothing here creates them on their own: the
        // single Create call on the frame brings up the bars, the gauges and the view.
        frame->Insert(*statusBar, TFrameDecorations::Bottom);

        app.SetMainWindow(frame);
        // A failed assertion leaves SetUp at once, and the test body is then skipped. TearDown
        // still runs, so the frame pointer must be set by this point.
        ASSERT_TRUE(frame->Create());
        ShowWindow(frame->GetHandle(), SW_SHOW);
        SetForegroundWindow(frame->GetHandle());
        UpdateWindow(frame->GetHandle());
        Pump();
    }
    void TearDown() override
    {
        // The application is a member and outlives the frame, so it has to let go of the main
        // window before that is deleted. Otherwise it would keep a dangling pointer.
        app.SetMainWindow(nullptr);
        delete frame;
    }

    // Yields null when the gadget with this id is of another type. The tests dereference the
    // result unchecked, so they may ask just for ids that SetUp inserted as buttons.
    TButtonGadget* Button(int id) { return dynamic_cast<TButtonGadget*>(controlBar->GadgetWithId(id)); }
    TTextGadget* Text(TGadgetWindow* bar, int id) { return dynamic_cast<TTextGadget*>(bar->GadgetWithId(id)); }
    // Sends a mouse message to the control bar, aimed at the middle of the gadget's bounds.
    // SendMessage returns after the bar has handled it, so the effects can be checked on the next
    // line. As with real input, the button flag is set while the left button goes down and clear
    // when it comes up.
    void MouseOn(UINT msg, const TGadget& gadget)
    {
        const TRect& b = gadget.GetBounds();
        controlBar->SendMessage(msg, msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                                MAKELPARAM((b.left + b.right) / 2, (b.top + b.bottom) / 2));
    }
    // What the gauge shows at a point of its client area.
    COLORREF GaugePixel(TGauge& gauge, int x, int y)
    {
        // A changed value may still be waiting to be painted. Without this update the pixel could
        // show the gauge's previous state.
        UpdateWindow(gauge.GetHandle());
        TClientDC dc(gauge.GetHandle());
        return GetPixel(dc, x, y);
    }

    // Declared as a member, so it is constructed before SetUp creates windows and destroyed after
    // TearDown has deleted them.
    TApplication app{"Kartolix Version 3.21"};
    TView* view;
    TDecoratedFrame* frame;
    TControlBar* controlBar;
    TStatusBar* statusBar;
    TGauge* progress;
    TGauge* resources;
};

TEST_F(Gadgets, TheBarsTakeTheEdgesAndTheClientTheSpaceBetween)
{
    RECT area;
    GetClientRect(frame->GetHandle(), &area);
    const RECT top = ClientRectIn(controlBar->GetHandle(), frame->GetHandle());
    const RECT bottom = ClientRectIn(statusBar->GetHandle(), frame->GetHandle());
    const RECT client = ClientRectIn(view->GetHandle(), frame->GetHandle());
    EXPECT_EQ(top.top, 0);
    EXPECT_EQ(bottom.bottom, area.bottom);
    // The client's edges are compared with those of the bars instead of with fixed numbers, so
    // neither a gap nor an overlap passes, whatever height the font gives the bars.
    EXPECT_EQ(client.top, top.bottom);
    EXPECT_EQ(client.bottom, bottom.top);
    EXPECT_EQ(client.right - client.left, area.right);
    EXPECT_GE(top.bottom - top.top, 15 + 6) << "room for the 15 pixel high bitmaps";

    MoveWindow(frame->GetHandle(), 0, 0, 500, 400, TRUE);
    // The frame is laid out again while MoveWindow runs, so no messages need pumping first. The
    // area must be read anew, since the old one still describes the 640 by 480 window.
    GetClientRect(frame->GetHandle(), &area);
    EXPECT_EQ(ClientRectIn(statusBar->GetHandle(), frame->GetHandle()).bottom, area.bottom);
    EXPECT_EQ(ClientRectIn(view->GetHandle(), frame->GetHandle()).bottom,
              ClientRectIn(statusBar->GetHandle(), frame->GetHandle()).top);
}

TEST_F(Gadgets, AMenuItemShowsItsHintWhileSelected)
{
    HMENU file = GetSubMenu(frame->GetMenu(), 0);
    // The rows run in order on one status bar, so each starts with the hint the row before left.
    // The item without a string follows one with a hint and thereby shows that the old text is
    // cleared, not just that none is added.
    struct Case {
        // For a row with MF_POPUP the item is the position of the popup in its menu. For the other
        // open-menu rows it is a command id.
        UINT item, flags;
        HMENU menu;
        // In the expected texts the literal is split after \xF6 because the letters that follow
        // are hex digits too and would be read as part of the escape.
        const char* hint;
    } cases[] = {
        {CmFileNew, MF_HILITE, file, "Ein neues Dokument erzeugen"},
        {CmFileOpen, MF_HILITE | MF_MOUSESELECT, file, "Ein existierendes Dokument \xF6" "ffnen"},
        {24310, MF_HILITE, file, ""}, // no string resource: no hint
        {CmFileNew, MF_HILITE, file, "Ein neues Dokument erzeugen"},
        {0, MF_POPUP | MF_HILITE, frame->GetMenu(), ""},
        {CmFileOpen, MF_HILITE, file, "Ein existierendes Dokument \xF6" "ffnen"},
        {0, 0xFFFF, nullptr, ""}, // the menu closes
    };
    for (const Case& c : cases) {
        // The low word carries the item and the high word the flags. Flags of 0xFFFF together with
        // a null menu are how Windows reports that the menu was closed.
        frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(c.item, c.flags), reinterpret_cast<LPARAM>(c.menu));
        EXPECT_STREQ(statusBar->GetHintText(), c.hint) << "item " << c.item;
    }
}

TEST_F(Gadgets, ButtonsFollowTheirEnablersAtIdleTime)
{
    for (int id : {CmFileNew, CmFileOpen, CmInsertRecord})
        EXPECT_FALSE(Button(id)->GetEnabled()) << "created disabled: " << id;
    // What the application's loop does when the queue is empty.
    frame->IdleAction(0);
    EXPECT_TRUE(Button(CmFileNew)->GetEnabled()) << "a handler is in the route";
    EXPECT_FALSE(Button(CmFileOpen)->GetEnabled()) << "its enabler says no";
    EXPECT_FALSE(Button(CmInsertRecord)->GetEnabled()) << "nobody handles it";
    view->OpenAllowed = true;
    // Changing OpenAllowed does not touch the button by itself. Another idle pass has to run the
    // enabler again before the new answer shows.
    frame->IdleAction(1);
    EXPECT_TRUE(Button(CmFileOpen)->GetEnabled());

    Text(controlBar, RecordText)->SetText("Satz Nr. 3 von 12");
    Text(statusBar, Clock)->SetText("9:05");
    statusBar->SetHintText("Ein neues Dokument erzeugen");
    progress->SetValue(40);
    // Paints the frame and its children before the call returns, so the texts and the gauge value
    // set above are drawn by the time the picture is taken.
    RedrawWindow(frame->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // Wine copies what windows drew to the screen a little later.
    Sleep(200);
    Pump();
    SaveWindowShot(frame->GetHandle(), "test_framework_gadgets");
}

TEST_F(Gadgets, APressedButtonShowsItsHintAndSendsItsCommandWhenReleased)
{
    // The buttons start out disabled, and a disabled one ignores the mouse. Without this idle pass
    // the presses below would have no effect.
    frame->IdleAction(0);
    MouseOn(WM_LBUTTONDOWN, *Button(CmFileNew));
    EXPECT_STREQ(statusBar->GetHintText(), "Ein neues Dokument erzeugen");
    // Pressing alone must not run the command. The count goes to 1 with the release, and the hint
    // disappears at the same moment.
    EXPECT_EQ(view->NewCount, 0);
    MouseOn(WM_LBUTTONUP, *Button(CmFileNew));
    EXPECT_STREQ(statusBar->GetHintText(), "");
    EXPECT_EQ(view->NewCount, 1);

    // Released elsewhere: no command.
    MouseOn(WM_LBUTTONDOWN, *Button(CmFileNew));
    // The point x = 600 lies far to the right of the New button. The release still goes to the
    // control bar, which has to notice that it is not over the pressed button.
    controlBar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(600, 2));
    EXPECT_EQ(view->NewCount, 1);

    // Another window takes the mouse while the button is held: it comes up
    // without its command.
    MouseOn(WM_LBUTTONDOWN, *Button(CmFileNew));
    // Giving the capture to the frame makes Windows tell the control bar that it has lost it, and
    // the bar must let the button up then. The release below therefore meets a button that is no
    // longer pressed, and the count stays at 1.
    SetCapture(frame->GetHandle());
    ReleaseCapture();
    EXPECT_STREQ(statusBar->GetHintText(), "");
    MouseOn(WM_LBUTTONUP, *Button(CmFileNew));
    EXPECT_EQ(view->NewCount, 1);

    // A disabled button does nothing, not even its hint.
    MouseOn(WM_LBUTTONDOWN, *Button(CmInsertRecord));
    EXPECT_STREQ(statusBar->GetHintText(), "");
    MouseOn(WM_LBUTTONUP, *Button(CmInsertRecord));
}

TEST_F(Gadgets, TextGadgetsAreAsWideAsTheirCharacters)
{
    Text(controlBar, RecordText)->SetText("Satz Nr. 3 von 12");
    Text(statusBar, Clock)->SetText("9:05");
    EXPECT_STREQ(Text(controlBar, RecordText)->GetText(), "Satz Nr. 3 von 12");
    EXPECT_STREQ(Text(statusBar, Clock)->GetText(), "9:05");

    // The metrics come from the control bar but are used for gadgets of the status bar, so the
    // check also relies on both bars having the same average character width.
    const int average = controlBar->GetFontMetrics().tmAveCharWidth;
    const int wide = Text(statusBar, UnusedText)->GetBounds().Width();
    const int narrow = Text(statusBar, Clock)->GetBounds().Width();
    // The borders and margins of both gadgets are equal and cancel out in the difference. What
    // remains is 40 - 5 = 35 average widths.
    EXPECT_EQ(wide - narrow, 35 * average) << "40 against 5 characters";

    // The message area takes what the others leave: the last gadget ends
    // at the bar's right edge.
    RECT bar;
    GetClientRect(statusBar->GetHandle(), &bar);
    const TGadget& last = *statusBar->GetGadgets().back();
    // The last gadget may stop up to 4 pixels short of the edge, which leaves room for the bar's
    // margin.
    EXPECT_GE(last.GetBounds().right, bar.right - 4);
    EXPECT_GT(statusBar->GadgetWithId(TStatusBar::MessageId)->GetBounds().Width(), 100);
}

TEST_F(Gadgets, GaugesKeepTheirValueInRangeAndFillToIt)
{
    // Values outside the range are moved to its nearer end: 150 becomes 100, and -5 becomes 1, not
    // 0, because the range starts at 1.
    progress->SetValue(150);
    EXPECT_EQ(progress->GetValue(), 100);
    progress->SetValue(-5);
    EXPECT_EQ(progress->GetValue(), 1);

    // Vertical, value 73 of 1..100: green from the bottom up to about 3/4.
    RECT r;
    GetClientRect(resources->GetHandle(), &r);
    EXPECT_EQ(r.right, 8);
    EXPECT_EQ(r.bottom, 14);
    EXPECT_EQ(GaugePixel(*resources, 4, r.bottom - 4), RGB(0, 255, 0));
    // The value 73 covers (73 - 1) / 99, about 0.73 of the range, which is roughly 10 of the 14
    // pixels. The pixel at y = 10 therefore lies in the fill and the one at y = 3 above it.
    EXPECT_NE(GaugePixel(*resources, 4, 3), RGB(0, 255, 0));

    // LEDs: the first one lights at a value past its first 4 units, and
    // half the gauge is lit at 50.
    progress->SetValue(50);
    EXPECT_EQ(GaugePixel(*progress, 2, 6), RGB(0, 0, 255));
    // The gauge is 100 pixels wide and filled from the left, so at 50 the fill ends near the
    // middle and x = 80 must still be dark.
    EXPECT_NE(GaugePixel(*progress, 80, 6), RGB(0, 0, 255));
    progress->SetValue(100);
    EXPECT_EQ(GaugePixel(*progress, 94, 6), RGB(0, 0, 255));
    SaveWindowShot(statusBar->GetHandle(), "test_framework_gadgets_statusbar");
}

// The MDI variant keeps its client between the bars too, although the
// frame's default processing would size it over the whole area.
TEST(DecoratedMdiFrame, TheMdiClientLiesBetweenTheBars)
{
    // The application is declared before the frame is made and goes out of scope after it is
    // deleted, the same order the fixture above keeps.
    TApplication app{"Kartolix Version 3.21"};
    auto* client = new TMDIClient;
    auto* frame = new TDecoratedMDIFrame("Kartolix Version 3.21", 0, client, true);
    frame->Attr.X = 0, frame->Attr.Y = 0, frame->Attr.W = 640, frame->Attr.H = 480;
    auto* bar = new TControlBar(frame);
    bar->Insert(*new TButtonGadget(CmFileNew, CmFileNew));
    frame->Insert(*bar, TFrameDecorations::Top);
    auto* status = new TStatusBar(frame);
    frame->Insert(*status, TFrameDecorations::Bottom);
    app.SetMainWindow(frame);
    ASSERT_TRUE(frame->Create());
    ShowWindow(frame->GetHandle(), SW_SHOW);
    // Resizing after creation sends the frame through its size handling once more, where the
    // default processing could spread the client under the bars.
    MoveWindow(frame->GetHandle(), 10, 10, 600, 440, TRUE);
    Pump();
    EXPECT_EQ(ClientRectIn(client->GetHandle(), frame->GetHandle()).top,
              ClientRectIn(bar->GetHandle(), frame->GetHandle()).bottom);
    EXPECT_EQ(ClientRectIn(client->GetHandle(), frame->GetHandle()).bottom,
              ClientRectIn(status->GetHandle(), frame->GetHandle()).top);
    // The hint has to come from the item id here, as the last argument is just a nonzero number
    // and no real menu handle.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(CmFileNew, MF_HILITE), 1);
    EXPECT_STREQ(status->GetHintText(), "Ein neues Dokument erzeugen");
    app.SetMainWindow(nullptr);
    delete frame;
}

} // namespace
