/*
 * Draws the progress displays and keeps the popup of a long run. Both kinds share one template
 * whose value_ is the progress: Step changes it and draws straight to the window, while SetValue
 * and SetColor request a repaint that WindowProc answers through PaintAll. DrawBar and DrawText
 * serve both ways, so Step and PaintAll must select the same font. TPercentPopup passes its steps
 * on to the window it owns between Begin and End.
 */
#include "install/ui/PercentControls.h"

#include "install/ui/PercentGeometry.h"

template <class Base>
template <class... Args>
TPercentDisplay<Base>::TPercentDisplay(COLORREF color, bool popup, Args&&... args)
    : Base(std::forward<Args>(args)...), popup_(popup), bar_(CreateSolidBrush(color)),
      greyPen_(CreatePen(PS_SOLID, 2, RGB(120, 120, 120))), whitePen_(CreatePen(PS_SOLID, 2, RGB(255, 255, 255)))
{
}

template <class Base>
TPercentDisplay<Base>::~TPercentDisplay()
{
    DeleteObject(bar_);
    DeleteObject(greyPen_);
    DeleteObject(whitePen_);
}

template <class Base>
std::string TPercentDisplay<Base>::Text() const
{
    return popup_ ? PercentWindowText(value_) : PercentBarText(value_);
}

template <class Base>
void TPercentDisplay<Base>::DrawBar(HDC dc, int w, int h) const
{
    // The old brush and pen go back below because GDI does not delete a brush or pen that is still
    // selected, and SetColor and the destructor delete bar_.
    HGDIOBJ oldBrush = SelectObject(dc, bar_);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    // A null pen leaves the right and bottom edges out: one more each.
    Rectangle(dc, 6, 6, BarRight(w, value_) + 1, h - 6 + 1);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

template <class Base>
void TPercentDisplay<Base>::DrawText(HDC dc, int w, int h) const
{
    std::string text = Text();
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    // Transparent, so that the bar stays visible behind the text.
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, w / 2 - size.cx / 2, h / 2 - size.cy / 2, text.c_str(), int(text.size()));
}

template <class Base>
void TPercentDisplay<Base>::PaintAll(HDC dc) const
{
    RECT r;
    GetClientRect(this->GetHandle(), &r);
    int w = r.right, h = r.bottom;
    // Selected before any measuring, since the text's extent, and with it the centring, depends on
    // the font.
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    // Hollow, so that the outer frame's Rectangle leaves the grey ground as it is.
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, 4, 4, w - 4, h - 4);
    HGDIOBJ oldPen = SelectObject(dc, greyPen_);
    // Grey at the left and top, white at the right and bottom: this makes the frame look sunken.
    MoveToEx(dc, 5, 5, nullptr);
    LineTo(dc, 5, h - 5);
    MoveToEx(dc, 5, 5, nullptr);
    LineTo(dc, w - 5, 5);
    SelectObject(dc, whitePen_);
    MoveToEx(dc, 5, h - 5, nullptr);
    LineTo(dc, w - 5, h - 5);
    MoveToEx(dc, w - 5, 5, nullptr);
    LineTo(dc, w - 5, h - 5);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DrawBar(dc, w, h);
    DrawText(dc, w, h);
    SelectObject(dc, oldFont);
}

template <class Base>
LRESULT TPercentDisplay<Base>::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint run for a hidden display too: they validate the window, and
        // without that WM_PAINT would keep coming.
        HDC dc = BeginPaint(this->GetHandle(), &paint);
        if (Visible())
            PaintAll(dc);
        EndPaint(this->GetHandle(), &paint);
        return 0;
    }
    if (msg == WM_ERASEBKGND)
        return 1;  // the paint covers everything
    return Base::WindowProc(msg, wp, lp);
}

