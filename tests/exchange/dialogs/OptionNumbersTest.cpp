// The numbers of the option dialogs' edits: millimetres with two decimals
// and a point, counts as whole numbers, the same in a German locale.
#include "exchange/dialogs/OptionNumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

struct MillimetreCase {
    const char* text;
    float value;
    const char* shown;   // the value written back
};
const MillimetreCase kMillimetres[] = {
    {"12.5", 12.5f, "12.50"},
    {"102", 102.0f, "102.00"},
    {".4", 0.4f, "0.40"},
    {"0.1", 0.1f, "0.10"},
    {"1.2.3", 1.2f, "1.20"},   // the leading number
    {"", 0.0f, "0.00"},        // unreadable texts are 0
    {"abc", 0.0f, "0.00"},
    {"1e99", 3.40282347e38f, "340282346638528859811704183484516925440.00"},   // kept in range
};

// Runs the cases once in the C locale and once in a German one, whose
// decimal separator is the comma.
class Numbers : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "no locale " << GetParam();
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(Numbers, MillimetresReadAndWriteWithAPoint)
{
    for (const MillimetreCase& c : kMillimetres) {
        EXPECT_FLOAT_EQ(ReadMillimetres(c.text), c.value) << c.text;
        EXPECT_EQ(MillimetreText(ReadMillimetres(c.text)).str(), c.shown) << c.text;
    }
    EXPECT_EQ(MillimetreText(0.4f).str(), "0.40");
}

TEST_P(Numbers, CountsReadAsWholeNumbersWithinSixteenBits)
{
    const std::pair<const char*, int> cases[] = {
        {"10", 10}, {"07", 7}, {"2", 2}, {"", 0}, {"x", 0}, {" 3", 3},
        {"1.9", 1}, {"-4", -4}, {"99999", 32767}, {"-99999", -32768},
    };
    for (auto [text, value] : cases)
        EXPECT_EQ(ReadCount(text), value) << text;
    EXPECT_EQ(CountText(10).str(), "10");
    EXPECT_EQ(CountText(-3).str(), "-3");
}

INSTANTIATE_TEST_SUITE_P(Locales, Numbers, ::testing::Values("C", "de_DE.utf8", "German_Germany.1252"));

} // namespace
