/*
 * Converts one field layout to and from its fixed-size stored form, which is cut into three plain
 * blocks with a font record after each of the first two. Each Pack function has an Unpack twin
 * that uses the same offsets, so a change to one needs the same change in the other.
 * WriteFieldInfo packs all blocks in memory and then writes block, font, block, font, block;
 * ReadFieldInfo reads in that order and unpacks only once everything has arrived.
 */
#include "storage/datafile/FieldInfo.h"

#include "support/ByteOrder.h"
#include "storage/text/StoredForms.h"

#include <algorithm>
#include <cstring>

namespace {

// The stored form in three plain blocks around the two fonts.
constexpr std::size_t kHeadSize = 56;    // offsets 0 .. 55
// Includes the 260-byte file name at 84 .. 343 of the block, so the four 16-bit values after it
// start at 344.
constexpr std::size_t kMiddleSize = 352; // offsets 138 .. 489
constexpr std::size_t kTailSize = 40;    // offsets 572 .. 611
// 56 + 82 + 352 + 82 + 40 = 612: a block size that no longer fits the stored form stops the build.
static_assert(kHeadSize + StoredFontSize + kMiddleSize + StoredFontSize + kTailSize == StoredFieldInfoSize);

// A rectangle widened to four i32 (its coordinates are 16-bit values).
void PutRect(std::uint8_t* at, const TRect& r)
{
    const int v[4] = {r.left, r.top, r.right, r.bottom};
    // Only the low 16 bits of a coordinate survive, sign-extended: -1 is stored as FF FF FF FF,
    // and 40000 would come back as -25536.
    for (int i = 0; i < 4; ++i)
        PutU32(at + 4 * i, std::uint32_t(std::int32_t(std::int16_t(v[i]))));
}

TRect GetRect(const std::uint8_t* at)
{
    // Reads just the low half of each four-byte slot and restores the sign, so the upper two bytes
    // have no effect.
    auto low = [at](int i) { return int(std::int16_t(GetU16(at + 4 * i))); };
    return TRect(low(0), low(1), low(2), low(3));
}

// A fixed text field from the file ends at its last byte at the latest.
template <std::size_t N> void TakeText(char (&to)[N], const std::uint8_t* from)
{
    std::memcpy(to, from, N);
    to[N - 1] = '\0';
}

void PackHead(std::uint8_t* b, const KLXFieldInfoStruct& l)
{
    PutU16(b + 0, l.Type);
    PutU16(b + 2, l.InUse);
    PutU16(b + 4, l.FitPicture);
    PutU16(b + 6, l.TabStop);
    PutRect(b + 8, l.WindowRect);
    PutRect(b + 24, l.ClientRect);
    PutU32(b + 40, l.BackColor);
    // The order of this list is the stored order; UnpackHead must name the same six fields in the
    // same order.
    const std::uint16_t words[6] = {l.HScroll, l.VScroll, l.Reserved, l.SortedList, l.LineCount, l.Decimals};
    for (int i = 0; i < 6; ++i)
        PutU16(b + 44 + 2 * i, words[i]);
}

void UnpackHead(KLXFieldInfoStruct& l, const std::uint8_t* b)
{
    l.Type = GetU16(b + 0);
    // Codes run from 0 to 6, so a stored 7 or more becomes FieldText and later code meets only
    // known types.
    if (l.Type >= FieldTypeCount)
        l.Type = FieldText;
    l.InUse = GetU16(b + 2);
    l.FitPicture = GetU16(b + 4);
    l.TabStop = GetU16(b + 6);
    l.WindowRect = GetRect(b + 8);
    l.ClientRect = GetRect(b + 24);
    l.BackColor = GetU32(b + 40);
    std::uint16_t* words[6] = {&l.HScroll, &l.VScroll, &l.Reserved, &l.SortedList, &l.LineCount, &l.Decimals};
    for (int i = 0; i < 6; ++i)
        *words[i] = GetU16(b + 44 + 2 * i);
}

// Offsets below are relative to the middle block (file offset 138).
void PackMiddle(std::uint8_t* b, const KLXFieldInfoStruct& l)
{
    std::memcpy(b + 0, l.Title, FieldTitleSize);
    b[FieldTitleSize - 1] = 0;
    std::memcpy(b + 64, l.DefaultText, FieldDefaultTextSize);
    b[64 + FieldDefaultTextSize - 1] = 0;
    // At most 259 bytes are copied and no terminator is written: the zero after the name comes
    // from the caller's cleared buffer. A 300-character name fills 84 .. 342 and leaves 343 zero.
    const std::size_t n = std::min(std::strlen(l.FileName.c_str()), FieldFileNameSize - 1);
    std::memcpy(b + 84, l.FileName.c_str(), n);
    PutU16(b + 344, l.TitlePosition);
    PutU16(b + 346, std::uint16_t(l.TitleX));
    PutU16(b + 348, std::uint16_t(l.TitleY));
    PutU16(b + 350, l.ShowTitle);
}

void UnpackMiddle(KLXFieldInfoStruct& l, const std::uint8_t* b)
{
    TakeText(l.Title, b + 0);
    TakeText(l.DefaultText, b + 64);
    char name[FieldFileNameSize];
    TakeText(name, b + 84);
    l.FileName = string(name);
    l.TitlePosition = GetU16(b + 344);
    l.TitleX = std::int16_t(GetU16(b + 346));
    l.TitleY = std::int16_t(GetU16(b + 348));
    l.ShowTitle = GetU16(b + 350);
}

void PackTail(std::uint8_t* b, const KLXFieldInfoStruct& l)
{
    PutU32(b + 0, std::uint32_t(l.Counter));
    PutU32(b + 4, l.Flags);
    std::memcpy(b + 8, l.ReservedBytes, sizeof l.ReservedBytes);
}

void UnpackTail(KLXFieldInfoStruct& l, const std::uint8_t* b)
{
    l.Counter = std::int32_t(GetU32(b + 0));
    l.Flags = GetU32(b + 4);
    std::memcpy(l.ReservedBytes, b + 8, sizeof l.ReservedBytes);
}

}  // namespace

