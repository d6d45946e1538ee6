/*
 * Dates are checked on the way in and kept as one day number, from which day, month and year are
 * worked out again at each call. Anything outside the accepted range leaves the number at 0.
 */
#include "support/TDate.h"

#include <ctime>

namespace {

// Julian day number of a Gregorian date (valid for every year >= -4800).
std::int32_t ToDayNumber(int day, int month, int year)
{
    // The year is counted from March, so that a leap day falls at its end: January and February
    // become months 10 and 11 of the year before. 1.1.2000 gives a = 1, y = 6799, m = 10 and day
    // number 2451545.
    int a = (14 - month) / 12;
    int y = year + 4800 - a;
    int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

struct Civil {
    int day, month, year;
};

Civil FromDayNumber(std::int32_t jdn)
{
    std::int32_t a = jdn + 32044;
    std::int32_t b = (4 * a + 3) / 146097;
    std::int32_t c = a - 146097 * b / 4;
    std::int32_t d = (4 * c + 3) / 1461;
    std::int32_t e = c - 1461 * d / 4;
    std::int32_t m = (5 * e + 2) / 153;
    return {int(e - (153 * m + 2) / 5 + 1), int(m + 3 - 12 * (m / 10)), int(100 * b + d - 4800 + m / 10)};
}

// Year 1 is the earliest date; day number 0 lies far before it.
constexpr int MinYear = 1;
// Keeps 4 * a in FromDayNumber within 32 bits, at about 1.47e9.
constexpr int MaxYear = 999999;

} // namespace

TDate::TDate()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    day_ = ToDayNumber(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

TDate::TDate(unsigned day, unsigned month, int year)
{
    if (year < MinYear || year > MaxYear || month < 1 || month > 12 || day < 1 || day > DaysInMonth(month, year))
        return;
    day_ = ToDayNumber(int(day), int(month), year);
}

TDate TDate::FromDayNumber(std::int32_t dayNumber)
{
    // The tag constructor starts at 0 without reading the clock.
    TDate date{Invalid{}};
    if (dayNumber >= ToDayNumber(1, 1, MinYear) && dayNumber <= ToDayNumber(31, 12, MaxYear))
        date.day_ = dayNumber;
    return date;
}

unsigned TDate::Day() const { return IsValid() ? unsigned(::FromDayNumber(day_).day) : 0; }
unsigned TDate::Month() const { return IsValid() ? unsigned(::FromDayNumber(day_).month) : 0; }
int TDate::Year() const { return IsValid() ? ::FromDayNumber(day_).year : 0; }
// Day number 0 falls on a Monday: 2451545 % 7 is 5, a Saturday.
int TDate::WeekDay() const { return IsValid() ? int(day_ % 7) : -1; }

bool TDate::IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned TDate::DaysInMonth(unsigned month, int year)
{
    static const unsigned days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

std::int32_t DaysBetween(const TDate& a, const TDate& b)
{
    // Without the check, an invalid side would count as 0 and give the other's whole day number.
    return a.IsValid() && b.IsValid() ? b - a : 0;
}
