/*
 * Converts between date texts and packed numbers, and works out month ends and differences.
 * ParseDate does the reading for TextToDate and SplitDateText, while FormatDate goes the other way
 * for DateToString. The month functions take a packed number apart with MonthOf and YearOf and
 * build their result with MakePackedDate; they do not test for NoDate, so the caller has to.
 */
#include "storage/utils/PackedDate.h"

#include <cstdio>
#include <cstring>

namespace {

// The groups of a date text, from the right.
enum { YearGroup, MonthGroup, DayGroup, GroupCount };
constexpr int groupDigits[GroupCount] = {4, 2, 2};

struct DigitGroup {
    char digits[5] = {};  // in written order, zero-terminated
    int count = 0;
};

int GroupValue(const DigitGroup& group)
{
    int value = 0;
    for (int i = 0; i < group.count; ++i)
        value = value * 10 + (group.digits[i] - '0');
    return value;
}

}  // namespace

PackedDate ParseDate(const char* text, std::int16_t& day, std::int16_t& month,
                     std::int16_t& year, char& separator)
{
    day = month = year = 0;
    separator = '.';
    if (!text || !*text)
        return NoDate;

    DigitGroup groups[GroupCount];
    int group = YearGroup;
    bool anyDigit = false;
    // Reading from the right makes the last group the year however many are given: "5.1995" is
    // month 5 of 1995, and "95" is the year 95 alone.
    for (std::size_t i = std::strlen(text); i-- > 0;) {
        char c = text[i];
        if (c == '.' || c == ':') {
            ++group;
            separator = c;
        } else if (c >= '0' && c <= '9') {
            // The group bound is tested first, since separators can run group past the array. A
            // digit too many ends the reading, and what was gathered so far stands: "31.12.11995"
            // gives the year 1995 without month or day.
            if (group >= GroupCount || groups[group].count == groupDigits[group])
                break;
            DigitGroup& g = groups[group];
            // Digits arrive last first, so each is put in front of those already held.
            std::memmove(g.digits + 1, g.digits, g.count);
            g.digits[0] = c;
            ++g.count;
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return NoDate;

    int d = GroupValue(groups[DayGroup]);
    int m = GroupValue(groups[MonthGroup]);
    int y = GroupValue(groups[YearGroup]);
    // A day or month out of range becomes 0 and the rest is kept: "45.3.1995" gives 19950300.
    if (d < 1 || d > 31)
        d = 0;
    if (m < 1 || m > 12)
        m = 0;
    if (y > 9999)
        return NoDate;
    day = static_cast<std::int16_t>(d);
    month = static_cast<std::int16_t>(m);
    year = static_cast<std::int16_t>(y);
    return MakePackedDate(y, m, d);
}

PackedDate TextToDate(const char* text)
{
    std::int16_t day, month, year;
    char separator;
    return ParseDate(text, day, month, year, separator);
}

const char* FormatDate(PackedDate date, char* buffer)
{
    if (!buffer)
        return "";
    // NoDate turns into 0, whose parts are all 0, so its text is empty.
    if (date < 0)
        date = 0;
    int day = DayOf(date), month = MonthOf(date), year = YearOf(date);
    if (day > 31)
        day = 0;
    // A month out of range clears the day as well: 19951305 becomes "1995". With these limits the
    // longest text is "31.12.9999", which just fits DateTextSize.
    if (month > 12)
        month = day = 0;
    if (year > 9999)
        year = month = day = 0;

    char* out = buffer;
    char* end = buffer + DateTextSize;
    *out = '\0';
    if (day > 0)
        out += std::snprintf(out, end - out, "%d.", day);
    if (month > 0)
        out += std::snprintf(out, end - out, "%d.", month);
    if (year > 0)
        std::snprintf(out, end - out, "%d", year);
    return buffer;
}

string& DateToString(PackedDate date, string& out)
{
    char buffer[DateTextSize];
    out = FormatDate(date, buffer);
    return out;
}

bool SplitDateText(const char* text, std::int16_t& day, std::int16_t& month, std::int16_t& year)
{
    // Unlike ParseDate, this leaves day, month and year untouched when the text holds no date.
    PackedDate date = TextToDate(text);
    if (date == NoDate)
        return false;
    day = DayOf(date);
    month = MonthOf(date);
    year = YearOf(date);
    return true;
}

std::int16_t DaysInMonthOf(std::uint16_t month, std::int16_t year)
{
    switch (month) {
    case 2: {
        bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        return leap ? 29 : 28;
    }
    case 4: case 6: case 9: case 11:
        return 30;
    default:
        return 31;
    }
}

std::int16_t DaysInMonth(PackedDate date)
{
    return DaysInMonthOf(static_cast<std::uint16_t>(MonthOf(date)), YearOf(date));
}

PackedDate LastDayOfMonth(PackedDate date)
{
    // The day of the given date does not matter: 19960210 gives 19960229.
    return MakePackedDate(YearOf(date), MonthOf(date), DaysInMonth(date));
}

PackedDate FirstOfNextMonth(PackedDate date)
{
    int year = YearOf(date), month = MonthOf(date);
    // December leads into January of the next year: 19951231 gives 19960101.
    if (month >= 12)
        return MakePackedDate(year + 1, 1, 1);
    return MakePackedDate(year, month + 1, 1);
}

PackedDate LastDayOfNextMonth(PackedDate date)
{
    return LastDayOfMonth(FirstOfNextMonth(date));
}

std::int16_t DayDifference(PackedDate a, PackedDate b)
{
    return static_cast<std::int16_t>(DayOf(b) - DayOf(a));
}

std::int16_t MonthDifference(PackedDate a, PackedDate b)
{
    // Days do not count: from 19951115 to 19960201 is 12 + (2 - 11) = 3 months.
    return static_cast<std::int16_t>((YearOf(b) - YearOf(a)) * 12 + (MonthOf(b) - MonthOf(a)));
}
