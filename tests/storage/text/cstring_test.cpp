/*
 * Checks the text class cString through what a caller can see: the text, its length, capacity,
 * grow step and status. Most tests run a table whose rows hold a start text, one operation and the
 * expected outcome; ExpectEdits does this for edits that must leave the status at StatusNone, and
 * tests that expect another status have loops of their own. After most edits ExpectSound compares
 * the stored length with the real one. Token and the status carry over from call to call, so in
 * the tests that use them the order of the lines matters.
 */
#include "storage/text/cString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Length is the characters before the first zero byte, and the block holds them.
void ExpectSound(const cString& s)
{
    // strlen finds the real end, so an edit that writes a zero byte without shortening the stored
    // length fails here.
    EXPECT_EQ(std::strlen(s.Text()), s.Length());
    // The extra one is the ending zero byte.
    EXPECT_GE(s.Capacity(), std::size_t(s.Length()) + 1);
}

// Copies the characters, so the result outlives a temporary cString and EXPECT_EQ compares
// contents, not pointers.
std::string Text(const cString& s) { return s.Text(); }

// Short form for the tables. The 10 is the grow step.
cString S(const char* text) { return cString(text, 10); }

// An edit of a text and the text it must leave.
struct EditCase {
    // The edit is a plain function pointer, so the lambdas in the tables cannot capture anything;
    // each row builds its arguments itself.
    const char* text;
    void (*edit)(cString&);
    const char* result;
};

void ExpectEdits(const char* group, std::initializer_list<EditCase> cases)
{
    // Counted from 0 and printed, because many rows of a table share the same start text.
    int row = 0;
    for (const EditCase& c : cases) {
        cString s(c.text, 10);
        c.edit(s);
        EXPECT_EQ(Text(s), c.result) << group << " row " << row << ": " << c.text;
        // Holds for rows that change nothing too: a pattern that is not found or a position past
        // the end must not set a status in these edits.
        EXPECT_EQ(s.Status(), cString::StatusNone) << group << " row " << row;
        ExpectSound(s);
        ++row;
    }
}

} // namespace

