#include "framework/ButtonGadget.h"
#include "framework/CommandEnabler.h"
#include "framework/GadgetWindow.h"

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

void TButtonGadget::PaintContent(TDC& dc)
{
    if (!Glyph || !Glyph->IsValid())
        return;
    const int shift = Pressed || State == Down ? 1 : 0;
    const int w = Glyph->Width(), h = Glyph->Height();
    const int x = Bounds.left + (Bounds.Width() - w) / 2 + shift;
    const int y = Bounds.top + (Bounds.Height() - h) / 2 + shift;
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(Glyph->GetHandle()), 0, x, y, w, h,
               DST_BITMAP | (Enabled ? DSS_NORMAL : DSS_DISABLED));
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
