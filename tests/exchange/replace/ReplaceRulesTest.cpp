/*
 * Checks the rules a replace follows for a single value, with tables of cases and no document
 * behind them. ReplaceValueText gives the text to search, ReplaceInValue puts the new text into
 * it, and StoreReplacement writes a text back into the field value. A date passes between them as
 * eight digits, year first, so 7.3.1996 is searched as 19960307 and 19970307 is stored as
 * 7.3.1997. Each step is tested alone with literal texts, so a failure points to one rule.
 */
#include "exchange/replace/ReplaceRules.h"
#include "storage/datafile/FieldData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets just the members that decide a match; the choice of field and the confirmation keep their
// defaults, since ReplaceInValue is given a single value.
TReplaceStruct Settings(const char* search, const char* by, bool respectCase, bool wholeWord)
{
    TReplaceStruct s;
    s.SearchText = search;
    s.Replacement = by;
    s.RespectCase = respectCase;
    s.WholeWord = wholeWord;
    return s;
}

TEST(ReplaceRules, MatchingByCaseAndWholeWord)
{
    struct Case {
        const char *value, *search, *by;
        bool respectCase, wholeWord;
        ReplaceMatch match;
        const char* result;
    };
    // Whole word means the whole value: "Meier" does not match "Meierhof". An empty search text
    // finds nothing, even in an empty value that it would equal.
    const Case cases[] = {
        {"Meierhof", "meier", "X", false, false, ReplaceMatch::Found, "Xhof"},
        {"Meierhof", "meier", "X", true, false, ReplaceMatch::None, "Meierhof"},
        {"Meierhof", "Meier", "X", true, false, ReplaceMatch::Found, "Xhof"},
        {"Meier", "meier", "Huber", false, true, ReplaceMatch::Found, "Huber"},
        {"Meier", "meier", "Huber", true, true, ReplaceMatch::None, "Meier"},
        {"Meierhof", "Meier", "Huber", false, true, ReplaceMatch::None, "Meierhof"},
        // Only A-Z fold: an umlaut must be the same.
        {"M\xFCller", "M\xDCLLER", "X", false, false, ReplaceMatch::None, "M\xFCller"},
        {"M\xDCLLER", "m\xDCller", "X", false, true, ReplaceMatch::Found, "X"},
        // Every occurrence, going on after each inserted text.
        {"aXa", "a", "aa", true, false, ReplaceMatch::Found, "aaXaa"},
        {"19960307", "1996", "1997", true, false, ReplaceMatch::Found, "19970307"},
        {"", "x", "y", false, false, ReplaceMatch::None, ""},
        {"", "", "y", false, true, ReplaceMatch::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " / " + c.search);
        string result;
        EXPECT_EQ(ReplaceInValue(c.value, Settings(c.search, c.by, c.respectCase, c.wholeWord), result), c.match);
        // Checked for None as well: without a match the result must be the unchanged value.
        EXPECT_EQ(result, c.result);
    }
}

TEST(ReplaceRules, ANewTextOverTheLimitIsRefused)
{
    string result;
    // Exactly ReplaceTextMax characters. Replacing "b" by "c" keeps that length and is accepted,
    // so the limit itself is allowed; "cc" makes it one longer and is refused.
    const string fits(std::string(ReplaceTextMax - 1, 'a') + "b");
    EXPECT_EQ(ReplaceInValue(fits, Settings("b", "c", true, false), result), ReplaceMatch::Found);
    EXPECT_EQ(ReplaceInValue(fits, Settings("b", "cc", true, false), result), ReplaceMatch::TooLong);
    // Past what a text can hold at all.
    const string many(std::string(40000, 'a'));
    // Each of the 40000 matches doubles, which would give 80000 characters.
    EXPECT_EQ(ReplaceInValue(many, Settings("a", "aa", true, false), result), ReplaceMatch::TooLong);
}

// Marks the field as in use, because an unused one yields an empty text whatever its type.
KLXFieldInfoStruct Layout(std::uint16_t type, std::uint32_t flags = FieldFlag::Default)
{
    KLXFieldInfoStruct layout;
    layout.InUse = 1;
    layout.Type = type;
    layout.Flags = flags;
    return layout;
}