TEST(cString, ConstructorsSetCapacityAndGrowStep)
{
    struct Case {
        const char* what;
        cString s;
        std::size_t capacity;
        std::uint16_t growStep;
        const char* text;
    };
    cString marked("abc", 3);
    // Leaves a status behind, so that the copy row below can show that a copy starts with
    // StatusNone.
    marked.CharAt(9);  // status 2
    // A text gets its length plus one, so "abc" takes 4; empty and null texts get the default 41.
    // A capacity of 0 becomes 2 and a grow step of 0 becomes 1. The casts choose between the text
    // and the capacity constructor, which a bare 0 would leave ambiguous.
    const Case cases[] = {
        {"default", cString(), 41, 10, ""},
        {"from abc", cString("abc", 10), 4, 10, "abc"},
        {"from empty", cString("", 10), 41, 10, ""},
        {"from null", cString(static_cast<const char*>(nullptr), 10), 41, 10, ""},
        {"capacity 0", cString(std::uint16_t(0), 7), 2, 7, ""},
        {"capacity 100", cString(std::uint16_t(100), 0), 100, 1, ""},
        {"copy", cString(marked, 0), 4, 1, "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.s.Capacity(), c.capacity) << c.what;
        EXPECT_EQ(c.s.GrowStep(), c.growStep) << c.what;
        EXPECT_EQ(Text(c.s), c.text) << c.what;
        EXPECT_EQ(c.s.Status(), cString::StatusNone) << c.what;
        EXPECT_EQ(c.s.FillChar(), ' ') << c.what;
        ExpectSound(c.s);
    }
}

TEST(cString, GrowsToMultiplesOfTheStep)
{
    cString s("abc", 10);
    // 8 characters and the ending zero need 9, rounded up to the next multiple of 10.
    s.Append("defgh");
    EXPECT_EQ(s.Capacity(), 10u);
    const char* block = s.Text();
    // Now 9 characters and the zero fill the 10 exactly, so the block must stay where it is.
    s.Append("i");
    EXPECT_EQ(s.Text(), block) << "room left: no new block";
    EXPECT_EQ(Text(s), "abcdefghi");

    cString r("abc", 10);
    // 23 goes up to 30 and the text moves along. The smaller request that follows must not shrink
    // the block.
    r.Reserve(23);
    EXPECT_EQ(r.Capacity(), 30u);
    EXPECT_EQ(Text(r), "abc");
    r.Reserve(5);
    EXPECT_EQ(r.Capacity(), 30u);
    cString exact("abc", 10);
    // Already a multiple of the step: nothing is added, not even for the ending zero.
    exact.Reserve(20);
    EXPECT_EQ(exact.Capacity(), 20u);
}

TEST(cString, AssignAndAppend)
{
    cString s("xyz", 10);
    // From here on each line works on the text the line before it left.
    EXPECT_EQ(Text(s.Assign("hello")), "hello");
    EXPECT_EQ(Text(s.Assign('c')), "c");
    EXPECT_EQ(Text(s.Append('d')), "cd");
    EXPECT_EQ(Text(s.Append(cString("ef", 10))), "cdef");
    EXPECT_EQ(Text(s.Append(static_cast<const char*>(nullptr))), "cdef");
    // The source is the string being changed: its old 4 characters must be added once, even if the
    // block moves while growing.
    EXPECT_EQ(Text(s.Append(s)), "cdefcdef") << "appending itself";
    // A zero character counts as the end, so assigning it empties the text.
    EXPECT_EQ(Text(s.Assign('\0')), "");
    ExpectSound(s);
}

TEST(cString, FormatsNumbers)
{
    struct Case {
        const char* start;
        std::string (*format)(cString&);
        const char* text;
    };
    // The second argument chooses between replacing (1) and appending (0): "x" with 7 and 0 gives
    // "x7". For the reals the third is the number of decimals, where -1 means six. The row with 18
    // decimals needs a long double more precise than a double, which would end in 315.
    const Case cases[] = {
        {"", [](cString& s) { return Text(s.FormatInt(-5, 1)); }, "-5"},
        {"x", [](cString& s) { return Text(s.FormatInt(7, 0)); }, "x7"},
        {"x", [](cString& s) { return Text(s.FormatInt(INT16_MIN, 1)); }, "-32768"},
        {"", [](cString& s) { return Text(s.FormatUInt(65535, 1)); }, "65535"},
        {"", [](cString& s) { return Text(s.FormatLong(INT32_MIN, 1)); }, "-2147483648"},
        {"n=", [](cString& s) { return Text(s.FormatULong(4294967295u, 0)); }, "n=4294967295"},
        {"", [](cString& s) { return Text(s.FormatReal(3.14159L, 1, 2)); }, "3.14"},
        {"", [](cString& s) { return Text(s.FormatReal(2.5L, 1, -1)); }, "2.500000"},
        {"", [](cString& s) { return Text(s.FormatReal(1.0L / 3, 1, 18)); }, "0.333333333333333333"},
        {"a", [](cString& s) { return Text(s.FormatDouble(0.5, 0, 1)); }, "a0.5"},
        {"", [](cString& s) { return Text(s.FormatFloat(0.25f, 1, -1)); }, "0.250000"},
    };
    for (const Case& c : cases) {
        cString s(c.start, 10);
        EXPECT_EQ(c.format(s), c.text);
    }
}

TEST(cString, FormatRealOfHugeValues)
{
    // Far more than an 80-byte work area: whole, without exponent.
    cString s;
    s.FormatReal(1e300L, 1, 2);
    // 301 digits before the point, then the point and two decimals.
    EXPECT_EQ(s.Length(), 301 + 3);
    // No sign and no exponent letter may occur.
    EXPECT_EQ(std::string(s.Text()).find_first_not_of("0123456789."), std::string::npos);
    ExpectSound(s);
    // One digit, the point and 32767 decimals make 32769 characters, more than a signed 16-bit
    // length could hold.
    s.FormatReal(1.0L, 1, 32767);
    EXPECT_EQ(s.Length(), 2 + 32767);
    // Such a value lies far outside the range of a double, so this needs the wider exponent of an
    // extended long double. With 0 decimals no point is written.
    s.FormatReal(0x1p13000L, 1, 0);
    EXPECT_EQ(s.Length(), 3914) << "2^13000 has 3914 digits";
}

TEST(cString, Find)
{
    struct Case {
        const char* text;
        const char* pattern;
        std::uint16_t exact, start;
        int found;
    };
    // With exact 0 only the case of ASCII letters is ignored, so 0xE4 and 0xC4 stay different. An
    // empty pattern is found at start as long as start lies inside the text: at 1 in "abc", but
    // not at 3, and never in an empty text.
    const Case cases[] = {
        {"abc", "B", 0, 0, 1},           {"abc", "B", 1, 0, -1},         {"\xE4", "\xC4", 0, 0, -1},
        {"abc", "", 1, 3, -1},           {"abc", "", 1, 1, 1},           {"", "", 1, 0, -1},
        {"abcabc", "bc", 1, 2, 4},       {"abc", "c", 1, 5, -1},         {"abc", "abcd", 1, 0, -1},
        {"Stra\xDF" "e", "STRA\xDF", 0, 0, 0}, {"xAbC", "abc", 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cString(c.text, 10).Find(cString(c.pattern, 10), c.exact, c.start), c.found)
            << c.text << " / " << c.pattern;

    EXPECT_EQ(cString("abcabc", 10).FindLast(cString("BC", 10), 0), 4);
    EXPECT_EQ(cString("abcabc", 10).FindLast(cString("BC", 10), 1), -1);
    EXPECT_EQ(cString("abcabc", 10).FindLast(cString("abc", 10), 1), 3);

    // Positions past 32767 are still positive.
    cString longText(std::string(40000, 'a').append("b").c_str(), 10);
    // In 16 signed bits 40000 would come out negative and look like a failed search.
    EXPECT_EQ(longText.Find(cString("b", 10), 1, 0), 40000);
}

TEST(cString, InsertAndDelete)
{
    struct Case {
        const char* text;
        void (*edit)(cString&);
        const char* result;
    };
    // A count past the end is cut, and deleting at the end does nothing; an insert position past
    // the end appends. In the last row the string is its own source: "a", then the old "abc", then
    // "bc".
    const Case cases[] = {
        {"abcdef", [](cString& s) { s.Delete(2, 100); }, "ab"},
        {"abcdef", [](cString& s) { s.Delete(6, 1); }, "abcdef"},
        {"abcdef", [](cString& s) { s.Delete(2, cString::End); }, "ab"},
        {"abcdef", [](cString& s) { s.Delete(1, 0); }, "abcdef"},
        {"abcdef", [](cString& s) { s.Delete(1, 2); }, "adef"},
        {"abc", [](cString& s) { s.Insert(cString("X", 10), 1); }, "aXbc"},
        {"abc", [](cString& s) { s.Insert(cString("X", 10), 3); }, "abcX"},
        {"abc", [](cString& s) { s.Insert(cString("X", 10), 99); }, "abcX"},
        {"abc", [](cString& s) { s.Insert(s, 1); }, "aabcbc"},
    };
    for (const Case& c : cases) {
        cString s(c.text, 10);
        c.edit(s);
        EXPECT_EQ(Text(s), c.result) << c.text;
        ExpectSound(s);
    }
}

TEST(cString, ReplaceAll)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* by;
        std::uint16_t exact, start, max;
        const char* result;
        std::uint16_t count;
        std::uint16_t status;
    };
    // A replacement can form a new match together with its neighbours: four blanks shrink to 3, 2
    // and 1, which counts 3. Taken alone it is not matched again, so "aaa" with "a" by "aa" ends
    // after 3. An empty text, an empty pattern or a start at the end gives status 1, while a
    // pattern that is just not found gives 0.
    const Case cases[] = {
        {"a    b", "  ", " ", 1, 0, cString::End, "a b", 3, 0},
        {"abcabc", "abc", "", 1, 0, cString::End, "", 2, 0},
        {"xxaabcbc", "abc", "", 1, 0, cString::End, "xx", 2, 0},
        {"abc", "", "x", 1, 0, cString::End, "abc", 0, 1},
        {"", "a", "x", 1, 0, cString::End, "", 0, 1},
        {"abc", "a", "x", 1, 3, cString::End, "abc", 0, 1},
        {"aXaXa", "X", "-", 1, 0, 1, "a-aXa", 1, 0},
        {"Abc aBC", "abc", "x", 0, 0, cString::End, "x x", 2, 0},
        {"Abc aBC", "abc", "x", 1, 0, cString::End, "Abc aBC", 0, 0},
        {"\xC4pfel \xE4pfel", "\xE4", "ae", 0, 0, cString::End, "\xC4pfel aepfel", 1, 0},
        {"aaa", "a", "aa", 1, 0, cString::End, "aaaaaa", 3, 0},
        // Never before start, even where a replacement forms the pattern with what stands there.
        {"aabcbc", "abc", "", 1, 1, cString::End, "abc", 1, 0},
    };
    for (const Case& c : cases) {
        cString s(c.text, 10);
        // A value no row expects, so a call that leaves the count unset is noticed even when there
        // is nothing to replace.
        std::uint16_t count = 99;
        s.ReplaceAll(cString(c.pattern, 10), cString(c.by, 10), count, c.exact, c.start, c.max);
        EXPECT_EQ(Text(s), c.result) << c.text << " / " << c.pattern;
        EXPECT_EQ(count, c.count) << c.text << " / " << c.pattern;
        EXPECT_EQ(s.Status(), c.status) << c.text << " / " << c.pattern;
        ExpectSound(s);
    }
}

