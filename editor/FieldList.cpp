/*
 * Inserts each field at its sorted place, so positions may shift with every addition; field 3 gets
 * id 113.
 */
#include "editor/FieldList.h"

#include <algorithm>

void TSortedFields::AddField(const std::string& name, std::uint16_t number)
{
    // std::string compares as unsigned bytes (char_traits<char>::compare).
    const auto after = std::upper_bound(Fields.begin(), Fields.end(), name,
                                        [](const std::string& n, const TSortedField& f) { return n < f.Name; });
    Fields.insert(after, {name, std::uint16_t(number + FirstFieldId)});
}