TEST(ReplaceRules, ValueTextByType)
{
    struct Case {
        std::uint16_t type;
        std::uint32_t flags;
        const char *name, *text, *expected;
    };
    // A date that is empty or unreadable gives an empty text, so no digits can match in it. A
    // logical value becomes one digit, with "5" counting as 1 and empty as 0. For a text document
    // the RtfFormat flag decides: with it the file name is searched, without it the text.
    const Case cases[] = {
        {FieldText, FieldFlag::Default, "", "Meier", "Meier"},
        {FieldDate, FieldFlag::Default, "", "7.3.1996", "19960307"},
        {FieldDate, FieldFlag::Default, "", "", ""},
        {FieldDate, FieldFlag::Default, "", "kein Datum", ""},
        {FieldLogical, FieldFlag::Default, "", "", "0"},
        {FieldLogical, FieldFlag::Default, "", "5", "1"},
        {FieldNumber, FieldFlag::Default, "", "", "0"},
        {FieldPicture, FieldFlag::Default, "bild.bmp", "", "bild.bmp"},
        {FieldTextDocument, FieldFlag::Default | FieldFlag::RtfFormat, "brief.hed", "Text", "brief.hed"},
        {FieldTextDocument, FieldFlag::Default, "brief.txt", "Text", "Text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.text);
        KLXFieldData value;
        value.Name = c.name;
        value.Text = c.text;
        EXPECT_EQ(ReplaceValueText(value, Layout(c.type, c.flags)), c.expected);
    }
    KLXFieldInfoStruct unused = Layout(FieldText);
    unused.InUse = 0;
    KLXFieldData value;
    // The text is filled, so the empty result can come only from InUse being 0.
    value.Text = "Meier";
    EXPECT_EQ(ReplaceValueText(value, unused), "");
}

TEST(ReplaceRules, StoringGoesWhereTheValueCameFrom)
{
    struct Case {
        std::uint16_t type;
        std::uint32_t flags;
        const char* text;
        bool stored;
        const char *name, *textAfter;
    };
    // Name and Text start with different contents, so each row shows which one was written and
    // that the other was left alone. For dates, day 00 is accepted and dropped from the text,
    // while 29 February passes in 2000 but not in 1999. Nine digits or an empty text are refused,
    // so a replacement cannot clear a date.
    const Case cases[] = {
        {FieldText, FieldFlag::Default, "Huber", true, "alt.txt", "Huber"},
        {FieldPicture, FieldFlag::Default, "neu.bmp", true, "neu.bmp", "alt"},
        {FieldTextDocument, FieldFlag::Default | FieldFlag::RtfFormat, "neu.hed", true, "neu.hed", "alt"},
        {FieldTextDocument, FieldFlag::Default, "neuer Text", true, "alt.txt", "neuer Text"},
        // A Datum takes a valid date only, and keeps its own text form.
        {FieldDate, FieldFlag::Default, "19970307", true, "alt.txt", "7.3.1997"},
        {FieldDate, FieldFlag::Default, "19960300", true, "alt.txt", "3.1996"},
        {FieldDate, FieldFlag::Default, "20000229", true, "alt.txt", "29.2.2000"},
        {FieldDate, FieldFlag::Default, "19990229", false, "alt.txt", "alt"},
        {FieldDate, FieldFlag::Default, "19961307", false, "alt.txt", "alt"},
        {FieldDate, FieldFlag::Default, "19960332", false, "alt.txt", "alt"},
        {FieldDate, FieldFlag::Default, "1996x307", false, "alt.txt", "alt"},
        {FieldDate, FieldFlag::Default, "199603071", false, "alt.txt", "alt"},
        {FieldDate, FieldFlag::Default, "", false, "alt.txt", "alt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.text);
        // Built anew for each row, so that a stored text cannot carry over into the next case.
        KLXFieldData value;
        value.Name = "alt.txt";
        value.Text = "alt";
        EXPECT_EQ(StoreReplacement(value, Layout(c.type, c.flags), c.text), c.stored);
        EXPECT_EQ(value.Name, c.name);
        EXPECT_EQ(value.Text, c.textAfter);
    }
}

} // namespace
