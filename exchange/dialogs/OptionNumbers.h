// The numbers in the option dialogs' edits, written and read the same in
// every locale: millimetres with two decimals and a '.', counts as whole
// numbers. A text that does not start with a number reads as 0.
#pragma once

#include "support/string.h"

#include <cstdint>

string MillimetreText(float millimetres);
// The leading number of the text, as strtod reads it; kept within the range
// of the stored single-precision value.
float ReadMillimetres(const string& text);

string CountText(std::int16_t count);
// The leading whole number of the text, as atoi reads it; kept within the
// 16-bit range of the stored count.
std::int16_t ReadCount(const string& text);
