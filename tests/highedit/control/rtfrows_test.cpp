// Table rows found in the control's RTF, made like another and marked as
// table paragraphs.
#include <gtest/gtest.h>

#include "highedit/control/RtfRows.h"

namespace {

// As the control writes them: a cell's text right after the last number.
const std::string Two = "{\\rtf1 vor\\par\n\\trowd\\trgaph108\\cellx4535\\cellx9071 A\\cell \\cell \\row\n"
                        "\\trowd\\trgaph108\\cellx9071B\\cell \\row\n\\pard nach\\par}";

TEST(RtfRows, RowsAreFoundInTheirOrder)
{
    const struct {
        const char* name;
        std::string rtf;
        std::size_t index;
        std::string row; // empty: none
        int cells;
    } cases[] = {
        {"the first", Two, 0, "\\trowd\\trgaph108\\cellx4535\\cellx9071 A\\cell \\cell \\row", 2},
        {"the second", Two, 1, "\\trowd\\trgaph108\\cellx9071B\\cell \\row", 1},
        {"beyond the last", Two, 2, "", 0},
        {"an escaped backslash is text", "{\\rtf1 \\\\trowd\\cellx5\\row}", 0, "", 0},
        {"a row never ended", "{\\rtf1 \\trowd\\cellx5 A\\cell}", 0, "", 0},
        {"no cells", "{\\rtf1 \\trowd\\row}", 0, "", 0},
    };
    for (const auto& test : cases) {
        // Rows count from 0, so index 2 of a text with two rows finds none.
        const TRtfRow row = FindRtfRow(test.rtf, test.index);
        if (test.row.empty()) {
            EXPECT_EQ(row.Start, std::string::npos) << test.name;
            continue;
        }
        ASSERT_NE(row.Start, std::string::npos) << test.name;
        // Start is at \trowd and End just behind \row; the line break after it doesn't belong to
        // the row.
        EXPECT_EQ(test.rtf.substr(row.Start, row.End - row.Start), test.row) << test.name;
        EXPECT_EQ(row.Cells, test.cells) << test.name;
    }
}

TEST(RtfRows, AnEmptyRowHasTheSameCells)
{
    // The cell edges are kept, the "A" is dropped and \intbl is added.
    EXPECT_EQ(EmptyRowLike(Two, FindRtfRow(Two, 0)), "\\trowd\\trgaph108\\cellx4535\\cellx9071\\intbl\\cell \\cell \\row\n");
}

TEST(RtfRows, EveryRowIsMarkedOnce)
{
    std::string rtf = Two;
    MarkTableParagraphs(rtf);
    // The mark goes in behind the last \cellx number. In the second row the text follows that
    // number directly, so the mark must bring its own blank: without it, "\intblB" would be read
    // as one control word.
    EXPECT_EQ(rtf, "{\\rtf1 vor\\par\n\\trowd\\trgaph108\\cellx4535\\cellx9071 \\intbl A\\cell \\cell \\row\n"
                   "\\trowd\\trgaph108\\cellx9071\\intbl B\\cell \\row\n\\pard nach\\par}");
    const std::string once = rtf;
    // A second run must recognise the marks and leave the text as it is.
    MarkTableParagraphs(rtf);
    EXPECT_EQ(rtf, once);
}

} // namespace
