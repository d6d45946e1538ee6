// A window's contents scrolled by its scroll bars; its child windows move
// with them.
#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/DC.h"
#include "framework/Window.h"

namespace {

// Draws a red square at 100, 100 of its contents and notes what it was asked
// to paint.
class TMaskWindow : public TWindow {
public:
    using TWindow::TWindow;
    void Paint(TDC& dc, bool, TRect& rect) override
    {
        // Only the latest paint is kept, so a test has to force a paint before it reads Asked.
        Asked = rect;
        // The right and bottom edges are left out, so the square covers 100 to 119 both ways.
        dc.FillRect(TRect(100, 100, 120, 120), TBrush(RGB(255, 0, 0)));
    }
    TRect Asked;
};

class Scrolling : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new TMaskWindow(nullptr, "Maske");
        window->Attr.Style = WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_VISIBLE;
        window->Attr.X = 0, window->Attr.Y = 0, window->Attr.W = 300, window->Attr.H = 200;
        // With units of 1 a scroll position counts pixels: ScrollTo(30, 40) moves the contents by
        // just that many.
        window->Scroller = std::make_unique<TScroller>(window, 1, 1, 1, 1);
        window->Scroller->XLine = window->Scroller->YLine = 10;
        child = new TWindow(window);
        // Without a size or WS_VISIBLE the child covers nothing that the pixel tests read, yet its
        // position can still be followed.
        child->Attr.X = 50, child->Attr.Y = 60, child->Attr.W = 0, child->Attr.H = 0;
        child->Attr.Style = WS_CHILD;
        ASSERT_TRUE(window->Create());
        window->Scroller->SetRange(400, 300);
    }
    void TearDown() override { delete window; }

    POINT ChildOrigin()
    {
        RECT box;
        // This rectangle is in screen coordinates; unconverted, the result would depend on where
        // the window stands and how thick its frame is.
        GetWindowRect(child->GetHandle(), &box);
        POINT corner{box.left, box.top};
        ScreenToClient(window->GetHandle(), &corner);
        return corner;
    }

    TApplication app{"Kartolix Version 3.21"};
    COLORREF ScreenPixel(int x, int y)
    {
        // RDW_UPDATENOW paints before the call returns, so GetPixel sees the present scroll
        // position; RDW_ERASE clears the square from its former place.
        RedrawWindow(window->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        TClientDC dc(window->GetHandle());
        return GetPixel(dc, x, y);
    }

    TMaskWindow* window;
    TWindow* child;
};

TEST_F(Scrolling, LinesPagesAndEndsMoveTheContentsAndTheChildren)
{
    TScroller& scroller = *window->Scroller;
    window->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(scroller.YPos, 10);
    EXPECT_EQ(ChildOrigin().y, 50) << "the hidden child moves with the contents";
    window->SendMessage(WM_HSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(scroller.XPos, scroller.XPage);
    window->SendMessage(WM_VSCROLL, SB_BOTTOM);
    EXPECT_EQ(scroller.YPos, 300);
    window->SendMessage(WM_VSCROLL, SB_LINEDOWN);
    EXPECT_EQ(scroller.YPos, 300) << "clamped to the range";
    // A thumb message carries its position in the high word; 120 lies within the range of 300 and
    // is taken as it is.
    window->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 120));
    EXPECT_EQ(scroller.YPos, 120);
    EXPECT_EQ(ChildOrigin().y, 60 - 120);
}

TEST_F(Scrolling, ASmallerRangeBringsThePositionBack)
{
    window->Scroller->ScrollTo(350, 250);
    window->Scroller->SetRange(100, 0);
    EXPECT_EQ(window->Scroller->XPos, 100);
    EXPECT_EQ(window->Scroller->YPos, 0);
    EXPECT_EQ(ChildOrigin().x, 50 - 100);
    EXPECT_EQ(ChildOrigin().y, 60);
}

TEST_F(Scrolling, PaintingSeesTheContentsAtTheirScrolledPlace)
{
    EXPECT_EQ(ScreenPixel(110, 110), RGB(255, 0, 0));
    window->Scroller->ScrollTo(30, 40);
    // The square now covers 70 to 89 across and 60 to 79 down, while 110, 110 shows the contents'
    // point 140, 150.
    EXPECT_EQ(ScreenPixel(75, 65), RGB(255, 0, 0));
    EXPECT_NE(ScreenPixel(110, 110), RGB(255, 0, 0));
    RECT client;
    GetClientRect(window->GetHandle(), &client);
    EXPECT_EQ(window->Asked, TRect(30, 40, client.right + 30, client.bottom + 40)) << "in the contents' coordinates";

    // Without AutoOrg the window does the scrolling itself.
    window->Scroller->AutoOrg = false;
    // The scroll position is still 30, 40, but it no longer shifts the drawing or the rectangle
    // handed to Paint.
    EXPECT_EQ(ScreenPixel(110, 110), RGB(255, 0, 0));
    EXPECT_EQ(window->Asked, TRect(0, 0, client.right, client.bottom));
}

} // namespace
