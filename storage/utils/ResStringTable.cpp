/*
 * Builds the text table from kx_strings.inc and finds entries in it by bisection; the
 * LoadResString that returns by value hands over to the one that fills a given string.
 */
#include "storage/utils/ResString.h"

#include <algorithm>

namespace {

constexpr StringTableEntry table[] = {
#define KX_STRING(id, text) {id, text},
#include "kx_strings.inc"
#undef KX_STRING
};

// The generator writes the entries by ascending id, so lookup can bisect.
static_assert(std::ranges::is_sorted(table, {}, &StringTableEntry::id));

}  // namespace

std::span<const StringTableEntry> CompiledStringTable()
{
    return table;
}

const char* FindCompiledString(std::uint16_t id)
{
    auto it = std::ranges::lower_bound(table, id, {}, &StringTableEntry::id);
    // lower_bound stops at the first id not below the wanted one, so an id missing from the table
    // shows only in the comparison.
    return it != std::end(table) && it->id == id ? it->text : nullptr;
}

string LoadResString(std::uint16_t id)
{
    string text;
    return LoadResString(text, id);
}
