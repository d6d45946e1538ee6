/*
 * Checks a string class with a limited length: how its block grows, how it formats, searches,
 * edits and compares, and what it reports when a call has nothing to do or the text gets too long.
 * Many tests run a table of cases, each on a fresh string, because a status once set stays.
 * ExpectSound is called after edits to check that text, length and capacity still agree. Text
 * beyond MaxLength is cut off and reported through the status, while the string stays usable.
 */
#include "storage/cString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Length is the characters before the first zero byte, and the block holds them.
void ExpectSound(const cString& s)
{
    // Equality also rules out a zero byte inside the counted text and a missing terminator behind
    // it.
    EXPECT_EQ(std::strlen(s.Text()), s.Length());
    EXPECT_GE(s.Capacity(), std::size_t(s.Length()) + 1);
}

std::string Text(const cString& s) { return s.Text(); }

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
    // Index 9 is outside "abc" and sets the status. The copy case below shows that a copy takes
    // the text but starts with a clear status.
    marked.CharAt(9);  // status 2
    // A text gets its length plus the terminator, 4 for "abc", while an empty or null text gets
    // the default 41. A requested capacity of 0 is raised to 2, and a grow step of 0 to 1, since a
    // block cannot be rounded up to multiples of 0.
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
    s.Append("defgh");
    // Eight characters and the terminator need 9 bytes, rounded up to the next multiple of 10.
    EXPECT_EQ(s.Capacity(), 10u);
    const char* block = s.Text();
    s.Append("i");
    // The ninth character makes the need exactly 10, so the block must stay where it is.
    EXPECT_EQ(s.Text(), block) << "room left: no new block";
    EXPECT_EQ(Text(s), "abcdefghi");

    cString r("abc", 10);
    r.Reserve(23);
    EXPECT_EQ(r.Capacity(), 30u);
    EXPECT_EQ(Text(r), "abc");
    // A need below the present capacity does not shrink the block.
    r.Reserve(5);
    EXPECT_EQ(r.Capacity(), 30u);
    cString exact("abc", 10);
    // Reserve counts whole bytes, and a need that is already a multiple of the step is not raised
    // to the next one.
    exact.Reserve(20);
    EXPECT_EQ(exact.Capacity(), 20u);
}