template <class Base>
void TPercentDisplay<Base>::Step(int increment)
{
    // Steps on a hidden display are dropped, not saved up: value_ stays as it was.
    if (!Visible() || value_ > 100)
        return;
    RECT r;
    GetClientRect(this->GetHandle(), &r);
    int w = r.right, h = r.bottom;
    HDC dc = GetDC(this->GetHandle());
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    // Erase the old text, then draw the longer bar and the new text.
    std::string old = Text();
    SIZE size{};
    GetTextExtentPoint32A(dc, old.c_str(), int(old.size()), &size);
    // The added 1 makes up for halving an odd size: w = 200 and cx = 35 put the text at 83 to 117,
    // and the area runs from 83 up to, but not including, 118.
    RECT textArea{w / 2 - size.cx / 2, h / 2 - size.cy / 2, w / 2 + size.cx / 2 + 1, h / 2 + size.cy / 2 + 1};
    FillRect(dc, &textArea, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    // Only now, because the old value's text had to be measured for erasing. The bar comes before
    // the text, which would otherwise be painted over.
    value_ = SteppedValue(value_, increment);
    DrawBar(dc, w, h);
    DrawText(dc, w, h);
    SelectObject(dc, oldFont);
    ReleaseDC(this->GetHandle(), dc);
}

template <class Base>
void TPercentDisplay<Base>::SetValue(int value)
{
    // Kept even while hidden, and not limited to 100. A lower value needs the full repaint, since
    // DrawBar only adds colour and never takes any away.
    value_ = value;
    if (Visible())
        InvalidateRect(this->GetHandle(), nullptr, TRUE);
}

template <class Base>
void TPercentDisplay<Base>::SetColor(COLORREF color)
{
    // bar_ holds the only handle to the old brush, so it is freed before being overwritten.
    DeleteObject(bar_);
    bar_ = CreateSolidBrush(color);
    if (Visible())
        InvalidateRect(this->GetHandle(), nullptr, FALSE);
}

// The members are defined in this file, so both bases are instantiated here for other users. The
// constructor is a template of its own and is not covered: the derived constructors below
// instantiate it.
template class TPercentDisplay<TControl>;
template class TPercentDisplay<TWindow>;

namespace {

// The dialog resource names the class: it exists before the dialog does.
void RegisterPercentClass()
{
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // A class name can be registered only once per module, so a further bar finds it and leaves.
    if (GetClassInfoExA(GetModuleHandleA(nullptr), "PERCENTCLASS", &existing))
        return;
    WNDCLASSEXA c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = DefWindowProcA;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.lpszClassName = "PERCENTCLASS";
    RegisterClassExA(&c);
}

}  // namespace

// Passing false for popup selects the text that is empty at 0.
TPercentBar::TPercentBar(TWindow* dialog, int id, COLORREF color)
    : TPercentDisplay<TControl>(color, false, dialog, id)
{
    RegisterPercentClass();
}

TPercentWindow::TPercentWindow(TWindow* parent, COLORREF color)
    : TPercentDisplay<TWindow>(color, true, parent)
{
    // WS_VISIBLE shows the window as soon as it is created; Step would ignore it while hidden.
    Attr.Style = WS_POPUP | WS_BORDER | WS_VISIBLE;
}

void TPercentWindow::GetWindowClass(WNDCLASSEXA& windowClass) const
{
    // The base fills the structure first, then the background alone is replaced.
    TWindow::GetWindowClass(windowClass);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}

void TPercentPopup::Begin()
{
    // A second Begin keeps the open popup and its value.
    if (popup_)
        return;
    popup_ = new TPercentWindow(owner_, RGB(0, 0, 255));
    popup_->Attr.W = 400;
    popup_->Attr.H = 45;
    // On a screen of 1920 x 1080 this gives X = 760 and Y = 517, the half pixel cut off.
    popup_->Attr.X = int((GetSystemMetrics(SM_CXSCREEN) - 400) * 0.5);
    popup_->Attr.Y = int((GetSystemMetrics(SM_CYSCREEN) - 45) * 0.5);
    popup_->Create();
    if (owner_)
        UpdateWindow(owner_->GetHandle());
}

void TPercentPopup::Step(std::int16_t growth)
{
    if (popup_)
        popup_->Step(growth);
}

void TPercentPopup::End()
{
    if (!popup_)
        return;
    popup_->SetValue(100);
    // SetValue only requests the repaint; without this call the window would be gone before 100
    // was drawn.
    UpdateWindow(popup_->GetHandle());
    delete popup_;
    // Null lets the destructor's End do nothing and a later Begin open a new popup.
    popup_ = nullptr;
}
