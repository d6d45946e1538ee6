/*
 * Gives a row of windowless gadgets one real window. Inserting a gadget, creating the window or
 * resizing it runs the layout, which hands out the bounds that painting and mouse dispatch then
 * search. While a gadget holds the capture, Captured overrides that search, and each way of losing
 * the capture clears it.
 */
#include "framework/GadgetWindow.h"
#include "framework/DecoratedFrame.h"

#include <algorithm>
#include <utility>

namespace {

LOGFONTA GadgetFont(int pointSize)
{
    TClientDC screen(nullptr);
    LOGFONTA font{};
    // A negative height asks for the character height without internal leading. 10 points at 96
    // dots per inch give -13.
    font.lfHeight = -MulDiv(pointSize, screen.GetDeviceCaps(LOGPIXELSY), 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(font.lfFaceName, "MS Sans Serif", LF_FACESIZE);
    return font;
}

} // namespace

TGadgetWindowFont::TGadgetWindowFont(int pointSize) : TFont(GadgetFont(pointSize)) {}

// The font is measured here, before there is a window handle, so GetFontMetrics already answers
// when the first gadget is inserted.
TGadgetWindow::TGadgetWindow(TWindow* parent, TFont* font, TModule* module)
    : TWindow(parent, nullptr, module), Font(font ? font : new TGadgetWindowFont)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    Attr.X = Attr.Y = Attr.W = Attr.H = 0;
    TClientDC screen(nullptr);
    screen.SelectObject(*Font);
    screen.GetTextMetrics(Metrics);
}

// The window goes before the gadgets that paint it.
TGadgetWindow::~TGadgetWindow()
{
    // Members are destroyed after this body, so messages sent while the window goes still find
    // Gadgets and Font.
    Destroy();
}

void TGadgetWindow::GetWindowClass(WNDCLASSEXA& windowClass) const
{
    TWindow::GetWindowClass(windowClass);
    // A class brush may be a system colour index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
}

void TGadgetWindow::Insert(TGadget& gadget)
{
    Gadgets.emplace_back(&gadget);
    // Set before Inserted, so the gadget can reach its window there. Without a handle the layout
    // waits for SetupWindow.
    gadget.Window = this;
    gadget.Inserted();
    if (GetHandle())
        LayoutSession();
}

TGadget* TGadgetWindow::GadgetWithId(int id) const
{
    for (const auto& gadget : Gadgets)
        if (gadget->GetId() == id)
            return gadget.get();
    return nullptr;
}

int TGadgetWindow::GetDesiredHeight()
{
    int height = 0;
    for (const auto& gadget : Gadgets)
        height = std::max(height, gadget->GetDesiredSize().cy);
    // With no gadgets only the margins remain, 4 pixels by default.
    return height + 2 * Margin;
}

// Left to right at their desired widths, each as high as the window's
// inside; the gadget that is wide as possible takes what is left over.
void TGadgetWindow::LayoutSession()
{
    if (!GetHandle())
        return;
    RECT client;
    GetClientRect(GetHandle(), &client);
    // A window lower than its margins gives gadgets zero height, not a negative one.
    const int top = Margin, bottom = std::max(top, int(client.bottom) - Margin);

    // With a client width of 300, margins of 2 and fixed gadgets of 60 and 40, fixed is 104 and
    // spare 196; two wide gadgets get 98 each.
    int fixed = 2 * Margin, wide = 0;
    for (const auto& gadget : Gadgets) {
        if (gadget->WideAsPossible)
            ++wide;
        else
            fixed += gadget->GetDesiredSize().cx;
    }
    if (!Gadgets.empty())
        fixed += Spacing * int(Gadgets.size() - 1);
    const int spare = std::max(0, int(client.right) - fixed);

    int x = Margin;
    for (const auto& gadget : Gadgets) {
        // The division runs only for a wide gadget, so wide is at least 1 here.
        int width = gadget->WideAsPossible ? spare / wide : gadget->GetDesiredSize().cx;
        // A wide gadget keeps its desired width even when nothing is spare, so the row can run
        // past the right edge.
        if (gadget->WideAsPossible)
            width = std::max(width, gadget->GetDesiredSize().cx);
        gadget->SetBounds(TRect(x, top, x + width, bottom));
        x += width + Spacing;
    }
}

void TGadgetWindow::SetupWindow()
{
    TWindow::SetupWindow();
    LayoutSession();
}

void TGadgetWindow::SetHintCommand(int id)
{
    // Under a parent that is no TFrameDecorations the hint is dropped.
    if (auto* frame = dynamic_cast<TFrameDecorations*>(GetParent()))
        frame->SetHintCommand(id);
}

void TGadgetWindow::GadgetSetCapture(TGadget& gadget)
{
    Captured = &gadget;
    SetCapture(GetHandle());
}

void TGadgetWindow::GadgetReleaseCapture()
{
    // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED at once, and its handler would
    // give the gadget a second LButtonUp.
    Captured = nullptr;
    if (GetCapture() == GetHandle())
        ReleaseCapture();
}

bool TGadgetWindow::IdleAction(long idleCount)
{
    bool more = false;
    // Unlike ||, |= does not stop early, so every gadget gets its turn.
    for (const auto& gadget : Gadgets)
        more |= gadget->IdleAction(idleCount);
    return TWindow::IdleAction(idleCount) || more;
}

void TGadgetWindow::Paint(TDC& dc, bool, TRect& rect)
{
    dc.SelectObject(*Font);
    const RECT dirty = ToRECT(rect);
    for (const auto& gadget : Gadgets) {
        RECT area = ToRECT(gadget->GetBounds()), overlap;
        if (IntersectRect(&overlap, &area, &dirty))
            gadget->Paint(dc);
    }
}

TGadget* TGadgetWindow::GadgetAt(const TPoint& point) const
{
    for (const auto& gadget : Gadgets)
        if (Contains(gadget->GetBounds(), point))
            return gadget.get();
    return nullptr;
}

void TGadgetWindow::MouseMessage(UINT msg, LPARAM lp)
{
    // The casts keep the sign: during capture the mouse can be left of or above the window.
    const TPoint point(short(LOWORD(lp)), short(HIWORD(lp)));
    TGadget* gadget = Captured ? Captured : GadgetAt(point);
    if (!gadget)
        return;
    switch (msg) {
    case WM_LBUTTONDOWN: gadget->LButtonDown(point); break;
    case WM_MOUSEMOVE: gadget->MouseMove(point); break;
    case WM_LBUTTONUP: gadget->LButtonUp(point); break;
    }
}

LRESULT TGadgetWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SIZE:
        LayoutSession();
        break;
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as a plain press.
    case WM_LBUTTONDBLCLK:
        MouseMessage(WM_LBUTTONDOWN, lp);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        MouseMessage(msg, lp);
        return 0;
    case WM_CAPTURECHANGED:
        // Taken away while a button was held: it comes up without its command.
        if (TGadget* gadget = std::exchange(Captured, nullptr))
            gadget->LButtonUp(TPoint(-1, -1));
        break;
    }
    return TWindow::WindowProc(msg, wp, lp);
}
