// Print-out pages: wrapping, alignment, tabs and page breaks, measured in a
// font of fixed width (10 pixels a character; font 1 is twice as high).
#include <gtest/gtest.h>

#include "highedit/control/PrintLayout.h"

#include <string>
#include <vector>

namespace {

// The two metrics are the heights above and below the baseline. Font 0 gives lines of 10 with the
// first baseline at 8 and the next at 18; font 1 gives lines of 20.
class TFixedMeasure : public TTextMeasure {
public:
    int Width(int, const std::string& text) override { return int(text.size()) * 10; }
    TFontMetrics Metrics(int font) override { return font == 1 ? TFontMetrics{16, 4} : TFontMetrics{8, 2}; }
};

TPrintParagraph Paragraph(std::vector<TPrintRun> runs, TAlignment alignment = TAlignment::Left)
{
    TPrintParagraph paragraph;
    paragraph.Runs = std::move(runs);
    paragraph.Alignment = alignment;
    return paragraph;
}

// "page:x,baseline:text" for every piece, one after another.
std::string Render(const TPrintLayout& layout)
{
    std::string out;
    for (const TPlacedText& piece : layout.Pieces)
        out += std::to_string(piece.Page) + ":" + std::to_string(piece.X) + "," + std::to_string(piece.Baseline) + ":"
               + piece.Text + "|";
    return out + std::to_string(layout.Pages);
}

TEST(PrintLayout, WrapsAlignsAndBreaksPages)
{
    TPrintParagraph indented = Paragraph({{"aa bb", 0}});
    indented.LeftIndent = 20;
    // A paragraph without runs has no text to measure, so its own Font sets the height. Between
    // "a" and "b" it takes 20 pixels, which puts the baseline of "b" at 10 + 20 + 8 = 38.
    TPrintParagraph empty;
    empty.Font = 1;
    const struct {
        const char* name;
        std::vector<TPrintParagraph> paragraphs;
        // Width, height and the distance between tab stops. A width of 75 holds "aaa bbb" (70)
        // although the space behind it would reach 80, since trailing spaces do not count; a width
        // of 65 wraps before "bbb".
        TPageArea area;
        // A word split over two runs wraps as one: "xx " and "Auftrag" need 100 of 75 pixels, so
        // both halves move down. After "aaaaa" the next tab stop is 100, past the width of 60, so
        // a new line starts. With no room at all, a line still takes one character and a page one
        // line, so the layout always gets on.
        std::string expected;
    } cases[] = {
        {"wraps at spaces", {Paragraph({{"aaa bbb ccc", 0}})}, {65, 100, 50}, "0:0,8:aaa |0:0,18:bbb |0:0,28:ccc|1"},
        {"fills a line", {Paragraph({{"aaa bbb ccc", 0}})}, {75, 100, 50}, "0:0,8:aaa |0:40,8:bbb |0:0,18:ccc|1"},
        {"breaks pages", {Paragraph({{"aaa bbb ccc", 0}})}, {65, 25, 50}, "0:0,8:aaa |0:0,18:bbb |1:0,8:ccc|2"},
        {"right", {Paragraph({{"ab", 0}}, TAlignment::Right)}, {100, 100, 50}, "0:80,8:ab|1"},
        {"right without trailing spaces", {Paragraph({{"ab  ", 0}}, TAlignment::Right)}, {100, 100, 50}, "0:80,8:ab  |1"},
        {"centre", {Paragraph({{"ab", 0}}, TAlignment::Center)}, {100, 100, 50}, "0:40,8:ab|1"},
        {"a word wider than the line", {Paragraph({{"abcdefghij", 0}})}, {45, 100, 50}, "0:0,8:abcd|0:0,18:efgh|0:0,28:ij|1"},
        {"a word across runs stays whole",
         {Paragraph({{"xx Auf", 0}, {"trag", 1}})},
         {75, 100, 50},
         "0:0,8:xx |0:0,26:Auf|0:30,26:trag|1"},
        {"the highest font sets the line", {Paragraph({{"a ", 0}, {"b", 1}})}, {100, 100, 50}, "0:0,16:a |0:20,16:b|1"},
        {"tabs", {Paragraph({{"a\tb\tc", 0}})}, {200, 100, 50}, "0:0,8:a|0:50,8:b|0:100,8:c|1"},
        {"a tab past the line ends it", {Paragraph({{"aaaaa\tb", 0}})}, {60, 100, 50}, "0:0,8:aaaaa|0:0,18:b|1"},
        {"line ends", {Paragraph({{"a\vb", 0}})}, {100, 100, 50}, "0:0,8:a|0:0,18:b|1"},
        {"empty paragraphs take their font's height",
         {Paragraph({{"a", 0}}), empty, Paragraph({{"b", 0}})},
         {100, 100, 50},
         "0:0,8:a|0:0,38:b|1"},
        {"indents", {indented}, {60, 100, 50}, "0:20,8:aa |0:20,18:bb|1"},
        {"nothing at all", {}, {100, 100, 50}, "1"},
        {"no room at all", {Paragraph({{"ab", 0}})}, {0, 0, 0}, "0:0,8:a|1:0,8:b|2"},
    };
    for (const auto& test : cases) {
        TFixedMeasure measure;
        EXPECT_EQ(Render(LayOutPages(test.paragraphs, measure, test.area)), test.expected) << test.name;
    }
}

// Each page starts where the paragraph of its first line starts.
TEST(PrintLayout, TellsWherePagesStart)
{
    // Start is the paragraph's position in the document, and the paragraph end counts too: "a" at
    // 0 is followed by a paragraph at 2.
    auto at = [](std::size_t start, const char* text, bool pageBreak = false) {
        TPrintParagraph paragraph = Paragraph({{text, 0}});
        paragraph.Start = start;
        paragraph.PageBreakBefore = pageBreak;
        return paragraph;
    };
    const struct {
        const char* name;
        std::vector<TPrintParagraph> paragraphs;
        std::vector<std::size_t> expected;
    } cases[] = {
        {"one page", {at(0, "a"), at(2, "b")}, {0}},
        {"full pages", {at(0, "a"), at(2, "b"), at(4, "c"), at(6, "d"), at(8, "e")}, {0, 4, 8}},
        {"a paragraph across pages", {at(0, "aaa bbb ccc"), at(12, "d")}, {0, 0}},
        {"a page break", {at(0, "a"), at(2, "b", true)}, {0, 2}},
        {"nothing", {}, {0}},
    };
    for (const auto& test : cases) {
        TFixedMeasure measure;
        // A height of 25 holds two lines, so five short paragraphs start pages at 0, 4 and 8. "aaa
        // bbb ccc" wraps to three lines; the third opens page two, which therefore reports 0 again
        // and not the 12 of the paragraph below it.
        EXPECT_EQ(LayOutPages(test.paragraphs, measure, {65, 25, 50}).PageStarts, test.expected) << test.name;
    }
}

} // namespace
