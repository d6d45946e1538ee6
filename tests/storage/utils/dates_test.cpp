/*
 * Checks dates packed into one integer as year * 10000 + month * 100 + day, where a part of 0 is
 * absent. Texts are parsed into that form and formatted from it, and the round trip must give the
 * same number. The remaining tests cover month lengths and steps from month to month.
 */
#include "storage/utils/PackedDate.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct ParseCase {
    const char* text;
    PackedDate date;
    char separator;
};

TEST(PackedDate, ParsesDateTexts)
{
    const ParseCase cases[] = {
        {"1.2.1995", 19950201, '.'},
        {"01:02:1995", 19950201, ':'},
        {"24.12.95", 951224, '.'},
        {"12.1995", 19951200, '.'},
        {"1995", 19950000, '.'},
        {"Mai 1995", 19950000, '.'},
        {"32.13.1995", 19950000, '.'},
        {"1.1.12345", 23450000, '.'},
        {"123.4.1995", 19950423, '.'},
        {"1..1995", 19950001, '.'},
        {"1.2:1995", 19950201, '.'},   // the separator furthest left
        {"1.2.3.4", 40302, '.'},       // a digit after the third separator ends the scan
        {"", NoDate, '.'},
        {"kein Datum", NoDate, '.'},
        {"..", NoDate, '.'},
    };
    for (const ParseCase& c : cases) {
        // Values no parse gives, so the checks show that all three are set even when no date is
        // found.
        std::int16_t day = -5, month = -5, year = -5;
        char separator = '?';
        EXPECT_EQ(ParseDate(c.text, day, month, year, separator), c.date) << c.text;
        EXPECT_EQ(separator, c.separator) << c.text;
        PackedDate parts = c.date == NoDate ? 0 : c.date;
        EXPECT_EQ(day, parts % 100) << c.text;
        EXPECT_EQ(month, parts / 100 % 100) << c.text;
        EXPECT_EQ(year, parts / 10000) << c.text;
        EXPECT_EQ(TextToDate(c.text), c.date) << c.text;
    }
    std::int16_t d, m, y;
    char s;
    EXPECT_EQ(ParseDate(nullptr, d, m, y, s), NoDate);
}

TEST(PackedDate, FormatsDates)
{
    // Parts that are 0 or out of range are left out: 19951332 keeps only its year, 19951299 its
    // month and year.
    const std::pair<PackedDate, const char*> cases[] = {
        {19950201, "1.2.1995"}, {19950200, "2.1995"}, {19950000, "1995"}, {101, "1.1."},
        {0, ""}, {-1, ""}, {951224, "24.12.95"}, {19951332, "1995"}, {19951299, "12.1995"},
        {99991231, "31.12.9999"}, {2147483647, ""},
    };
    for (auto [date, text] : cases) {
        char buffer[DateTextSize];
        // Filled with a non-zero character, so a missing terminator would show.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_STREQ(FormatDate(date, buffer), text) << date;
        string out = "alt";
        EXPECT_EQ(DateToString(date, out), text) << date;
    }
    EXPECT_STREQ(FormatDate(19950201, nullptr), "");
}

TEST(PackedDate, ReadsBackWhatItWrites)
{
    for (PackedDate date : {19950201, 951224, 19951200, 19950000, 10101, 99991231}) {
        char buffer[DateTextSize];
        EXPECT_EQ(TextToDate(FormatDate(date, buffer)), date) << date;
    }
}

TEST(PackedDate, CountsDaysOfMonths)
{
    // Century years are leap years only when 400 divides them: 2000 is, 1900 and 2100 are not.
    // Months 0 and 13 count as 31 days.
    const std::pair<PackedDate, int> cases[] = {
        {19960201, 29}, {20000201, 29}, {19990201, 28}, {19000201, 28}, {21000201, 28},
        {19950100, 31}, {19951300, 31}, {19950000, 31}, {19950400, 30}, {19951100, 30},
    };
    for (auto [date, days] : cases)
        EXPECT_EQ(DaysInMonth(date), days) << date;
    EXPECT_EQ(DaysInMonthOf(2, 2024), 29);
}

TEST(PackedDate, StepsThroughMonths)
{
    EXPECT_EQ(FirstOfNextMonth(19951231), 19960101);
    EXPECT_EQ(FirstOfNextMonth(19950115), 19950201);
    EXPECT_EQ(LastDayOfNextMonth(19960115), 19960229);
    EXPECT_EQ(LastDayOfMonth(19950410), 19950430);
    // Only the day parts are subtracted, 5 - 10; the months play no part.
    EXPECT_EQ(DayDifference(19950110, 19950305), -5);
    // Counted across the year's end: 12 + 2 - 11 is 3.
    EXPECT_EQ(MonthDifference(19951101, 19960201), 3);

    std::int16_t day, month, year;
    ASSERT_TRUE(SplitDateText("24.12.1995", day, month, year));
    EXPECT_EQ(day, 24);
    EXPECT_EQ(month, 12);
    EXPECT_EQ(year, 1995);
    EXPECT_FALSE(SplitDateText("nie", day, month, year));
}

}  // namespace
