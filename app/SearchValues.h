// A document's search settings, kept for the search dialog in the settings
// file, in a section named by the document's path in the OEM character set.
#pragma once

#include "support/string.h"

#include <cstdint>

class TSearchValues {
public:
    // The defaults; the export names are the first free untitled names of
    // the program directory.
    TSearchValues();

    // Reads every key of the section: a missing number keeps its value, a
    // text only an entry that is not empty replaces.
    void Load(const char* section);
    // Writes every key into the section (creating the settings file first
    // when it is missing).
    void Save(const char* section) const;

    std::int16_t SearchIndex = 0;     // entry of the field list "Suchen in:"
    std::int16_t SearchInAll = 1;     // "In allen Datenfeldern suchen"
    string SearchWord;
    std::int16_t SearchOp = 1;        // Kleiner, Gleich, Ungleich, Grösser
    std::int16_t FieldType = 0;       // the word as Text, Zahl or Datum
    std::int16_t BigSmall = 0;        // "Groß-/Kleinschreibung beachten"
    std::int16_t WholeWord = 0;       // "Ganzes Wort"
    std::int16_t OnlyNumbers = 1;     // "Nur Zahlenfelder auswerten"
    std::int16_t OnlyDate = 1;        // "Nur Datumfelder auswerten"
    std::int16_t ExtendedSearch = 0;  // "Erweiterte Suche:"
    std::int16_t Exclusiv = 1;        // "Exklusiv"
    std::int16_t ActionIndex = 0;     // entry of the action list "Aktion:"
    std::int16_t DlgX = 200;          // the search dialog's place
    std::int16_t DlgY = 200;
    string DbfExpName;                // file names offered for the exports
    string RtfExpName;
    string TxtExpName;
};
