/*
 * Turns the bytes of a text file into lines, and a line into fields. ReadTextLines loads the whole
 * file and passes it to SplitTextLines, which first decodes it when it opens with the byte order
 * mark; SplitTextLine then works on one such line. Nothing is kept between calls.
 */
#include "exchange/import/TextLines.h"

#include "exchange/dbase/DBase.h"

#include <cstdint>

namespace {

// Windows-1252 0x80..0x9F as Unicode; 0 where the page has no character.
constexpr char32_t Cp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

char AnsiOf(char32_t c)
{
    // In these two ranges the code point and the Windows-1252 byte are the same number.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (Cp1252High[i] == c && c != 0)
            return char(0x80 + i);
    return '_';
}

}  // namespace

std::string Utf8ToAnsi(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto b = std::uint8_t(text[i]);
        // The lead byte tells how many bytes follow; -1 marks a byte that cannot lead. E2 82 AC
        // gives more = 2 and c = 2, then 0x82, then 0x20AC, which AnsiOf turns into 0x80.
        int more = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        char32_t c = more == 0 ? b : more == 1 ? b & 0x1F : more == 2 ? b & 0x0F : b & 0x07;
        bool whole = more >= 0 && i + std::size_t(more) < text.size();
        for (int k = 1; whole && k <= more; ++k) {
            auto next = std::uint8_t(text[i + std::size_t(k)]);
            whole = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        out += whole ? AnsiOf(c) : '_';
        // A broken sequence uses up one byte only, so decoding resumes at the very next byte.
        i += whole ? std::size_t(more) + 1 : 1;
    }
    return out;
}

TextFileLines SplitTextLines(std::string bytes)
{
    TextFileLines out;
    static const std::string Bom = "\xEF\xBB\xBF";
    if (bytes.compare(0, Bom.size(), Bom) == 0) {
        out.utf8 = true;
        bytes = Utf8ToAnsi(bytes.substr(Bom.size()));
    }
    std::size_t start = 0;
    // A final line end opens no further line: "a\n\nb\n" gives "a", "" and "b".
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::size_t stop = end > start && bytes[end - 1] == '\r' ? end - 1 : end;
        out.lines.push_back(bytes.substr(start, stop - start));
        start = end + 1;
    }
    return out;
}

bool ReadTextLines(const char* path, TextFileLines& out)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    out = SplitTextLines(std::string(bytes.begin(), bytes.end()));
    return true;
}

std::vector<std::string> SplitTextLine(const std::string& line, char separator)
{
    // Starting with one field makes an empty line one empty field, and "a,,b" three fields.
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == separator)
            fields.emplace_back();
        else if (c != '"')
            fields.back() += c;
    }
    return fields;
}