TEST(cString, AssignAndAppend)
{
    cString s("xyz", 10);
    EXPECT_EQ(Text(s.Assign("hello")), "hello");
    EXPECT_EQ(Text(s.Assign('c')), "c");
    EXPECT_EQ(Text(s.Append('d')), "cd");
    EXPECT_EQ(Text(s.Append(cString("ef", 10))), "cdef");
    EXPECT_EQ(Text(s.Append(static_cast<const char*>(nullptr))), "cdef");
    // Source and target overlap here: a copy that ran until the source's zero byte would overwrite
    // that byte with its first character.
    EXPECT_EQ(Text(s.Append(s)), "cdefcdef") << "appending itself";
    // A zero character gives an empty text, not a text of length 1.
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
    // The second argument chooses between replacing and appending: 0 turns "x" into "x7", while 1
    // drops the "x" and leaves "-32768". For the real types the third argument is the number of
    // decimals, and -1 gives six.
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
    EXPECT_EQ(std::string(s.Text()).find_first_not_of("0123456789."), std::string::npos);
    ExpectSound(s);
    s.FormatReal(1.0L, 1, 32767);
    // One digit, the point and 32767 decimals.
    EXPECT_EQ(s.Length(), 2 + 32767);
    // This value lies far beyond the range of double, so a step through double on the way would
    // give infinity instead of digits.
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
    // With exact at 0 only the ASCII letters match in either case: "B" is found in "abc", but the
    // byte C4 does not match E4. An empty pattern is found at the start position as long as that
    // lies inside the text, so start 1 gives 1, while start 3 in "abc" and any start in an empty
    // text give -1.
    const Case cases[] = {
        {"abc", "B", 0, 0, 1},           {"abc", "B", 1, 0, -1},         {"\xE4", "\xC4", 0, 0, -1},
        {"abc", "", 1, 3, -1},           {"abc", "", 1, 1, 1},           {"", "", 1, 0, -1},
        {"abcabc", "bc", 1, 2, 4},       {"abc", "c", 1, 5, -1},         {"abc", "abcd", 1, 0, -1},
        {"Stra\xDF" "e", "STRA\xDF", 0, 0, 0}, {"xAbC", "abc", 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cString(c.text, 10).Find(cString(c.pattern, 10), c.exact, c.start), c.found)
            << c.text << " / " << c.pattern;

    // The second argument is exact again, so "BC" is found only with 0.
    EXPECT_EQ(cString("abcabc", 10).FindLast(cString("BC", 10), 0), 4);
    EXPECT_EQ(cString("abcabc", 10).FindLast(cString("BC", 10), 1), -1);
    EXPECT_EQ(cString("abcabc", 10).FindLast(cString("abc", 10), 1), 3);

    // Positions past 32767 are still positive.
    cString longText(std::string(40000, 'a').append("b").c_str(), 10);
    // As a signed 16-bit number 40000 would come back as -25536 and look like a failed search.
    EXPECT_EQ(longText.Find(cString("b", 10), 1, 0), 40000);
}

TEST(cString, InsertAndDelete)
{
    struct Case {
        const char* text;
        void (*edit)(cString&);
        const char* result;
    };
    // A count that reaches past the end is cut to what is there, and a position at or past the end
    // deletes nothing or inserts at the end. Inserting a string into itself must use the old text
    // throughout: "a", then "abc", then "bc" gives "aabcbc".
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
    // A replacement may form a new match with the text around it, and that is replaced too: four
    // blanks shrink to three, two and one, which counts 3, and "xxaabcbc" loses the inner "abc"
    // and then the one that closes up. A match wholly inside the inserted text is left alone, so
    // "aaa" with "a" replaced by "aa" ends at six characters instead of growing on.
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
        // Not 0, so that the cases without a replacement show that the call sets the count itself.
        std::uint16_t count = 99;
        s.ReplaceAll(cString(c.pattern, 10), cString(c.by, 10), count, c.exact, c.start, c.max);
        EXPECT_EQ(Text(s), c.result) << c.text << " / " << c.pattern;
        EXPECT_EQ(count, c.count) << c.text << " / " << c.pattern;
        // The cases with status 1 have nothing to search: an empty pattern, an empty text or a
        // start at the end. A search that merely finds no match leaves 0.
        EXPECT_EQ(s.Status(), c.status) << c.text << " / " << c.pattern;
        ExpectSound(s);
    }
}

TEST(cString, Trims)
{
    cString blanks("   ", 10);
    blanks.TrimRight(' ');
    EXPECT_EQ(Text(blanks), "");
    EXPECT_EQ(blanks.Status(), cString::StatusNone);
    // The text is already empty, so this second call is the one that records the status.
    blanks.TrimRight(' ');
    EXPECT_EQ(blanks.Status(), cString::StatusNothingToDo);
    blanks.Append("x");
    EXPECT_EQ(blanks.Status(), cString::StatusNothingToDo) << "no operation clears the status";

    cString x("  x  ", 10);
    // The trim methods can be chained and change the string they are called on, as the next check
    // shows.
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
    // Index 3 is the place of the terminator, which already counts as outside the text.
    EXPECT_EQ(s.CharAt(3), ' ');
    EXPECT_EQ(s.Status(), cString::StatusOutOfRange);
    // Inside the text the result is a reference to the character itself, so assigning to it
    // changes the string.
    s.CharAt(1) = 'X';
    EXPECT_EQ(Text(s), "aXc");
}

