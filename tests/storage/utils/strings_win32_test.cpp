// The STRINGTABLE of the fixture texts, compiled by the resource compiler
// into this executable, against the bytes and their meaning in code page
// 1252.
#include "storage/utils/ResString.h"
#include "strings_fixture.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(StringTableResources, UmlautsAndEscapesComeOutRight)
{
    for (const FixtureString& s : fixtureStrings) {
        EXPECT_EQ(LoadResString(s.id).str(), s.bytes) << s.id;
        wchar_t wide[MaxResStringLength + 1];
        int n = LoadStringW(GetModuleHandleW(nullptr), s.id, wide, static_cast<int>(std::size(wide)));
        EXPECT_EQ(std::wstring(wide, n > 0 ? n : 0), s.unicode) << s.id;
    }
}

TEST(StringTableResources, AnsiCodePageIs1252)
{
    EXPECT_EQ(GetACP(), 1252u);
}

}  // namespace
