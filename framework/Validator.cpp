/*
 * Checks typed characters against a lookup table and typed numbers against two bounds, each
 * validator supplying its own German error message.
 */
#include "framework/Validator.h"

#include <cerrno>
#include <cstdlib>
#include <string>

TFilterValidator::TFilterValidator(const char* set)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(set); *p; ++p) {
        // A hyphen makes a range when a character follows it: "0-9" sets '0' to '9', while the
        // hyphen ending "a-" stands for itself.
        if (p[1] == '-' && p[2]) {
            // The counter is an int because an unsigned char would wrap at 255 and loop forever.
            for (int c = p[0]; c <= p[2]; ++c)
                Allowed[c] = true;
            p += 2;
        } else {
            Allowed[*p] = true;
        }
    }
}

bool TFilterValidator::IsValidChar(char c) const
{
    return Allowed[static_cast<unsigned char>(c)];
}

bool TFilterValidator::IsValid(const char* text) const
{
    for (; *text; ++text)
        if (!IsValidChar(*text))
            return false;
    return true;
}

string TFilterValidator::ErrorText() const
{
    return "Ung\xFCltiges Zeichen in der Eingabe";
}

bool TRangeValidator::IsValidChar(char c) const
{
    return (c >= '0' && c <= '9') || (c == '-' && Min < 0);
}

bool TRangeValidator::IsValid(const char* text) const
{
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text, &end, 10);
    // Empty input, trailing text and overflow are rejected before the bounds count.
    return end != text && *end == '\0' && errno == 0 && value >= Min && value <= Max;
}

string TRangeValidator::ErrorText() const
{
    return string("Der Wert liegt nicht im Bereich ") + std::to_string(Min).c_str() + " bis " +
           std::to_string(Max).c_str();
}
