// Expected bytes of list files, built from the format tables (offsets and
// sizes), independent of the writers under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace lists_bytes {

using Bytes = std::vector<uint8_t>;

inline void PutU8(Bytes& b, size_t at, uint8_t v) { b.at(at) = v; }
inline void PutU16(Bytes& b, size_t at, uint16_t v)
{
    b.at(at) = uint8_t(v);
    b.at(at + 1) = uint8_t(v >> 8);
}
inline void PutU32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.at(at + i) = uint8_t(v >> (8 * i));
}
inline void PutF32(Bytes& b, size_t at, float f)
{
    uint32_t v;
    std::memcpy(&v, &f, 4);
    PutU32(b, at, v);
}
inline void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// u16 length, then the characters, no terminator.
inline Bytes Counted(const std::string& text)
{
    Bytes b(2 + text.size());
    PutU16(b, 0, uint16_t(text.size()));
    std::memcpy(b.data() + 2, text.data(), text.size());
    return b;
}

// The 82-byte stored font: u32 flags @0, i32 height, width, escapement,
// orientation, weight @4..20, 8 bytes @24..31, face @32 (32 bytes), i32 point
// size @64, u32 colour @68, u16 font type @72, i32 min @74, i32 max @78.
struct Font {
    uint32_t flags = 0x00050103;   // screen+printer fonts, effects, existing only, TrueType only
    int32_t height = -13;
    int32_t weight = 0;
    const char* face = "Courier New";
    int32_t pointSize = 100;
    uint32_t colour = 0;
    uint16_t fontType = 0x6000;    // screen and printer font type
};

inline Bytes StoredFont(const Font& f)
{
    Bytes b(82, 0);
    PutU32(b, 0, f.flags);
    PutU32(b, 4, uint32_t(f.height));
    PutU32(b, 20, uint32_t(f.weight));
    std::memcpy(b.data() + 32, f.face, std::strlen(f.face));
    PutU32(b, 64, uint32_t(f.pointSize));
    PutU32(b, 68, f.colour);
    PutU16(b, 72, f.fontType);
    return b;
}

// Geometry of the two stored layout forms: the current one with 64 field
// slots, the older one with 32. Offsets follow from the table's sizes.
struct LayoutForm {
    int slots;
    constexpr size_t size() const { return layoutEnd(); }
    constexpr size_t fieldFonts() const { return 1; }
    constexpr size_t titleFont() const { return 1 + 82 * slots; }
    constexpr size_t fieldFont() const { return titleFont() + 82; }
    constexpr size_t pageNumberFont() const { return titleFont() + 2 * 82; }
    constexpr size_t pageTitleFont() const { return titleFont() + 3 * 82; }
    constexpr size_t widths() const { return titleFont() + 4 * 82; }
    constexpr size_t heights() const { return widths() + 4 * slots; }
    constexpr size_t aligns() const { return heights() + 4 * slots; }
    constexpr size_t autoWidths() const { return aligns() + slots; }
    constexpr size_t autoHeights() const { return autoWidths() + slots; }
    constexpr size_t pageTitle() const { return autoHeights() + slots; }
    constexpr size_t margins() const { return pageTitle() + 32; }
    constexpr size_t titleAlign() const { return margins() + 16; }
    constexpr size_t numberAlign() const { return titleAlign() + 2; }
    constexpr size_t labelSize() const { return numberAlign() + 2; }
    constexpr size_t across() const { return labelSize() + 16; }
    constexpr size_t down() const { return across() + 2; }
    constexpr size_t labelOffsets() const { return down() + 2; }
    constexpr size_t activeCount() const { return labelOffsets() + 24; }
    constexpr size_t activeFields() const { return activeCount() + 1; }
    constexpr size_t endChars() const { return activeFields() + slots; }
    constexpr size_t exportFlags() const { return endChars() + 5; }
    constexpr size_t layoutEnd() const { return exportFlags() + 4; }
};

inline constexpr LayoutForm kCurrent{64};
inline constexpr LayoutForm kOld{32};

