/*
 * Breaks paragraphs of font runs into lines and pages, giving each piece of text a page, an x and
 * a baseline. LayOutPages opens the first page and feeds the paragraphs in order to one
 * TPageWriter, whose height and page number carry over between them. The runs are cut into tokens,
 * tokens are joined into words across run borders, and words gather in line_ until EndLine fixes
 * their places and hands them to the output. Widths and font heights come from the caller's
 * TTextMeasure, so the page area must be in the same units.
 */
#include "highedit/control/PrintLayout.h"

#include <algorithm>

namespace {

// A piece of one run that ends at a place where a line may break: after
// its spaces, or where its run ends; or a lone tab or line end.
struct TToken {
    std::string Text;
    int Font = 0;
    bool EndsWord = false;
};

bool IsControl(char c)
{
    return c == '\t' || c == '\v';
}

// A run ending in a letter leaves EndsWord false, so its word can go on in the next run: "ab cd"
// gives "ab " (true) and "cd" (false). No token is empty, which lets Write read the next one's
// first character.
void SplitRun(const TPrintRun& run, std::vector<TToken>& tokens)
{
    const std::string& text = run.Text;
    for (std::size_t at = 0; at < text.size();) {
        if (IsControl(text[at])) {
            tokens.push_back({text.substr(at, 1), run.Font, true});
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && !IsControl(text[end]))
            ++end;
        const bool spaces = end < text.size() && text[end] == ' ';
        while (end < text.size() && text[end] == ' ')
            ++end;
        tokens.push_back({text.substr(at, end - at), run.Font, spaces});
        at = end;
    }
}

std::string WithoutTrailingSpaces(const std::string& text)
{
    // For text of spaces alone the search gives npos, and adding 1 wraps to 0, so the result is
    // empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class TPageWriter {
public:
    TPageWriter(TTextMeasure& measure, const TPageArea& area, TPrintLayout& out)
        : measure_(measure), area_(area), out_(out)
    {
    }

    void Write(const TPrintParagraph& paragraph)
    {
        paragraph_ = &paragraph;
        // A page break before a paragraph on a page's first line changes nothing.
        if (paragraph.PageBreakBefore && y_ > 0)
            NewPage();
        // However large the indents, at least one unit of width remains: in a width of 100,
        // indents of 120 and 30 give left_ 99 and right_ 100.
        left_ = std::clamp(paragraph.LeftIndent, 0, area_.Width - 1);
        right_ = std::max(left_ + 1, area_.Width - std::max(0, paragraph.RightIndent));
        x_ = left_;
        std::vector<TToken> tokens;
        for (const TPrintRun& run : paragraph.Runs)
            SplitRun(run, tokens);
        for (std::size_t first = 0; first < tokens.size();) {
            std::size_t last = first;
            // Stopping before a control character leaves each tab or line end a word of its own,
            // so PlaceWord need only test the first token.
            while (!tokens[last].EndsWord && last + 1 < tokens.size() && !IsControl(tokens[last + 1].Text[0]))
                ++last;
            PlaceWord(tokens, first, last);
            first = last + 1;
        }
        EndLine();
    }

private:
    void NewPage()
    {
        // PageStarts holds page_ + 1 entries; LayOutPages adds the first.
        ++page_;
        y_ = 0;
        out_.PageStarts.push_back(paragraph_->Start);
    }

    void PlaceWord(const std::vector<TToken>& tokens, std::size_t first, std::size_t last)
    {
        const std::string& text = tokens[first].Text;
        if (text == "\v") {
            EndLine();
            return;
        }
        if (text == "\t") {
            // Stops count from the area's left edge, not the indent: with a TabWidth of 50, x_ 49
            // goes to 50 and x_ 50 to 100.
            const int stop = (x_ / area_.TabWidth + 1) * area_.TabWidth;
            if (stop >= right_)
                EndLine();
            else
                x_ = stop;
            return;
        }
        int width = 0;
        for (std::size_t i = first; i <= last; ++i)
            width += i == last ? InkWidth(tokens[i].Font, tokens[i].Text) : measure_.Width(tokens[i].Font, tokens[i].Text);
        if (x_ + width > right_ && !line_.empty())
            EndLine();
        for (std::size_t i = first; i <= last; ++i)
            PlaceToken(tokens[i]);
    }

    int InkWidth(int font, const std::string& text) { return measure_.Width(font, WithoutTrailingSpaces(text)); }

    // A word wider than the whole line breaks where the line is full.
    void PlaceToken(const TToken& token)
    {
        std::string rest = token.Text;
        while (!rest.empty()) {
            std::size_t fits = rest.size();
            // Only ink counts, so trailing spaces may hang over the right edge.
            while (fits > 0 && x_ + InkWidth(token.Font, rest.substr(0, fits)) > right_)
                --fits;
            if (fits == 0) {
                // EndLine empties line_, so this branch cannot repeat without placing text and the
                // loop ends.
                if (!line_.empty()) {
                    EndLine();
                    continue;
                }
                fits = 1; // not one character fits the line: it stands alone
            }
            const std::string piece = rest.substr(0, fits);
            // Page and baseline stay 0 until EndLine, when the line's height is known.
            line_.push_back({0, x_, 0, token.Font, piece});
            inkRight_ = x_ + InkWidth(token.Font, piece);
            x_ += measure_.Width(token.Font, piece);
            rest.erase(0, fits);
            if (!rest.empty())
                EndLine();
        }
    }

    void EndLine()
    {
        TFontMetrics line = measure_.Metrics(paragraph_->Font);
        // The paragraph's font sets the height of an empty line only.
        if (!line_.empty())
            line = {};
        for (const TPlacedText& piece : line_) {
            const TFontMetrics metrics = measure_.Metrics(piece.Font);
            line.Ascent = std::max(line.Ascent, metrics.Ascent);
            line.Descent = std::max(line.Descent, metrics.Descent);
        }
        const int height = line.Ascent + line.Descent;
        // A line taller than the page stays at the top of one.
        if (y_ > 0 && y_ + height > area_.Height)
            NewPage();
        // With right_ 400 and ink ending at 340, right alignment shifts by 60 and centring by 30.
        const int room = line_.empty() ? 0 : right_ - inkRight_;
        const int shift = paragraph_->Alignment == TAlignment::Right    ? room
                          : paragraph_->Alignment == TAlignment::Center ? room / 2
                                                                        : 0;
        for (TPlacedText& piece : line_) {
            piece.Page = page_;
            piece.X += shift;
            piece.Baseline = y_ + line.Ascent;
            out_.Pieces.push_back(std::move(piece));
        }
        out_.Pages = page_ + 1;
        line_.clear();
        y_ += height;
        x_ = left_;
    }

    TTextMeasure& measure_;
    const TPageArea& area_;
    TPrintLayout& out_;
    const TPrintParagraph* paragraph_ = nullptr;
    std::vector<TPlacedText> line_;
    int left_ = 0, right_ = 0, x_ = 0, inkRight_ = 0, y_ = 0, page_ = 0;
};

} // namespace

TPrintLayout LayOutPages(const std::vector<TPrintParagraph>& paragraphs, TTextMeasure& measure, const TPageArea& area)
{
    TPrintLayout layout;
    TPageArea sane = area;
    // The minimums keep the clamp's bounds in order and the tab division off zero.
    sane.Width = std::max(1, area.Width);
    sane.Height = std::max(1, area.Height);
    sane.TabWidth = std::max(1, area.TabWidth);
    layout.PageStarts.push_back(paragraphs.empty() ? 0 : paragraphs.front().Start);
    TPageWriter writer(measure, sane, layout);
    for (const TPrintParagraph& paragraph : paragraphs)
        writer.Write(paragraph);
    return layout;
}
