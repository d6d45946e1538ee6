/*
 * Moves the two store records between their fields and fixed-width bytes at fixed offsets.
 * Encoding fills the space a text leaves with zeros, so the bytes depend on the field contents
 * alone. Decoding refuses a text without a terminator, after which the record may be partly
 * overwritten.
 */
#include "install/store/InstallRecords.h"

#include "support/ByteOrder.h"

#include <cstring>

namespace {

// The text up to its terminator, zeros behind it.
void PutText(std::uint8_t* out, const char* field, std::size_t width)
{
    // The bound of width - 1 keeps the last byte zero even for an unterminated field: 35 bytes
    // hold at most 34 characters.
    std::size_t n = strnlen(field, width - 1);
    std::memset(out, 0, width);
    std::memcpy(out, field, n);
}

// False when the stored text fills its width without a terminator.
bool GetText(char* field, const std::uint8_t* in, std::size_t width)
{
    const void* end = std::memchr(in, 0, width);
    if (!end)
        return false;
    std::size_t n = static_cast<const std::uint8_t*>(end) - in;
    std::memset(field, 0, width);
    std::memcpy(field, in, n);
    return true;
}

}  // namespace

void SetRecordText(char* field, std::size_t width, const char* text)
{
    // A null text leaves the field empty.
    std::size_t n = text ? strnlen(text, width - 1) : 0;
    std::memset(field, 0, width);
    if (n > 0)
        std::memcpy(field, text, n);
}

void FileRecord::Encode(std::span<std::uint8_t, Size> out) const
{
    // Clears the reserved bytes 118 to 129, which no field below covers.
    std::memset(out.data(), 0, Size);
    PutText(&out[0], SourcePath, sizeof SourcePath);
    PutU16(&out[80], CreateItem);
    PutText(&out[82], ItemTitle, sizeof ItemTitle);
    PutU16(&out[114], AskOverwrite);
    PutU16(&out[116], Compressed);
}

bool FileRecord::Decode(std::span<const std::uint8_t, Size> in)
{
    CreateItem = GetU16(&in[80]);
    AskOverwrite = GetU16(&in[114]);
    Compressed = GetU16(&in[116]);
    return GetText(SourcePath, &in[0], sizeof SourcePath) && GetText(ItemTitle, &in[82], sizeof ItemTitle);
}

void CategoryRecord::Encode(std::span<std::uint8_t, Size> out) const
{
    // The three texts fill 35 + 80 + 35 = 150 bytes, so nothing needs clearing first.
    PutText(&out[0], Name, sizeof Name);
    PutText(&out[35], DefaultPath, sizeof DefaultPath);
    PutText(&out[115], Description, sizeof Description);
}

bool CategoryRecord::Decode(std::span<const std::uint8_t, Size> in)
{
    return GetText(Name, &in[0], sizeof Name) && GetText(DefaultPath, &in[35], sizeof DefaultPath)
        && GetText(Description, &in[115], sizeof Description);
}
