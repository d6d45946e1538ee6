// The status bar at the bottom of a frame: its first gadget is the message
// area, which takes the width the others leave and shows menu and button
// hints and status texts.
#pragma once

#include "framework/GadgetWindow.h"

class TTextGadget;

class TStatusBar : public TGadgetWindow {
public:
    // The id of the message area.
    static constexpr int MessageId = 0;

    explicit TStatusBar(TWindow* parent = nullptr, TGadget::TBorderStyle border = TGadget::Recessed,
                        TFont* font = nullptr, TModule* module = nullptr);

    // Shows a text in the message area; null or empty clears it.
    void SetHintText(const char* text);
    const char* GetHintText() const;

private:
    TTextGadget* MessageArea; // owned by the window as its first gadget
};

