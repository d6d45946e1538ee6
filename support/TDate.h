// A calendar date as a day number (Julian day count, proleptic Gregorian
// calendar); day number 0 is "no valid date".
#pragma once

#include <compare>
#include <cstdint>

class TDate {
public:
    // Today, in local time.
    TDate();
    // A day and month that form no date in that year (29.2. of a common year,
    // a day or month of 0) give day number 0. Years are taken as written.
    TDate(unsigned day, unsigned month, int year);

    static TDate Today() { return TDate(); }
    static TDate FromDayNumber(std::int32_t dayNumber);

    std::int32_t DayNumber() const { return day_; }
    bool IsValid() const { return day_ != 0; }

    // 0 for an invalid date.
    unsigned Day() const;
    unsigned Month() const;
    int Year() const;
    // 0 Monday ... 6 Sunday; -1 for an invalid date.
    int WeekDay() const;

    static bool IsLeapYear(int year);
    static unsigned DaysInMonth(unsigned month, int year);

    // Days from this date to the other (other - this).
    std::int32_t DaysUntil(const TDate& other) const { return other.day_ - day_; }
    TDate operator+(std::int32_t days) const { return FromDayNumber(day_ + days); }
    TDate operator-(std::int32_t days) const { return FromDayNumber(day_ - days); }
    friend std::int32_t operator-(const TDate& a, const TDate& b) { return a.day_ - b.day_; }
    friend auto operator<=>(const TDate&, const TDate&) = default;

private:
    struct Invalid {};
    explicit TDate(Invalid) {}
    std::int32_t day_ = 0;
};

// Days between two dates (b - a); 0 when either is invalid.
std::int32_t DaysBetween(const TDate& a, const TDate& b);
