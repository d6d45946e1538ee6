// Dates as one number: year * 10000 + month * 100 + day, so that numeric
// order is calendar order and the decimal digits read YYYYMMDD. A part not
// known is 0 (a month and year only: day 0); -1 is no date. Year 0 to 9999
// as written (95 is the year 95), month 0 to 12, day 0 to 31, not checked
// against the length of its month. Texts are day, month and year with
// points between them.
#pragma once

#include "support/string.h"

#include <cstddef>
#include <cstdint>

using PackedDate = std::int32_t;

constexpr PackedDate NoDate = -1;
// FormatDate writes at most 10 characters and a terminator.
constexpr std::size_t DateTextSize = 11;

// Reads a date text: digits grouped from the right into year (up to 4),
// month and day (up to 2 each), closed by "." or ":"; other characters are
// skipped. Gives the packed date or NoDate; the parts (0 where not given or
// out of range) and the separator met furthest left ("." when none).
PackedDate ParseDate(const char* text, std::int16_t& day, std::int16_t& month,
                     std::int16_t& year, char& separator);
PackedDate TextToDate(const char* text);

// The text form into buffer (DateTextSize bytes), parts that are 0 left
// out; gives buffer, or an empty text when buffer is null.
const char* FormatDate(PackedDate date, char* buffer);
string& DateToString(PackedDate date, string& out);

// The parts of a packed date.
inline std::int16_t DayOf(PackedDate date) { return static_cast<std::int16_t>(date % 100); }
inline std::int16_t MonthOf(PackedDate date) { return static_cast<std::int16_t>((date - date % 100) / 100 % 100); }
inline std::int16_t YearOf(PackedDate date) { return static_cast<std::int16_t>((date - date % 10000) / 10000); }
inline PackedDate MakePackedDate(int year, int month, int day) { return year * 10000 + month * 100 + day; }

// Arithmetic on packed dates.
bool SplitDateText(const char* text, std::int16_t& day, std::int16_t& month, std::int16_t& year);
std::int16_t DaysInMonth(PackedDate date);
// February by the Gregorian rule; every month number other than 2, 4, 6, 9
// and 11 (0 and those above 12 too) has 31 days.
std::int16_t DaysInMonthOf(std::uint16_t month, std::int16_t year);
PackedDate LastDayOfMonth(PackedDate date);
PackedDate FirstOfNextMonth(PackedDate date);
PackedDate LastDayOfNextMonth(PackedDate date);
// Day of b minus day of a (the day parts only).
std::int16_t DayDifference(PackedDate a, PackedDate b);
std::int16_t MonthDifference(PackedDate a, PackedDate b);