TEST(cString, Trims)
{
    cString blanks("   ", 10);
    // Removing everything is still a change, so the status stays clear; only the next call, on the
    // empty text, has nothing to do.
    blanks.TrimRight(' ');
    EXPECT_EQ(Text(blanks), "");
    EXPECT_EQ(blanks.Status(), cString::StatusNone);
    blanks.TrimRight(' ');
    EXPECT_EQ(blanks.Status(), cString::StatusNothingToDo);
    blanks.Append("x");
    EXPECT_EQ(blanks.Status(), cString::StatusNothingToDo) << "no operation clears the status";

    cString x("  x  ", 10);
    // The trims return the string itself, so they can be chained.
    x.TrimLeft(' ').TrimRight(' ');
    EXPECT_EQ(Text(x), "x");
    cString a("aaa", 10);
    EXPECT_EQ(Text(a.TrimLeft('a')), "");
    cString b("--b--", 10);
    EXPECT_EQ(Text(b.Trim('-')), "b");
    ExpectSound(b);
}

TEST(cString, CharAtPastTheEndIsTheFillCharacter)
{
    cString s("abc", 10);
    EXPECT_EQ(s.CharAt(1), 'b');
    EXPECT_EQ(s.Status(), cString::StatusNone);
    // Index 3 is the place of the ending zero and already counts as outside: the answer is the
    // fill character, a blank, and the status is set.
    EXPECT_EQ(s.CharAt(3), ' ');
    EXPECT_EQ(s.Status(), cString::StatusOutOfRange);
    // Inside the text the result is a reference to the character, so writing to it changes the
    // string.
    s.CharAt(1) = 'X';
    EXPECT_EQ(Text(s), "aXc");
}

