// The data file (.KLX): a header of settings, the layouts of the 64 fields,
// the appearance of the document's two record lists, then the records one
// after another.
//
//   offset  size      content
//       0   503       header (KLXFileHeader)
//     503   64 x 612  field layouts 0..63 (storage/FieldInfo.h)
//   39671   494       appearance of the record list (storage/ListWindowInfo.h)
//   40165   494       appearance of the search dialog's list
//   40659   rest      records
//
// A file of the previous version (its tag 01 5C BC 00) has arrays of 32: a
// 375-byte header, 32 layouts, the two appearances, records from 20947.
//
// Header, 503 bytes (375 with the previous tag: the arrays at 195 and 325
// then have 32 entries, and everything after them moves up):
//
//   offset size  content                                        default
//     0    4     tag "KLX" and a zero byte                      current tag
//     4    3     format bytes 3, 2, 16 (set by the writer)
//     7    1     format byte, not set by the writer             0
//     8    1     reserved                                       0
//     9    1     duplicates allowed                             1
//    10    1     password active                                0
//    11    4     i32 memory budget of the sort index            200000
//    15    4     i32 size of the record buffer                  64000
//    19    4     u32 buffer flags: 1 read-ahead, 2 write-behind 3
//    23   32     reserved
//    55   12     password, scrambled; byte 11 is its key
//    67  128     description, zero-terminated
//   195  128     tab order: 64 x u16, entry i = tab position of field i
//   323    2     u16 number of list columns                     4
//   325  128     list columns: 64 x u16 field numbers           0, 1, 2, 3, 0...
//   453   16     sort order (KLXSortOrder)                      0
//   469    2     u16 record step of the +Tab and -Tab moves     10
//   471   32     reserved
//
// Record:
//
//   offset size        content
//     0    4           marker: the tag (the previous tag in records of the
//                      previous version)
//     4    2           u16 deleted: 0 valid, 1 deleted
//     6    65 x i32    offset table: entry i = start of value i counted from
//                      the value area's start, entry 64 = the area's length
//                      (33 x i32 and 32 values with the previous marker)
//   266    entry 64    the values (storage/FieldData.h)
#pragma once

#include "storage/datafile/FieldInfo.h"
#include "storage/datafile/ListWindowInfo.h"
#include "storage/index/SortIndex.h"
#include "support/TFile.h"

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::uint8_t KLXTag[4] = {'K', 'L', 'X', 0};
constexpr std::uint8_t KLXTag31[4] = {0x01, 0x5C, 0xBC, 0x00};
constexpr std::size_t KLXTagSize = 4;

constexpr int KLXFieldCount = 64;
constexpr int KLXFieldCount31 = 32;
constexpr std::size_t KLXHeaderSize = 503;
constexpr std::size_t KLXHeaderSize31 = 375;
constexpr std::int32_t KLXRecordStart = 40659;
constexpr std::int32_t KLXRecordStart31 = 20947;

// Buffer flag bits of the header.
namespace BufferFlag {
constexpr std::uint32_t ReadAhead = 0x01;
constexpr std::uint32_t WriteBehind = 0x02;
}  // namespace BufferFlag

bool IsCurrentTag(const std::uint8_t* tag);
bool IsPreviousTag(const std::uint8_t* tag);

struct KLXFileHeader {
    std::uint8_t Tag[4] = {'K', 'L', 'X', 0};
    std::uint8_t Format[4] = {3, 2, 16, 0};  // header bytes 4 .. 7
    std::uint8_t Reserved8 = 0;
    std::uint8_t AllowDuplicates = 1;
    std::uint8_t PasswordActive = 0;
    std::int32_t IndexBudget = 200000;
    std::int32_t BufferSize = 64000;
    std::uint32_t BufferFlags = BufferFlag::ReadAhead | BufferFlag::WriteBehind;
    std::uint8_t Reserved23[32] = {};
    std::uint8_t Password[12] = {};  // plain in memory
    char Description[128] = {};
    std::uint16_t TabOrder[KLXFieldCount];
    std::uint16_t ListColumnCount = 4;
    std::uint16_t ListColumns[KLXFieldCount] = {0, 1, 2, 3};
    KLXSortOrder SortOrder;
    std::uint16_t RecordStep = 10;
    std::uint8_t Reserved471[32] = {};

