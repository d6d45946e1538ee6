// A mask template: a saved set of 64 field layouts with a title and a
// description, one record of the shared mask file KARTOLIX.MSK.
//
// Stored form, little-endian:
//   offset  size     content
//   0       4        tag: "KLX\0", or 01 5C BC 00 in a template of the
//                    previous version
//   4       32       title, zero-terminated
//   36      128      description, zero-terminated
//   164     n x 612  layouts 0 .. n-1 (storage/FieldInfo.h); n = 32 after
//                    the previous tag, else 64
// A current template is 39332 bytes, a previous one 19748.
#pragma once

#include "storage/datafile/DataFile.h"
#include "storage/datafile/FieldInfo.h"
#include "support/TFile.h"

#include <cstddef>
#include <array>
#include <cstdint>
#include <vector>

class TKLXMaskInfo {
public:
    static constexpr int FieldCount = KLXFieldCount;
    static constexpr int PreviousFieldCount = KLXFieldCount31;
    static constexpr std::size_t TitleSize = 32;  // 31 characters and the terminator
    static constexpr std::size_t DescriptionSize = 128;
    static constexpr std::size_t FixedSize = 4 + TitleSize + DescriptionSize;
    static constexpr std::size_t StoredSize = FixedSize + FieldCount * StoredFieldInfoSize;
    static constexpr std::size_t PreviousStoredSize =
        FixedSize + PreviousFieldCount * StoredFieldInfoSize;

    // The current tag, empty title and description, 64 new layouts.
    TKLXMaskInfo();
    TKLXMaskInfo(const TKLXMaskInfo& other) : TKLXMaskInfo() { *this = other; }
    // Copies title, description and layouts; the tag stays.
    TKLXMaskInfo& operator=(const TKLXMaskInfo& other);

    // Titles the template "Maske", empties the description and copies the
    // document's 64 layouts.
    void TakeFieldLayouts(const std::array<KLXFieldInfoStruct, KLXFieldCount>& layouts);

    // By title, in the program's text order.
    bool operator==(const TKLXMaskInfo& other) const;
    bool operator<(const TKLXMaskInfo& other) const;

    // Sets the current tag and writes the stored form with 64 layouts; false
    // when not every byte was written.
    bool Write(TFile& file);
    // Reads the tag; a tag of neither version stops there (the file stands 4
    // bytes further, the rest unchanged). Otherwise reads title,
    // description and 32 or 64 layouts; layouts 32..63 of a previous-version
    // template keep what they held. A template that ends early changes
    // nothing but the tag, which then marks it invalid. False unless the
    // whole template was read.
    bool Read(TFile& file);
    // Whether the last Read found a whole template of either version (or
    // none was read).
    bool IsValid() const;

    std::uint8_t Tag[4];
    std::vector<KLXFieldInfoStruct> Layouts;  // FieldCount, owned
    char Title[TitleSize] = {};
    char Description[DescriptionSize] = {};
};
