// Validators check what is typed into an edit control: a filter lets only
// the characters of its set be typed, a range accepts whole numbers between
// two bounds. The dialog asks them when it is confirmed.
#pragma once

#include "support/string.h"

#include <cstdint>

class TValidator {
public:
    virtual ~TValidator() = default;
    // Whether a character may be typed at all.
    virtual bool IsValidChar(char) const { return true; }
    // Whether the whole text is acceptable.
    virtual bool IsValid(const char* text) const = 0;
    // The message shown when the text is not valid.
    virtual string ErrorText() const = 0;
};

class TFilterValidator : public TValidator {
public:
    // A set like "0-9A-Za-z": single characters and ranges.
    explicit TFilterValidator(const char* set);
    bool IsValidChar(char c) const override;
    bool IsValid(const char* text) const override;
    string ErrorText() const override;

private:
    bool Allowed[256] = {};
};

class TRangeValidator : public TValidator {
public:
    TRangeValidator(int32_t min, int32_t max) : Min(min), Max(max) {}
    bool IsValidChar(char c) const override;
    bool IsValid(const char* text) const override;
    string ErrorText() const override;

private:
    int32_t Min, Max;
};
