// The size and place of a picture in the printable area, by the page
// setup's picture flags.
#include <gtest/gtest.h>

#include "exchange/print/PicturePlacement.h"
#include "storage/text/StoredForms.h"

namespace {

using namespace PictureFlag;

// The flags choose the size, and the space left over is split evenly on both sides. A 200 x 100
// picture in 500 x 700 takes the full width, so its height is 250 and Y is (700 - 250) / 2 = 225.
// In 500 x 200 the height binds instead: W is 400 and X is 50. Without KeepAspect the area itself
// is used, rounded to the nearest whole number (700.6 to 701).
TEST(PicturePlacement, SizesAndPlaces)
{
    const struct {
        std::uint16_t flags;
        double width, height;
        std::int32_t dw, dh;
        double fixedW, fixedH;
        TPicturePlace place;
    } cases[] = {
        {FitPage | KeepAspect, 500, 700, 200, 100, 100, 100, {true, 0, 225, 500, 250}},
        {FitPage | KeepAspect, 500, 700, 100, 200, 100, 100, {true, 75, 0, 350, 700}},
        {FitPage | KeepAspect, 500, 200, 200, 100, 100, 100, {true, 50, 0, 400, 200}},
        {FitPage, 500.4, 700.6, 30, 10, 100, 100, {true, 0, 0, 500, 701}},
        {FixedSize, 600, 600, 10, 10, 100, 100, {true, 158, 158, 285, 285}},
    };
    for (const auto& c : cases) {
        const TPicturePlace place = PlacePicture(c.flags, c.width, c.height, c.dw, c.dh, c.fixedW, c.fixedH);
        EXPECT_TRUE(place.Draw);
        EXPECT_EQ(place.X, c.place.X) << c.dw << "x" << c.dh;
        EXPECT_EQ(place.Y, c.place.Y) << c.dw << "x" << c.dh;
        EXPECT_EQ(place.W, c.place.W) << c.dw << "x" << c.dh;
        EXPECT_EQ(place.H, c.place.H) << c.dw << "x" << c.dh;
    }
}

// Both sides are divided by the one factor wf / 500, which keeps the ratio of the fixed size;
// cutting the width alone would distort it.
TEST(PicturePlacement, AFixedSizeWiderThanTheAreaShrinksBothSides)
{
    const double wf = double(MMToPoints(300)), hf = double(MMToPoints(100));
    const TPicturePlace place = PlacePicture(FixedSize, 500, 700, 10, 10, 300, 100);
    EXPECT_EQ(place.W, 500);
    EXPECT_EQ(place.H, int(hf / (wf / 500) + 0.5));
}

// A zero or negative side of the area, or an empty picture, gives Draw false for each flag set
// tried here.
TEST(PicturePlacement, NothingIsDrawnWithoutAreaOrPicture)
{
    const struct {
        double width, height;
        std::int32_t dw, dh;
        double fixedW;
    } empty[] = {{0, 700, 10, 10, 100}, {500, 0, 10, 10, 100}, {-1, 700, 10, 10, 100},
                 {500, 700, 0, 10, 100}, {500, 700, 10, 0, 100}};
    for (const auto& e : empty)
        for (std::uint16_t flags : {std::uint16_t(FitPage | KeepAspect), FitPage, FixedSize})
            EXPECT_FALSE(PlacePicture(flags, e.width, e.height, e.dw, e.dh, e.fixedW, 100).Draw)
                << flags << " " << e.width << "x" << e.height << " " << e.dw << "x" << e.dh;
    // The fixed width counts only under FixedSize: the same 0 leaves a FitPage picture drawn.
    EXPECT_FALSE(PlacePicture(FixedSize, 500, 700, 10, 10, 0, 100).Draw) << "a fixed width of 0";
    EXPECT_TRUE(PlacePicture(FitPage, 500, 700, 10, 10, 0, 100).Draw) << "the fixed size is not used";
}

} // namespace
