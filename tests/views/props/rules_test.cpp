// The field properties dialog's rules: which controls each type enables
// and shows, and how the number edits are read.
#include "storage/datafile/FieldInfo.h"
#include "views/props/FieldPropertiesRules.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

using namespace DatypControl;

// One case of the table. Controls missing from disabled must be enabled, and type-only controls
// missing from visible must be hidden, so a state that is not listed is checked as well.
struct Expected {
    std::uint16_t type;
    bool rtf;
    std::set<int> disabled;
    std::set<int> visible;  // of the type-only controls
};

// Controls whose visibility depends on the type. The others must be visible in each case, even
// when they are disabled.
const std::set<int> TypeOnly = {ListFile, SortedList, FitPicture, RtfFormat, Decimals, Counter, CounterValue,
                                DecimalsLabel};

TEST(FieldPropertiesRules, EachTypeEnablesAndShowsItsControls)
{
    // The text document stands here twice, because its RTF format alone decides whether BackColor
    // and Assignable are enabled.
    const Expected cases[] = {
        {FieldText, false, {Height, Decimals, FitPicture, ListFile, SortedList, Counter, CounterValue, RtfFormat}, {}},
        {FieldTextDocument, false, {Decimals, FitPicture, ListFile, SortedList, Counter, CounterValue}, {RtfFormat}},
        {FieldTextDocument, true,
         {Decimals, FitPicture, ListFile, SortedList, Counter, CounterValue, BackColor, Assignable}, {RtfFormat}},
        {FieldLogical, false,
         {Width, Height, Lines, FieldFont, HScroll, VScroll, Decimals, FitPicture, ListFile, SortedList, Counter,
          CounterValue, RtfFormat}, {}},
        {FieldNumber, false, {Height, Lines, HScroll, VScroll, FitPicture, ListFile, SortedList, RtfFormat},
         {Decimals, Counter, CounterValue, DecimalsLabel}},
        {FieldPicture, false,
         {Lines, FieldFont, Assignable, HScroll, VScroll, Decimals, ListFile, SortedList, Counter, CounterValue,
          RtfFormat}, {FitPicture}},
        {FieldDate, false,
         {Height, Lines, HScroll, VScroll, Decimals, FitPicture, ListFile, SortedList, Counter, CounterValue,
          RtfFormat}, {}},
        {FieldList, false,
         {Height, Lines, HScroll, Decimals, FitPicture, Counter, CounterValue, RtfFormat}, {ListFile, SortedList}},
    };
    for (const Expected& c : cases) {
        TDatypControlState states[DatypStateCount];
        DatypStates(c.type, c.rtf, states);
        for (const TDatypControlState& s : states) {
            EXPECT_EQ(s.Enabled, !c.disabled.count(s.Id)) << "type " << c.type << " rtf " << c.rtf << " id " << s.Id;
            // Visibility is judged apart from being enabled: for a text field DecimalsLabel is
            // hidden but still enabled, while Height is disabled but still visible.
            EXPECT_EQ(s.Visible, !TypeOnly.count(s.Id) || c.visible.count(s.Id))
                << "type " << c.type << " id " << s.Id;
        }
    }
}

// Reading stops at the first character that is not a digit, so "7x" gives 7 and "abc" gives 0. A
// number out of range is held at the nearest 32-bit limit and does not wrap.
TEST(FieldPropertiesRules, NumbersAreDecimalAndAWrongTextIsZero)
{
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {{"12", 12}, {"-5", -5}, {"", 0}, {"abc", 0}, {"7x", 7},
                 {"99999999999999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
    for (const auto& c : cases)
        EXPECT_EQ(DatypNumber(c.text), c.value) << c.text;
    // A null pointer counts as an empty text.
    EXPECT_EQ(DatypNumber(nullptr), 0);
}

}  // namespace
