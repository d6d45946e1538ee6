// Numbers as text, the same in every locale and on every platform: the
// decimal point is '.', values are 80-bit long doubles.
#pragma once

#include <string>

// Reads a decimal number the way the run time's text-to-number conversion
// does, but decimal only: leading white space, an optional sign, digits with
// an optional '.' and fraction, an optional exponent (e/E, sign, digits).
// Hexadecimal, "inf" and "nan" are not numbers ("Info" reads as 0). A text
// that does not start with a number gives 0 with *end = text. A value too
// large for long double gives the largest finite value of its sign.
long double ParseDecimal(const char* text, const char** end = nullptr);

// Fixed-point text ("%.<decimals>Lf"; six decimals when decimals < 0), never
// with an exponent, of any length.
std::string FormatFixed(long double value, int decimals);