// The offsets of the current form as the format table gives them.
static_assert(kCurrent.titleFont() == 5249 && kCurrent.fieldFont() == 5331);
static_assert(kCurrent.pageNumberFont() == 5413 && kCurrent.pageTitleFont() == 5495);
static_assert(kCurrent.widths() == 5577 && kCurrent.heights() == 5833 && kCurrent.aligns() == 6089);
static_assert(kCurrent.autoWidths() == 6153 && kCurrent.autoHeights() == 6217);
static_assert(kCurrent.pageTitle() == 6281 && kCurrent.margins() == 6313);
static_assert(kCurrent.titleAlign() == 6329 && kCurrent.numberAlign() == 6331);
static_assert(kCurrent.labelSize() == 6333 && kCurrent.across() == 6349 && kCurrent.down() == 6351);
static_assert(kCurrent.labelOffsets() == 6353 && kCurrent.activeCount() == 6377);
static_assert(kCurrent.activeFields() == 6378 && kCurrent.endChars() == 6442);
static_assert(kCurrent.exportFlags() == 6447 && kCurrent.size() == 6451);
static_assert(kOld.size() == 3443);

// A default layout in the given form.
inline Bytes DefaultLayout(const LayoutForm& form)
{
    Bytes b(form.size(), 0);
    Font field;
    Font title;
    title.weight = 700;
    PutU8(b, 0, 2);
    for (int i = 0; i < form.slots; ++i) {
        Bytes f = StoredFont(field);
        std::copy(f.begin(), f.end(), b.begin() + form.fieldFonts() + 82 * i);
        PutF32(b, form.widths() + 4 * i, 40.0f);
        PutF32(b, form.heights() + 4 * i, 40.0f);
        PutU8(b, form.autoWidths() + i, 1);
        PutU8(b, form.autoHeights() + i, 1);
        PutU8(b, form.activeFields() + i, i < 4 ? uint8_t(i) : 0xFF);
    }
    const size_t fonts[] = {form.titleFont(), form.fieldFont(), form.pageNumberFont(), form.pageTitleFont()};
    for (size_t at : fonts) {
        Bytes f = StoredFont(at == form.titleFont() ? title : field);
        std::copy(f.begin(), f.end(), b.begin() + at);
    }
    for (int i = 0; i < 4; ++i) PutF32(b, form.margins() + 4 * i, 10.0f);
    PutU16(b, form.titleAlign(), 6);
    PutU16(b, form.numberAlign(), 6);
    const float sizes[] = {102.0f, 38.0f, 210.0f, 302.0f};
    for (int i = 0; i < 4; ++i) PutF32(b, form.labelSize() + 4 * i, sizes[i]);
    PutU16(b, form.across(), 2);
    PutU16(b, form.down(), 7);
    const float offsets[] = {4.0f, 4.0f, 16.0f, 0.1f, 0.4f, 0.0f};
    for (int i = 0; i < 6; ++i) PutF32(b, form.labelOffsets() + 4 * i, offsets[i]);
    PutU8(b, form.activeCount(), 4);
    PutU8(b, form.endChars() + 2, 1);   // show page title
    PutU8(b, form.endChars() + 3, 1);   // show page number
    PutU32(b, form.exportFlags(), 0x2C);
    return b;
}

inline const Bytes kTag = {'K', 'L', 'X', 0};
inline const Bytes kOldTag = {0x01, 0x5C, 0xBC, 0x00};

// The 10-byte list file header: tag, u16 type, u16 count, i16 current.
inline Bytes ListHeader(const Bytes& tag, uint16_t type, uint16_t count, int16_t current)
{
    Bytes b = tag;
    b.resize(10);
    PutU16(b, 4, type);
    PutU16(b, 6, count);
    PutU16(b, 8, uint16_t(current));
    return b;
}

inline Bytes EntryHead(const std::string& title, const std::string& description)
{
    Bytes b = Counted(title);
    Append(b, Counted(description));
    return b;
}

}  // namespace lists_bytes