TEST(cString, CaseSubstringsAndConcatenation)
{
    // The literal is split because a hex escape takes in all hex digits that follow, and "e" is
    // one of them. The byte DF has to pass through both conversions unchanged.
    cString s("Stra\xDF" "e 1a", 10);
    EXPECT_EQ(Text(cString(s, 10).ToUpper()), "STRA\xDF" "E 1A");
    EXPECT_EQ(Text(cString(s, 10).ToLower()), "stra\xDF" "e 1a");
    cString abc("abcdef", 10);
    // The arguments are start and count. A count of 0 still gives one character, a count past the
    // end is cut, and a start past the end gives the whole text.
    EXPECT_EQ(Text(abc.Substring(2, 3)), "cde");
    EXPECT_EQ(Text(abc.Substring(2, 0)), "c");
    EXPECT_EQ(Text(abc.Substring(2, 100)), "cdef");
    EXPECT_EQ(Text(abc.Substring(9, 1)), "abcdef");
    EXPECT_EQ(Text(cString("a", 10) + cString("b", 10)), "ab");
    EXPECT_EQ(Text("x" + cString("y", 10)), "xy");
    EXPECT_EQ(Text(cString("x", 10) + "y"), "xy");
    EXPECT_EQ(Text('<' + cString("y", 10) + '>'), "<y>");
    // The sum takes over the grow step of its string operand.
    EXPECT_EQ((cString("a", 10) + "b").GrowStep(), 10);
}

TEST(cString, ComparesInTheTextOrder)
{
    EXPECT_TRUE(cString("a", 10) < cString("b", 10));
    // Byte order would put "A" (0x41) before "a" (0x61), and E4 behind "b". Here the letter
    // decides first, and lower case comes before upper case.
    EXPECT_TRUE(cString("a", 10) < cString("A", 10));
    EXPECT_TRUE(cString("A", 10) < cString("b", 10)) << "not byte order";
    EXPECT_TRUE(cString("\xE4", 10) < "b");
    EXPECT_TRUE(cString("abc", 10) == "abc");
    // Equality does distinguish case, unlike a search with exact at 0.
    EXPECT_TRUE(cString("abc", 10) != "ABC");
    EXPECT_TRUE(cString("b", 10) >= cString("a", 10));
}

TEST(cString, NeverGrowsPastTheLongestText)
{
    const std::string full(cString::MaxLength, 'a');
    struct Case {
        const char* what;
        void (*edit)(cString&);
        const char* start;  // the first characters afterwards
    };
    // Inserting at the front of a full string must not push its tail out, so the text still begins
    // with "aaa". Replacing is different: each "a" becomes "bb" from the front and the result is
    // cut at the longest length, so it begins with "bbb".
    const Case cases[] = {
        {"append to full", [](cString& s) { s.Append("xyz"); }, "aaa"},
        {"append char to full", [](cString& s) { s.Append('x'); }, "aaa"},
        {"insert into full", [](cString& s) { s.Insert(cString("xyz", 10), 0); }, "aaa"},
        {"append itself", [](cString& s) { s.Append(s); }, "aaa"},
        {"replace growing", [](cString& s) {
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

    cString tooLong(std::string(70000, 'z').c_str(), 10);
    EXPECT_EQ(tooLong.Length(), cString::MaxLength);
    EXPECT_EQ(tooLong.Status(), cString::StatusTooLong);
    ExpectSound(tooLong);

    cString half(std::string(40000, 'a').c_str(), 10);
    // Only as much of the second text as fits is added, and the join stays at index 40000.
    half.Append(std::string(40000, 'b').c_str());
    EXPECT_EQ(half.Length(), cString::MaxLength);
    EXPECT_EQ(half.Text()[39999], 'a');
    EXPECT_EQ(half.Text()[40000], 'b');

    // A need of 65535 rounded up to the step must not wrap round.
    cString r;
    // With the default step of 10 the need rounds up to 65540, which in 16 bits would be 4.
    r.Reserve(65535);
    EXPECT_GE(r.Capacity(), 65535u);
    cString fits(std::string(cString::MaxLength - 1, 'a').c_str(), 10);
    // Reaching the longest length exactly is not an overflow, so no status is set.
    fits.Append('b');
    EXPECT_EQ(fits.Length(), cString::MaxLength);
    EXPECT_EQ(fits.Status(), cString::StatusNone);
}
