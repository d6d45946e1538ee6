// A horizontal slider over the system's trackbar control. It reports its
// moves to its parent as WM_HSCROLL.
#pragma once

#include "framework/Control.h"

#include <commctrl.h>

class THSlider : public TControl {
public:
    THSlider(TWindow* parent, int id, int x, int y, int w, int h);

    void SetRange(int min, int max) { SendMessage(TBM_SETRANGEMIN, FALSE, min), SendMessage(TBM_SETRANGEMAX, TRUE, max); }
    void SetRuler(int tickGap) { SendMessage(TBM_SETTICFREQ, tickGap); }
    void SetPosition(int position) { SendMessage(TBM_SETPOS, TRUE, position); }
    int GetPosition() const { return int(SendMessage(TBM_GETPOS)); }

protected:
    const char* GetClassName() const override { return TRACKBAR_CLASSA; }
};
