// Expected bytes of the data file's parts, built from the format tables
// (offsets, sizes, defaults), independent of the writers under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace datafile_bytes {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b.at(at) = std::uint8_t(v);
    b.at(at + 1) = std::uint8_t(v >> 8);
}
inline void PutU32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.at(at + i) = std::uint8_t(v >> (8 * i));
}
inline void PutText(Bytes& b, std::size_t at, const char* text) { std::memcpy(b.data() + at, text, std::strlen(text)); }
inline std::uint16_t GetU16(const Bytes& b, std::size_t at) { return std::uint16_t(b.at(at) | b.at(at + 1) << 8); }
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

constexpr std::size_t kHeader = 503;
constexpr std::size_t kHeader31 = 375;
constexpr std::size_t kLayout = 612;
constexpr std::size_t kAppearance = 494;
constexpr std::size_t kFont = 82;

// StoredFont: u32 flags @0, i32 height @4, face @32, i32 point size @64,
// u32 colour @68, u16 font type @72, i32 min @74, i32 max @78.
inline Bytes StoredFont(std::uint32_t flags, std::int32_t height, const char* face, std::int32_t pointSize,
                        std::int32_t minSize, std::int32_t maxSize)
{
    Bytes b(kFont, 0);
    PutU32(b, 0, flags);
    PutU32(b, 4, std::uint32_t(height));
    PutText(b, 32, face);
    PutU32(b, 64, std::uint32_t(pointSize));
    PutU16(b, 72, 0x6000);
    PutU32(b, 74, std::uint32_t(minSize));
    PutU32(b, 78, std::uint32_t(maxSize));
    return b;
}

// The header of a new document.
inline Bytes DefaultHeader()
{
    Bytes b(kHeader, 0);
    PutText(b, 0, "KLX");
    b[4] = 3;
    b[5] = 2;
    b[6] = 16;
    b[9] = 1;                          // duplicates allowed
    PutU32(b, 11, 200000);             // index budget
    PutU32(b, 15, 64000);              // buffer size
    PutU32(b, 19, 3);                  // read-ahead, write-behind
    for (int i = 0; i < 64; ++i) PutU16(b, 195 + 2 * i, std::uint16_t(i));
    PutU16(b, 323, 4);
    for (int i = 0; i < 4; ++i) PutU16(b, 325 + 2 * i, std::uint16_t(i));
    PutU16(b, 469, 10);                // record step
    return b;
}

// A header of the previous version (375 bytes, arrays of 32): the same
// fields to offset 194, then tab order @195 (64 bytes), column count @259,
// columns @261 (64 bytes), sort order @325, record step @341, reserved @343.
struct Header31 {
    static constexpr std::size_t kTabs = 195, kCount = 259, kColumns = 261, kSort = 325, kStep = 341;
};
inline Bytes PreviousHeader()
{
    Bytes b(kHeader31, 0);
    const std::uint8_t tag[4] = {0x01, 0x5C, 0xBC, 0x00};
    std::memcpy(b.data(), tag, 4);
    b[4] = 3;
    b[9] = 1;
    PutU32(b, 11, 200000);
    PutU32(b, 15, 64000);
    PutU32(b, 19, 3);
    for (int i = 0; i < 32; ++i) PutU16(b, Header31::kTabs + 2 * i, std::uint16_t(31 - i));
    PutU16(b, Header31::kCount, 2);
    PutU16(b, Header31::kColumns, 7);
    PutU16(b, Header31::kColumns + 2, 5);
    PutU16(b, Header31::kSort, 3);
    PutU16(b, Header31::kStep, 25);
    return b;
}

// A default layout: type 0, not in use, tab stop 1, white, reserved word 4,
// sorted list 1, line count 1, decimals 2, title "Titel", title offsets -4
// and 4, show title 1, flags 17, both fonts "System" height 10.
inline Bytes DefaultLayout()
{
    Bytes b(kLayout, 0);
    PutU16(b, 6, 1);                   // tab stop
    PutU32(b, 40, 0x00FFFFFF);
    PutU16(b, 48, 4);
    PutU16(b, 50, 1);
    PutU16(b, 52, 1);
    PutU16(b, 54, 2);
    const Bytes font = StoredFont(0x00010103, 10, "System", 0, 0, 0);
    std::memcpy(b.data() + 56, font.data(), kFont);
    PutText(b, 138, "Titel");
    PutU16(b, 484, std::uint16_t(-4));
    PutU16(b, 486, 4);
    PutU16(b, 488, 1);
    std::memcpy(b.data() + 490, font.data(), kFont);
    PutU32(b, 576, 17);                // flags; the counter @572 stays 0
    return b;
}

// The appearance of a new list with the given colours.
inline Bytes DefaultAppearance(std::uint32_t back, std::uint32_t selBack, std::uint32_t selText)
{
    Bytes b(kAppearance, 0);
    PutU32(b, 0, back);
    PutU32(b, 4, selBack);
    PutU32(b, 8, selText);
    for (int i = 0; i < 100; ++i) PutU16(b, 12 + 2 * i, 80);
    const Bytes font = StoredFont(0x00012103, -10, "Arial", 80, 1, 24);
    std::memcpy(b.data() + 412, font.data(), kFont);
    return b;
}

}  // namespace datafile_bytes
