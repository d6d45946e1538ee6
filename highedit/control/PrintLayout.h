// Lays a document out on pages for printing: paragraphs of runs of text in
// one font each are wrapped at spaces into lines within the page's width,
// aligned, and the lines stacked onto pages. The rich-text edit control
// does not lay out pages under Wine, so the control does it itself.
// Lengths are in the printer's pixels, from the text area's top left corner.
#pragma once

#include <string>
#include <vector>

struct TPrintRun {
    std::string Text; // no paragraph ends; '\t' moves to the next tab stop, '\v' ends a line
    int Font = 0;     // the caller's number for the run's font
};

enum class TAlignment { Left, Right, Center };

struct TPrintParagraph {
    std::vector<TPrintRun> Runs;
    int Font = 0; // the font of its end, which gives an empty paragraph its height
    TAlignment Alignment = TAlignment::Left;
    int LeftIndent = 0, RightIndent = 0;
    bool PageBreakBefore = false; // it starts a new page
    std::size_t Start = 0;        // its first character in the document
};

struct TFontMetrics {
    int Ascent = 0, Descent = 0;
};

class TTextMeasure {
public:
    virtual ~TTextMeasure() = default;
    virtual int Width(int font, const std::string& text) = 0;
    virtual TFontMetrics Metrics(int font) = 0;
};

// One piece of text to draw: its left edge and base line.
struct TPlacedText {
    int Page = 0; // from 0
    int X = 0, Baseline = 0;
    int Font = 0;
    std::string Text;
};

struct TPageArea {
    int Width = 0, Height = 0;
    int TabWidth = 1; // tab stops every so many pixels from the left edge
};

// The pieces in reading order; at least the pages' count is Pages.
struct TPrintLayout {
    std::vector<TPlacedText> Pieces;
    int Pages = 1;
    // Per page, the Start of the paragraph whose line begins it.
    std::vector<std::size_t> PageStarts;
};

TPrintLayout LayOutPages(const std::vector<TPrintParagraph>& paragraphs, TTextMeasure& measure, const TPageArea& area);
