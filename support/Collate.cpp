/*
 * A table built on first use turns each byte into weights, and the comparisons walk both texts
 * afresh for each level, going on to the next level only when the one before ties. CompareLevels
 * runs letters, accents, case if asked for, then the ignorable bytes. CollateCompare adds the raw
 * bytes as a last tie-break, while CollateLeadOrder answers for two single bytes from the same
 * table without walking a text.
 */
#include "support/Collate.h"

#include <array>
#include <cstdint>

namespace {

// Each byte of a text gives up to two collation units; a byte with none is
// ignorable and counts only on the fourth level.
struct Unit {
    std::uint16_t primary = 0;    // the letter, digit or symbol
    std::uint8_t secondary = 0;   // the accent, 0 for none
    std::uint8_t tertiary = 0;    // 0 lower case, 1 upper case
};

// A count of 0 marks an ignorable byte. The second unit is used only by bytes that sort as two
// letters, such as ß.
struct Weights {
    std::uint8_t count = 0;
    Unit unit[2];
};

// Accents in their order on the second level.
enum Accent : std::uint8_t {
    Plain, Acute, Grave, Circumflex, Diaeresis, Tilde, Ring, Cedilla, Caron, Stroke, Hook,
    Ordinal, Superscript, Expanded, NoBreak,
};

// Symbols sort before digits, digits before letters.
constexpr std::uint16_t SymbolBase = 1;
// Symbols are numbered upwards from 1 and a byte has only 256 values, so they stay below 0x200;
// the ten digits likewise end well below LetterBase.
constexpr std::uint16_t DigitBase = 0x200;
constexpr std::uint16_t LetterBase = 0x300;
constexpr std::uint16_t Thorn = LetterBase + 26;  // after z

// A zero in base[1] means one letter, otherwise the byte gives two units. The base "\x7f" selects
// Thorn, which has no letter of its own in a-z.
struct Letter {
    unsigned char byte;
    char base[3];  // one or two letters, lower case
    Accent accent;
    bool upper;
};

// The letters of Windows-1252 beyond A-Z and a-z.
constexpr Letter Letters[] = {
    {0x83, "f", Hook, false},        {0x8A, "s", Caron, true},        {0x8C, "oe", Expanded, true},
    {0x8E, "z", Caron, true},        {0x9A, "s", Caron, false},       {0x9C, "oe", Expanded, false},
    {0x9E, "z", Caron, false},       {0x9F, "y", Diaeresis, true},    {0xAA, "a", Ordinal, false},
    {0xBA, "o", Ordinal, false},     {0xC0, "a", Grave, true},        {0xC1, "a", Acute, true},
    {0xC2, "a", Circumflex, true},   {0xC3, "a", Tilde, true},        {0xC4, "a", Diaeresis, true},
    {0xC5, "a", Ring, true},         {0xC6, "ae", Expanded, true},    {0xC7, "c", Cedilla, true},
    {0xC8, "e", Grave, true},        {0xC9, "e", Acute, true},        {0xCA, "e", Circumflex, true},
    {0xCB, "e", Diaeresis, true},    {0xCC, "i", Grave, true},        {0xCD, "i", Acute, true},
    {0xCE, "i", Circumflex, true},   {0xCF, "i", Diaeresis, true},    {0xD0, "d", Stroke, true},
    {0xD1, "n", Tilde, true},        {0xD2, "o", Grave, true},        {0xD3, "o", Acute, true},
    {0xD4, "o", Circumflex, true},   {0xD5, "o", Tilde, true},        {0xD6, "o", Diaeresis, true},
    {0xD8, "o", Stroke, true},       {0xD9, "u", Grave, true},        {0xDA, "u", Acute, true},
    {0xDB, "u", Circumflex, true},   {0xDC, "u", Diaeresis, true},    {0xDD, "y", Acute, true},
    {0xDE, "\x7f", Plain, true},     {0xDF, "ss", Expanded, false},   {0xE0, "a", Grave, false},
    {0xE1, "a", Acute, false},       {0xE2, "a", Circumflex, false},  {0xE3, "a", Tilde, false},
    {0xE4, "a", Diaeresis, false},   {0xE5, "a", Ring, false},        {0xE6, "ae", Expanded, false},
    {0xE7, "c", Cedilla, false},     {0xE8, "e", Grave, false},       {0xE9, "e", Acute, false},
    {0xEA, "e", Circumflex, false},  {0xEB, "e", Diaeresis, false},   {0xEC, "i", Grave, false},
    {0xED, "i", Acute, false},       {0xEE, "i", Circumflex, false},  {0xEF, "i", Diaeresis, false},
    {0xF0, "d", Stroke, false},      {0xF1, "n", Tilde, false},       {0xF2, "o", Grave, false},
    {0xF3, "o", Acute, false},       {0xF4, "o", Circumflex, false},  {0xF5, "o", Tilde, false},
    {0xF6, "o", Diaeresis, false},   {0xF8, "o", Stroke, false},      {0xF9, "u", Grave, false},
    {0xFA, "u", Acute, false},       {0xFB, "u", Circumflex, false},  {0xFC, "u", Diaeresis, false},
    {0xFD, "y", Acute, false},       {0xFE, "\x7f", Plain, false},    {0xFF, "y", Diaeresis, false},
};

bool IsIgnorable(unsigned c)
{
    // Controls, hyphens, apostrophe, soft hyphen and the unassigned bytes.
    return c < 0x20 || c == 0x7F || c == '-' || c == '\'' || c == 0xAD || c == 0x96 || c == 0x97 || c == 0x81
        || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

std::uint16_t LetterWeight(char base)
{
    return base == '\x7f' ? Thorn : std::uint16_t(LetterBase + (base - 'a'));
}

// The order of the steps matters: the loop first gives every byte that is neither ignorable, digit
// nor plain letter the next symbol number, accented letters included, and the later steps
// overwrite those that are really spaces, digits or letters. The numbers they give up stay as
// harmless gaps.
std::array<Weights, 256> BuildWeights()
{
    std::array<Weights, 256> table{};
    std::uint16_t symbol = SymbolBase;
    for (unsigned c = 0; c < 256; ++c) {
        Weights& w = table[c];
        if (IsIgnorable(c))
            continue;
        w.count = 1;
        if (c >= '0' && c <= '9')
            w.unit[0] = {std::uint16_t(DigitBase + (c - '0')), Plain, 0};
        else if (c >= 'a' && c <= 'z')
            w.unit[0] = {LetterWeight(char(c)), Plain, 0};
        else if (c >= 'A' && c <= 'Z')
            w.unit[0] = {LetterWeight(char(c - 'A' + 'a')), Plain, 1};
        else
            w.unit[0] = {symbol++, Plain, 0};
    }
    // A no-break space is a space; superscript digits are digits.
    table[0xA0].unit[0] = {table[' '].unit[0].primary, NoBreak, 0};
    // The digit's own primary makes ² tie with 2 on the first level (both 0x202) and follow it on
    // the second.
    table[0xB9].unit[0] = {DigitBase + 1, Superscript, 0};
    table[0xB2].unit[0] = {DigitBase + 2, Superscript, 0};
    table[0xB3].unit[0] = {DigitBase + 3, Superscript, 0};
    for (const Letter& letter : Letters) {
        Weights& w = table[letter.byte];
        // Ä becomes one unit (0x300, Diaeresis, 1). ß becomes two units of primary 0x312, both
        // marked Expanded, so it ties with "ss" by letters and sorts after it by accents.
        w.count = letter.base[1] ? 2 : 1;
        for (int i = 0; i < w.count; ++i)
            w.unit[i] = {LetterWeight(letter.base[i]), letter.accent, std::uint8_t(letter.upper)};
    }
    return table;
}

const std::array<Weights, 256>& Table()
{
    static const std::array<Weights, 256> table = BuildWeights();
    return table;
}

// Walks the collation units of a text.
class Units {
public:
    // Keeps a view, not a copy: the text must outlive the walk.
    explicit Units(std::string_view text) : text_(text) {}
    // at_ is the current byte and part_ the next of its units. An ignorable byte has none and is
    // stepped over at once, so "a-b" yields just a and b. At the end the unit is left as it was.
    bool Next(Unit& unit)
    {
        const auto& table = Table();
        while (at_ < text_.size()) {
            const Weights& w = table[static_cast<unsigned char>(text_[at_])];
            if (part_ < w.count) {
                unit = w.unit[part_++];
                return true;
            }
            ++at_;
            part_ = 0;
        }
        return false;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int part_ = 0;
};

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Lexicographic comparison of one level's weights; a shorter sequence that
// is a prefix of the other comes first.
template <typename Level>
int CompareLevel(std::string_view a, std::string_view b, Level level)
{
    Units ua(a), ub(b);
    Unit x, y;
    for (;;) {
        bool hasA = ua.Next(x);
        bool hasB = ub.Next(y);
        // Both texts ending together gives 0. On the accent and case levels they always do, since
        // equal primaries mean equally many units.
        if (!hasA || !hasB)
            return int(hasA) - int(hasB);
        if (int d = int(level(x)) - int(level(y)))
            return Sign(d);
    }
}

// The ignorable bytes, by position and then by value.
int CompareIgnorables(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && !IsIgnorable(static_cast<unsigned char>(a[i])))
            ++i;
        while (j < b.size() && !IsIgnorable(static_cast<unsigned char>(b[j])))
            ++j;
        bool hasA = i < a.size(), hasB = j < b.size();
        // The text that runs out of ignorable bytes first comes first: "coop" before "co-op".
        if (!hasA || !hasB)
            return int(hasA) - int(hasB);
        // The earlier position wins whatever the byte is: "-ab" (position 0) sorts before "a-b"
        // (position 1).
        if (i != j)
            return i < j ? -1 : 1;
        if (int d = int(static_cast<unsigned char>(a[i])) - int(static_cast<unsigned char>(b[j])))
            return Sign(d);
        ++i;
        ++j;
    }
}

int CompareBytes(std::string_view a, std::string_view b)
{
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    // The casts are needed where char is signed: bytes from 0x80 up would otherwise sort before
    // ASCII.
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int CompareLevels(std::string_view a, std::string_view b, bool withCase)
{
    // A letter difference anywhere outweighs an accent before it: "äa" sorts before "ab", because
    // the accents are not looked at until all primaries have tied.
    if (int d = CompareLevel(a, b, [](const Unit& u) { return u.primary; }))
        return d;
    if (int d = CompareLevel(a, b, [](const Unit& u) { return u.secondary; }))
        return d;
    if (withCase)
        if (int d = CompareLevel(a, b, [](const Unit& u) { return u.tertiary; }))
            return d;
    return CompareIgnorables(a, b);
}

} // namespace

int CollateCompare(std::string_view a, std::string_view b)
{
    if (int d = CompareLevels(a, b, true))
        return d;
    return CompareBytes(a, b);
}

// There is no final byte comparison here, as it would separate "abc" from "ABC" again. Accents and
// ignorable bytes still count, so "a-b" and "ab" differ.
int CollateCompareNoCase(std::string_view a, std::string_view b)
{
    return CompareLevels(a, b, false);
}

int CollateLeadOrder(unsigned char x, unsigned char y)
{
    const Weights& a = Table()[x];
    const Weights& b = Table()[y];
    // An ignorable byte decides nothing, because the next byte of its text supplies the unit to
    // compare. Equal first primaries decide nothing either: 's' and 'ß' give 0, 'B' and 'a' give
    // 1.
    return a.count == 0 || b.count == 0 ? 0 : Sign(int(a.unit[0].primary) - int(b.unit[0].primary));
}

void FoldCase(char* text, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        text[i] = FoldCase(text[i]);
}

void LowerCase(char* text, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        text[i] = LowerCase(text[i]);
}
