/*
 * Lays out and draws the small display elements of a gadget window, which are painted areas and
 * not windows themselves. Paint draws the border and then calls PaintContent, which a text gadget
 * fills with its text inside the border. Changes of bounds or text only mark the area in the
 * owning window as invalid, and the drawing follows with that window's next paint. Without a
 * window the values are simply stored.
 */
#include "framework/Gadget.h"
#include "framework/GadgetWindow.h"

#include <cstring>

namespace {

// Space between a text and its border.
constexpr int TextMargin = 2;

} // namespace

TGadget::TGadget(int id, TBorderStyle border) : Id(id), BorderStyle(border) {}

// Raised, Recessed and Embossed share the width of 2.
int TGadget::BorderWidth() const
{
    switch (BorderStyle) {
    case None: return 0;
    case Plain: return 1;
    default: return 2;
    }
}

TRect TGadget::InnerRect() const
{
    const int b = BorderWidth();
    // Bounds of 0, 0, 100, 20 with a Plain border leave 1, 1, 99, 19.
    return TRect(Bounds.left + b, Bounds.top + b, Bounds.right - b, Bounds.bottom - b);
}

TSize TGadget::GetDesiredSize()
{
    return TSize(2 * BorderWidth(), 2 * BorderWidth());
}

void TGadget::SetBounds(const TRect& bounds)
{
    if (bounds == Bounds)
        return;
    // Invalidated before and after the change, so the old place is erased and the new one drawn.
    Invalidate();
    Bounds = bounds;
    Invalidate();
}

void TGadget::Invalidate() const
{
    if (Window && Window->GetHandle()) {
        RECT area = ToRECT(Bounds);
        InvalidateRect(Window->GetHandle(), &area, TRUE);
    }
}

void TGadget::Paint(TDC& dc)
{
    RECT area = ToRECT(Bounds);
    switch (BorderStyle) {
    case None: break;
    case Plain: FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); break;
    case Raised: DrawEdge(dc, &area, EDGE_RAISED, BF_RECT); break;
    case Recessed: DrawEdge(dc, &area, BDR_SUNKENOUTER, BF_RECT); break;
    case Embossed: DrawEdge(dc, &area, EDGE_ETCHED, BF_RECT); break;
    }
    PaintContent(dc);
}

TSeparatorGadget::TSeparatorGadget(int size) : TGadget(0, None), Size(size) {}

TTextGadget::TTextGadget(int id, TBorderStyle border, TAlign align, unsigned numChars, const char* text)
    : TGadget(id, border), Text(text), Align(align), NumChars(numChars)
{
}

void TTextGadget::SetText(const char* text)
{
    // Unchanged text causes no repaint, which avoids flicker when a text is set repeatedly. Null
    // compares as empty text.
    if (std::strcmp(Text.c_str(), text ? text : "") == 0)
        return;
    Text = text;
    Invalidate();
}

TSize TTextGadget::GetDesiredSize()
{
    TSize size = TGadget::GetDesiredSize();
    // The font metrics come from the window, so without one only the border is counted.
    if (!Window)
        return size;
    const TEXTMETRICA& metrics = Window->GetFontMetrics();
    // The width depends on NumChars and not on the present text, so a new text does not alter the
    // layout. Ten characters of average width 6 with a Plain border give 2 + 60 + 4 = 66.
    size.cx += int(NumChars) * metrics.tmAveCharWidth + 2 * TextMargin;
    size.cy += metrics.tmHeight + 2 * TextMargin;
    return size;
}

void TTextGadget::PaintContent(TDC& dc)
{
    TRect inner = InnerRect();
    RECT area{inner.left + TextMargin, inner.top, inner.right - TextMargin, inner.bottom};
    const UINT align = Align == Left ? DT_LEFT : Align == Center ? DT_CENTER : DT_RIGHT;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    // An ampersand is drawn as it stands, and text too long for the area ends in an ellipsis.
    DrawTextA(dc, Text.c_str(), -1, &area, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}
