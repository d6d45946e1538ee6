/*
 * Breaks a text into paragraphs at its line ends and each paragraph into lines at blanks, asking
 * the caller's TTextMeasure how many characters fit. Each round removes at least one character, so
 * wrapping ends even when nothing fits.
 */
#include "exchange/recordprint/WordWrap.h"

#include <cstdint>
#include <string_view>

namespace {

std::string_view TrimRight(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

void WrapParagraph(std::string_view paragraph, unsigned width, TTextMeasure& measure, std::vector<string>& lines)
{
    const std::size_t first = paragraph.find_first_not_of(' ');
    // An empty paragraph between two line ends comes here too and keeps its line.
    if (first == std::string_view::npos) {
        lines.emplace_back(" ");
        return;
    }
    std::string_view rest = paragraph.substr(first);
    while (!rest.empty()) {
        const int n = int(rest.size());
        const int k = measure.FitCount(rest.data(), n, width);
        if (k >= n) {
            lines.emplace_back(TrimRight(rest));
            return;
        }
        // The blank at the first character that no longer fits counts too.
        std::size_t cut;
        // Looks one character past the fit. For "ab cd" with k = 2 the blank at 2 ends the line
        // "ab"; with k = 4 the cut falls after that blank and TrimRight drops it.
        const std::size_t blank = rest.substr(0, std::size_t(k) + 1).find_last_of(' ');
        if (blank != std::string_view::npos)
            cut = blank == std::size_t(k) && k != 0 ? blank : blank + 1;
        else
            cut = std::min(rest.find(' '), rest.size());
        lines.emplace_back(TrimRight(rest.substr(0, cut)));
        rest.remove_prefix(cut);
        const std::size_t next = rest.find_first_not_of(' ');
        rest = next == std::string_view::npos ? std::string_view() : rest.substr(next);
    }
}

} // namespace

void WrapText(const string& text, int width, TTextMeasure& measure, std::vector<string>& lines)
{
    lines.clear();
    // Widths compare as unsigned 16-bit values, as the printer's extents do.
    const unsigned limit = std::uint16_t(width);
    std::string_view rest(text.str());
    // A line end at the very end of the text leaves nothing over and adds no further line.
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            WrapParagraph(rest, limit, measure, lines);
            return;
        }
        WrapParagraph(rest.substr(0, end), limit, measure, lines);
        const bool pair = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
        rest.remove_prefix(end + (pair ? 2 : 1));
    }
}
