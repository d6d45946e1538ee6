// The layout and properties of one field (64 per document and 64 per mask
// record), and its 612-byte stored form:
//
//   offset size  content
//     0    2     type                 u16, KLXFieldType
//     2    2     in use               u16
//     4    2     fit picture          u16
//     6    2     tab stop             u16
//     8   16     window rectangle     StoredRect
//    24   16     client rectangle     StoredRect
//    40    4     background colour    u32 COLORREF
//    44   12     u16 horizontal scroll bar, vertical scroll bar, (reserved),
//                sorted list, line count, decimals
//    56   82     field font           StoredFont
//   138   64     title                zero-terminated
//   202   20     default text         zero-terminated
//   222  260     file name            zero-terminated; bytes after it mean nothing
//   482    8     u16 title position, i16 title x offset, i16 title y offset,
//                u16 show title
//   490   82     title font           StoredFont
//   572    4     counter              i32  (the counter comes before the flags)
//   576    4     flags                u32
//   580   32     reserved
#pragma once

#include "support/FontData.h"
#include "support/Geometry.h"
#include "support/TFile.h"
#include "support/string.h"

#include <cstddef>
#include <cstdint>

// Field type codes.
enum KLXFieldType : std::uint16_t {
    FieldText = 0,
    FieldTextDocument = 1,
    FieldLogical = 2,
    FieldNumber = 3,
    FieldPicture = 4,
    FieldDate = 5,
    FieldList = 6,
};
constexpr std::uint16_t FieldTypeCount = 7;

// Bits of the layout flags.
namespace FieldFlag {
constexpr std::uint32_t StandardTab = 0x01;  // Tab moves to the next field
constexpr std::uint32_t Counter = 0x02;      // automatic number
constexpr std::uint32_t RtfFormat = 0x04;    // a Text-Dokument shown as a formatted document
constexpr std::uint32_t Assignable = 0x08;   // calculations may assign the field
constexpr std::uint32_t Linked = 0x10;       // Bild and Text-Dokument content linked by file name
constexpr std::uint32_t Default = StandardTab | Linked;
}  // namespace FieldFlag

constexpr std::size_t FieldTitleSize = 64;
constexpr std::size_t FieldDefaultTextSize = 20;
constexpr std::size_t FieldFileNameSize = 260;
constexpr std::size_t StoredFieldInfoSize = 612;

// The font of a new layout's title and field: "System", height 10.
TFontData DefaultFieldFont();

struct KLXFieldInfoStruct {
    std::uint16_t Type = FieldText;
    std::uint16_t InUse = 0;
    std::uint16_t FitPicture = 0;
    std::uint16_t TabStop = 1;
    TRect WindowRect;
    TRect ClientRect;
    std::uint32_t BackColor = 0x00FFFFFF;
    std::uint16_t HScroll = 0;
    std::uint16_t VScroll = 0;
    std::uint16_t Reserved = 4;  // kept and copied, read by nobody
    std::uint16_t SortedList = 1;
    std::uint16_t LineCount = 1;
    std::uint16_t Decimals = 2;
    char Title[FieldTitleSize] = "Titel";
    char DefaultText[FieldDefaultTextSize] = {};
    string FileName;
    std::uint16_t TitlePosition = 0;
    std::int16_t TitleX = -4;
    std::int16_t TitleY = 4;
    std::uint16_t ShowTitle = 1;
    TFontData TitleFont = DefaultFieldFont();
    TFontData FieldFont = DefaultFieldFont();
    std::uint32_t Flags = FieldFlag::Default;
    std::int32_t Counter = 0;
    std::uint8_t ReservedBytes[32] = {};

    bool IsUsed() const { return InUse != 0; }
    bool Has(std::uint32_t flag) const { return (Flags & flag) != 0; }
};

// Writes the stored form at the file's position. A file name of more than
// 259 characters is cut there. True when all 612 bytes were written.
bool WriteFieldInfo(const KLXFieldInfoStruct& layout, TFile& file);

// Reads a stored form at the file's position. The texts end at their last
// byte at the latest; a type code the program does not know becomes Text.
// False, with the layout unchanged, when the 612 bytes cannot all be read.
bool ReadFieldInfo(KLXFieldInfoStruct& layout, TFile& file);
