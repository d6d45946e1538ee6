// Any text laid out on pages: the first bytes give the page and the tab
// width, the rest is text whose CRs end paragraphs and whose bytes of 0x80
// and above change the font; a byte 0x01 is a picture sized by the byte
// after it. Every piece must lie on a page of the layout, every picture be
// placed once.
#include "highedit/control/PrintLayout.h"

#include <cstdlib>

namespace {

class TByteMeasure : public TTextMeasure {
public:
    int Width(int font, const std::string& text) override { return int(text.size()) * (font % 7 + 1); }
    TFontMetrics Metrics(int font) override { return {font % 5 + 1, font % 3}; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const TPageArea area{int(data[0]) - 8, int(data[1]) - 8, int(data[2]) - 8};
    std::vector<TPrintParagraph> paragraphs(1);
    int pictures = 0;
    for (size_t i = 3; i < size; ++i) {
        const char c = char(data[i]);
        if (c == '\x01' && i + 1 < size) {
            ++i;
            paragraphs.back().Runs.push_back({"", 0, {pictures++, data[i] % 64, data[i] / 4}});
            paragraphs.back().Runs.emplace_back();
        } else if (c == '\r') {
            paragraphs.emplace_back();
        } else if (data[i] >= 0x80 || paragraphs.back().Runs.empty()) {
            paragraphs.back().Runs.push_back({std::string(1, c), data[i] & 0x7F});
            paragraphs.back().Alignment = TAlignment(data[i] % 3);
            paragraphs.back().LeftIndent = int(data[i] % 40) - 5;
        } else {
            paragraphs.back().Runs.back().Text += c;
        }
    }
    TByteMeasure measure;
    const TPrintLayout layout = LayOutPages(paragraphs, measure, area);
    int placed = 0;
    for (const TPlacedText& piece : layout.Pieces) {
        const bool picture = piece.Picture.Number >= 0;
        if (piece.Page < 0 || piece.Page >= layout.Pages || piece.Text.empty() != picture
            || (picture && piece.Picture.Number != placed++))
            std::abort();
    }
    if (placed != pictures)
        std::abort();
    return 0;
}
