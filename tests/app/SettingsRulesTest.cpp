// The sort key a combo box shows and the moves of the tab order dialog.
#include <gtest/gtest.h>

#include "app/SettingsRules.h"

#include <algorithm>
#include <numeric>

namespace {

// Builds a head in which just the given fields are marked as in use.
KLXDataFileHead HeadUsing(std::initializer_list<int> fields)
{
    KLXDataFileHead head;
    for (int field : fields)
        head.Layouts[field].InUse = 1;
    return head;
}

TEST(SortKeys, AKeyShowsItsFieldOrTheFirstInUse)
{
    // A stored key counts only if its field is in use. With fields 3 and 5, key 4 and key 64 both
    // fall back to 3, while 5 stays. Without any field the result is -1.
    const struct {
        std::initializer_list<int> used;
        std::uint16_t stored;
        int shown;
    } cases[] = {
        {{0, 1, 2}, 2, 2},   {{0, 1, 2}, 64, 0},  {{3, 5}, 64, 3},
        {{3, 5}, 4, 3},      {{3, 5}, 5, 5},      {{}, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownSortKey(HeadUsing(c.used), c.stored), c.shown) << c.stored;
}

// Indexed by field, holding the position of that field; at the start field n is at position n.
struct TabOrder {
    std::uint16_t tabs[KLXFieldCount];
    TabOrder() { std::iota(std::begin(tabs), std::end(tabs), std::uint16_t(0)); }
};

TEST(TabMoves, LinesFollowThePositionsAndMoveOneLineAtATime)
{
    // The moves of a row act on one order in turn, and each line number counts in the list the
    // previous move left. {2, -1} and then {1, -1} carry field 2 to the top.
    const struct {
        std::vector<std::uint16_t> used;
        std::vector<std::pair<int, int>> moves;  // line, step
        std::vector<std::uint16_t> lines;
    } cases[] = {
        {{0, 1, 2}, {{2, -1}}, {0, 2, 1}},
        {{0, 1, 2}, {{2, -1}, {1, -1}}, {2, 0, 1}},
        {{0, 1, 2}, {{0, 1}}, {1, 0, 2}},
        // Gaps in the positions: one line, not more.
        {{0, 5, 9, 10}, {{3, -1}}, {0, 5, 10, 9}},
        {{0, 5, 9, 10}, {{0, 1}}, {5, 0, 9, 10}},
    };
    for (const auto& c : cases) {
        TabOrder order;
        for (const auto& [line, step] : c.moves)
            EXPECT_TRUE(MoveTabLine(order.tabs, c.used, line, step));
        EXPECT_EQ(TabLines(order.tabs, c.used), c.lines);
    }
}

TEST(TabMoves, NoMoveBeyondTheEnds)
{
    const std::vector<std::uint16_t> used{0, 1, 2};
    // The first two would leave the list at its ends; lines -1 and 3 do not exist. A refused move
    // must also leave the order untouched.
    const std::pair<int, int> refused[] = {{0, -1}, {2, 1}, {-1, 1}, {3, -1}};
    for (const auto& [line, step] : refused) {
        TabOrder order;
        EXPECT_FALSE(MoveTabLine(order.tabs, used, line, step)) << line << " " << step;
        EXPECT_EQ(TabLines(order.tabs, used), used);
    }
}

TEST(TabMoves, EqualPositionsKeepTheFieldOrder)
{
    TabOrder order;
    order.tabs[4] = 1;
    order.tabs[1] = 1;
    EXPECT_EQ(TabLines(order.tabs, {0, 1, 4}), (std::vector<std::uint16_t>{0, 1, 4}));
    order.tabs[0] = 0xFFFF;  // signed: before every other
    EXPECT_EQ(TabLines(order.tabs, {0, 1, 4}), (std::vector<std::uint16_t>{0, 1, 4}));
    // The positions are now 5 for field 0 and 1 for fields 1 and 4, so field 0 goes last and the
    // equal pair stays in field order.
    order.tabs[0] = 5;
    EXPECT_EQ(TabLines(order.tabs, {0, 1, 4}), (std::vector<std::uint16_t>{1, 4, 0}));
}

} // namespace
