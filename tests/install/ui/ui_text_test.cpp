// What the percent controls draw and what Program Manager is sent.
#include "install/ui/PercentGeometry.h"
#include "install/ui/ProgmanCommand.h"

#include <gtest/gtest.h>

namespace {

// The bar leaves 6 pixels free on either side: a width of 200 has 188 to fill, from 6 to 194. The
// texts cut the fraction off and do not round, so 33.9 reads 33 %.
TEST(PercentGeometry, BarAndTexts)
{
    EXPECT_EQ(BarRight(200, 50), 100) << "188 * 0.5 + 6";
    EXPECT_EQ(BarRight(200, 0), 6);
    EXPECT_EQ(BarRight(200, 100), 194);
    EXPECT_EQ(PercentBarText(0), "") << "a bar at 0 shows nothing";
    EXPECT_EQ(PercentWindowText(0), "0 % ...") << "a popup shows 0 too";
    EXPECT_EQ(PercentBarText(33.9), "33 %");
    EXPECT_EQ(PercentWindowText(100), "100 % ...");
}

// The sums are 30, 60 and 90; the fourth would be 120 and is held at 100.
TEST(PercentGeometry, StepsStopAtAHundred)
{
    double value = 0;
    for (int i = 0; i < 4; ++i)
        value = SteppedValue(value, 30);
    EXPECT_EQ(value, 100);
    EXPECT_EQ(PercentBarText(value), "100 %");
}

// An argument with a blank, comma, bracket or parenthesis is put in quotes, and a plain one stays
// bare. Quotes inside an argument are dropped, as they would end it early: "Zitat" (1) is sent as
// "Zitat (1)". A group without items still gives its CreateGroup command.
TEST(ProgmanCommand, GroupsItemsAndQuotes)
{
    struct Case {
        const char* what;
        std::string group;
        std::vector<ProgmanItem> items;
        std::string command;
    } cases[] = {
        {"no items", "Programmgruppe", {}, "[CreateGroup(Programmgruppe)]"},
        {"two items", "Gruppe", {{"c:\\app\\a.exe", "A"}, {"c:\\app\\b.exe", "B"}},
         "[CreateGroup(Gruppe)][AddItem(c:\\app\\a.exe,A)][AddItem(c:\\app\\b.exe,B)]"},
        {"blanks and commas stay one argument", "Meine Gruppe", {{"c:\\mein programm\\a.exe", "A, B"}},
         "[CreateGroup(\"Meine Gruppe\")][AddItem(\"c:\\mein programm\\a.exe\",\"A, B\")]"},
        {"brackets and quotes cannot end the command", "G]ruppe", {{"c:\\a.exe", "\"Zitat\" (1)"}},
         "[CreateGroup(\"G]ruppe\")][AddItem(c:\\a.exe,\"Zitat (1)\")]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgmanCommand(c.group, c.items), c.command) << c.what;
}

}  // namespace
