/*
 * Turns twips into decimal text and typed text back into twips, in centimetres or points. The
 * public functions only pick the twips per unit; DecimalText and ReadDecimal do the work. Text
 * holds two decimals, so a round trip can shift a length slightly, though 1417 twips show as "2,5"
 * and read back as 1417.
 */
#include "highedit/dialogs/Measures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// 1440 twips make an inch of 2.54 cm, so a centimetre is about 566.9 twips.
constexpr double TwipsPerCentimetre = 1440 / 2.54;
constexpr double TwipsPerPoint = 20;

std::string DecimalText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string result = text;
    // The format always writes two decimals, so this stops at the separator at the latest and the
    // zeros of "120.00" before it survive.
    while (result.back() == '0')
        result.pop_back();
    if (result.back() == '.')
        result.pop_back();
    for (char& c : result)
        if (c == '.')
            c = ',';
    return result;
}

// Spaces are dropped wherever they stand, and a comma counts as a point.
std::optional<long> ReadDecimal(const std::string& text, double twipsPerUnit, long limit)
{
    std::string number;
    for (char c : text) {
        if (c == ' ')
            continue;
        number += c == ',' ? '.' : c;
    }
    const bool negative = !number.empty() && number[0] == '-';
    if (negative)
        number.erase(0, 1);
    // Only digits and points get through, so strtod never sees an exponent, a second sign or a
    // word such as "inf". What is still no number, such as "1.2.3" or a lone point, fails the test
    // of end below.
    if (number.empty() || number.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    if (*end != '\0')
        return std::nullopt;
    const long twips = std::lround(value * twipsPerUnit);
    // The limit is checked before the sign is put back, so it holds for both directions.
    if (twips > limit)
        return std::nullopt;
    return negative ? -twips : twips;
}

} // namespace

std::string CentimetresText(long twips)
{
    return DecimalText(twips / TwipsPerCentimetre);
}

std::string PointsText(long twips)
{
    return DecimalText(twips / TwipsPerPoint);
}

std::optional<long> ReadCentimetres(const std::string& text, long limit)
{
    return ReadDecimal(text, TwipsPerCentimetre, limit);
}

std::optional<long> ReadPoints(const std::string& text, long limit)
{
    return ReadDecimal(text, TwipsPerPoint, limit);
}
