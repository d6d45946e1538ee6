/*
 * Checks the sort order for German text in code page 1252 and the case conversion beside it. A
 * table of pairs fixes the order wanted, random texts show that it is consistent enough for
 * sorting, and CollateLeadOrder, which looks at just one byte from each side, is held against the
 * full CollateCompare for all byte pairs. The case functions are tested separately, since they
 * change A to Z and leave umlauts alone.
 */
#include "support/Collate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Reduces a comparison result to -1, 0 or 1, so that the tests depend on its sign and not its
// size.
int Sign(int v) { return (v > 0) - (v < 0); }

} // namespace

TEST(CollateCompare, GermanOrder)
{
    struct Case {
        const char* a;
        const char* b;
        int order;  // sign of CollateCompare(a, b)
    };
    // Letters decide first, and accents and case only break ties: "A" comes before "ab", and
    // "Müller" before "Mullers" although "Muller" comes before "Müller". Lower case precedes
    // upper. ß counts as ss but follows it, and a hyphen matters only when the letters are equal,
    // so "co-op" falls between "coop" and "copy".
    const Case cases[] = {
        {"a", "b", -1},          {"A", "b", -1},          {"a", "A", -1},           {"B", "a", 1},
        {"A", "ab", -1},         {"a", "\xE4", -1},       {"\xE4", "b", -1},        {"\xC4", "b", -1},
        {"\xE4", "ae", -1},      {"ss", "\xDF", -1},      {"\xDF", "st", -1},       {"Muller", "M\xFCller", -1},
        {"M\xFCller", "Mullers", -1}, {"M\xFCller", "Mueller", 1}, {"Zebra", "\xC4pfel", 1},
        {"9", "a", -1},          {"!", "0", -1},          {"10", "9", -1},          {"a b", "ab", -1},
        {"coop", "co-op", -1},   {"co-op", "copy", -1},   {"it's", "its", 1},       {"z", "\xFE", -1},
        {"", "a", -1},           {"", "", 0},             {"abc", "abc", 0},        {"\xE9", "\xE8", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CollateCompare(c.a, c.b)), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(CollateCompare(c.b, c.a)), -c.order) << c.b << " / " << c.a;
    }
}

TEST(CollateCompare, WithoutCase)
{
    EXPECT_EQ(CollateCompareNoCase("abc", "ABC"), 0);
    // Ä and ä count as equal here, while the accent and the hyphen in the checks below still make
    // a difference.
    EXPECT_EQ(CollateCompareNoCase("\xC4rger", "\xE4RGER"), 0);
    EXPECT_LT(CollateCompareNoCase("a", "\xE4"), 0);
    EXPECT_LT(CollateCompareNoCase("abc", "ABD"), 0);
    EXPECT_NE(CollateCompareNoCase("a-b", "ab"), 0);
}

TEST(CollateCompare, IsATotalOrder)
{
    // Random texts from an alphabet with the awkward characters: the order
    // must be antisymmetric, transitive, and 0 only for equal texts, or a
    // sorted index built with it falls apart.
    const std::string alphabet = "aAbBsS-' 09\xE4\xC4\xDF\xE6\xC6\xFE\x01\xA0\xB2";
    // A fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(12345);
    std::vector<std::string> texts;
    for (int i = 0; i < 400; ++i) {
        std::string text;
        // Zero to four characters: empty and equal texts turn up too.
        for (int n = random() % 5; n > 0; --n)
            text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) { return CollateCompare(a, b) < 0; });
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = 0; j < texts.size(); ++j) {
            int d = Sign(CollateCompare(texts[i], texts[j]));
            ASSERT_EQ(d, -Sign(CollateCompare(texts[j], texts[i])));
            ASSERT_EQ(d == 0, texts[i] == texts[j]);
            if (texts[i] != texts[j]) {
                // Compares all pairs, not just neighbours, because a break in transitivity can
                // hide between texts that stand far apart.
                ASSERT_EQ(d, i < j ? -1 : 1) << "sorted order must agree with every pair";
            }
        }
}

// Wherever the two bytes decide, after any common start and whatever
// follows them, the whole comparison agrees.
TEST(CollateCompare, LeadOrderAgreesWithTheWholeComparison)
{
    for (unsigned x = 0; x < 256; ++x)
        for (unsigned y = 0; y < 256; ++y) {
            // 0 means that these two bytes alone don't settle the order.
            const int lead = CollateLeadOrder((unsigned char)x, (unsigned char)y);
            if (x == y) {
                EXPECT_EQ(lead, 0);
                continue;
            }
            // Each literal holds two tails, the first for a and the second for b, and a zero byte
            // stands for no tail. "\0z" thus compares a text that ends after x with one that goes
            // on with z after y.
            for (const char* tails : {"\0\0", "ab", "\xDF\0", "-\0", "\0z", "A\xE4"}) {
                const std::string a = std::string("Stra") + char(x) + (tails[0] ? std::string(1, tails[0]) : "");
                const std::string b = std::string("Stra") + char(y) + (tails[1] ? std::string(1, tails[1]) : "");
                // A result of 0 promises nothing about the whole texts, so there is nothing to
                // compare then.
                if (lead != 0)
                    ASSERT_EQ(Sign(CollateCompare(a, b)), lead) << x << " / " << y << " " << tails;
            }
        }
    // Different letters, digits, symbols decide; case, accents, expansions
    // that start with the same letter and ignorable bytes do not.
    EXPECT_LT(CollateLeadOrder('a', 'b'), 0);
    EXPECT_GT(CollateLeadOrder('b', 'A'), 0);
    EXPECT_LT(CollateLeadOrder('!', '0'), 0);
    EXPECT_LT(CollateLeadOrder(0xE4, 'Z'), 0);
    EXPECT_LT(CollateLeadOrder(0xDF, 't'), 0);
    for (const auto& [x, y] : {std::pair<int, int>{'a', 'A'}, {'a', 0xE4}, {0xDF, 's'}, {'-', 'a'}, {0, 'a'}})
        EXPECT_EQ(CollateLeadOrder((unsigned char)x, (unsigned char)y), 0) << x << " / " << y;
}

TEST(FoldCase, OnlyAToZ)
{
    struct Case {
        char in, upper, lower;
    };
    // Besides the ends of the alphabet, these are the characters right next to it: @ and [ around
    // A to Z, ` and { around a to z.
    const Case cases[] = {{'a', 'A', 'a'}, {'z', 'Z', 'z'}, {'A', 'A', 'a'}, {'Z', 'Z', 'z'},
                          {'`', '`', '`'}, {'{', '{', '{'}, {'@', '@', '@'}, {'[', '[', '['},
                          {'\xE4', '\xE4', '\xE4'}, {'\xC4', '\xC4', '\xC4'}, {'\xDF', '\xDF', '\xDF'},
                          {'\xFF', '\xFF', '\xFF'}};
    for (const Case& c : cases) {
        EXPECT_EQ(FoldCase(c.in), c.upper) << int(c.in);
        EXPECT_EQ(LowerCase(c.in), c.lower) << int(c.in);
    }
    // The literal is split after \xDF because the e would otherwise be read as another hex digit.
    // The length passed leaves out the terminator.
    char text[] = "Stra\xDF" "e \xE4x";
    FoldCase(text, sizeof text - 1);
    EXPECT_STREQ(text, "STRA\xDF" "E \xE4X");
    char mixed[] = "\xC4RGER Zebra";
    LowerCase(mixed, sizeof mixed - 1);
    EXPECT_STREQ(mixed, "\xC4rger zebra");
}
