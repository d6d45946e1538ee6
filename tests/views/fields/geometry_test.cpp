// The mask's arithmetic: titles, extent, shifting, new fields, line counts,
// corrections of moved fields and the tab order.
#include "views/fields/MaskGeometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sets just the four members that the title cases vary. The offsets default to zero, so a case can
// check the plain position first and the shifted one after it.
KLXFieldInfoStruct FieldAt(TRect rect, std::uint16_t position, std::int16_t dx = 0, std::int16_t dy = 0)
{
    KLXFieldInfoStruct layout;
    layout.WindowRect = rect;
    layout.TitlePosition = position;
    layout.TitleX = dx;
    layout.TitleY = dy;
    return layout;
}

TEST(TitlePlacement, EachPositionAgainstTheFieldWithItsOffsets)
{
    const TRect field(100, 50, 200, 70);
    const TSize title(40, 12);
    // With the field at 100..200 by 50..70 and a title of 40 by 12, position 0 ends at the field's
    // left edge (100 - 40 = 60) and 1 starts at its right edge. Positions 2 to 4 sit above it (50
    // - 12 = 38) and 5 to 7 below it, each time left, centred (100 + (100 - 40) / 2 = 130) and
    // right (200 - 40 = 160). Values from 8 up fall back to 0,0.
    struct Case {
        std::uint16_t position;
        int x, y;
    } cases[] = {
        {0, 60, 50}, {1, 200, 50}, {2, 100, 38}, {3, 130, 38},
        {4, 160, 38}, {5, 100, 70}, {6, 130, 70}, {7, 160, 70},
        {8, 0, 0}, {0xFFFF, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceTitle(FieldAt(field, c.position), title), TRect(c.x, c.y, c.x + 40, c.y + 12))
            << "position " << c.position;
        // The offsets are added after the position is chosen, in the fallback too: position 8
        // gives a title at -4,4.
        EXPECT_EQ(PlaceTitle(FieldAt(field, c.position, -4, 4), title), TRect(c.x - 4, c.y + 4, c.x + 36, c.y + 16))
            << "position " << c.position << " with the default offsets";
    }
}

// Rounding down would give -8 and a left edge of 92, one pixel off.
TEST(TitlePlacement, CentringDividesTowardsZeroLikeTheLayouts)
{
    // A title wider than its field: (R - L - cx) / 2 = -15 / 2 = -7.
    EXPECT_EQ(PlaceTitle(FieldAt(TRect(100, 50, 125, 70), 3), TSize(40, 12)).left, 93);
}

TEST(MaskExtent, GrowsOverEveryRectangle)
{
    // The start value has to lose against a real rectangle on all four sides. A zero rectangle
    // would not do: it would hold left and top at 0 here, where 10 and 30 are expected.
    TRect extent = EmptyMaskExtent;
    GrowExtent(extent, TRect(20, 30, 50, 60));
    GrowExtent(extent, TRect(10, 40, 40, 90));
    EXPECT_EQ(extent, TRect(10, 30, 50, 90));
}

