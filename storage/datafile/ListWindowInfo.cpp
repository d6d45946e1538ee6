/*
 * Stores a list's colours, column widths and alignments as one plain block followed by its font
 * record, and reads them back in the same order. The constructor supplies the values of a new
 * list, and reading fills a temporary record that replaces the caller's only after both parts were
 * read.
 */
#include "storage/datafile/ListWindowInfo.h"

#include "support/ByteOrder.h"
#include "storage/text/StoredForms.h"

#include <cstring>

namespace {

// Three colours of 4 bytes, then two arrays of 100 16-bit values: 12 + 200 + 200 = 412.
constexpr std::size_t kPlainSize = 412;  // colours, widths and alignments
constexpr std::int16_t kDefaultWidth = 80;

}  // namespace

TFontData DefaultListFont()
{
    TFontData font;
    font.Flags = 0x00012103;  // both font kinds, effects, limited sizes, existing fonts only
    font.LogFont.lfHeight = -10;
    std::strcpy(font.LogFont.lfFaceName, "Arial");
    // In tenths of a point, so 80 is 8 points.
    font.PointSize = 80;
    font.FontType = 0x6000;
    font.SizeMin = 1;
    font.SizeMax = 24;
    return font;
}

TListWindowInfoStruct::TListWindowInfoStruct()
{
    for (int i = 0; i < ListColumnSlots; ++i) {
        ColumnWidth[i] = kDefaultWidth;
        ColumnAlign[i] = 0;
    }
}

bool WriteListWindowInfo(const TListWindowInfoStruct& info, TFile& file)
{
    std::uint8_t b[kPlainSize];
    PutU32(b + 0, info.BackColor);
    PutU32(b + 4, info.SelBackColor);
    PutU32(b + 8, info.SelTextColor);
    // Slot 99 lands at 210 and 410, so the loop fills the block to its last byte and the buffer
    // needs no clearing.
    for (int i = 0; i < ListColumnSlots; ++i) {
        PutU16(b + 12 + 2 * i, std::uint16_t(info.ColumnWidth[i]));
        PutU16(b + 212 + 2 * i, std::uint16_t(info.ColumnAlign[i]));
    }
    return file.Write(b, kPlainSize) == kPlainSize && WriteFontData(info.FontRecord, file);
}

bool ReadListWindowInfo(TListWindowInfoStruct& info, TFile& file)
{
    std::uint8_t b[kPlainSize];
    TListWindowInfoStruct read;
    if (file.Read(b, kPlainSize) != kPlainSize || !ReadFontData(read.FontRecord, file))
        return false;
    read.BackColor = GetU32(b + 0);
    read.SelBackColor = GetU32(b + 4);
    read.SelTextColor = GetU32(b + 8);
    for (int i = 0; i < ListColumnSlots; ++i) {
        read.ColumnWidth[i] = GetI16(b + 12 + 2 * i);
        read.ColumnAlign[i] = GetI16(b + 212 + 2 * i);
    }
    info = read;
    return true;
}
