// Lengths typed into the dialogs and shown by them.
#include <gtest/gtest.h>

#include "highedit/dialogs/Measures.h"

namespace {

// Checks the conversion between twips and the lengths people type and read, first to text and then
// back from it. The tables hold values in twips, 567 to a centimetre and 20 to a point, rounded to
// two decimals when shown.
TEST(DialogMeasures, LengthsShowWithADecimalCommaAndNoTrailingZeros)
{
    struct Case {
        long Twips;
        const char* Centimetres;
        const char* Points;
    };
    const Case cases[] = {
        {0, "0", "0"}, {1417, "2,5", "70,85"}, {567, "1", "28,35"}, {240, "0,42", "12"}, {-283, "-0,5", "-14,15"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Twips);
        EXPECT_EQ(CentimetresText(each.Twips), each.Centimetres);
        EXPECT_EQ(PointsText(each.Twips), each.Points);
    }
}

TEST(DialogMeasures, TypedLengthsAreReadOrRefused)
{
    struct Case {
        const char* Text;
        std::optional<long> Centimetres; // in twips
        std::optional<long> Points;
    };
    // The limit applies to the twips, not to the number typed. 1584 points are exactly 31680 and
    // pass, while 1585 give 31700 and are refused; 56 cm come to about 31748 and fail too.
    constexpr long Limit = 31680;
    const Case cases[] = {
        {"2,5", 1417, 50},       {"2.5", 1417, 50},      {" 3 ", 1701, 60},    {"-0,5", -283, -10},
        {"0", 0, 0},             {"", {}, {}},           {"abc", {}, {}},      {"2,5cm", {}, {}},
        {"1,2,3", {}, {}},       {"-", {}, {}},          {"56", {}, 1120},     {"1e3", {}, {}},
        {"1584", {}, 31680},     {"1585", {}, {}},       {"--1", {}, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Text);
        EXPECT_EQ(ReadCentimetres(each.Text, Limit), each.Centimetres);
        EXPECT_EQ(ReadPoints(each.Text, Limit), each.Points);
    }
}

} // namespace
