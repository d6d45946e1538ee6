// A local clock time: a date and the seconds of that day. Files carry their
// modification time as a TTime (local time, whole seconds).
#pragma once

#include "support/TDate.h"

#include <compare>
#include <cstdint>

class TTime {
public:
    // Now, in local time.
    TTime();
    TTime(const TDate& date, unsigned hour = 0, unsigned minute = 0, unsigned second = 0);

    TDate Date() const { return TDate::FromDayNumber(day_); }
    unsigned Hour() const { return seconds_ / 3600; }
    unsigned Minute() const { return seconds_ / 60 % 60; }
    unsigned Second() const { return seconds_ % 60; }
    // Seconds since midnight of Date().
    std::uint32_t SecondOfDay() const { return seconds_; }

    // The DOS file time words: time = seconds/2 in bits 0-4, minutes in
    // bits 5-10, hours in bits 11-15; date = day in bits 0-4, month in
    // bits 5-8, year - 1980 in bits 9-15 (0 before 1980 or after 2107).
    std::uint16_t DosTime() const;
    std::uint16_t DosDate() const;

    // Modification time of a file; false when the file cannot be reached.
    static bool OfFile(const char* path, TTime& time);
    bool StampFile(const char* path) const;

    friend auto operator<=>(const TTime&, const TTime&) = default;

private:
    std::int32_t day_ = 0;        // TDate day number
    std::uint32_t seconds_ = 0;   // 0 .. 86399
};

