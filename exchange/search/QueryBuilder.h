// The simple search settings of the search dialog turned into a query of
// the calculation language and a readable description of them.
//
// The search word goes into the query as a text literal with its
// backslashes and double quotes escaped, so that any word searches for
// itself and never changes the query; the description keeps it as typed.
#pragma once

#include "support/string.h"

#include <cstdint>
#include <vector>

// One entry of the field list "Suchen in:": the field's name in the
// calculation language, its number and type.
struct TSearchField {
    string Name;
    int Number = 0;
    std::uint16_t Type = 0;
};

struct TSearchSettings {
    std::vector<TSearchField> Fields;  // in the list's (alphabetical) order
    int Selected = -1;                 // the selected entry, -1 none
    bool SearchInAll = true;
    string Word;
    int Operation = 1;  // Kleiner, Gleich, Ungleich, Grösser; -1 none checked
    bool AsNumber = false;
    bool AsDate = false;
    bool CaseSensitive = false;
    bool WholeWord = false;
    bool OnlyNumbers = true;
    bool OnlyDates = true;
};

enum class TQueryOutcome {
    Built,
    NoQuery,     // no field, no word, or every field skipped
    NotANumber,  // "Es wird eine Zahl erwartet!"
    NotADate,    // "Ungültiges Datum!"
};

// Builds the query text and its description; both are empty unless Built.
TQueryOutcome BuildQuery(const TSearchSettings& settings, string& queryText, string& description);
// Digits with at most one point, at least one digit.
bool IsSearchNumber(const char* word);
// word between double quotes, "\" and "\"" escaped by a backslash.
void AppendTextLiteral(string& out, const char* word);
