// The replace settings: one record for the whole run of the program, shown
// again each time the replace dialog opens, for any document; never saved.
#pragma once

#include "support/string.h"

#include <cstdint>

struct TReplaceStruct {
    std::uint8_t InAllFields = 1;  // "In allen Datenfeldern suchen"
    std::int16_t Field = 0;        // the one field searched otherwise
    string SearchText;             // at most 255 characters, as the edit takes them
    string Replacement;
    std::uint8_t RespectCase = 0;  // "Groß-/Kleinschreibung beachten"
    std::uint8_t WholeWord = 0;    // "Ganzes Wort": the whole value must equal the search text
    std::uint8_t Confirm = 1;      // "Ersetzen bestätigen"
};

// The program's one record, made with the defaults before first use.
TReplaceStruct& ReplaceSettings();
