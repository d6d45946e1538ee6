#include "framework/DecoratedFrame.h"
#include "framework/StatusBar.h"

#include <algorithm>

TFrameDecorations::TFrameDecorations(TWindow& frame, bool trackMenuSelection)
    : TrackMenuSelection(trackMenuSelection), Frame(frame)
{
}

void TFrameDecorations::Insert(TWindow& decoration, TLocation location)
{
    if (decoration.GetParent() != &Frame)
        decoration.SetParent(&Frame);
    Decorations.push_back({&decoration, location});
    if (Frame.GetHandle()) {
        decoration.Create();
        Layout();
    }
}

TStatusBar* TFrameDecorations::GetStatusBar() const
{
    for (const TDecoration& d : Decorations)
        if (auto* bar = dynamic_cast<TStatusBar*>(d.Window))
            return bar;
    return nullptr;
}

void TFrameDecorations::SetHintCommand(int id)
{
    TStatusBar* bar = GetStatusBar();
    if (!bar)
        return;
    if (id < 0) {
        bar->SetHintText(nullptr);
        return;
    }
    char hint[256] = "";
    TModule* module = Frame.GetModule();
    LoadStringA(module ? module->GetInstance() : GetModuleHandleA(nullptr), UINT(id), hint, sizeof hint);
    bar->SetHintText(hint);
}

namespace {

int DecorationHeight(TWindow& decoration)
{
    if (auto* gadgets = dynamic_cast<TGadgetWindow*>(&decoration))
        return gadgets->GetDesiredHeight();
    return decoration.Attr.H;
}

} // namespace

void TFrameDecorations::LayoutDecorations(TWindow* client)
{
    if (!Frame.GetHandle())
        return;
    RECT area;
    GetClientRect(Frame.GetHandle(), &area);
    for (const TDecoration& d : Decorations) {
        if (!d.Window->GetHandle())
            continue;
        const int h = DecorationHeight(*d.Window);
        const int y = d.Location == Top ? area.top : area.bottom - h;
        MoveWindow(d.Window->GetHandle(), area.left, y, area.right - area.left, h, TRUE);
        (d.Location == Top ? area.top : area.bottom) += d.Location == Top ? h : -h;
    }
    if (client && client->GetHandle())
        MoveWindow(client->GetHandle(), area.left, area.top, area.right - area.left,
                   std::max(0L, area.bottom - area.top), TRUE);
}

// WM_MENUSELECT: the item's command number, its flags, the menu; flags
// 0xFFFF with no menu when the menu closes. Popups, separators and the
// system menu have no hint.
bool TFrameDecorations::DecorationMessage(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SIZE:
        if (wp != SIZE_MINIMIZED)
            Layout();
        return true;
    case WM_MENUSELECT: {
        if (!TrackMenuSelection)
            return false;
        const UINT flags = HIWORD(wp);
        if (flags == 0xFFFF && !lp)
            SetHintCommand(-1);
        else if (flags & (MF_POPUP | MF_SEPARATOR | MF_SYSMENU))
            SetHintCommand(-1);
        else
            SetHintCommand(LOWORD(wp));
        return false;
    }
    }
    return false;
}

TDecoratedFrame::TDecoratedFrame(TWindow* parent, const char* title, TWindow* clientWindow,
                                 bool trackMenuSelection)
    : TFrameWindow(parent, title, clientWindow), TFrameDecorations(*this, trackMenuSelection)
{
}

void TDecoratedFrame::SetupWindow()
{
    TFrameWindow::SetupWindow();
    Layout();
}

LRESULT TDecoratedFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (DecorationMessage(msg, wp, lp))
        return 0;
    return TFrameWindow::WindowProc(msg, wp, lp);
}

TDecoratedMDIFrame::TDecoratedMDIFrame(const char* title, int menuResourceId, TMDIClient* client,
                                       bool trackMenuSelection)
    : TMDIFrame(title, client), TFrameDecorations(*this, trackMenuSelection)
{
    if (menuResourceId)
        AssignMenu(menuResourceId);
}

void TDecoratedMDIFrame::SetupWindow()
{
    TMDIFrame::SetupWindow();
    Layout();
}

// The frame's default processing would size the MDI client over the bars.
LRESULT TDecoratedMDIFrame::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (DecorationMessage(msg, wp, lp))
        return 0;
    return TMDIFrame::WindowProc(msg, wp, lp);
}
