// Word wrap of print texts into lines no wider than a width, in the units
// of whatever measures the text (the printer's points).
#pragma once

#include "support/string.h"

#include <vector>

class TTextMeasure {
public:
    virtual ~TTextMeasure() = default;
    // How many leading characters of the n at text fit into width; n when
    // all of them do.
    virtual int FitCount(const char* text, int n, unsigned width) = 0;
};

// The lines of text wrapped to width, into lines (emptied first; callers
// keep one list and reuse it). CR LF, a lone CR and a lone LF each end a
// paragraph; an empty text gives no lines, a paragraph of nothing but
// blanks the line " ". Lines break after the last blank that fits; a word
// wider than the width gets a line of its own (the caller's output clips
// it) and the rest of its paragraph wraps on.
void WrapText(const string& text, int width, TTextMeasure& measure, std::vector<string>& lines);
