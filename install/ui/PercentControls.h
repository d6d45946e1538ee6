// The installer's progress displays: TPercentBar, a control of a dialog
// (class "PERCENTCLASS", the installation dialog's control 100), and
// TPercentWindow, a captionless popup with a thin border (class
// "PERCENTDIALOGCLASS") that loaders open while they work. Both draw a
// sunken frame, the bar in their colour up to the value and the value as
// text in the middle; Step draws only the bar and the text.
#pragma once

#include "framework/Control.h"
#include "framework/Window.h"
#include "install/store/ProjectStore.h"

// What both share; Base is the framework's control or window class.
template <class Base>
class TPercentDisplay : public Base {
public:
    template <class... Args>
    TPercentDisplay(COLORREF color, bool popup, Args&&... args);
    ~TPercentDisplay() override;

    // Adds increment and draws at once, without a repaint request; nothing
    // when hidden or already above 100.
    virtual void Step(int increment);
    // Sets the value; a visible display repaints with erasing.
    virtual void SetValue(int value);
    virtual void SetColor(COLORREF color);
    virtual void ResetValue() { SetValue(0); }
    virtual void Show() { ShowWindow(this->GetHandle(), SW_SHOW); }
    virtual void Hide() { ShowWindow(this->GetHandle(), SW_HIDE); }
    virtual int GetValue() const { return int(value_); }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    std::string Text() const;
    bool Visible() const { return IsWindowVisible(this->GetHandle()) != 0; }
    void DrawBar(HDC dc, int w, int h) const;
    void DrawText(HDC dc, int w, int h) const;
    void PaintAll(HDC dc) const;

    double value_ = 0;
    bool popup_;
    HBRUSH bar_;      // owned
    HPEN greyPen_;    // owned
    HPEN whitePen_;   // owned
};

class TPercentBar : public TPercentDisplay<TControl> {
public:
    // Takes over the dialog's control of that id.
    TPercentBar(TWindow* dialog, int id, COLORREF color);

protected:
    const char* GetClassName() const override { return "PERCENTCLASS"; }
};

class TPercentWindow : public TPercentDisplay<TWindow> {
public:
    // A popup owned by parent; placed and created by the caller.
    TPercentWindow(TWindow* parent, COLORREF color);

protected:
    const char* GetClassName() const override { return "PERCENTDIALOGCLASS"; }
    void GetWindowClass(WNDCLASSEXA& windowClass) const override;
};

// The progress popup of a long run: a TPercentWindow in pure blue, 400 x 45
// pixels, centred on the screen, open from Begin to End (at the latest
// until the object goes). Begin also repaints the owner at once.
class TPercentPopup : public StoreProgress {
public:
    explicit TPercentPopup(TWindow* owner) : owner_(owner) {}
    ~TPercentPopup() override { End(); }
    TPercentPopup(const TPercentPopup&) = delete;
    TPercentPopup& operator=(const TPercentPopup&) = delete;

    void Begin() override;
    void Step(std::int16_t growth) override;
    // Shows 100 and closes the popup; nothing when none is open.
    void End() override;
    bool IsOpen() const { return popup_ != nullptr; }

private:
    TWindow* owner_;
    TPercentWindow* popup_ = nullptr;  // owned while open
};
