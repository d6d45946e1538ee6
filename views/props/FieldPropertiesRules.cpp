/*
 * Works out from the field type and the RTF tick which controls are enabled and visible, and turns
 * edit texts into bounded numbers. DatypStates fills its table with defaults, applies the changes
 * of the type's own case, and finally lets the BackColor and Assignable rules override both. No
 * state is kept between calls, and the dialog can ask the two rules separately when only the tick
 * changes.
 */
#include "views/props/FieldPropertiesRules.h"

#include "storage/datafile/FieldInfo.h"

#include <climits>
#include <cstdlib>

namespace {

using namespace DatypControl;

// The number of entries has to match DatypStateCount: one too many does not compile, while a
// missing one would leave an id of 0 in the table.
constexpr int StateIds[DatypStateCount] = {X, Y, Width, Height, Lines, FieldFont, BackColor, Assignable,
                                           HScroll, VScroll, Decimals, FitPicture, ListFile, SortedList,
                                           Counter, CounterValue, RtfFormat, DecimalsLabel};

bool IsVisibleFor(int id, std::uint16_t type)
{
    switch (id) {
    case ListFile:
    case SortedList: return type == FieldList;
    case FitPicture: return type == FieldPicture;
    case RtfFormat: return type == FieldTextDocument;
    case Decimals:
    case Counter:
    case CounterValue:
    case DecimalsLabel: return type == FieldNumber;
    default: return true;
    }
}

// Before the type's own changes: the common part.
bool IsEnabledAtFirst(int id, std::uint16_t type)
{
    switch (id) {
    // These start disabled and are switched on in DatypStates by the cases of the types that use
    // them.
    case HScroll: case VScroll: case Decimals: case FitPicture: case ListFile: case SortedList:
    case Counter: case CounterValue:
        return false;
    case RtfFormat: return type == FieldTextDocument;
    default: return true;
    }
}

void Set(TDatypControlState (&out)[DatypStateCount], int id, bool enabled)
{
    // An id that is not in the table changes nothing.
    for (auto& state : out)
        if (state.Id == id)
            state.Enabled = enabled;
}

}  // namespace

void DatypStates(std::uint16_t type, bool rtfTicked, TDatypControlState (&out)[DatypStateCount])
{
    for (int i = 0; i < DatypStateCount; ++i)
        out[i] = {StateIds[i], IsEnabledAtFirst(StateIds[i], type), IsVisibleFor(StateIds[i], type)};
    switch (type) {
    case FieldText:
        Set(out, Height, false);
        // Text shares the scroll bars with the text document and differs from it only in the
        // disabled height.
        [[fallthrough]];
    case FieldTextDocument:
        Set(out, HScroll, true);
        Set(out, VScroll, true);
        break;
    case FieldLogical:
        for (int id : {Width, Height, Lines, FieldFont})
            Set(out, id, false);
        break;
    case FieldNumber:
        for (int id : {Decimals, Counter, CounterValue})
            Set(out, id, true);
        // A number also takes over the date's rules, which disable height and lines.
        [[fallthrough]];
    case FieldDate:
        Set(out, Height, false);
        Set(out, Lines, false);
        break;
    case FieldPicture:
        for (int id : {Lines, FieldFont, Assignable})
            Set(out, id, false);
        Set(out, FitPicture, true);
        break;
    case FieldList:
        for (int id : {Height, Lines, HScroll})
            Set(out, id, false);
        for (int id : {VScroll, ListFile, SortedList})
            Set(out, id, true);
        break;
    default: break;
    }
    // Has to come last, since these two results replace whatever the defaults and the type's case
    // have set.
    Set(out, BackColor, DatypBackColorEnabled(type, rtfTicked));
    Set(out, Assignable, DatypAssignableEnabled(type, rtfTicked));
}

bool DatypBackColorEnabled(std::uint16_t type, bool rtfTicked)
{
    return !(type == FieldTextDocument && rtfTicked);
}

bool DatypAssignableEnabled(std::uint16_t type, bool rtfTicked)
{
    // With the tick set, a text document gets false from both rules. A picture keeps its
    // background colour but is refused the assignment.
    return DatypBackColorEnabled(type, rtfTicked) && type != FieldPicture;
}

std::int32_t DatypNumber(const char* text)
{
    if (!text)
        return 0;
    char* end = nullptr;
    // The value is read as long long so that the limits can be tested: 3000000000 becomes
    // 2147483647. "12abc" gives 12, since reading stops at the first other character; for "abc" no
    // digit is used, end stays at text and the result is 0.
    const long long value = std::strtoll(text, &end, 10);
    if (end == text)
        return 0;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return std::int32_t(value);
}
