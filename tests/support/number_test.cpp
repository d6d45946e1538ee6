/*
 * Pins down what ParseDecimal reads from a text and how far it gets, how it treats values outside
 * the range of long double, and what fixed-point text FormatFixed returns. The prefix and
 * formatting cases run through small tables; the limits are checked one by one. The last test
 * switches the numeric locale of the whole process, so it puts the old one back on both of its
 * ways out.
 */
#include "support/Number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstring>
#include <string>

TEST(ParseDecimal, ReadsTheLongestDecimalPrefix)
{
    struct Case {
        const char* text;
        long double value;
        std::size_t used;  // characters read
    };
    // The count includes leading blanks: "  -2.5e3x" gives 2 blanks and 6 characters of number, so
    // 8. An exponent without digits is not consumed, so "1e+" stops after 1 character. A count of
    // 0 means end stays at the start of the text.
    const Case cases[] = {
        {"3.14", 3.14L, 4},        {"  -2.5e3x", -2500.0L, 8}, {"+7", 7.0L, 2},
        {".5", 0.5L, 2},           {"5.", 5.0L, 2},            {"12,5", 12.0L, 2},
        {"1e", 1.0L, 1},           {"1e+", 1.0L, 1},           {"1E-2", 0.01L, 4},
        {"\t\n 42", 42.0L, 5},     {"0.1", 0.1L, 3},           {"-0", -0.0L, 2},
        // Never hexadecimal, infinity or not-a-number.
        {"0x1A", 0.0L, 1},         {"Info", 0.0L, 0},          {"inf", 0.0L, 0},
        {"-infinity", 0.0L, 0},    {"nan", 0.0L, 0},           {"NAN(1)", 0.0L, 0},
        {"", 0.0L, 0},             {".", 0.0L, 0},             {"+.e1", 0.0L, 0},
        {"abc", 0.0L, 0},          {"- 1", 0.0L, 0},
    };
    for (const Case& c : cases) {
        const char* end = nullptr;
        EXPECT_EQ(ParseDecimal(c.text, &end), c.value) << c.text;
        EXPECT_EQ(std::size_t(end - c.text), c.used) << c.text;
    }
    EXPECT_EQ(ParseDecimal(nullptr), 0.0L);
}

TEST(ParseDecimal, KeepsEightyBitPrecision)
{
    EXPECT_EQ(ParseDecimal("0.333333333333333333333"), 1.0L / 3);
    // Near 1 the steps of a 64-bit mantissa are about 1.1e-19, so adding 1e-19 reaches the next
    // value; a double's steps of about 2.2e-16 would lose it.
    EXPECT_NE(ParseDecimal("1.0000000000000000001"), 1.0L) << "more digits than a double holds";
}

TEST(ParseDecimal, OverflowStaysFinite)
{
    EXPECT_EQ(ParseDecimal("1e99999"), LDBL_MAX);
    EXPECT_EQ(ParseDecimal("-1e99999"), -LDBL_MAX);
    EXPECT_EQ(ParseDecimal("1e-99999"), 0.0L);
    // About 1e5000 against a maximum of about 1.2e4932: the digits alone overflow, without an
    // exponent.
    std::string digits(5000, '9');
    EXPECT_EQ(ParseDecimal(digits.c_str()), LDBL_MAX);
}

TEST(FormatFixed, FixedPointOfAnyLength)
{
    struct Case {
        long double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {3.14159L, 2, "3.14"},       {2.5L, -1, "2.500000"},   {-5.0L, 0, "-5"},
        {1.0L / 3, 18, "0.333333333333333333"}, {0.0L, 3, "0.000"}, {1e15L, 1, "1000000000000000.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text);

    // Values far beyond an 80-character work area, without exponent.
    std::string big = FormatFixed(LDBL_MAX, 2);
    // 4933 digits before the point, then the point and 2 decimals.
    EXPECT_EQ(big.size(), 4933u + 3u);
    EXPECT_EQ(big.find_first_not_of("0123456789."), std::string::npos);
    EXPECT_EQ(FormatFixed(-0x1p340L, 0).size(), 1u + 103u);  // 2^340 has 103 digits
    EXPECT_EQ(FormatFixed(1.0L, 300).size(), 302u);
}

TEST(Number, IndependentOfTheLocale)
{
    const char* names[] = {"de_DE.UTF-8", "de_DE", "German_Germany.1252", "German"};
    // Kept as a copy, because a later setlocale call may overwrite the string it returned.
    std::string old = std::setlocale(LC_NUMERIC, nullptr);
    const char* set = nullptr;
    for (const char* name : names)
        if ((set = std::setlocale(LC_NUMERIC, name)))
            break;
    // A locale that was found may still use a point, and then it proves nothing here.
    if (!set || std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        std::setlocale(LC_NUMERIC, old.c_str());
        GTEST_SKIP() << "no German locale here";
    }
    long double value = ParseDecimal("1.5");
    std::string text = FormatFixed(2.25L, 2);
    // Restored before the checks, so that their output and later tests run in the old locale.
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(value, 1.5L);
    EXPECT_EQ(text, "2.25");
}
