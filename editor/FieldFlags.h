// The input-field flags as the field dialogs show and set them.
#pragma once

#include "highedit/control/HighEdit.h"

#include <cstdint>

// What the check boxes and the alignment buttons stand for.
struct TFieldChoice {
    bool Left;
    bool Right; // both false for an alignment the buttons do not name
    bool Editable, Visible, RemoveLine, FixedWidth, MultiLine;
};

TFieldChoice FieldChoice(std::uint16_t flags);

// The flags of a field inserted from the fields dialog: visible, editable,
// width choice, and right aligned unless left is chosen.
std::uint16_t InsertedFieldFlags(bool left, bool fixedWidth);

// The flags the settings dialog sets: the width-choice bit kept from old,
// the rest from the choice (an alignment that is not left saved as right).
std::uint16_t ChosenFieldFlags(std::uint16_t old, const TFieldChoice& choice);
