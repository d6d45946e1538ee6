// The percent controls on screen: the popup and the dialog's bar step,
// stop at 100 and fill their bar in their colour up to the value.
#include "common/WindowShot.h"
#include "framework/Application.h"
#include "framework/Dialog.h"
#include "install/ui/PercentControls.h"
#include "install/ui/PercentGeometry.h"

#include <gtest/gtest.h>

namespace {

// Reads the colour in client coordinates from what is on the screen, so callers run Settle first;
// before that the window may not have painted its new value.
COLORREF PixelAt(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

// UpdateWindow paints the invalid area at once. The loop then dispatches what is already queued
// for any window of this thread and ends without waiting when the queue is empty.
void Settle(HWND window)
{
    UpdateWindow(window);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

TEST(PercentControls, ThePopupStepsUpToAHundred)
{
    TApplication app{"RA-Rizuzir O1.1"};
    TPercentWindow popup(nullptr, RGB(0, 0, 255));
    popup.Attr.X = 200, popup.Attr.Y = 200, popup.Attr.W = 400, popup.Attr.H = 45;
    ASSERT_TRUE(popup.Create());
    Settle(popup.GetHandle());
    EXPECT_EQ(popup.GetValue(), 0);
    SaveWindowShot(popup.GetHandle(), "install-percent-window-0");

    popup.Step(33);
    Settle(popup.GetHandle());
    RECT r;
    GetClientRect(popup.GetHandle(), &r);
    // The client width is asked for, not taken as 400, since a window's frame may use part of it.
    // The returned column is the first one past the bar: right - 1 is still blue.
    int right = BarRight(r.right, 33);
    EXPECT_EQ(PixelAt(popup.GetHandle(), 8, r.bottom / 2 + 8), RGB(0, 0, 255)) << "the bar";
    EXPECT_EQ(PixelAt(popup.GetHandle(), right - 1, 8), RGB(0, 0, 255)) << "the bar's last column";
    EXPECT_EQ(PixelAt(popup.GetHandle(), right + 2, 8), RGB(192, 192, 192)) << "grey behind the bar";
    SaveWindowShot(popup.GetHandle(), "install-percent-window");

    // From 33 the steps lead to 63, 93 and then 100 instead of 123; the fourth one stays there.
    for (int i = 0; i < 4; ++i)
        popup.Step(30);
    EXPECT_EQ(popup.GetValue(), 100);
    popup.ResetValue();
    EXPECT_EQ(popup.GetValue(), 0);
}

TEST(PercentControls, AHiddenBarTakesItsValueAndShowsItLater)
{
    TApplication app{"RA-Rizuzir O1.1"};
    TDialog dialog(nullptr, "INSTALL_DIALOG");
    auto* bar = new TPercentBar(&dialog, 100, RGB(0, 255, 0));
    ASSERT_TRUE(dialog.Create());
    bar->Hide();
    bar->SetValue(100);
    bar->Step(10);
    EXPECT_EQ(bar->GetValue(), 100) << "a hidden bar does not step";
    bar->Show();
    // The value was set while the bar was hidden, so its pixels can be read only after Show and a
    // paint.
    Settle(dialog.GetHandle());
    RECT r;
    GetClientRect(bar->GetHandle(), &r);
    // At 100 the bar ends 6 columns before the right edge, so r.right - 8 lies just inside it.
    EXPECT_EQ(PixelAt(bar->GetHandle(), r.right - 8, 8), RGB(0, 255, 0)) << "drawn full";
    EXPECT_EQ(PixelAt(bar->GetHandle(), 2, 2), RGB(192, 192, 192)) << "the grey border";
    SaveWindowShot(bar->GetHandle(), "install-percent-bar");
    dialog.Destroy();
}

}  // namespace
