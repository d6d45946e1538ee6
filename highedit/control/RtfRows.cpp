/*
 * Finds table rows in RTF by scanning for control words, and builds or changes text at the offsets
 * found. EmptyRowLike and MarkTableParagraphs both work from the offsets of a TRtfRow, which hold
 * only until the string is changed.
 */
#include "highedit/control/RtfRows.h"

#include <cctype>
#include <cstring>

namespace {

// Whether the control word stands at the backslash at.
bool IsWord(const std::string& rtf, std::size_t at, const char* word)
{
    const std::size_t n = std::strlen(word);
    // A letter after it makes a longer word, while a digit does not: \cellx720 matches \cellx.
    return rtf.compare(at, n, word) == 0
           && (at + n >= rtf.size() || !std::isalpha(static_cast<unsigned char>(rtf[at + n])));
}

std::size_t AfterNumber(const std::string& rtf, std::size_t at)
{
    if (at < rtf.size() && rtf[at] == '-')
        ++at;
    while (at < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[at])))
        ++at;
    return at;
}

} // namespace

TRtfRow FindRtfRow(const std::string& rtf, std::size_t index)
{
    TRtfRow row;
    std::size_t seen = 0;
    for (std::size_t at = rtf.find('\\'); at != std::string::npos; at = rtf.find('\\', at + 1)) {
        if (row.Start == std::string::npos) {
            // seen grows only at a \trowd, since && skips the increment elsewhere.
            if (IsWord(rtf, at, "\\trowd") && seen++ == index)
                row.Start = at;
        } else if (IsWord(rtf, at, "\\cellx")) {
            ++row.Cells;
            row.DefinitionsEnd = AfterNumber(rtf, at + 6);
        } else if (IsWord(rtf, at, "\\row")) {
            row.End = at + 4;
            return row.Cells > 0 ? row : TRtfRow{};
        }
        // An escaped backslash or brace is no control word.
        if (at + 1 < rtf.size() && !std::isalpha(static_cast<unsigned char>(rtf[at + 1])))
            ++at;
    }
    // Also reached when the row has no closing \row: the half-filled one is dropped.
    return {};
}

std::string EmptyRowLike(const std::string& rtf, const TRtfRow& row)
{
    // The row must have been found: substr throws for a Start of npos.
    std::string added = rtf.substr(row.Start, row.DefinitionsEnd - row.Start) + "\\intbl";
    for (int i = 0; i < row.Cells; ++i)
        added += "\\cell ";
    return added + "\\row\n";
}

void MarkTableParagraphs(std::string& rtf)
{
    for (std::size_t index = 0;; ++index) {
        // Searched from the beginning each time, as the insertion below shifts the offsets; it
        // adds no \trowd, so the numbering stays.
        const TRtfRow row = FindRtfRow(rtf, index);
        if (row.Start == std::string::npos)
            return;
        // After the number's delimiter, which is no text.
        std::size_t at = row.DefinitionsEnd;
        if (at < rtf.size() && rtf[at] == ' ')
            ++at;
        if (!IsWord(rtf, at, "\\intbl"))
            rtf.insert(at, "\\intbl ");
    }
}
