// What the replace does with one value: the text it examines, whether and
// how it matches, and where the new text goes.
#pragma once

#include "exchange/replace/ReplaceStruct.h"
#include "support/string.h"

#include <cstddef>

class KLXFieldData;
struct KLXFieldInfoStruct;

// The longest replaced text a field takes.
constexpr std::size_t ReplaceTextMax = 32767;

// The value as the replace sees it: the field's text by type (Bild and a
// Text-Dokument shown as a document their file name, Datum its YYYYMMDD
// digits, Zahl the formatted number or "0", Logisch "1" or "0"); empty
// for a field not in use and for a Datum that holds no date.
string ReplaceValueText(const KLXFieldData& value, const KLXFieldInfoStruct& layout);

enum class ReplaceMatch {
    None,
    Found,
    TooLong,  // the new text would be over ReplaceTextMax characters
};

// Whether value matches the settings, and the new text. An empty value
// never matches. Whole word: the value must equal the search text, and the
// new text is the replacement. Otherwise every occurrence, from left to
// right, is replaced, going on after each inserted text. Ignoring case
// makes only A-Z and a-z equal; umlauts must be the same.
ReplaceMatch ReplaceInValue(const string& value, const TReplaceStruct& settings, string& result);

// Puts the new text where the examined value came from: the file name of a
// Bild and of a Text-Dokument shown as a document, else the text. A Datum
// takes it only as a valid YYYYMMDD date, stored as day.month.year; a part
// that was 0 (not known) may stay 0. False, with nothing changed, for a
// Datum whose new digits give no valid date.
bool StoreReplacement(KLXFieldData& value, const KLXFieldInfoStruct& layout, const string& text);