TEST(cString, CaseSubstringsAndConcatenation)
{
    // The literal is split because the hex escape would otherwise take the following "e" as
    // another digit.
    cString s("Stra\xDF" "e 1a", 10);
    // Works on copies so that s serves both directions. The byte 0xDF has no other case here and
    // stays.
    EXPECT_EQ(Text(cString(s, 10).ToUpper()), "STRA\xDF" "E 1A");
    EXPECT_EQ(Text(cString(s, 10).ToLower()), "stra\xDF" "e 1a");
    cString abc("abcdef", 10);
    EXPECT_EQ(Text(abc.Substring(2, 3)), "cde");
    // A length of 0 counts as 1, and one past the end is cut. A start past the end, as with 9
    // below, gives the whole text.
    EXPECT_EQ(Text(abc.Substring(2, 0)), "c");
    EXPECT_EQ(Text(abc.Substring(2, 100)), "cdef");
    EXPECT_EQ(Text(abc.Substring(9, 1)), "abcdef");
    EXPECT_EQ(Text(cString("a", 10) + cString("b", 10)), "ab");
    EXPECT_EQ(Text("x" + cString("y", 10)), "xy");
    EXPECT_EQ(Text(cString("x", 10) + "y"), "xy");
    EXPECT_EQ(Text('<' + cString("y", 10) + '>'), "<y>");
    EXPECT_EQ((cString("a", 10) + "b").GrowStep(), 10);
}

TEST(cString, ComparesInTheTextOrder)
{
    EXPECT_TRUE(cString("a", 10) < cString("b", 10));
    // The letter decides first and the case second, lower before upper. By byte values "A" (65)
    // would come before "a" (97).
    EXPECT_TRUE(cString("a", 10) < cString("A", 10));
    EXPECT_TRUE(cString("A", 10) < cString("b", 10)) << "not byte order";
    EXPECT_TRUE(cString("\xE4", 10) < "b");
    EXPECT_TRUE(cString("abc", 10) == "abc");
    EXPECT_TRUE(cString("abc", 10) != "ABC");
    EXPECT_TRUE(cString("b", 10) >= cString("a", 10));
}

TEST(cString, LeftRightPadFillAndRepeat)
{
    // Left and Right cut a longer text and pad a shorter one, both at its right end: "ab" to 4
    // gives "ab**". A count of 0 works as 1 in the cutting and padding calls, but Fill and Repeat
    // leave the text alone then. Repeat replaces the old text instead of adding to it.
    ExpectEdits("left/right/pad/fill", {
        {"abcdef", [](cString& s) { s.Left(3, '*'); }, "abc"},
        {"ab", [](cString& s) { s.Left(4, '*'); }, "ab**"},
        {"abc", [](cString& s) { s.Left(0, '*'); }, "a"},
        {"", [](cString& s) { s.Left(0, '*'); }, "*"},
        {"abcdef", [](cString& s) { s.Right(2, '*'); }, "ef"},
        {"ab", [](cString& s) { s.Right(4, '*'); }, "ab**"},
        {"abc", [](cString& s) { s.Right(0, '*'); }, "c"},
        {"abc", [](cString& s) { s.Right(3, '*'); }, "abc"},
        {"abc", [](cString& s) { s.PadLeft(2, '-'); }, "--abc"},
        {"abc", [](cString& s) { s.PadRight(2, '-'); }, "abc--"},
        {"abc", [](cString& s) { s.Pad(1, '-'); }, "-abc-"},
        {"abc", [](cString& s) { s.PadLeft(0, '-'); }, "-abc"},
        {"abc", [](cString& s) { s.PadRight(0, '-'); }, "abc-"},
        {"abc", [](cString& s) { s.Pad(0, '.'); }, ".abc."},
        {"abc", [](cString& s) { s.Fill('x', 4); }, "xxxx"},
        {"abc", [](cString& s) { s.Fill('x', 0); }, "abc"},
        {"abc", [](cString& s) { s.Repeat(S("ab"), 3); }, "ababab"},
        {"abc", [](cString& s) { s.Repeat(S("ab"), 0); }, "abc"},
        {"abc", [](cString& s) { s.Repeat(S(""), 3); }, ""},
        {"abc", [](cString& s) { s.Repeat(s, 2); }, "abcabc"},
        // A zero character ends the text where it would stand.
        {"abc", [](cString& s) { s.PadLeft(2, '\0'); }, ""},
        {"abc", [](cString& s) { s.Left(5, '\0'); }, "abc"},
        {"abc", [](cString& s) { s.Fill('\0', 3); }, ""},
    });
}

