/*
 * Brings a field value into searchable text, looks for the search text in it and puts the new text
 * back in the form the field stores. The functions are meant to be used in that order: the text
 * from ReplaceValueText goes to ReplaceInValue, and its result goes to StoreReplacement with the
 * same layout. A date passes through as plain digits, so a replacement can hit any part of it and
 * is checked only when it is stored. No state is kept between calls.
 */
#include "exchange/replace/ReplaceRules.h"

#include "storage/datafile/FieldData.h"
#include "storage/text/cString.h"
#include "storage/utils/PackedDate.h"

#include <cstdint>

namespace {

char FoldAZ(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool EqualText(const string& a, const string& b, bool respectCase)
{
    if (a.length() != b.length())
        return false;
    for (std::size_t i = 0; i < a.length(); ++i)
        if (respectCase ? a[i] != b[i] : FoldAZ(a[i]) != FoldAZ(b[i]))
            return false;
    return true;
}

// The packed date that digits name, or NoDate: 1 to 8 digits, month 0-12,
// day 0-31 and within its month when both are known.
PackedDate DateFromDigits(const string& digits)
{
    if (digits.is_null() || digits.length() > 8)
        return NoDate;
    PackedDate date = 0;
    for (std::size_t i = 0; i < digits.length(); ++i) {
        if (digits[i] < '0' || digits[i] > '9')
            return NoDate;
        date = date * 10 + (digits[i] - '0');
    }
    const int day = DayOf(date), month = MonthOf(date);
    if (month > 12 || day > 31)
        return NoDate;
    // A day without a month passes, as there is no month length to hold it against: 20240030 is
    // taken, 20240230 is not.
    if (month > 0 && day > DaysInMonthOf(std::uint16_t(month), YearOf(date)))
        return NoDate;
    return date;
}

bool ShownAsFileName(const KLXFieldInfoStruct& layout)
{
    return layout.Type == FieldPicture || (layout.Type == FieldTextDocument && layout.Has(FieldFlag::RtfFormat));
}

} // namespace

string ReplaceValueText(const KLXFieldData& value, const KLXFieldInfoStruct& layout)
{
    string text;
    // A true result means there is no text to examine; the empty string then makes ReplaceInValue
    // answer None.
    if (value.GetText(text, layout))
        return string();
    // No date reads as -1, which a search for "1" would otherwise match.
    if (layout.Type == FieldDate && TextToDate(value.Text.c_str()) == NoDate)
        return string();
    return text;
}

ReplaceMatch ReplaceInValue(const string& value, const TReplaceStruct& settings, string& result)
{
    // Set first, so that result holds the unchanged value whenever the answer is None.
    result = value;
    if (value.is_null() || settings.SearchText.is_null())
        return ReplaceMatch::None;
    if (settings.WholeWord) {
        if (!EqualText(value, settings.SearchText, settings.RespectCase))
            return ReplaceMatch::None;
        result = settings.Replacement;
        return ReplaceMatch::Found;
    }
    cString text(value.c_str(), 10);
    std::uint16_t count = 0;
    text.ReplaceAll(cString(settings.SearchText.c_str(), 10), cString(settings.Replacement.c_str(), 10), count,
                    settings.RespectCase ? 1 : 0, 0, cString::End);
    if (count == 0)
        return ReplaceMatch::None;
    result = string(text.Text());
    // A text cut at the string's limit is longer than any field takes.
    if (text.Status() == cString::StatusTooLong || result.length() > ReplaceTextMax)
        return ReplaceMatch::TooLong;
    return ReplaceMatch::Found;
}

bool StoreReplacement(KLXFieldData& value, const KLXFieldInfoStruct& layout, const string& text)
{
    if (ShownAsFileName(layout)) {
        value.Name = text;
        return true;
    }
    if (layout.Type != FieldDate) {
        value.Text = text;
        return true;
    }
    // value is still untouched here. Replacing 01 by 13 in 20240115 gives 20241315, whose month 13
    // is refused.
    PackedDate date = DateFromDigits(text);
    if (date == NoDate)
        return false;
    DateToString(date, value.Text);
    return true;
}
