// The arithmetic of record print-outs without a printer: the page frame,
// page numbers and alignment, label cells, table columns and rows, the
// mask's scale.
#include "exchange/recordprint/LabelGrid.h"
#include "exchange/recordprint/MaskScale.h"
#include "exchange/recordprint/PageFrame.h"
#include "exchange/recordprint/TableGeometry.h"
#include "storage/lists/PrintData.h"

#include <gtest/gtest.h>

namespace {

// Offsets and margins meet in one unit: 300 dpi times 0.013837 gives 4.1511 pixels per point, and
// a millimetre is 2.849 points. The left margin of 20 mm is 56.98 points, less the offset of 50 /
// 4.1511 = 12.045, because the device's origin already lies that far inside the paper.
TEST(PageFrame, PointsFromTheDeviceAndTheMargins)
{
    TPrintData layout;
    layout.MarginLeft = 20, layout.MarginRight = 10, layout.MarginTop = 15, layout.MarginBottom = 2;
    // 300 dpi, a printing offset of 50 by 25 pixels, A4's printable 200 x 287 mm.
    const TPageFrame frame = MakePageFrame(TDeviceCaps{300, 300, 50, 25, 200, 287}, layout);
    EXPECT_NEAR(frame.PixelsPerPointX, 4.1511, 1e-4);
    // 7893 is 32767 / 4.1511 with the fraction dropped; one more point would exceed 32767 pixels.
    EXPECT_EQ(frame.WindowExtentX(), 7893);
    EXPECT_NEAR(frame.PageWidth, 569.8, 1e-3);
    EXPECT_NEAR(frame.LeftMargin, 56.98 - 12.045, 1e-2);
    EXPECT_NEAR(frame.RightMargin, 28.49 - 12.045, 1e-2) << "the horizontal offset on both sides";
    EXPECT_NEAR(frame.TopMargin, 42.735 - 6.0225, 1e-2);
    // 2 mm are 5.698 points, less than the vertical offset of 6.0225, so the difference is held at
    // 0 instead of going negative.
    EXPECT_EQ(frame.BottomMargin, 0) << "a margin inside the unprintable edge";
    EXPECT_NEAR(frame.PrintWidth, frame.PageWidth - frame.LeftMargin - frame.RightMargin, 1e-9);
    EXPECT_TRUE(frame.Printable());

    // A resolution of 0 or below falls back to one pixel per point, which keeps later divisions by
    // the scale defined.
    const TPageFrame unknown = MakePageFrame(TDeviceCaps{0, -5, 0, 0, 200, 287}, layout);
    EXPECT_EQ(unknown.PixelsPerPointX, 1.0);
    EXPECT_EQ(unknown.PixelsPerPointY, 1.0);
}

// Both sides must be above 0, but no whole point is required: 0.5 x 0.5 still counts as printable.
TEST(PageFrame, AnAreaOfNothingIsNotPrintable)
{
    struct Case { double width, height; bool printable; } cases[] = {
        {540, 700, true}, {0, 700, false}, {540, 0, false}, {-1, 700, false}, {0.5, 0.5, true},
    };
    for (const Case& c : cases) {
        TPageFrame frame;
        frame.PrintWidth = c.width, frame.PrintHeight = c.height;
        EXPECT_EQ(frame.Printable(), c.printable) << c.width << " x " << c.height;
    }
}

// UseLabelMargins works on a finished frame: it replaces the page margins by the label margins,
// sets right and bottom to 0 and recomputes the print width. The device offset is still taken off:
// 16 mm are 45.584 points, less 36 pixels at 72 dpi, about 36.13 points.
TEST(PageFrame, LabelSheetsStartAtTheLabelMargins)
{
    TPrintData layout;  // top margin 16 mm, left 0.1 mm
    TPageFrame frame = MakePageFrame(TDeviceCaps{72, 72, 0, 36, 210, 297}, layout);
    UseLabelMargins(frame, TDeviceCaps{72, 72, 0, 36, 210, 297}, layout);
    EXPECT_NEAR(frame.LeftMargin, 0.2849, 1e-4);
    EXPECT_NEAR(frame.TopMargin, 45.584 - 36 / (72 * 0.013837), 1e-2);
    EXPECT_EQ(frame.RightMargin, 0);
    EXPECT_EQ(frame.BottomMargin, 0);
    EXPECT_NEAR(frame.PrintWidth, frame.PageWidth - frame.LeftMargin, 1e-9);
}

// 2.5 giving 3 rules out rounding halves to even, and -0.5 giving -1 rules out adding a half and
// taking the floor. 113.96 is a 40 mm column in points.
TEST(PageFrame, RoundingHalvesAwayFromZero)
{
    struct Case { double value; int rounded; } cases[] = {
        {0.5, 1}, {1.5, 2}, {2.5, 3}, {113.96, 114}, {-0.5, -1}, {-2.5, -3}, {2.49, 2}, {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
}

TEST(PageFrame, PageNumbersAndAlignment)
{
    // The flag decides whether the column group, the last argument, follows the page number after
    // a dot; without it the group is ignored.
    EXPECT_EQ(PageNumberText(3, false, 1).str(), "-3-");
    EXPECT_EQ(PageNumberText(2, true, 1).str(), "-2.1-");
    EXPECT_EQ(PageNumberText(1, true, 2).str(), "-1.2-");

    // These codes fit the Windows text alignment values: 2 puts the reference point at the right
    // edge, 6 in the middle. 4 alone also centres, and 8 leaves it at the left.
    struct Align { std::int16_t align; double x; } aligns[] = {{0, 0}, {2, 500}, {6, 250}, {4, 250}, {8, 0}};
    for (const Align& a : aligns)
        EXPECT_EQ(AlignedX(a.align, 500), a.x) << a.align;

    // AlignShift uses other codes than AlignedX: 1 centres and 2 aligns right, while an unknown 7
    // stays left. Half of 100 - 41 is cut to 29, and a text wider than its cell gets a negative
    // shift, (40 - 100) / 2 = -30, so it overhangs evenly.
    struct Shift { int align, width, cx, shift; } shifts[] = {
        {0, 100, 40, 0}, {1, 100, 40, 30}, {1, 100, 41, 29}, {2, 100, 40, 60}, {1, 40, 100, -30}, {7, 100, 40, 0},
    };
    for (const Shift& s : shifts)
        EXPECT_EQ(AlignShift(s.align, s.width, s.cx), s.shift) << s.align << " " << s.cx;
}

// The line is centred in its margin: (40 - 10) / 2 = 15 for the title, and 800 - 12 + (12 - 10) /
// 2 = 789 for the number. The margin must be strictly higher than the font, otherwise the function
// returns false and nothing is to be printed.
TEST(PageFrame, TitleAndNumberOnlyInMarginsHigherThanTheirFont)
{
    TPageFrame frame;
    frame.PageHeight = 800, frame.TopMargin = 40, frame.BottomMargin = 12;
    double y = -1;
    ASSERT_TRUE(TitlePlace(frame, 10, y));
    EXPECT_EQ(y, 15);
    EXPECT_FALSE(TitlePlace(frame, 40, y)) << "a margin as high as the font";
    ASSERT_TRUE(PageNumberPlace(frame, 10, y));
    EXPECT_EQ(y, 789);
    EXPECT_FALSE(PageNumberPlace(frame, 13, y));
}

// Next steps across a row and then down, handing out the cell less its inset on all four sides.
// The second cell starts at 290 + 1, so its text area runs from 291 + 11 = 302 to 291 + 290 - 11 =
// 570. The second row starts at 108, which gives 119.
TEST(LabelGrid, TheDefaultSheet)
{
    TPrintData layout;
    TLabelGrid grid(layout);
    EXPECT_EQ(grid.PerSheet(), 14);
    EXPECT_EQ(grid.Width, 290);
    EXPECT_EQ(grid.Height, 108);
    EXPECT_EQ(grid.InsetX, 11);
    // Row by row: the gap of 1.1 points truncated, no vertical gap.
    const TRect expected[] = {
        {11, 11, 279, 97}, {302, 11, 570, 97}, {11, 119, 279, 205}, {302, 119, 570, 205}, {11, 227, 279, 313},
    };
    grid.NewSheet();
    for (const TRect& r : expected) {
        const TRect area = grid.Next();
        EXPECT_EQ(area, r) << area.left << "," << area.top;
    }
    grid.NewSheet();
    EXPECT_EQ(grid.Next(), expected[0]) << "every sheet starts top left";
}

// The grid raises the counts for itself, while RaiseCounts writes the raised values back into the
// layout, so both must agree on the number of labels.
TEST(LabelGrid, CountsBelowOneCountAsOne)
{
    struct Case { std::int16_t across, down; int perSheet; } cases[] = {{0, 0, 1}, {-3, 4, 4}, {3, 1, 3}};
    for (const Case& c : cases) {
        TPrintData layout;
        layout.LabelsAcross = c.across, layout.LabelsDown = c.down;
        EXPECT_EQ(TLabelGrid(layout).PerSheet(), c.perSheet);
        TLabelGrid::RaiseCounts(layout);
        EXPECT_EQ(layout.LabelsAcross * layout.LabelsDown, c.perSheet);
    }
}

// A width in millimetres becomes rounded points (40 x 2.849 = 113.96, so 114); the text loses the
// inset of 2 on both sides.
TEST(TableGeometry, ColumnsInPoints)
{
    EXPECT_EQ(ColumnPoints(40), 114);
    EXPECT_EQ(ColumnTextWidth(40, 2), 110);
    EXPECT_EQ(ColumnPoints(0), 0);
}

// The result lists the first column of each group. Four columns of 114 make 456 and a fifth would
// reach 570, past 540, so column 4 opens a new group. A sum of exactly 540 still fits, a column
// too wide for the page gets a group of its own, and an empty table yields the single group 0.
TEST(TableGeometry, ColumnGroups)
{
    struct Case {
        std::vector<int> widths;
        double printWidth;
        std::vector<std::int16_t> starts;
    } cases[] = {
        {{114, 114, 114, 114, 114}, 540, {0, 4}},
        {{114, 114, 114}, 540, {0}},
        {{600, 100}, 540, {0, 1}},
        {{100, 600, 100}, 540, {0, 1, 2}},
        {{270, 270, 1}, 540, {0, 2}},
        {{}, 540, {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnGroups(c.widths, c.printWidth), c.starts) << c.widths.size();
}

// The right edge is the smaller of left + width and the print width without its fraction: 456 +
// 114 = 570 is cut to 540.
TEST(TableGeometry, CellsCutAtThePrintWidth)
{
    struct Case { int left, width; double printWidth; int right; } cases[] = {
        {0, 114, 540.5, 114}, {0, 600, 540.5, 540}, {456, 114, 540.5, 540}, {100, 540, 540.5, 540},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellRight(c.left, c.width, c.printWidth), c.right) << c.left << "+" << c.width;
}

// With automatic height the row follows the picture's ratio: 114 points of width times 100 / 200
// gives 57. A client height of 0 would make the ratio vanish, so 1 is used, and 114 / 200 rounds
// to 1. A client width of 0 cannot be divided by, hence the fixed 30 mm, 85 points.
TEST(TableGeometry, PictureCells)
{
    struct Case { float width, height; bool autoHeight; int clientW, clientH, rowHeight; } cases[] = {
        {40, 30, true, 200, 100, 57},
        {40, 40, false, 200, 100, 114},
        {40, 30, true, 200, 0, 1} /* height taken as 1 */,
        {40, 30, true, 0, 100, 85} /* no width: the fixed height */,
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureCellHeight(c.width, c.height, c.autoHeight, c.clientW, c.clientH), c.rowHeight)
            << c.clientW << "x" << c.clientH;
}

TEST(TableGeometry, RowsAndPageBreaks)
{
    // A row higher than the page would never fit and would break pages without end, so 1000 is cut
    // to 679, leaving 21 of the 700 points for the header and the gaps. The result stays at least
    // 1, even where the header is higher than the page.
    struct Clamp { int rh; double printHeight; int header, rowHeight; } clamps[] = {
        {20, 700, 12, 20}, {1000, 700, 12, 679}, {50, 10, 12, 1}, {0, 700, 12, 1},
    };
    for (const Clamp& c : clamps)
        EXPECT_EQ(ClampRowHeight(c.rh, c.printHeight, c.header, 2), c.rowHeight) << c.rh << " on " << c.printHeight;

    // A row needs its height plus the gap of 2 above and below: 18 + 678 + 4 = 700 just fits, and
    // one point lower it does not.
    struct Fit { int y, rh; double printHeight; bool fits; } fits[] = {
        {0, 10, 14, true}, {0, 10, 13.9, false}, {18, 678, 700, true}, {19, 678, 700, false},
    };
    for (const Fit& f : fits)
        EXPECT_EQ(RowFits(f.y, f.rh, 2, f.printHeight), f.fits) << f.y << "+" << f.rh;
}

// The larger of the two ratios wins, so both sides fit: 1080 / 540 = 2 beats 600 / 400 = 1.5. A
// mask that fits exactly or with room to spare yields 0, which ScaleRect takes as no scaling, not
// as a divisor.
TEST(MaskScale, ShrinkOnlyWhatDoesNotFit)
{
    struct Case { TRect extent; double factor; } cases[] = {
        {{0, 0, 300, 200}, 0}, {{0, 0, 1080, 600}, 2}, {{0, 0, 540, 1200}, 1200 / 400.0}, {{0, 0, 540, 400}, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ShrinkFactor(c.extent, 540, 400), c.factor) << c.extent.right;

    EXPECT_EQ(ScaleRect(TRect(100, 40, 250, 60), 0), TRect(100, 40, 250, 60));
    EXPECT_EQ(ScaleRect(TRect(100, 40, 250, 60), 2), TRect(50, 20, 125, 30));
    // Width and height are divided on their own and added to the scaled corner: 149 / 2 = 74 and
    // 50 + 74 = 124, where halving the right edge would give 125. Boxes of equal size thus stay
    // equal wherever they stand.
    EXPECT_EQ(ScaleRect(TRect(101, 41, 250, 61), 2), TRect(50, 20, 124, 30)) << "sizes from the unscaled rectangle";
}

// A title of 100 gets more room to the left when its box holds at least 75 but less than 100. The
// right edge stays, and left becomes right - 100 - 1, so 180 gives 79. At 70 or less the box is
// left as it is.
TEST(MaskScale, TitlesWidenWhenThreeQuartersFit)
{
    struct Case { TRect rect; int titleWidth; int left; } cases[] = {
        {{100, 0, 180, 20}, 100, 79}, {{100, 0, 170, 20}, 100, 100}, {{100, 0, 200, 20}, 100, 100},
        {{100, 0, 100, 20}, 100, 100}, {{100, 0, 175, 20}, 100, 74},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidenTitle(c.rect, c.titleWidth).left, c.left) << c.rect.Width();
}

} // namespace
