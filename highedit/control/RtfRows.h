// Table rows in RTF as the rich-text edit control writes it: each row is
// "\trowd", its definitions (up to the last "\cellxN", the cells' right
// edges), the cells' contents each ended by "\cell", and "\row".
#pragma once

#include <cstddef>
#include <string>

struct TRtfRow {
    std::size_t Start = std::string::npos; // of "\trowd"; npos: no such row
    std::size_t DefinitionsEnd = 0;        // after its last "\cellxN"
    std::size_t End = 0;                   // after its "\row"
    int Cells = 0;
};

// The index-th row of the document, counted from 0 in the order of the text.
TRtfRow FindRtfRow(const std::string& rtf, std::size_t index);

// An empty row of the same cells.
std::string EmptyRowLike(const std::string& rtf, const TRtfRow& row);

// The control writes rows without "\intbl", which its own reader then takes
// for plain paragraphs: every row's contents get it.
void MarkTableParagraphs(std::string& rtf);
