// The control's own document form (.HED): an RTF document inside a small
// header of ours, so that a .HED file is told from any other file and a
// later form can be told from this one.
//
//   offset  size  meaning
//   0       4     signature "HED" 0x1A
//   4       2     u16 version: 1
//   6       4     u32 length of the body in bytes
//   10      ...   the body: the document as RTF, "{\rtf" first; the file
//                 ends where the body ends
//
// Numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t HedHeaderSize = 10;
constexpr std::uint16_t HedVersion = 1;

enum class HedCheck {
    Ok,
    NotHed,       // no signature, or the length disagrees with the file's
    WrongVersion, // a version this control does not read
};

// Checks the header against the size of the whole file; the body starts at
// HedHeaderSize and fills the rest of the file when the answer is Ok.
HedCheck CheckHedHeader(const std::uint8_t* head, std::size_t headSize, std::uint64_t fileSize);

// The header of a document whose RTF body is bodyLength bytes long.
void MakeHedHeader(std::uint8_t (&head)[HedHeaderSize], std::uint32_t bodyLength);

// Whether the bytes start as an RTF document does.
bool StartsAsRtf(const char* bytes, std::size_t size);

// Follows the groups of an RTF document as its bytes pass: a document is
// whole when its first group closes at its last byte. A cut or damaged file
// leaves groups open, closes one too many or goes on after the end.
class TRtfGroups {
public:
    void Feed(const char* bytes, std::size_t size);
    bool Whole() const { return closed_ && !overrun_; }

private:
    std::uint64_t depth_ = 0;
    bool escaped_ = false; // the byte before was a backslash
    bool closed_ = false;  // the first group has closed
    bool overrun_ = false; // a byte came after it, or a brace closed nothing
};
