// cString's editing operations on any texts: the input is cut into a text, a
// pattern and a replacement, and the operations run over them, the text
// repeated to reach the longest length. Length and terminator must agree
// after every operation.
#include "storage/text/cString.h"
#include "support/Number.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

void CheckSound(const cString& s)
{
    Check(std::strlen(s.Text()) == s.Length());
    Check(s.Capacity() >= std::size_t(s.Length()) + 1);
    Check(s.Length() <= cString::MaxLength);
}

std::string Piece(const uint8_t*& data, size_t& size)
{
    std::string piece;
    while (size > 0) {
        char c = char(*data++);
        --size;
        if (c == '\0')
            break;
        piece += c;
    }
    return piece;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    std::uint16_t flags = std::uint16_t(data[0] | data[1] << 8);
    std::uint8_t repeat = data[2];
    data += 3;
    size -= 3;
    const std::string text = Piece(data, size), pattern = Piece(data, size), by = Piece(data, size);

    cString s(text.c_str(), std::uint16_t(flags & 0x1F));
    for (unsigned i = 0; i < repeat % 8; ++i) {
        s.Append(s);
        CheckSound(s);
    }
    std::uint16_t count = 0;
    std::uint16_t start = std::uint16_t(flags >> 8);
    s.ReplaceAll(cString(pattern.c_str(), 10), cString(by.c_str(), 10), count, flags & 0x20, start, cString::End);
    CheckSound(s);
    int found = s.Find(cString(pattern.c_str(), 10), flags & 0x40, start);
    Check(found == -1 || (found >= start && found <= int(s.Length())));
    s.Insert(cString(by.c_str(), 10), start);
    CheckSound(s);
    s.Delete(std::uint16_t(flags >> 4), std::uint16_t(repeat));
    CheckSound(s);
    s.TrimLeft(pattern.empty() ? ' ' : pattern[0]).TrimRight(by.empty() ? ' ' : by[0]);
    CheckSound(s);
    s.FormatReal(ParseDecimal(text.c_str()), flags & 0x80, std::int16_t(repeat) - 1);
    CheckSound(s);
    cString part = s.Substring(start, std::uint16_t(repeat));
    CheckSound(part);
    return 0;
}
