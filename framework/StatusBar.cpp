/*
 * Creates the message area as a text gadget that stretches to the free width, and passes the hint
 * text to and from it.
 */
#include "framework/StatusBar.h"

TStatusBar::TStatusBar(TWindow* parent, TGadget::TBorderStyle border, TFont* font, TModule* module)
    : TGadgetWindow(parent, font, module), MessageArea(new TTextGadget(MessageId, border, TTextGadget::Left, 0))
{
    Spacing = 2;
    MessageArea->WideAsPossible = true;
    Insert(*MessageArea);
}

void TStatusBar::SetHintText(const char* text)
{
    MessageArea->SetText(text);
}

const char* TStatusBar::GetHintText() const
{
    return MessageArea->GetText();
}

