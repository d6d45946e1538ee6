// A file offered as a .HED document: the header against the file's size,
// then the RTF body's groups and the sections behind it (fields, page
// breaks, header, footer, page).
#include "highedit/control/HedFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::uint32_t body = 0;
    if (CheckHedHeader(data, size, size, &body) != HedCheck::Ok)
        return 0;
    // The body lies within the file behind its header.
    if (size < HedHeaderSize || body > size - HedHeaderSize)
        std::abort();
    const auto* rtf = reinterpret_cast<const char*>(data + HedHeaderSize);
    StartsAsRtf(rtf, body);
    TRtfGroups groups;
    groups.Feed(rtf, body);
    THedExtras extras;
    if (!ReadHedSections(data + HedHeaderSize + body, size - HedHeaderSize - body, extras))
        return 0;
    // What was read writes back to the same sections, known kinds only.
    THedExtras again;
    const std::string written = WriteHedSections(extras);
    if (!ReadHedSections(reinterpret_cast<const std::uint8_t*>(written.data()), written.size(), again)
        || again.Fields.size() != extras.Fields.size() || again.Places.size() != extras.Places.size()
        || again.PageBreaks != extras.PageBreaks || again.Header != extras.Header || again.Footer != extras.Footer
        || !(again.Page == extras.Page))
        std::abort();
    return 0;
}
