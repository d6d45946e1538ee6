// Lengths as the dialogs show and read them: centimetres and points with a
// decimal comma, kept in twips.
#pragma once

#include <optional>
#include <string>

// "2,5" for 1417 twips: at most two decimals, no trailing zeros.
std::string CentimetresText(long twips);
std::string PointsText(long twips);
// The twips of a typed length ("2,5", "2.5", " 3 ", "-1"); none for
// anything else or a length beyond `limit` twips either way.
std::optional<long> ReadCentimetres(const std::string& text, long limit);
std::optional<long> ReadPoints(const std::string& text, long limit);
