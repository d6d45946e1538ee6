// What the portable code assumes of the compiler, its run time and, under
// Wine, of the locale the tests run in.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#ifdef _WIN32
#include <windows.h>
#endif

TEST(Platform, LongDoubleIsEightyBitAndPrintable)
{
    EXPECT_EQ(sizeof(long double) >= 10, true);
    EXPECT_EQ(__LDBL_MANT_DIG__, 64);
    char text[64];
    std::snprintf(text, sizeof text, "%.18Lf", 1.0L / 3);
    EXPECT_STREQ(text, "0.333333333333333333");
}

#ifdef _WIN32
TEST(Platform, GermanCodePages)
{
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 850u);
}
#endif
