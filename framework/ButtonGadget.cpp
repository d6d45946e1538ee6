#include "framework/ButtonGadget.h"
#include "framework/CommandEnabler.h"
#include "framework/GadgetWindow.h"

#include <utility>

namespace {

// Bevel around the bitmap, in pixels.
constexpr int Bevel = 3;

// Switches one button on or off for its command's enabler.
class TButtonGadgetEnabler : public TCommandEnabler {
public:
    explicit TButtonGadgetEnabler(TButtonGadget& gadget) : TCommandEnabler(gadget.GetCommandId()), Gadget(gadget) {}
    void Enable(bool enable) override
    {
        TCommandEnabler::Enable(enable);
        Gadget.SetEnabled(enable);
    }
    void SetCheck(bool check) override
    {
        TCommandEnabler::SetCheck(check);
        Gadget.SetButtonState(check ? TButtonGadget::Down : TButtonGadget::Up);
    }

private:
    TButtonGadget& Gadget;
};

} // namespace

TButtonGadget::TButtonGadget(int bitmapId, int commandId, TType type, bool enabled, TState state)
    : TGadget(commandId, None), BitmapId(bitmapId), Type(type), Enabled(enabled), State(state)
{
}

TButtonGadget::~TButtonGadget() = default;

void TButtonGadget::Inserted()
{
    TModule* module = Window->GetModule();
    Glyph = std::make_unique<TBitmap>(module ? module->GetInstance() : GetModuleHandleA(nullptr), BitmapId);
}

TSize TButtonGadget::GetDesiredSize()
{
    const int w = Glyph && Glyph->IsValid() ? Glyph->Width() : 16;
    const int h = Glyph && Glyph->IsValid() ? Glyph->Height() : 16;
    return TSize(w + 2 * Bevel, h + 2 * Bevel);
}

void TButtonGadget::SetEnabled(bool enabled)
{
    if (enabled == Enabled)
        return;
    Enabled = enabled;
    if (!Enabled && Pressed) {
        Pressed = false;
        Window->GadgetReleaseCapture();
        Window->SetHintCommand(-1);
    }
    Invalidate();
}

void TButtonGadget::SetButtonState(TState state)
{
    if (state == State)
        return;
    State = state;
    Invalidate();
}

// The frame decides through the command's route, as for a menu item.
bool TButtonGadget::IdleAction(long)
{
    TWindow* frame = Window ? Window->GetParent() : nullptr;
    if (frame && frame->GetHandle()) {
        TButtonGadgetEnabler enabler(*this);
        frame->EnableCommand(enabler);
    }
    return false;
}

void TButtonGadget::Paint(TDC& dc)
{
    RECT area = ToRECT(Bounds);
    const bool down = Pressed || State == Down;
    DrawEdge(dc, &area, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    PaintContent(dc);
}

namespace {

// A disabled glyph is drawn engraved, as the system's own buttons are: its
// picture (every pixel unlike its top-left background pixel) in the shadow
// colour, over the same in the highlight colour one pixel down and right.
void DrawEngraved(HDC dc, HBITMAP glyph, int x, int y, int w, int h)
{
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ oldGlyph = SelectObject(source, glyph);
    HDC maskDc = CreateCompatibleDC(dc);
    HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // Colour to monochrome: the background colour becomes 1, the picture 0.
    SetBkColor(source, GetPixel(source, 0, 0));
    BitBlt(maskDc, 0, 0, w, h, source, 0, 0, SRCCOPY);

    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    constexpr DWORD BrushWhereSourceIsBlack = 0x00B8074A; // P xor (S and (D xor P))
    for (auto [offset, colour] : {std::pair{1, COLOR_3DHILIGHT}, std::pair{0, COLOR_3DSHADOW}}) {
        HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(colour));
        BitBlt(dc, x + offset, y + offset, w, h, maskDc, 0, 0, BrushWhereSourceIsBlack);
        SelectObject(dc, oldBrush);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);

    SelectObject(maskDc, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDc);
    SelectObject(source, oldGlyph);
    DeleteDC(source);
}

} // namespace

void TButtonGadget::PaintContent(TDC& dc)
{
    if (!Glyph || !Glyph->IsValid())
        return;
    const int shift = Pressed || State == Down ? 1 : 0;
    const int w = Glyph->Width(), h = Glyph->Height();
    const int x = Bounds.left + (Bounds.Width() - w) / 2 + shift;
    const int y = Bounds.top + (Bounds.Height() - h) / 2 + shift;
    if (Enabled)
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(Glyph->GetHandle()), 0, x, y, w, h,
                   DST_BITMAP | DSS_NORMAL);
    else
        DrawEngraved(dc, Glyph->GetHandle(), x, y, w, h);
}

void TButtonGadget::LButtonDown(const TPoint&)
{
    if (!Enabled)
        return;
    Pressed = true;
    Window->GadgetSetCapture(*this);
    Window->SetHintCommand(GetCommandId());
    Invalidate();
}

void TButtonGadget::MouseMove(const TPoint& point)
{
    if (!Enabled || GetCapture() != Window->GetHandle())
        return;
    const bool over = Contains(Bounds, point);
    if (over != Pressed) {
        Pressed = over;
        Invalidate();
    }
}

// The command goes to the frame as a menu command would, after the button
// is up again.
void TButtonGadget::LButtonUp(const TPoint& point)
{
    const bool fire = Pressed && Contains(Bounds, point);
    Pressed = false;
    Window->GadgetReleaseCapture();
    Window->SetHintCommand(-1);
    Invalidate();
    if (!fire)
        return;
    if (Type == Exclusive)
        SetButtonState(Down);
    else if (Type == NonExclusive)
        SetButtonState(State == Down ? Up : Down);
    if (TWindow* frame = Window->GetParent())
        frame->SendMessage(WM_COMMAND, WPARAM(GetCommandId()), 0);
}
