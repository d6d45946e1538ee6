// A gadget that holds a control window (a gauge in the status bar). The
// control becomes a child of the gadget window, which owns it.
#pragma once

#include "framework/Gadget.h"

class TWindow;

class TControlGadget : public TGadget {
public:
    explicit TControlGadget(TWindow& control, TBorderStyle border = None);

    TWindow& GetControl() const { return Control; }
    TSize GetDesiredSize() override;
    void SetBounds(const TRect& bounds) override;

protected:
    void Inserted() override;

private:
    TWindow& Control; // owned by the gadget window once inserted
};
