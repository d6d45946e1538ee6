/*
 * Converts between edit texts and the layout's float and 16-bit values, clamping before each
 * narrowing cast.
 */
#include "exchange/dialogs/OptionNumbers.h"

#include "support/Number.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

string MillimetreText(float millimetres)
{
    return string(FormatFixed(millimetres, 2));
}

float ReadMillimetres(const string& text)
{
    long double value = ParseDecimal(text.c_str());
    return float(std::clamp<long double>(value, -FLT_MAX, FLT_MAX));
}

string CountText(std::int16_t count)
{
    return string(std::to_string(count));
}

std::int16_t ReadCount(const string& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    std::int32_t value = 0;
    // Capping at 32768 after each digit keeps the next step inside 32 bits (32768 * 10 + 9)
    // however long the text is, and still lets "-32768" through. "99999" stops at 32768 and is
    // clamped to 32767.
    for (; *p >= '0' && *p <= '9'; ++p)
        value = std::min<std::int32_t>(value * 10 + (*p - '0'), INT16_MAX + 1);
    value = negative ? -value : value;
    return std::int16_t(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
}
