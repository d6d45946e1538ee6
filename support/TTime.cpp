/*
 * Converts between the C library's local time fields and a day number with seconds. The clock and
 * file times come in through LocalTime and FromTm, and StampFile goes the other way through
 * mktime.
 */
#include "support/TTime.h"

#include <ctime>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <sys/utime.h>
#else
#include <utime.h>
#endif

namespace {

constexpr std::uint32_t SecondsPerDay = 86400;

std::tm LocalTime(std::time_t t)
{
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    return local;
}

TTime FromTm(const std::tm& local)
{
    TDate date(unsigned(local.tm_mday), unsigned(local.tm_mon + 1), local.tm_year + 1900);
    // A leap second (tm_sec 60) counts as the last second of its minute.
    unsigned second = local.tm_sec > 59 ? 59 : unsigned(local.tm_sec);
    return TTime(date, unsigned(local.tm_hour), unsigned(local.tm_min), second);
}

} // namespace

TTime::TTime() : TTime(FromTm(LocalTime(std::time(nullptr)))) {}

TTime::TTime(const TDate& date, unsigned hour, unsigned minute, unsigned second)
{
    // Hours past 23 carry into the date: hour 25 is 90000 seconds, one day and 01:00. An invalid
    // date stays 0 but keeps its seconds.
    std::uint64_t total = std::uint64_t(hour) * 3600 + std::uint64_t(minute) * 60 + second;
    day_ = date.IsValid() ? date.DayNumber() + std::int32_t(total / SecondsPerDay) : 0;
    seconds_ = std::uint32_t(total % SecondsPerDay);
}

std::uint16_t TTime::DosTime() const
{
    // 13:45:30 gives 15 | 1440 | 26624 = 28079; an odd second is rounded down.
    return std::uint16_t(Second() / 2 | Minute() << 5 | Hour() << 11);
}

std::uint16_t TTime::DosDate() const
{
    TDate date = Date();
    int year = date.Year() - 1980;
    // Seven bits hold the year, hence the limit of 127.
    if (!date.IsValid() || year < 0 || year > 127)
        return 0;
    return std::uint16_t(date.Day() | date.Month() << 5 | unsigned(year) << 9);
}

bool TTime::OfFile(const char* path, TTime& time)
{
    struct stat info;
    // On failure the caller's time is left untouched.
    if (!path || stat(path, &info) != 0)
        return false;
    time = FromTm(LocalTime(info.st_mtime));
    return true;
}

bool TTime::StampFile(const char* path) const
{
    TDate date = Date();
    if (!path || !date.IsValid())
        return false;
    std::tm local{};
    local.tm_year = date.Year() - 1900;
    local.tm_mon = int(date.Month()) - 1;
    local.tm_mday = int(date.Day());
    local.tm_hour = int(Hour());
    local.tm_min = int(Minute());
    local.tm_sec = int(Second());
    // Lets mktime find out whether summer time applies on that date; a fixed 0 would shift summer
    // times by an hour.
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    if (t == std::time_t(-1))
        return false;
#ifdef _WIN32
    // Sets both the access and the modification time.
    struct _utimbuf times{t, t};
    return _utime(path, &times) == 0;
#else
    struct utimbuf times{t, t};
    return utime(path, &times) == 0;
#endif
}
