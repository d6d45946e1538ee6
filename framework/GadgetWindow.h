// A window that holds gadgets side by side: it owns them, lays them out from
// left to right, paints them and passes them the mouse. At idle time it lets
// its gadgets run their command enablers.
#pragma once

#include "framework/Gadget.h"
#include "framework/Window.h"

#include <memory>
#include <vector>

// The font of control bars and status bars.
class TGadgetWindowFont : public TFont {
public:
    explicit TGadgetWindowFont(int pointSize = 10);
};

class TGadgetWindow : public TWindow {
public:
    // The window owns the font; none gives a TGadgetWindowFont.
    explicit TGadgetWindow(TWindow* parent = nullptr, TFont* font = nullptr, TModule* module = nullptr);
    ~TGadgetWindow() override;

    // Appends a gadget made with new; the window owns it.
    void Insert(TGadget& gadget);
    TGadget* GadgetWithId(int id) const;
    const std::vector<std::unique_ptr<TGadget>>& GetGadgets() const { return Gadgets; }

    const TFont& GetFont() const { return *Font; }
    const TEXTMETRICA& GetFontMetrics() const { return Metrics; }
    // The height the window needs for its tallest gadget.
    int GetDesiredHeight();
    // Places the gadgets anew, after a gadget's size changed.
    void LayoutSession();

    // Shows the hint of a command in the frame's status bar; -1 clears it.
    void SetHintCommand(int id);
    // The mouse goes to this gadget until it is released.
    void GadgetSetCapture(TGadget& gadget);
    void GadgetReleaseCapture();

    bool IdleAction(long idleCount) override;

protected:
    const char* GetClassName() const override { return "KxGadgetWindow"; }
    void GetWindowClass(WNDCLASSEXA& windowClass) const override;
    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

    // Space around the gadgets and between two of them, in pixels.
    int Margin = 2;
    int Spacing = 0;

private:
    TGadget* GadgetAt(const TPoint& point) const;
    void MouseMessage(UINT msg, LPARAM lp);

    std::vector<std::unique_ptr<TGadget>> Gadgets;
    std::unique_ptr<TFont> Font;
    TEXTMETRICA Metrics{};
    TGadget* Captured = nullptr; // the gadget that has the mouse; not owned
};
