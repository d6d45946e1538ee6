#include "support/Number.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipDigits(const char* p)
{
    while (IsDigit(*p))
        ++p;
    return p;
}

// The end of the decimal number at p (after blanks), or p itself when none.
const char* ScanDecimal(const char* p)
{
    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;
    const char* digits = p;
    p = SkipDigits(p);
    bool any = p != digits;
    if (*p == '.') {
        const char* fraction = p + 1;
        const char* after = SkipDigits(fraction);
        if (any || after != fraction) {
            any = true;
            p = after;
        }
    }
    if (!any)
        return start;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-')
            ++q;
        if (IsDigit(*q))
            p = SkipDigits(q);
    }
    return p;
}

} // namespace

long double ParseDecimal(const char* text, const char** end)
{
    if (end)
        *end = text;
    if (!text)
        return 0;
    const char* start = text;
    while (IsSpace(*start))
        ++start;
    const char* stop = ScanDecimal(start);
    if (stop == start)
        return 0;
    if (end)
        *end = stop;

    // The run time reads the decimal point of the current locale: hand it
    // the number with that point in place of '.'.
    std::string number;
    const char* point = std::localeconv()->decimal_point;
    for (const char* p = start; p != stop; ++p) {
        if (*p == '.' && point && *point)
            number += point;
        else
            number += *p;
    }
    long double value = std::strtold(number.c_str(), nullptr);
    if (std::isinf(value))
        value = std::copysign(LDBL_MAX, value);
    return value;
}

std::string FormatFixed(long double value, int decimals)
{
    if (decimals < 0)
        decimals = 6;
    int n = std::snprintf(nullptr, 0, "%.*Lf", decimals, value);
    if (n <= 0)
        return std::string();
    std::vector<char> text(std::size_t(n) + 1);
    std::snprintf(text.data(), text.size(), "%.*Lf", decimals, value);
    std::string out(text.data(), std::size_t(n));
    // The run time writes the decimal point of the current locale.
    std::string point = std::localeconv()->decimal_point;
    if (!point.empty() && point != ".") {
        std::size_t at = out.find(point);
        if (at != std::string::npos)
            out.replace(at, point.size(), ".");
    }
    return out;
}
