/*
 * Checks dates and clock times against known values: which dates are valid, that day numbers run
 * without a gap, how a time packs into DOS words and whether it survives as a file's stamp. A
 * TTime holds a TDate, so the time tests rest on the day arithmetic tested before them. The stamp
 * test works on a real file in a TempDir.
 */
#include "support/TDate.h"
#include "support/TTime.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

TEST(TDate, ValidAndInvalidDates)
{
    struct Case {
        unsigned day, month;
        int year;
        bool valid;
    };
    // A year divisible by 100 is a leap year only if 400 divides it too: 2000 is, 1900 and 2100
    // are not. Year 95 means the year 95, not 1995, and there is no year 0.
    const Case cases[] = {
        {1, 1, 2000, true},    {29, 2, 2000, true},   {29, 2, 1996, true},  {29, 2, 1900, false},
        {29, 2, 2100, false},  {29, 2, 1995, false},  {31, 4, 1995, false}, {30, 4, 1995, true},
        {0, 5, 1995, false},   {5, 0, 1995, false},   {1, 13, 1995, false}, {32, 1, 1995, false},
        {31, 12, 9999, true},  {1, 1, 1, true},       {1, 1, 0, false},     {24, 12, 95, true},
    };
    for (const Case& c : cases) {
        TDate date(c.day, c.month, c.year);
        EXPECT_EQ(date.IsValid(), c.valid) << c.day << "." << c.month << "." << c.year;
        if (c.valid) {
            EXPECT_EQ(date.Day(), c.day);
            EXPECT_EQ(date.Month(), c.month);
            EXPECT_EQ(date.Year(), c.year);
        } else {
            // An invalid date keeps none of the values it was given: its day number and day are 0.
            EXPECT_EQ(date.DayNumber(), 0);
            EXPECT_EQ(date.Day(), 0u);
        }
    }
}

TEST(TDate, DayNumbersCountDays)
{
    // The Julian day count: 1.1.2000 is day 2451545, a Saturday.
    EXPECT_EQ(TDate(1, 1, 2000).DayNumber(), 2451545);
    // Weekdays count from Monday as 0, so Saturday is 5 and the Tuesday below is 1.
    EXPECT_EQ(TDate(1, 1, 2000).WeekDay(), 5);
    EXPECT_EQ(TDate(24, 12, 1996).WeekDay(), 1);
    // 1996 is a leap year, so 24 December is its day 359, and 359 - 1 = 358.
    EXPECT_EQ(DaysBetween(TDate(1, 1, 1996), TDate(24, 12, 1996)), 358);
    EXPECT_EQ(DaysBetween(TDate(24, 12, 1996), TDate(1, 1, 1996)), -358);
    EXPECT_EQ(DaysBetween(TDate(1, 3, 1900), TDate(28, 2, 1900)), -1);
    // With an invalid date on either side there is no distance to give; here the result is 0.
    EXPECT_EQ(DaysBetween(TDate(29, 2, 1995), TDate(1, 1, 1995)), 0);
    EXPECT_EQ(TDate(31, 12, 1999) + 1, TDate(1, 1, 2000));
    EXPECT_EQ(TDate(1, 3, 2000) - 1, TDate(29, 2, 2000));
}

TEST(TDate, EveryDayFollowsTheDayBefore)
{
    TDate day(1, 1, 1);
    int checked = 0;
    // Walks from the year 1 through 2400, about 876,000 days. The count checked at the end shows
    // that the loop really ran that far.
    for (TDate next = day + 1; next.Year() <= 2400; day = next, next = next + 1, ++checked) {
        bool sameMonth = next.Month() == day.Month() && next.Year() == day.Year() && next.Day() == day.Day() + 1;
        bool newMonth = next.Day() == 1 && day.Day() == TDate::DaysInMonth(day.Month(), day.Year())
            && (next.Month() == day.Month() + 1 || (next.Month() == 1 && day.Month() == 12 && next.Year() == day.Year() + 1));
        ASSERT_TRUE(sameMonth || newMonth) << day.Day() << "." << day.Month() << "." << day.Year();
        // Building the date again from its fields must give the same day, which tests the
        // conversion in both directions.
        ASSERT_EQ(TDate(next.Day(), next.Month(), next.Year()), next);
    }
    EXPECT_GT(checked, 800000);
}

TEST(TDate, TodayIsTheClockDate)
{
    TDate today;
    TTime now;
    EXPECT_TRUE(today.IsValid());
    // The date was taken before the time, so the difference is 0, or 1 over midnight.
    EXPECT_LE(DaysBetween(today, now.Date()), 1) << "unless midnight passed in between";
    EXPECT_GE(today.Year(), 2020);
}

TEST(TTime, ClockFieldsAndDosWords)
{
    // An odd second shows the halving: 59 / 2 gives 29.
    TTime t(TDate(21, 12, 2026), 13, 45, 59);
    EXPECT_EQ(t.Hour(), 13u);
    EXPECT_EQ(t.Minute(), 45u);
    EXPECT_EQ(t.Second(), 59u);
    // time: seconds/2 in bits 0-4, minutes 5-10, hours 11-15;
    // date: day 0-4, month 5-8, year - 1980 in 9-15.
    EXPECT_EQ(t.DosTime(), 29 | 45 << 5 | 13 << 11);
    EXPECT_EQ(t.DosDate(), 21 | 12 << 5 | (2026 - 1980) << 9);
    // Years before 1980 can't be expressed and give 0; 2107 is 1980 + 127, the most that seven
    // bits hold.
    EXPECT_EQ(TTime(TDate(1, 1, 1979)).DosDate(), 0);
    EXPECT_EQ(TTime(TDate(31, 12, 2107)).DosDate(), 31 | 12 << 5 | 127 << 9);
}

TEST(TTime, HoursPastMidnightMoveToTheNextDay)
{
    TTime t(TDate(31, 12, 1999), 25, 0, 0);
    EXPECT_EQ(t.Date(), TDate(1, 1, 2000));
    EXPECT_EQ(t.Hour(), 1u);
    EXPECT_LT(TTime(TDate(1, 1, 2000), 23, 59, 59), TTime(TDate(2, 1, 2000)));
}

TEST(TTime, FileStampsRoundTrip)
{
    TempDir dir;
    std::string path = dir.File("stamp.bin");
    std::ofstream(path) << "x";
    // The seconds are even, so file systems that keep times in two-second steps can hold them.
    // Winter and summer dates both occur, which covers both sides of daylight saving.
    const TTime stamps[] = {TTime(TDate(24, 12, 1996), 18, 30, 2), TTime(TDate(1, 7, 2021), 0, 0, 0),
                            TTime(TDate(15, 1, 2030), 23, 59, 58)};
    for (const TTime& stamp : stamps) {
        ASSERT_TRUE(stamp.StampFile(path.c_str()));
        TTime read;
        ASSERT_TRUE(TTime::OfFile(path.c_str(), read));
        EXPECT_EQ(read, stamp) << read.Date().Day() << "." << read.Date().Month() << "." << read.Date().Year()
                               << " " << read.Hour() << ":" << read.Minute() << ":" << read.Second();
    }
    TTime none;
    EXPECT_FALSE(TTime::OfFile(dir.File("missing").c_str(), none));
    EXPECT_FALSE(stamps[0].StampFile(dir.File("missing").c_str()));
}