    KLXFileHeader();

    bool HasKnownTag() const { return IsCurrentTag(Tag) || IsPreviousTag(Tag); }
    bool HasPreviousTag() const { return IsPreviousTag(Tag); }

    // The 503-byte image.
    void Pack(std::uint8_t (&out)[KLXHeaderSize]) const;

    // Sets the current tag and the format bytes 3, 2, 16, then writes the
    // 503 bytes at the file's position. True when all were written.
    bool Write(TFile& file);

    // Reads at the file's position: the tag, then 499 bytes (371 with the
    // previous tag, which keeps entries 32 .. 63 of the two arrays). Texts
    // end at their last byte at the latest; a tab position, list column or
    // sort key field outside 0 .. 63 takes its default, and the column
    // count is at most the number of columns read. False, with the header
    // unchanged, when the header cannot be read whole.
    bool Read(TFile& file);
};

// What the data file holds in front of its records. The data manager keeps
// one for the document's life.
struct KLXDataFileHead {
    KLXFileHeader Header;
    std::array<KLXFieldInfoStruct, KLXFieldCount> Layouts;
    TListWindowInfoStruct RecordList;  // the floating record list
    TListWindowInfoStruct SearchList;  // the list of the search dialog

    // Writes from offset 0: the header with the password scrambled (it
    // stays plain in memory), the 64 layouts and the two appearances.
    // offset becomes the position after them (KLXRecordStart). True when
    // every byte was written.
    bool WriteHeaderAndLayouts(TFile& file, std::int32_t& offset);

    // Reads the same from offset 0 (32 layouts with the previous tag; the
    // others keep their values) and unscrambles the password. A file with
    // an unknown tag, or one that ends inside any of these parts, is
    // refused: false, and nothing changes. Then checks the Liste layouts:
    // one without a list file becomes a Text layout after a message; one
    // whose file is missing is pointed at a file of that name beside the
    // data file (dataFilePath) when there is one, else keeps its name after
    // a message.
    bool ReadHeaderAndLayouts(TFile& file, const char* dataFilePath);
};

// The start of a record: marker, deleted flag and offset table.
struct KLXRecordHead {
    std::uint8_t Marker[4] = {};
    std::uint16_t Deleted = 0;
    int FieldCount = KLXFieldCount;     // 32 with the previous marker
    std::int32_t Table[KLXFieldCount + 1] = {};
    std::int64_t ValueStart = 0;        // file offset of the value area

    std::int32_t ValueLength() const { return Table[FieldCount]; }
};

// The size of a record's head for the marker its first 4 bytes hold: 266,
// 138 with the previous marker, 0 for neither tag.
std::size_t RecordHeadSizeFor(const std::uint8_t* marker);

// Decodes a head from its bytes (RecordHeadSizeFor of them) for a record
// that starts at file offset at, with valueBytes bytes in the file after
// the head. False as ReadRecordHead (head may have changed then): also when
// the table cannot describe a value area of at most valueBytes bytes, as
// its entries must start at 0 or later, never decrease, and end (the last
// is the area's length) within valueBytes.
bool DecodeRecordHead(const std::uint8_t* bytes, std::int64_t at, std::int64_t valueBytes, KLXRecordHead& head);

// Reads a record's head at the file's position. False when it cannot be
// read whole, the marker is neither tag, or the table does not describe a
// value area inside the file (head may have changed then). A deleted
// record reads (Deleted is 1).
bool ReadRecordHead(TFile& file, KLXRecordHead& head);