TFontData DefaultFieldFont()
{
    TFontData font;
    font.Flags = 0x00010103;
    // A positive height asks Windows for a cell height; a negative one, as in the list font, asks
    // for a character height.
    font.LogFont.lfHeight = 10;
    std::strcpy(font.LogFont.lfFaceName, "System");
    font.FontType = 0x6000;
    return font;
}

bool WriteFieldInfo(const KLXFieldInfoStruct& layout, TFile& file)
{
    // The blocks start zeroed because PackMiddle leaves the bytes after the file name untouched.
    std::uint8_t head[kHeadSize] = {};
    std::uint8_t middle[kMiddleSize] = {};
    std::uint8_t tail[kTailSize] = {};
    PackHead(head, layout);
    PackMiddle(middle, layout);
    PackTail(tail, layout);
    // The first failure skips the remaining writes, but the bytes already written stay in the
    // file.
    bool ok = file.Write(head, kHeadSize) == kHeadSize;
    ok = ok && WriteFontData(layout.FieldFont, file);
    ok = ok && file.Write(middle, kMiddleSize) == kMiddleSize;
    ok = ok && WriteFontData(layout.TitleFont, file);
    return ok && file.Write(tail, kTailSize) == kTailSize;
}

bool ReadFieldInfo(KLXFieldInfoStruct& layout, TFile& file)
{
    std::uint8_t head[kHeadSize];
    std::uint8_t middle[kMiddleSize];
    std::uint8_t tail[kTailSize];
    // Everything goes into a local copy first, so a short read leaves the caller's layout alone,
    // though the file position has moved.
    KLXFieldInfoStruct read;
    if (file.Read(head, kHeadSize) != kHeadSize || !ReadFontData(read.FieldFont, file)
        || file.Read(middle, kMiddleSize) != kMiddleSize || !ReadFontData(read.TitleFont, file)
        || file.Read(tail, kTailSize) != kTailSize)
        return false;
    UnpackHead(read, head);
    UnpackMiddle(read, middle);
    UnpackTail(read, tail);
    layout = std::move(read);
    return true;
}
