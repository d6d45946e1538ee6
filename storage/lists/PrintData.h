// A print, clipboard or file-export layout: the data object of the entries of
// the .PRN, .CLP and .FIL lists. Lengths are millimetres.
//
// Stored form, current (6451 bytes, little-endian, no padding):
//   0     u8        Kind
//   1     64 x 82   LineFonts 0..63, stored fonts
//   5249  82        TitleFont
//   5331  82        FieldFont
//   5413  82        PageNumberFont
//   5495  82        PageTitleFont
//   5577  64 x f32  ColumnWidth
//   5833  64 x f32  ColumnHeight
//   6089  64 x u8   FieldAlign
//   6153  64 x u8   AutoWidth
//   6217  64 x u8   AutoHeight
//   6281  32        PageTitle, all 32 bytes
//   6313  4 x f32   MarginLeft, MarginRight, MarginTop, MarginBottom
//   6329  i16       TitleAlign
//   6331  i16       PageNumberAlign
//   6333  4 x f32   LabelWidth, LabelHeight, SheetWidth, SheetHeight
//   6349  i16       LabelsAcross
//   6351  i16       LabelsDown
//   6353  6 x f32   LabelOffsetX, LabelOffsetY, LabelTopMargin,
//                   LabelLeftMargin, LabelGapX, LabelGapY
//   6377  u8        ActiveCount
//   6378  64 x u8   ActiveFields
//   6442  5 x u8    RecordSeparator, FieldSeparator, ShowTitle,
//                   ShowPageNumber, Spare
//   6447  u32       ExportFlags
// The older form (3443 bytes) has the same order with 32 slots in every
// per-slot array (fonts, widths, heights, the three flag arrays, active
// fields); the page title stays 32 bytes. Slots 32..63 keep their defaults.
#pragma once

#include "storage/lists/NoCommonData.h"
#include "support/FontData.h"

#include <cstddef>
#include <cstdint>

class TPrintData : public TNoCommonData {
public:
    static constexpr int kSlots = 64;
    static constexpr int kOldSlots = 32;
    static constexpr std::size_t kStoredSize = 6451;
    static constexpr std::size_t kOldStoredSize = 3443;
    static constexpr std::uint8_t kNoField = 255;   // an unused ActiveFields slot
    static constexpr int kSeparatorMax = 6;         // read clamp of the two end characters

    // Layout kinds.
    enum { KindMask = 0, KindLabels = 1, KindTable = 2 };
    // ExportFlags bits; the option dialog sets exactly one of the four formats.
    enum : std::uint32_t {
        ExportDbase = 0x01, ExportRtf = 0x02, ExportDocument = 0x04, ExportOem = 0x08,
        ExportText = 0x10, ExportDatesAsText = 0x20,
    };

    TPrintData() { SetDefaults(); }

    void SetDefaults() override;
    bool Read(TFile& file) override { return ReadForm(file, kSlots); }
    bool ReadOld(TFile& file) override { return ReadForm(file, kOldSlots); }
    bool Write(TFile& file) const override;
    void CopyFrom(const TNoCommonData* other) override;

    // Takes at most 31 characters and always leaves PageTitle terminated,
    // with zeros after the text.
    void SetPageTitle(const char* title);

    // Field numbers of the active fields in output order; ActiveCount of
    // them are valid (never more than kSlots after a read), the rest hold
    // kNoField. A number above 63 names no field.
    std::uint8_t ActiveCount;
    std::uint8_t ActiveFields[kSlots];

    // The per-slot arrays are indexed by the position in ActiveFields, not by
    // field number: slot i belongs to the field ActiveFields[i], as the
    // printing, the option dialogs and the exports read and write them.
    TFontData LineFonts[kSlots];     // label line fonts
    float ColumnWidth[kSlots];       // table column width
    float ColumnHeight[kSlots];      // picture cell height when !AutoHeight
    std::uint8_t FieldAlign[kSlots]; // 0 left, 1 centred, 2 right
    std::uint8_t AutoWidth[kSlots];  // 1: the table measures the width
    std::uint8_t AutoHeight[kSlots]; // 1: a picture cell follows its proportions

    std::uint8_t Kind;
    TFontData TitleFont;
    TFontData FieldFont;
    TFontData PageNumberFont;
    TFontData PageTitleFont;
    char PageTitle[32];              // zero-terminated, at most 31 characters
    float MarginLeft, MarginRight, MarginTop, MarginBottom;
    float LabelWidth, LabelHeight;
    float SheetWidth, SheetHeight;   // kept and stored, read by nothing
    float LabelOffsetX, LabelOffsetY;
    float LabelTopMargin, LabelLeftMargin;
    float LabelGapX, LabelGapY;
    std::int16_t LabelsAcross, LabelsDown;
    std::int16_t TitleAlign, PageNumberAlign;   // 0 left, 2 right, 6 centred
    // Clipboard choices 0..5 (line feed, tab, blank, ';', ',', none); a read
    // value lies in 0..6, and users treat anything outside 0..5 as 0.
    std::int8_t RecordSeparator;
    std::int8_t FieldSeparator;
    std::uint8_t ShowTitle, ShowPageNumber;
    std::uint8_t Spare;              // kept and stored, read by nothing
    std::uint32_t ExportFlags;

private:
    bool ReadForm(TFile& file, int slots);
};
