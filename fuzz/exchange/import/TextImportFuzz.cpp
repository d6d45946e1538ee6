// The text import's reading on any file: lines, the byte order mark and
// the split at a separator (the first byte), and the dBase value rules.
#include "exchange/import/Import.h"
#include "exchange/import/TextLines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const char separator = char(data[0]);
    TextFileLines file = SplitTextLines(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    for (const std::string& line : file.lines)
        for (const std::string& field : SplitTextLine(line, separator))
            DbaseImportValue(separator, field, true);
    return 0;
}
