// The appearance of a record list as the data file keeps it: the transfer
// record between a list's appearance and the file. Its stored form is 494
// bytes, little-endian, with no header or length:
//
//   offset size  content
//     0    4     BackColor      u32 colour 0x00BBGGRR
//     4    4     SelBackColor
//     8    4     SelTextColor
//    12  200     ColumnWidth    100 x i16, pixels
//   212  200     ColumnAlign    100 x i16: 0 left, 1 centred, 2 right
//   412   82     FontRecord     StoredFont
//
// The grid colour, row height, margins, counts and switches of a list are
// not stored; the list keeps them itself.
#pragma once

#include "support/FontData.h"
#include "support/TFile.h"

#include <cstddef>
#include <cstdint>

constexpr int ListColumnSlots = 100;
constexpr std::size_t StoredListWindowInfoSize = 494;

// The system's colours that a new list uses, by the window system's index.
enum ListSystemColor {
    ColorWindow = 5,
    ColorHighlight = 13,
    ColorHighlightText = 14,
    ColorButtonShadow = 16,
};
// The colour the system gives that index now (the standard colours where
// there is no window system).
std::uint32_t ListSystemColorValue(ListSystemColor index);

// The list font of a new list: 8-point Arial.
TFontData DefaultListFont();

struct TListWindowInfoStruct {
    TFontData FontRecord = DefaultListFont();
    std::uint32_t BackColor = ListSystemColorValue(ColorWindow);
    std::uint32_t SelBackColor = ListSystemColorValue(ColorHighlight);
    std::uint32_t SelTextColor = ListSystemColorValue(ColorHighlightText);
    std::int16_t ColumnWidth[ListColumnSlots];
    std::int16_t ColumnAlign[ListColumnSlots];

    // The values of a new list: columns 80 pixels wide, aligned left.
    TListWindowInfoStruct();
};

// True when all 494 bytes were written.
bool WriteListWindowInfo(const TListWindowInfoStruct& info, TFile& file);
// False, with info unchanged, when the 494 bytes cannot all be read.
bool ReadListWindowInfo(TListWindowInfoStruct& info, TFile& file);