TEST(cString, OverwriteAndAppendN)
{
    // Overwrite lengthens the text where the new part sticks out, and takes a position past the
    // end as the end. Written over itself at 1, "abc" becomes "a" and the old "abc". AppendN takes
    // at most what its source has.
    ExpectEdits("overwrite/appendN", {
        {"abcdef", [](cString& s) { s.Overwrite(S("XY"), 2); }, "abXYef"},
        {"abc", [](cString& s) { s.Overwrite(S("XYZ"), 2); }, "abXYZ"},
        {"abc", [](cString& s) { s.Overwrite(S("XY"), 3); }, "abcXY"},
        {"abc", [](cString& s) { s.Overwrite(S("XY"), 99); }, "abcXY"},
        {"abc", [](cString& s) { s.Overwrite(S(""), 1); }, "abc"},
        {"abc", [](cString& s) { s.Overwrite(s, 1); }, "aabc"},
        {"ab", [](cString& s) { s.AppendN(S("cdef"), 2); }, "abcd"},
        {"ab", [](cString& s) { s.AppendN(S("cd"), 9); }, "abcd"},
        {"ab", [](cString& s) { s.AppendN(S("cd"), 0); }, "ab"},
        {"ab", [](cString& s) { s.AppendN(s, 1); }, "aba"},
    });
}

TEST(cString, CharacterReplacements)
{
    // A range that starts at the end or runs backwards changes nothing, and one that ends past the
    // text is cut. A zero as the new character ends the text at the first hit: "ab.cd" becomes
    // "ab".
    ExpectEdits("replace chars", {
        {"a.b.c", [](cString& s) { s.ReplaceChar('.', '-', 0, cString::End); }, "a-b-c"},
        // from and to are both included
        {"a.b.c.d", [](cString& s) { s.ReplaceChar('.', '-', 2, 3); }, "a.b-c.d"},
        {"a.b.c.d", [](cString& s) { s.ReplaceChar('.', '-', 3, 5); }, "a.b-c-d"},
        {"a.b", [](cString& s) { s.ReplaceChar('.', '-', 1, 99); }, "a-b"},
        {"a.b", [](cString& s) { s.ReplaceChar('.', '-', 3, cString::End); }, "a.b"},
        {"a.b.c", [](cString& s) { s.ReplaceChar('.', '-', 3, 1); }, "a.b.c"},
        {"ab.cd", [](cString& s) { s.ReplaceChar('.', '\0', 0, cString::End); }, "ab"},
        {"a,b;c d", [](cString& s) { s.ReplaceChars(S(",;"), ' ', 0, cString::End); }, "a b c d"},
        {"a,b;c,d", [](cString& s) { s.ReplaceChars(S(",;"), ' ', 2, 5); }, "a,b c d"},
        {"abc", [](cString& s) { s.ReplaceChars(S(""), ' ', 0, cString::End); }, "abc"},
        {"abc", [](cString& s) { s.ReplaceChars(s, '-', 1, cString::End); }, "a--"},
        {"aZ\xE4", [](cString& s) { s.ReplaceCharRange('A', 'Z', '_', 0, cString::End); }, "a_\xE4"},
        // Signed bytes: 0xC0 is -64, so the range holds 0xE4 (-28) and the
        // digits, but not 0xBF (-65) or 'B'.
        {"\xE4" "1AB\xBF", [](cString& s) { s.ReplaceCharRange('\xC0', 'A', '_', 0, cString::End); },
         "___B\xBF"},
        // ...and 0xE4 (-28) lies below 'a': nothing to replace.
        {"abc\xE4", [](cString& s) { s.ReplaceCharRange('a', '\xE4', '_', 0, cString::End); }, "abc\xE4"},
        {"abcd", [](cString& s) { s.ReplaceCharRange('a', 'z', '_', 1, 2); }, "a__d"},
    });
}

