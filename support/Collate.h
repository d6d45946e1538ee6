// The one text order of the program (sort index keys, mask titles, string
// comparisons), fixed for German texts in Windows-1252 and independent of the
// user's locale, so that an order stored in a file never changes.
//
// Like the window system's language-sensitive comparison: texts compare first
// by their letters and digits, ignoring case and accents (symbols before
// digits before letters; ß counts as "ss", æ as "ae"); then by accents (a
// before ä); then by case (a before A); hyphen, apostrophe and control
// characters count only after that; texts equal in all of these compare by
// their bytes, so the result is 0 only for equal texts.
#pragma once

#include <cstddef>
#include <string_view>

// Negative, 0 or positive, as a before, equal to or after b.
int CollateCompare(std::string_view a, std::string_view b);
// The same order without the case level: "abc" equals "ABC".
int CollateCompareNoCase(std::string_view a, std::string_view b);
// The order of two texts that are the same up to where one holds byte x
// and the other byte y, when those two bytes alone decide it (both count
// on the first level and their first letters, digits or symbols differ
// there): negative or positive, as CollateCompare gives it. 0 when the
// rest of the texts must be compared too.
int CollateLeadOrder(unsigned char x, unsigned char y);

// The program's own case folding: a-z become A-Z; every other byte, umlauts
// and ß included, stays.
inline char FoldCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
void FoldCase(char* text, std::size_t n);
// The other way round: A-Z become a-z, every other byte stays.
inline char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
void LowerCase(char* text, std::size_t n);
