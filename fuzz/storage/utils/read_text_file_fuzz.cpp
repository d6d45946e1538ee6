// The text-file reader on any bytes: it gives the file's text up to its
// first zero byte, cut at its size limit, and the date reader takes every
// line of it without leaving its ranges.
#include "fuzz/FuzzScratch.h"
#include "storage/utils/FileLookup.h"
#include "storage/utils/PackedDate.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

const FuzzScratch& Scratch()
{
    static const FuzzScratch scratch("kx_fuzz_text");
    return scratch;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckDate(const std::string& line)
{
    std::int16_t day, month, year;
    char separator;
    PackedDate date = ParseDate(line.c_str(), day, month, year, separator);
    Check(separator == '.' || separator == ':');
    if (date == NoDate)
        return;
    Check(day >= 0 && day <= 31 && month >= 0 && month <= 12 && year >= 0 && year <= 9999);
    Check(date == MakePackedDate(year, month, day));
    // A full date reads back as written; one with a part 0 need not
    // ("1..1995" is written "1.1995").
    char text[DateTextSize];
    if (day > 0 && month > 0 && year > 0)
        Check(TextToDate(FormatDate(date, text)) == date);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = Scratch().Write("input.txt", data, size);

    string text;
    Check(ReadTextFile(text, path.c_str()));
    std::string expected(size > 0 ? reinterpret_cast<const char*>(data) : "", size < MaxTextFileSize ? size : MaxTextFileSize);
    expected.resize(expected.find('\0') == std::string::npos ? expected.size() : expected.find('\0'));
    Check(text.str() == expected);

    std::size_t start = 0;
    while (start <= expected.size()) {
        std::size_t end = expected.find('\n', start);
        if (end == std::string::npos)
            end = expected.size();
        CheckDate(expected.substr(start, end - start));
        start = end + 1;
    }
    return 0;
}