TEST(cString, TranslateCollapseReverseAndSet)
{
    // Translate pairs the two sets by position: with "lo" and "01", l becomes 0 and o becomes 1.
    // If a character occurs twice in the first set, its first partner counts, so "banana" gives
    // "bxnxnx". Sets of different length leave the text alone. CollapseRuns touches only runs of
    // the given character.
    ExpectEdits("translate/collapse/reverse/set", {
        {"hello", [](cString& s) { s.Translate(S("lo"), S("01"), 0, cString::End); }, "he001"},
        {"hello", [](cString& s) { s.Translate(S("l"), S("L"), 3, cString::End); }, "helLo"},
        {"hello", [](cString& s) { s.Translate(S("l"), S("L"), 1, 2); }, "heLlo"},
        {"hello", [](cString& s) { s.Translate(S("l"), S("L"), 5, cString::End); }, "hello"},
        {"banana", [](cString& s) { s.Translate(S("aa"), S("xy"), 0, cString::End); }, "bxnxnx"},
        {"abc", [](cString& s) { s.Translate(S("abc"), S("xy"), 0, cString::End); }, "abc"},
        {"abc", [](cString& s) { s.Translate(S(""), S(""), 0, cString::End); }, "abc"},
        {"abc", [](cString& s) { s.Translate(s, S("zyx"), 0, cString::End); }, "zyx"},
        {"a  b   c", [](cString& s) { s.CollapseRuns(' '); }, "a b c"},
        {"--a--", [](cString& s) { s.CollapseRuns('-'); }, "-a-"},
        {"aaa", [](cString& s) { s.CollapseRuns('a'); }, "a"},
        {"abba", [](cString& s) { s.CollapseRuns('a'); }, "abba"},
        {"abc", [](cString& s) { s.Reverse(); }, "cba"},
        {"", [](cString& s) { s.Reverse(); }, ""},
        {"abc", [](cString& s) { s.SetAll('x'); }, "xxx"},
        {"abc", [](cString& s) { s.SetFirst('x', 2); }, "xxc"},
        {"abc", [](cString& s) { s.SetFirst('x', 9); }, "xxx"},
        {"abc", [](cString& s) { s.SetFirst('x', 0); }, "abc"},
        {"abc", [](cString& s) { s.SetFirst('\0', 1); }, ""},
    });
}

TEST(cString, KeepsAndCutsAroundOccurrences)
{
    // Without a match the text stays whole, and case counts. An empty pattern matches at 0 with no
    // length: FromFirst then keeps everything and ThroughFirst nothing.
    ExpectEdits("keep/cut", {
        {"a/b/c", [](cString& s) { s.KeepFromChar('/'); }, "/b/c"},
        {"a/b/c", [](cString& s) { s.KeepFromLastChar('/'); }, "/c"},
        {"a/b/c", [](cString& s) { s.KeepFromChar('x'); }, "a/b/c"},
        {"a/b/c", [](cString& s) { s.KeepFromLastChar('x'); }, "a/b/c"},
        {"ab;c,d", [](cString& s) { s.KeepFromAny(S(",;")); }, ";c,d"},
        {"abc", [](cString& s) { s.KeepFromAny(S(",;")); }, "abc"},
        {"abcbc", [](cString& s) { s.KeepFrom(S("bc")); }, "bcbc"},
        {"abcbc", [](cString& s) { s.KeepFrom(S("BC")); }, "abcbc"},
        {"abcb", [](cString& s) { s.RemoveFirst("b"); }, "acb"},
        {"abcb", [](cString& s) { s.RemoveFirst(S("cb")); }, "ab"},
        {"abcb", [](cString& s) { s.RemoveFirst("B"); }, "abcb"},
        {"abcb", [](cString& s) { s.RemoveFirst(static_cast<const char*>(nullptr)); }, "abcb"},
        {"abc", [](cString& s) { s.RemoveFirst(s); }, ""},
        {"abcdc", [](cString& s) { s.FromFirst("c"); }, "cdc"},
        {"abcdc", [](cString& s) { s.FromFirst(S("x")); }, "abcdc"},
        {"abcdc", [](cString& s) { s.FromFirst(""); }, "abcdc"},
        {"abcdc", [](cString& s) { s.ThroughFirst("c"); }, "abc"},
        {"abcdc", [](cString& s) { s.ThroughFirst(S("cd")); }, "abcd"},
        {"abcdc", [](cString& s) { s.ThroughFirst("C"); }, "abcdc"},
        {"abcdc", [](cString& s) { s.ThroughFirst(""); }, ""},
    });

    // The free functions of the same names return a changed copy, so they accept a const source.
    const cString s = S("a-b-c");
    EXPECT_EQ(Text(RemoveFirst(s, "-")), "ab-c");
    EXPECT_EQ(Text(FromFirst(s, S("b"))), "b-c");
    EXPECT_EQ(Text(ThroughFirst(s, "b")), "a-b");
    EXPECT_EQ(ThroughFirst(s, "b").GrowStep(), 10);
    EXPECT_EQ(Text(s), "a-b-c") << "the source stays";
}

