// Word wrap with a measure of fixed character widths.
#include "exchange/recordprint/WordWrap.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Every character is 10 units wide.
class FixedWidths : public TTextMeasure {
public:
    int FitCount(const char*, int n, unsigned width) override
    {
        ++calls;
        return std::min(n, int(width / 10));
    }
    int calls = 0;
};

std::vector<std::string> Wrap(const char* text, int width)
{
    FixedWidths measure;
    std::vector<string> lines;
    WrapText(text, width, measure, lines);
    std::vector<std::string> out;
    for (const string& line : lines)
        out.push_back(line.str());
    return out;
}

using Lines = std::vector<std::string>;

TEST(WordWrap, Cases)
{
    struct Case { const char* text; int width; Lines lines; } cases[] = {
        {"", 100, {}},
        {"   ", 100, {" "}},
        {"ab cd", 40, {"ab", "cd"}},
        {"ab cd", 50, {"ab cd"}},
        {"  ab  ", 100, {"ab"}},
        {"abc def ghi", 70, {"abc def", "ghi"}},
        // The blank at the first character that does not fit.
        {"abcd efgh", 40, {"abcd", "efgh"}},
        // A word wider than the width has its own line; the rest wraps on.
        {"abcdefghij kl mn op", 50, {"abcdefghij", "kl mn", "op"}},
        {"abcdefghij", 50, {"abcdefghij"}},
        {"ab abcdefghij cd", 50, {"ab", "abcdefghij", "cd"}},
        // Paragraphs: CR LF once, a lone CR and a lone LF each a break.
        {"abc\r\ndef", 100, {"abc", "def"}},
        {"abc\rdef\ngh", 100, {"abc", "def", "gh"}},
        {"a\n\nb", 100, {"a", " ", "b"}},
        {"a\n", 100, {"a"}},
        {"p1\np2\np3\np4\np5", 100, {"p1", "p2", "p3", "p4", "p5"}},
        // Blanks after the last break make no extra line.
        {"ab cd      ", 50, {"ab cd"}},
        {"ab         ", 30, {"ab"}},
        // Widths compare as unsigned 16 bits: a negative width fits all.
        {"ab cd ef", -1, {"ab cd ef"}},
        // Nothing fits: one word per line.
        {"ab cd", 5, {"ab", "cd"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(c.text, c.width), c.lines) << '"' << c.text << "\" in " << c.width;
}

TEST(WordWrap, TheListIsEmptiedAndReused)
{
    FixedWidths measure;
    std::vector<string> lines{"alt"};
    WrapText("neu", 100, measure, lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].str(), "neu");
}

TEST(WordWrap, LongTextsEnd)
{
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "wort ";
    FixedWidths measure;
    std::vector<string> lines;
    WrapText(text.c_str(), 95, measure, lines);
    EXPECT_EQ(lines.size(), 1000u);
    EXPECT_EQ(lines.front().str(), "wort wort");
}

} // namespace
