// A button of a control bar: the BITMAP resource of the given number, and a
// command. Command enablers switch it on and off at idle time; while it is
// pressed the frame's status bar shows the command's hint.
#pragma once

#include "framework/Gadget.h"

#include <memory>

class TButtonGadget : public TGadget {
public:
    // Command buttons send their command; the other two types also keep a
    // state: exclusive ones go down, non-exclusive ones toggle.
    enum TType { Command, Exclusive, NonExclusive };
    enum TState { Up, Down, Indeterminate };

    TButtonGadget(int bitmapId, int commandId, TType type = Command, bool enabled = false, TState state = Up);
    ~TButtonGadget() override;

    int GetCommandId() const { return GetId(); }
    bool GetEnabled() const { return Enabled; }
    void SetEnabled(bool enabled);
    TState GetButtonState() const { return State; }
    void SetButtonState(TState state);
    TSize GetDesiredSize() override;

protected:
    void Inserted() override;
    bool IdleAction(long idleCount) override;
    void PaintContent(TDC& dc) override;
    void Paint(TDC& dc) override;
    void LButtonDown(const TPoint& point) override;
    void MouseMove(const TPoint& point) override;
    void LButtonUp(const TPoint& point) override;

private:
    int BitmapId;
    TType Type;
    bool Enabled;
    TState State;
    bool Pressed = false; // the mouse went down here and is still over it
    std::unique_ptr<TBitmap> Glyph;
};
