// The two records of the installation store, stored raw, little-endian,
// texts NUL-terminated with zeros after the terminator (ignored on reading).
//
// FileRecord, 130 bytes: one product file
//   offset size field
//      0    80  SourcePath    full path on the author's machine; its name and
//                             extension name the installed file
//     80     2  CreateItem    nonzero: make a Program Manager item for it
//     82    32  ItemTitle     the item's title
//    114     2  AskOverwrite  nonzero: ask before an existing target is replaced
//    116     2  Compressed    nonzero: LZSS-coded on the disks
//    118    12  reserved      zero
//
// CategoryRecord, 150 bytes: one category
//   offset size field
//      0    35  Name          the key; "windows" and "system" (a-z in any case)
//                             install into the Windows and the system directory
//     35    80  DefaultPath   target directory offered by the installation
//    115    35  Description   label of the category's check box
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

struct FileRecord {
    static constexpr std::size_t Size = 130;

    char SourcePath[80] = {};
    std::uint16_t CreateItem = 0;
    char ItemTitle[32] = {};
    std::uint16_t AskOverwrite = 0;
    std::uint16_t Compressed = 1;  // a new record is compressed

    void Encode(std::span<std::uint8_t, Size> out) const;
    // False when a text lacks its terminator.
    bool Decode(std::span<const std::uint8_t, Size> in);
};

struct CategoryRecord {
    static constexpr std::size_t Size = 150;

    char Name[35] = {};
    char DefaultPath[80] = {};
    char Description[35] = {};

    void Encode(std::span<std::uint8_t, Size> out) const;
    bool Decode(std::span<const std::uint8_t, Size> in);
};

// Copies text into a record's field, cut to the field's width less one.
void SetRecordText(char* field, std::size_t width, const char* text);
template <std::size_t N>
void SetRecordText(char (&field)[N], const char* text) { SetRecordText(field, N, text); }
