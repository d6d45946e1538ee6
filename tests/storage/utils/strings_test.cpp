/*
 * Checks the string tables behind the program's texts: the fixture table against the texts it was
 * made from, and the compiled table for order, length and lookup. The compiled table then serves
 * as the reference for LoadResString, which has to give the same bytes for each id in it and a
 * null string for an id outside it.
 */
#include "storage/utils/FileLookup.h"
#include "storage/utils/ResString.h"
#include "strings_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

TEST(StringTable, GeneratorKeepsTheBytes)
{
    ASSERT_EQ(std::size(fixtureTable), std::size(fixtureStrings));
    for (std::size_t i = 0; i < std::size(fixtureStrings); ++i) {
        EXPECT_EQ(fixtureTable[i].id, fixtureStrings[i].id);
        EXPECT_EQ(std::string(fixtureTable[i].text), fixtureStrings[i].bytes) << fixtureStrings[i].id;
    }
}

TEST(StringTable, CompiledTableIsOrderedAndShort)
{
    auto table = CompiledStringTable();
    ASSERT_FALSE(table.empty());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_LE(std::strlen(table[i].text), MaxResStringLength) << table[i].id;
        if (i > 0) {
            // Strictly ascending, so an id can't occur twice either.
            EXPECT_LT(table[i - 1].id, table[i].id);
        }
    }
    EXPECT_STREQ(FindCompiledString(UntitledPrefixId), "UNBEN");
    EXPECT_EQ(FindCompiledString(65500), nullptr);
}

// On Win32 the texts come from the executable's STRINGTABLE: each must be
// the compiled table's, byte for byte.
TEST(StringTable, LoadResStringGivesEveryTextOfTheTable)
{
    for (const StringTableEntry& entry : CompiledStringTable()) {
        // Starts with other text, so a load that leaves it untouched fails.
        string out = "alt";
        EXPECT_EQ(LoadResString(out, entry.id).str(), std::string(entry.text)) << entry.id;
        EXPECT_EQ(LoadResString(entry.id).str(), std::string(entry.text)) << entry.id;
    }
}

TEST(StringTable, UnknownIdGivesEmpty)
{
    string out = "alt";
    EXPECT_TRUE(LoadResString(out, 65500).is_null());
    EXPECT_TRUE(out.is_null());
}

}  // namespace
