// The background painting's arithmetic: gradient bands and picture tiles.
#include "views/mask/BackgroundGeometry.h"

#include <gtest/gtest.h>

namespace {

// The arithmetic is called directly, without a window, and compared with bands and tiles worked
// out by hand. Colours are built with red in the lowest byte, as in a COLORREF. Rectangles that do
// not start at zero, remainders and empty sizes cover the edges.
std::uint32_t Rgb(int r, int g, int b)
{
    return std::uint32_t(r | g << 8 | b << 16);
}

TEST(BackgroundGeometry, GradientBandsStepEvenlyFromStartToEnd)
{
    // The step is the colour difference divided by bands - 1. For 24 rows that is 3 bands: red 5 /
    // 2 = 2, so the last band has 4.
    const struct {
        int height;
        std::uint32_t start, end;
        std::size_t bands;
        std::uint32_t last;
    } cases[] = {
        {100, Rgb(0, 0, 0), Rgb(255, 0, 0), 13, Rgb(252, 0, 0)},   // 12 bands and a remainder; step 21
        {8, Rgb(10, 20, 30), Rgb(200, 200, 200), 1, Rgb(10, 20, 30)},
        {1, Rgb(10, 20, 30), Rgb(200, 200, 200), 1, Rgb(10, 20, 30)},
        {16, Rgb(255, 255, 0), Rgb(0, 0, 255), 2, Rgb(0, 0, 255)},
        {24, Rgb(0, 100, 0), Rgb(5, 0, 0), 3, Rgb(4, 0, 0)},       // steps truncate towards zero
    };
    for (const auto& c : cases) {
        const auto bands = GradientBands(TRect(0, 5, 50, 5 + c.height), c.start, c.end);
        ASSERT_EQ(bands.size(), c.bands) << c.height;
        EXPECT_EQ(bands.front().Color, c.start);
        EXPECT_EQ(bands.back().Color, c.last) << c.height;
        // The first band keeps its full 8 rows even when the rectangle is 1 high; bands are not
        // clipped.
        EXPECT_EQ(bands.front().Rect, TRect(0, 5, 50, 13));
        EXPECT_EQ(bands.back().Rect.top, 5 + 8 * int(c.bands - 1));
    }
    EXPECT_TRUE(GradientBands(TRect(0, 0, 50, 0), 0, 0).empty());
}

TEST(BackgroundGeometry, TilesRepeatFromTheCornerAndAreClipped)
{
    // Tiles run row by row, so index 3 ends the first row and index 7 the second.
    const auto tiles = PictureTiles(TRect(0, 0, 100, 50), 30, 40);
    ASSERT_EQ(tiles.size(), 8u) << "4 columns, 2 rows";
    EXPECT_EQ(tiles[0], TRect(0, 0, 30, 40));
    EXPECT_EQ(tiles[3], TRect(90, 0, 100, 40)) << "the last column 10 wide";
    EXPECT_EQ(tiles[7], TRect(90, 40, 100, 50));
}

TEST(BackgroundGeometry, APictureWithoutWidthOrHeightGivesNoTiles)
{
    for (auto size : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, 10}})
        EXPECT_TRUE(PictureTiles(TRect(0, 0, 100, 100), size.first, size.second).empty());
}

TEST(BackgroundGeometry, TheScrollOffsetGrowsTheRectangle)
{
    // The sign of the offset does not matter: -5 widens 10 to 15, and 7 makes 20 into 27.
    EXPECT_EQ(GrowByOffset(TRect(0, 0, 10, 20), TPoint(-5, 7)), TRect(0, 0, 15, 27));
}

}  // namespace
