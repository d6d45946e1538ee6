#include "framework/ControlGadget.h"
#include "framework/GadgetWindow.h"

#include <algorithm>

TControlGadget::TControlGadget(TWindow& control, TBorderStyle border)
    : TGadget(control.Attr.Id, border), Control(control)
{
}

void TControlGadget::Inserted()
{
    Control.SetParent(Window);
    if (Window->GetHandle())
        Control.Create();
}

TSize TControlGadget::GetDesiredSize()
{
    const TSize border = TGadget::GetDesiredSize();
    return TSize(Control.Attr.W + border.cx, Control.Attr.H + border.cy);
}

// The control keeps its own height, centred in the gadget.
void TControlGadget::SetBounds(const TRect& bounds)
{
    TGadget::SetBounds(bounds);
    if (!Control.GetHandle())
        return;
    const TRect inner = InnerRect();
    const int h = std::min(Control.Attr.H, inner.Height());
    MoveWindow(Control.GetHandle(), inner.left, inner.top + (inner.Height() - h) / 2, inner.Width(), h, TRUE);
}
