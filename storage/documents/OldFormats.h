// Data files of the versions before 3.1, and their conversion into the
// current form on open. The document's own file is only read; the data
// work copy is rebuilt from it.
//
// Old file, little-endian, no gaps, in reading order:
//   size          content
//   4             tag: 59 BF CE 04 (variant A), 31 BF CE 04 or B9 B9 CE 04
//                 (A with block), 4A 5F 0E 05 (variant B)
//   2             variant A only: a word, not used
//   256           the two block tags only: a block, not used
//   24            sort order: 4 x {u16 field, u16 reserved, u16 descending}
//   32 x 271 (A)  field descriptions 0..31 (below); variant B stops each
//   32 x 167 (B)  after its first 167 bytes
//   4             i32 number of records
//   rest          records: 32 counted strings each, fields 0..31
//
// Field description:
//   offset size  content
//   0      2     u16 old type code
//   2      126   title, zero-terminated
//   128    2     u16 show title
//   130    2     u16 in use
//   132    8     4 x i16 x, y, width, height
//   140    4     not used
//   144    2     u16 decimals
//   146    21    not used
//   167    50    A: field font as a 16-bit LOGFONT (5 x i16, 8 bytes, 32-byte face)
//   217    50    A: title font, the same form
//   267    2     A: u16 old title position
//   269    2     A: not used
#pragma once

#include "storage/datafile/FieldInfo.h"
#include "storage/index/SortIndex.h"
#include "support/FontData.h"
#include "support/Geometry.h"
#include "support/TFile.h"
#include "support/string.h"

#include <cstddef>
#include <cstdint>

class TKLXFileDataManager;

class KLXOldHeader {
public:
    static constexpr int FieldCount = 32;
    static constexpr std::size_t TitleSize = 126;
    static constexpr std::size_t BlockSize = 256;
    static constexpr std::size_t FieldSizeA = 271;
    static constexpr std::size_t FieldSizeB = 167;
    static constexpr std::size_t LogFontSize = 50;

    enum Variant { VariantA, VariantB };

    struct Field {
        std::uint16_t type = 0;
        char title[TitleSize] = {};  // always terminated
        std::uint16_t showTitle = 0;
        std::uint16_t inUse = 0;
        TRect rect;  // left x, top y, right x + width, bottom y + height
        std::uint16_t decimals = 0;
        TLogFont fieldFont;
        TLogFont titleFont;
        std::uint16_t titlePosition = 0;
    };
    struct SortKey {
        std::uint16_t field = 0;
        std::uint16_t reserved = 0;
        std::uint16_t descending = 0;
    };

    // Whether the first four bytes of a file are the tag of an old version.
    static bool IsOldTag(const std::uint8_t tag[4]);

    // Reads tag, header, the 32 descriptions and the record count from the
    // file's position. False for a tag of no old version, or a header that
    // ends early.
    bool Read(TFile& file);
    // Reads the next record's 32 texts into Texts; false (the texts then
    // mean nothing) when the file ends before the record does.
    bool ReadRecord(TFile& file);

    std::uint8_t Tag[4] = {};
    Variant Kind = VariantA;
    std::uint16_t Word = 0;
    std::uint8_t Block[BlockSize] = {};
    SortKey Sort[4];
    Field Fields[FieldCount];
    std::int32_t RecordCount = 0;
    string Texts[FieldCount];
};

// Field i's old description taken into a current layout; what the old one
// does not carry keeps the layout's values.
void ConvertOldFieldLayout(KLXFieldInfoStruct& layout, const KLXOldHeader& old, int field);
// The four old sort keys as a current sort order; a field number outside
// the old 32 fields becomes field 0.
void ConvertOldSortOrder(KLXSortOrder& order, const KLXOldHeader& old);

// Rebuilds the manager's data work copy from its old data file: converted
// layouts and sort order, the default header otherwise, and every record
// that the file holds whole (all 64 values), each with its index element.
// False when the work copy cannot be made, the data file cannot be opened
// or its header cannot be read, or a write fails.
bool ConvertOldFile(TKLXFileDataManager& manager);
