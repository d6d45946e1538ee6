#include "highedit/control/HedFile.h"

#include "support/ByteOrder.h"

#include <cstring>

namespace {

constexpr std::uint8_t Signature[4] = {'H', 'E', 'D', 0x1A};

} // namespace

HedCheck CheckHedHeader(const std::uint8_t* head, std::size_t headSize, std::uint64_t fileSize)
{
    if (headSize < HedHeaderSize || std::memcmp(head, Signature, sizeof Signature) != 0)
        return HedCheck::NotHed;
    if (GetU16(head + 4) != HedVersion)
        return HedCheck::WrongVersion;
    // The body fills the file exactly: a cut or padded file is no document of ours.
    if (fileSize < HedHeaderSize || GetU32(head + 6) != fileSize - HedHeaderSize)
        return HedCheck::NotHed;
    return HedCheck::Ok;
}

void MakeHedHeader(std::uint8_t (&head)[HedHeaderSize], std::uint32_t bodyLength)
{
    std::memcpy(head, Signature, sizeof Signature);
    PutU16(head + 4, HedVersion);
    PutU32(head + 6, bodyLength);
}

bool StartsAsRtf(const char* bytes, std::size_t size)
{
    static constexpr char Start[] = "{\\rtf";
    return size >= sizeof Start - 1 && std::memcmp(bytes, Start, sizeof Start - 1) == 0;
}

void TRtfGroups::Feed(const char* bytes, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (closed_) {
            // Line ends and NULs after the document are what writers leave.
            if (c != '\r' && c != '\n' && c != '\0')
                overrun_ = true;
            continue;
        }
        if (escaped_) {
            escaped_ = false;
            continue;
        }
        if (c == '\\')
            escaped_ = true;
        else if (c == '{')
            ++depth_;
        else if (c == '}') {
            if (depth_ == 0)
                overrun_ = true;
            else if (--depth_ == 0)
                closed_ = true;
        }
    }
}
