// The control's own document form (.HED): everything the control shows,
// so that a .HED file is told from any other file and a later form can be
// told from this one. The text with its character and paragraph formats and
// tables is RTF as the rich-text edit control writes it; what RTF does not
// carry for it follows in sections.
//
//   offset  size  meaning
//   0       4     signature "HED" 0x1A
//   4       2     u16 version: 2 (1: the RTF body alone, read still)
//   6       4     u32 length of the RTF body in bytes
//   10      ...   the body: the document as RTF, "{\rtf" first
//   ...     ...   version 2: sections up to the file's end, each
//                   0  u16 kind (HedSection)
//                   2  u32 length n of its content
//                   6  n   content
//                 a kind this version does not know is skipped; the last
//                 is the end, kind 0 and empty, so that a file cut between
//                 two sections is told from a whole one
//
// Section "fields": the input fields, defined and placed
//   0  u16 count of definitions, each:
//        u16 id, u16 flags, u16 name length, name, u32 text length, text
//   .. u32 count of places in the text, each:
//        u32 first character, u32 length, u16 id (a defined one)
// Section "page breaks": u32 count, then u32 each, the first character of a
//   paragraph that starts a new page (the editor does not read them from RTF).
// Sections "header" and "footer": the header's or footer's document as RTF
//   (a whole one, "{\rtf" first), printed on every page.
// Section "page": u16 paper width, paper height, left, right, top and bottom
//   margin, in twips; the margins leave room on the paper.
// Pictures are part of the RTF body (enhanced metafiles, "\emfblip").
//
// Numbers are little-endian; texts ANSI without a NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr std::size_t HedHeaderSize = 10;
constexpr std::uint16_t HedVersion = 2;
constexpr std::uint16_t HedFirstVersion = 1;

enum class HedCheck {
    Ok,
    NotHed,       // no signature, or the lengths disagree with the file's
    WrongVersion, // a version this control does not read
};

// Checks the header against the size of the whole file; the body starts at
// HedHeaderSize and is bodyLength long when the answer is Ok. The sections
// fill the rest.
HedCheck CheckHedHeader(const std::uint8_t* head, std::size_t headSize, std::uint64_t fileSize,
                        std::uint32_t* bodyLength = nullptr);

// The header of a document whose RTF body is bodyLength bytes long.
void MakeHedHeader(std::uint8_t (&head)[HedHeaderSize], std::uint32_t bodyLength);

enum class HedSection : std::uint16_t { End = 0, Fields = 1, PageBreaks = 2, Header = 3, Footer = 4, Page = 5 };

struct THedField {
    std::uint16_t Id = 0, Flags = 0;
    std::string Name, Text;
};
struct THedPlace {
    std::uint32_t Start = 0, Length = 0;
    std::uint16_t Id = 0;
};
struct THedPage {
    std::uint16_t PaperWidth = 0, PaperHeight = 0;
    std::uint16_t LeftMargin = 0, RightMargin = 0, TopMargin = 0, BottomMargin = 0;
    bool operator==(const THedPage&) const = default;
};
// What follows the body.
struct THedExtras {
    std::vector<THedField> Fields;
    std::vector<THedPlace> Places;
    std::vector<std::uint32_t> PageBreaks;
    std::string Header, Footer; // RTF, empty for none
    THedPage Page;              // all 0 for none
};

// False when the sections do not fit together or a place names a field not
// defined; extras is then left as it may be, for nothing to use.
bool ReadHedSections(const std::uint8_t* bytes, std::size_t size, THedExtras& extras);
std::string WriteHedSections(const THedExtras& extras);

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
