// The bar of command buttons at the top of a frame.
#pragma once

#include "framework/GadgetWindow.h"

class TControlBar : public TGadgetWindow {
public:
    explicit TControlBar(TWindow* parent = nullptr, TFont* font = nullptr, TModule* module = nullptr)
        : TGadgetWindow(parent, font, module)
    {
        Margin = 3;
        Spacing = 1;
    }
};
