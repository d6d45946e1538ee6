/*
 * Translates between a field's packed flags and the separate choices of the dialogs.
 */
#include "editor/FieldFlags.h"

TFieldChoice FieldChoice(std::uint16_t flags)
{
    // The alignment is a number within the masked bits, so it is compared and not tested bit by
    // bit.
    const unsigned alignment = flags & HEFIELD_ALIGNMASK;
    return {alignment == 0,
            alignment == 1,
            (flags & HEFIELD_EDITABLE) != 0,
            (flags & HEFIELD_VISIBLE) != 0,
            (flags & HEFIELD_REMOVELINE) != 0,
            (flags & HEFIELD_FIXEDWIDTH) != 0,
            (flags & HEFIELD_MULTILINE) != 0};
}

std::uint16_t InsertedFieldFlags(bool left, bool fixedWidth)
{
    std::uint16_t flags = HEFIELD_VISIBLE | HEFIELD_EDITABLE | HEFIELD_WIDTHCHOICE;
    if (!left)
        flags |= 1;
    if (fixedWidth)
        flags |= HEFIELD_FIXEDWIDTH;
    return flags;
}

std::uint16_t ChosenFieldFlags(std::uint16_t old, const TFieldChoice& choice)
{
    // Starting from this one bit means that a box left unticked clears its flag, and that other
    // bits of old are dropped.
    std::uint16_t flags = old & HEFIELD_WIDTHCHOICE;
    if (!choice.Left)
        flags |= 1;
    if (choice.Editable)
        flags |= HEFIELD_EDITABLE;
    if (choice.Visible)
        flags |= HEFIELD_VISIBLE;
    if (choice.RemoveLine)
        flags |= HEFIELD_REMOVELINE;
    if (choice.FixedWidth)
        flags |= HEFIELD_FIXEDWIDTH;
    if (choice.MultiLine)
        flags |= HEFIELD_MULTILINE;
    return flags;
}