TEST(cString, Spans)
{
    struct Case {
        const char* text;
        const char* set;
        std::uint16_t span, spanExcluding;
    };
    // Span counts the leading characters that are in the set, SpanExcluding those that are not.
    // With an empty set the first is 0 and the second the whole length.
    const Case cases[] = {
        {"  ab", " ", 2, 0}, {"abc", "", 0, 3}, {"", "a", 0, 0},
        {"abcx", "cba", 3, 0}, {"xyab", "ab", 0, 2}, {"\xE4\xE4z", "\xE4", 2, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S(c.text).Span(S(c.set)), c.span) << c.text << " / " << c.set;
        EXPECT_EQ(S(c.text).SpanExcluding(S(c.set)), c.spanExcluding) << c.text << " / " << c.set;
    }
}

TEST(cString, TokensGoOnFromTheLastCall)
{
    cString token;
    {
        // The inner block destroys the source before the next tokens are asked for, so the rest of
        // its text has to be kept elsewhere.
        cString source("  one,two;;three  ", 10);
        EXPECT_EQ(Text(token.Token(source, " ,;", 1)), "one");
        // The call also changes its source: it ends after the token, but the leading blanks stay.
        EXPECT_EQ(Text(source), "  one") << "cut after the first token";
        ExpectSound(source);
    }
    // The source is gone; any value but 1 goes on.
    EXPECT_EQ(Text(token.Token(token, " ,;", 0)), "two");
    EXPECT_EQ(Text(token.Token(token, " ,;", 2)), "three");
    // Once the text is used up the token is empty, however often it is asked for.
    EXPECT_EQ(Text(token.Token(token, " ,;", 0)), "");
    EXPECT_EQ(Text(token.Token(token, " ,;", 0)), "");

    cString other("a b", 10);
    EXPECT_EQ(Text(token.Token(other, " ", 1)), "a") << "1 starts again";
    EXPECT_EQ(Text(other), "a");
    cString delimitersOnly(" ; ", 10);
    // Without a token there is nowhere to cut, so the source stays as it was.
    EXPECT_EQ(Text(token.Token(delimitersOnly, " ;", 1)), "");
    EXPECT_EQ(Text(delimitersOnly), " ; ");
    // The start on delimitersOnly replaced the "b" still waiting from other, and with 0 the source
    // argument is not read again.
    EXPECT_EQ(Text(token.Token(other, " ", 0)), "") << "nothing left of the last source";

    cString self("x:y", 10);
    // Source and result are the same string: storing "x" in it must not lose the "y" still to
    // come.
    EXPECT_EQ(Text(self.Token(self, ":", 1)), "x");
    EXPECT_EQ(Text(self.Token(self, ":", 0)), "y");
    cString whole("a b", 10);
    // Null delimiters split nowhere, so the whole text is one token.
    EXPECT_EQ(Text(token.Token(whole, nullptr, 1)), "a b");
    ExpectSound(token);
}

// Each step adds the text length and 13 times the signed character, wraps to 16 bits and only then
// takes the remainder. The order shows in the row of 41 z: without the wrap 66707 would leave
// 1172, not 1171.
TEST(cString, HashIsSixteenBitWithSignedCharacters)
{
    struct Case {
        const char* text;
        std::uint16_t m, hash;
    };
    std::string zs(41, 'z');  // 41 steps of 41 + 13 * 122 = 1627: 66707 wraps to 1171 before the mod
    const Case cases[] = {
        {"", 7, 0},
        {"A", 1000, 846},           // 1 + 13 * 65
        {"AB", 100, 7},             // (2 + 845) % 100 = 47; (47 + 2 + 858) % 100
        {"\xFF", 1000, 524},        // 1 - 13 = 65524 in 16 bits
        {"\x80\x80", 60000, 2212},  // 2 - 1664 = 63874 -> 3874; 3874 + 2 - 1664
        {zs.c_str(), 65535, 1171},
        {"A", 1, 0},
        {"A", 0, 846},              // no modulus: the 16 bits as they are
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(c.text).Hash(c.m), c.hash) << c.text << " mod " << c.m;
}

TEST(cString, PrintAndStreamOutput)
{
    std::ostringstream out;
    out << S("ab") << S("") << S("\xE4");
    EXPECT_EQ(out.str(), "ab\xE4");

    std::ostringstream printed;
    // Sends std::cout into the string stream. The old buffer has to be back before that stream is
    // destroyed, and before the check below so that its message reaches the real output.
    std::streambuf* old = std::cout.rdbuf(printed.rdbuf());
    // Prints the first argument, the text, the character and the last argument; a zero character
    // is left out, as the next line shows.
    S("ab").Print(S("<"), ':', S(">"));
    S("cd").Print(S("["), '\0', S("]"));
    std::cout.rdbuf(old);
    EXPECT_EQ(printed.str(), "<ab:>[cd]");
}