TEST(MaskShift, NeverLeftOfOrAboveTheOriginNorPastTheLayoutsCoordinates)
{
    // Each axis is limited by itself. A negative shift stops at minus the extent's left or top, so
    // -30 becomes -20. A positive one stops where right or bottom would pass 32767: 400 + 32000
    // still fits, 400 + 32500 does not.
    const TRect extent(20, 30, 400, 500);
    struct Case {
        TPoint wished, moved;
    } cases[] = {
        {{-30, 0}, {-20, 0}},
        {{0, -31}, {0, -30}},
        {{-5, -5}, {-5, -5}},
        {{10, 20}, {10, 20}},
        {{32000, 0}, {32000, 0}},
        {{32500, 0}, {32767 - 400, 0}},
        {{0, 32500}, {0, 32767 - 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampMaskShift(extent, c.wished), c.moved) << c.wished.x << "," << c.wished.y;
    EXPECT_EQ(ClampMaskShift(EmptyMaskExtent, TPoint(10, 10)), TPoint()) << "an empty mask does not move";
}

TEST(NewFields, StackAQuarterFieldHeightApart)
{
    // The height also sets the gap between fields: 26 / 4 = 6 in whole numbers. A negative line
    // height still gives a field one pixel high.
    const int height = NewFieldHeight(16);
    EXPECT_EQ(height, 26);
    EXPECT_EQ(NewFieldHeight(-20), 1);
    // Three fields of a new document, origin at y 7.
    const int first = NewFieldTop(0, 50, height, 7);
    EXPECT_EQ(first, 7 + 50 + 6);
    // NewFieldTop adds the origin itself, so the 7 already in first is taken off before the call:
    // 63 - 7 + 26 = 82, then 82 + 6 + 7 = 95.
    const int second = NewFieldTop(first - 7 + height, 0, height, 7);
    EXPECT_EQ(second, first + height + 6);
    // Below a title that ends at 200, with no extra gap.
    EXPECT_EQ(NewFieldTop(200, 0, height, 0), 206);
}

TEST(LineCount, FromTheClientHeightLessTheMargins)
{
    // Client height and both margins (2 * 5 = 10) are divided by the line height separately, then
    // subtracted. For 40 and 4 this gives 10 - 2 = 8, while subtracting first would give 30 / 4 =
    // 7. A result below 1 becomes 1.
    struct Case {
        int client, line, lines;
    } cases[] = {
        {26, 16, 1},   // 26/16 = 1, 10/16 = 0
        {58, 16, 3},   // 3 - 0
        {0, 16, 1},    // not positive: 1
        {40, 4, 8},    // 10 - 2
        {8, 4, 1},     // 2 - 2: equal quotients
        {30, 0, 20},   // a line height of 0 counts as 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineCountFor(c.client, c.line, 5), c.lines) << c.client << "/" << c.line;
}

TEST(MovedFields, KeepTheirFixedSizeAndStayOnTheMask)
{
    // An empty fixed size leaves the field's size free. A fixed one is restored from the top left
    // corner. A negative left or top moves the whole rectangle, so -8..32 becomes 0..40 and stays
    // 40 wide.
    struct Case {
        TRect moved;
        TSize fixed;
        TRect corrected;
        bool changed;
    } cases[] = {
        {{10, 10, 50, 30}, {}, {10, 10, 50, 30}, false},
        {{-8, 10, 32, 30}, {}, {0, 10, 40, 30}, true},
        {{10, -3, 50, 17}, {}, {10, 0, 50, 20}, true},
        {{10, 10, 90, 60}, {16, 16}, {10, 10, 26, 26}, true},
        {{-5, -5, 11, 11}, {16, 16}, {0, 0, 16, 16}, true},
        {{10, 10, 26, 26}, {16, 16}, {10, 10, 26, 26}, false},
    };
    for (const Case& c : cases) {
        // CorrectFieldRect changes its argument in place and returns whether it did, so it works
        // on a copy.
        TRect rect = c.moved;
        EXPECT_EQ(CorrectFieldRect(rect, c.fixed), c.changed);
        EXPECT_EQ(rect, c.corrected);
    }
}

// The slots in stops are the ones that accept the focus. Next and Previous build the order anew on
// each call, so a test may change positions or stops between calls.
class TabOrder : public ::testing::Test {
protected:
    std::uint16_t positions[FieldSlotCount] = {};
    std::vector<int> stops;

    bool CanStop(int slot) const { return std::find(stops.begin(), stops.end(), slot) != stops.end(); }
    int Next(int slot)
    {
        order.Build(positions);
        return order.Next(slot, [this](int s) { return CanStop(s); });
    }
    int Previous(int slot)
    {
        order.Build(positions);
        return order.Previous(slot, [this](int s) { return CanStop(s); });
    }
    TTabOrder order;
};

TEST_F(TabOrder, EqualPositionsKeepSlotOrder)
{
    // The odd slots share position 1 and the even ones position 2, so the sort has to be stable.
    // The 32 odd slots come first, which puts slot 0 at index 32, and FindTabIndex leads back from
    // slot to index.
    for (int n = 0; n < FieldSlotCount; ++n)
        positions[n] = std::uint16_t(n % 2 ? 1 : 2);
    order.Build(positions);
    ASSERT_EQ(order.Elements().size(), std::size_t(FieldSlotCount));
    EXPECT_EQ(order.Elements()[0].Slot, 1);
    EXPECT_EQ(order.Elements()[1].Slot, 3);
    EXPECT_EQ(order.Elements()[32].Slot, 0);
    EXPECT_EQ(order.FindTabIndex(0), 32);
}

TEST_F(TabOrder, WrapsRoundAndSkipsFieldsThatTakeNoStop)
{
    // The order starts 5, 2, 9. The other slots follow at position 10 and have to be passed over
    // on the way round from 9 to 5.
    positions[5] = 0, positions[2] = 1, positions[9] = 2;
    for (int n = 0; n < FieldSlotCount; ++n)
        if (n != 5 && n != 2 && n != 9)
            positions[n] = 10;
    stops = {5, 2, 9};
    EXPECT_EQ(Next(5), 2);
    EXPECT_EQ(Next(2), 9);
    EXPECT_EQ(Next(9), 5) << "from the last to the first";
    EXPECT_EQ(Previous(5), 9) << "from the first to the last";
    EXPECT_EQ(Previous(9), 2);
    stops = {2};
    EXPECT_EQ(Next(2), 2) << "a single stop keeps the focus";
    EXPECT_EQ(Previous(2), 2);
    // The search ends after one full round. The starting slot is itself a candidate, as the single
    // stop shows, and -1 means that no slot accepted.
    stops = {};
    EXPECT_EQ(Next(2), -1);
}

} // namespace
