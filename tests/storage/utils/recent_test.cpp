/*
 * Covers the list of recently used files, which holds at most five names in lower case with the
 * oldest in front. Strings builds the lists that are passed in or compared.
 */
#include "storage/utils/RecentFiles.h"

#include <gtest/gtest.h>

namespace {

std::vector<string> Strings(std::initializer_list<const char*> texts)
{
    std::vector<string> list;
    for (const char* t : texts)
        list.push_back(t);
    return list;
}

TEST(RecentFiles, ReadsTheNonEmptyValuesInLowerCase)
{
    EXPECT_EQ(RecentFilesFromValues(Strings({"C:\\DATEN\\ADRESSEN.KLX", "", "c:\\\xC4RZTE.KLX", "", ""})),
              Strings({"c:\\daten\\adressen.klx", "c:\\\xC4rzte.klx"}));
}

TEST(RecentFiles, SixthFileDropsTheOldest)
{
    std::vector<string> list = Strings({"a.klx", "b.klx", "c.klx", "d.klx", "e.klx"});
    AddRecentFile(list, "F.KLX");
    EXPECT_EQ(list, Strings({"b.klx", "c.klx", "d.klx", "e.klx", "f.klx"}));
}

TEST(RecentFiles, ListedFileKeepsItsPlaceInAnyCase)
{
    std::vector<string> list = Strings({"c:\\daten\\adressen.klx", "c:\\b.klx"});
    // Names are compared without regard to case, and a known file is not moved to the end. Empty
    // and null names are ignored.
    AddRecentFile(list, "C:\\Daten\\ADRESSEN.klx");
    EXPECT_EQ(list, Strings({"c:\\daten\\adressen.klx", "c:\\b.klx"}));
    AddRecentFile(list, "c:\\neu.klx");
    EXPECT_EQ(list.back(), "c:\\neu.klx");
    AddRecentFile(list, "");
    AddRecentFile(list, nullptr);
    EXPECT_EQ(list.size(), 3u);
}

TEST(RecentFiles, MenuTexts)
{
    EXPECT_EQ(RecentFileMenuText(0, "c:\\daten\\adressen.klx"), "&1 c:\\daten\\adressen.klx");
    // The index counts from 0 but the menu from 1. An ampersand in the name is doubled, as a
    // single one would mark a shortcut key.
    EXPECT_EQ(RecentFileMenuText(4, "c:\\a&b.klx"), "&5 c:\\a&&b.klx");
}

TEST(RecentFiles, LowerCaseLeavesUmlauts)
{
    EXPECT_EQ(LowerCaseAZ("\xC4\xD6\xDC \xDF AZ az [@]"), "\xC4\xD6\xDC \xDF az az [@]");
}

}  // namespace