TEST(cString, NeverGrowsPastTheLongestText)
{
    const std::string full(cString::MaxLength, 'a');
    struct Case {
        const char* what;
        void (*edit)(cString&);
        const char* start;  // the first characters afterwards
    };
    // Each edit needs more than MaxLength characters. Insert and PadLeft find no room and must not
    // push the end of the text out, so it still starts with "aaa". Fill, Repeat and ReplaceAll
    // write new text and stop at the limit; 40000 times "ab" would be 80000 characters.
    const Case cases[] = {
        {"append to full", [](cString& s) { s.Append("xyz"); }, "aaa"},
        {"append char to full", [](cString& s) { s.Append('x'); }, "aaa"},
        {"insert into full", [](cString& s) { s.Insert(cString("xyz", 10), 0); }, "aaa"},
        {"append itself", [](cString& s) { s.Append(s); }, "aaa"},
        {"pad left", [](cString& s) { s.PadLeft(3, 'x'); }, "aaa"},
        {"pad right", [](cString& s) { s.PadRight(3, 'x'); }, "aaa"},
        {"left past the end", [](cString& s) { s.Left(cString::End, 'x'); }, "aaa"},
        {"overwrite past the end", [](cString& s) { s.Overwrite(cString("xyz", 10), 65533); }, "aaa"},
        {"appendN", [](cString& s) { s.AppendN(cString("xyz", 10), 2); }, "aaa"},
        {"fill 65535", [](cString& s) { s.Fill('x', cString::End); }, "xxx"},
        {"repeat", [](cString& s) { s.Repeat(cString("ab", 10), 40000); }, "aba"},
        {"replace growing", [](cString& s) {
             // The call needs somewhere to put its count, though this row does not check it.
             std::uint16_t n;
             s.ReplaceAll(cString("a", 10), cString("bb", 10), n, 1, 0, cString::End);
         }, "bbb"},
    };
    for (const Case& c : cases) {
        cString s(full.c_str(), 10);
        c.edit(s);
        EXPECT_EQ(s.Length(), cString::MaxLength) << c.what;
        EXPECT_EQ(s.Status(), cString::StatusTooLong) << c.what;
        EXPECT_EQ(std::string(s.Text(), 3), c.start) << c.what << ": what fits stays";
        ExpectSound(s);
    }

    // In 16 bits 70000 would wrap to 4464, so the length has to be limited before it is stored.
    cString tooLong(std::string(70000, 'z').c_str(), 10);
    EXPECT_EQ(tooLong.Length(), cString::MaxLength);
    EXPECT_EQ(tooLong.Status(), cString::StatusTooLong);
    ExpectSound(tooLong);

    cString half(std::string(40000, 'a').c_str(), 10);
    // Only part of the second half fits. The two characters checked below show that the join is at
    // 40000 and that the end is what gets lost.
    half.Append(std::string(40000, 'b').c_str());
    EXPECT_EQ(half.Length(), cString::MaxLength);
    EXPECT_EQ(half.Text()[39999], 'a');
    EXPECT_EQ(half.Text()[40000], 'b');

    // A need of 65535 rounded up to the step must not wrap round.
    cString r;
    // With the default step of 10 this rounds up to 65540, which in 16 bits would be 4.
    r.Reserve(65535);
    EXPECT_GE(r.Capacity(), 65535u);
    cString left("abc", 10);
    // End is above MaxLength as a length, so the padding stops at the limit and the status says
    // so.
    left.Left(cString::End, '*');
    EXPECT_EQ(left.Length(), cString::MaxLength);
    EXPECT_EQ(left.Status(), cString::StatusTooLong);
    EXPECT_EQ(std::string(left.Text(), 4), "abc*");
    cString filled;
    // Exactly the longest length is allowed and sets no status.
    filled.Fill('x', cString::MaxLength);
    EXPECT_EQ(filled.Length(), cString::MaxLength);
    EXPECT_EQ(filled.Status(), cString::StatusNone);
    cString overwritten(full.c_str(), 10);
    // The two characters land on 65532 and 65533, so the text does not have to grow.
    overwritten.Overwrite(cString("xy", 10), 65532);
    EXPECT_EQ(overwritten.Status(), cString::StatusNone) << "within the text";
    EXPECT_EQ(overwritten.Text()[65533], 'y');

    // One below the limit, so the added character just fits; only going past the limit sets
    // StatusTooLong.
    cString fits(std::string(cString::MaxLength - 1, 'a').c_str(), 10);
    fits.Append('b');
    EXPECT_EQ(fits.Length(), cString::MaxLength);
    EXPECT_EQ(fits.Status(), cString::StatusNone);
}
