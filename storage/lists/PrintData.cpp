/*
 * Converts a print layout to its stored bytes and back, and supplies its default values. One
 * template, Visit, walks the members in stored order; it is handed either LayoutWriter or
 * LayoutReader, so a member added there is written and read at the same place. Both helpers keep a
 * sticky flag: after the first failure they make no further file calls, and the caller asks Ok()
 * once at the end. Reading fills a separate layout, brings its count, title and separators into
 * range, and replaces the object only on success.
 */
#include "storage/lists/PrintData.h"

#include "storage/text/StoredForms.h"
#include "support/TFile.h"

#include <algorithm>
#include <cstring>

namespace {

// Font dialog flags and font types of the default fonts (the window system's
// values): screen and printer fonts, effects, existing fonts only, TrueType only.
constexpr std::uint32_t kDefaultFontFlags = 0x0001 | 0x0002 | 0x0100 | 0x10000 | 0x40000;
constexpr std::uint16_t kDefaultFontType = 0x2000 | 0x4000;

TFontData DefaultFont(std::int16_t weight)
{
    TFontData font;
    font.Flags = kDefaultFontFlags;
    // A negative height asks the window system for a character height, not a cell height.
    // PointSize below counts tenths, so 100 is 10 points.
    font.LogFont.lfHeight = -13;
    font.LogFont.lfWeight = weight;
    std::strcpy(font.LogFont.lfFaceName, "Courier New");
    font.PointSize = 100;
    font.FontType = kDefaultFontType;
    return font;
}

// Plain little-endian values, one call per member, so that the order of the
// stored form is written down once (Visit) for reading and writing alike.
class LayoutWriter {
public:
    explicit LayoutWriter(TFile& file) : file_(file) {}
    bool Ok() const { return ok_ && !file_.Error(); }

    void Bytes(const void* data, std::size_t n) { ok_ = ok_ && file_.Write(data, n) == n; }
    template <class T> void Int(const T& value)
    {
        std::uint8_t b[sizeof(T)];
        // Takes the bytes from the lowest up, whatever the machine's byte order: an i16 of -2 is
        // stored as FE FF. T must be an integer of at most four bytes, since the value passes
        // through 32 bits.
        for (std::size_t i = 0; i < sizeof(T); ++i) b[i] = std::uint8_t(std::uint32_t(value) >> (8 * i));
        Bytes(b, sizeof(T));
    }
    void Float(const float& value)
    {
        std::uint32_t bits;
        // Copies the bit pattern instead of converting the number: 1.0f is 3F800000 and is stored
        // as 00 00 80 3F.
        std::memcpy(&bits, &value, 4);
        Int(bits);
    }
    void Font(const TFontData& font) { ok_ = ok_ && WriteFontData(font, file_); }

private:
    TFile& file_;
    bool ok_ = true;
};

class LayoutReader {
public:
    explicit LayoutReader(TFile& file) : file_(file) {}
    bool Ok() const { return ok_ && !file_.Error(); }

    void Bytes(void* data, std::size_t n) { ok_ = ok_ && file_.Read(data, n) == n; }
    template <class T> void Int(T& value)
    {
        std::uint8_t b[sizeof(T)];
        Bytes(b, sizeof(T));
        // After a failed read b holds nothing usable, so value keeps what it had.
        if (!ok_) return;
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint32_t(b[i]) << (8 * i);
        value = T(v);
    }
    void Float(float& value)
    {
        std::uint32_t bits = 0;
        Int(bits);
        if (ok_) std::memcpy(&value, &bits, 4);
    }
    void Font(TFontData& font) { ok_ = ok_ && ReadFontData(font, file_); }

private:
    TFile& file_;
    bool ok_ = true;
};

// The stored form in its order, with `slots` entries in every per-slot array.
template <class Layout, class Io>
void Visit(Layout& d, Io& io, int slots)
{
    io.Int(d.Kind);
    for (int i = 0; i < slots; ++i) io.Font(d.LineFonts[i]);
    io.Font(d.TitleFont);
    io.Font(d.FieldFont);
    io.Font(d.PageNumberFont);
    io.Font(d.PageTitleFont);
    for (int i = 0; i < slots; ++i) io.Float(d.ColumnWidth[i]);
    for (int i = 0; i < slots; ++i) io.Float(d.ColumnHeight[i]);
    // The elements are single bytes, so they need no byte order. With 32 slots only the first half
    // of each array is touched.
    io.Bytes(d.FieldAlign, slots);
    io.Bytes(d.AutoWidth, slots);
    io.Bytes(d.AutoHeight, slots);
    io.Bytes(d.PageTitle, sizeof d.PageTitle);
    for (auto* f : {&d.MarginLeft, &d.MarginRight, &d.MarginTop, &d.MarginBottom}) io.Float(*f);
    io.Int(d.TitleAlign);
    io.Int(d.PageNumberAlign);
    for (auto* f : {&d.LabelWidth, &d.LabelHeight, &d.SheetWidth, &d.SheetHeight}) io.Float(*f);
    io.Int(d.LabelsAcross);
    io.Int(d.LabelsDown);
    for (auto* f : {&d.LabelOffsetX, &d.LabelOffsetY, &d.LabelTopMargin, &d.LabelLeftMargin, &d.LabelGapX,
                    &d.LabelGapY})
        io.Float(*f);
    io.Int(d.ActiveCount);
    io.Bytes(d.ActiveFields, slots);
    io.Int(d.RecordSeparator);
    io.Int(d.FieldSeparator);
    io.Int(d.ShowTitle);
    io.Int(d.ShowPageNumber);
    io.Int(d.Spare);
    io.Int(d.ExportFlags);
}

std::int8_t ClampSeparator(std::int8_t value)
{
    // For example, 9 becomes 6 and -3 becomes 0.
    return std::int8_t(std::clamp<int>(value, 0, TPrintData::kSeparatorMax));
}

}  // namespace

void TPrintData::SetDefaults()
{
    Kind = KindTable;
    TitleFont = DefaultFont(700);
    FieldFont = DefaultFont(0);
    // FieldFont must be set before this line and the loop below, which copy it.
    PageNumberFont = FieldFont;
    PageTitleFont = FieldFont;
    for (int i = 0; i < kSlots; ++i) {
        LineFonts[i] = FieldFont;
        ColumnWidth[i] = 40.0f;
        ColumnHeight[i] = 40.0f;
        FieldAlign[i] = 0;
        AutoWidth[i] = 1;
        AutoHeight[i] = 1;
        // Slots 0 to 3 name fields 0 to 3 and the rest are unused; ActiveCount below must agree
        // with this 4.
        ActiveFields[i] = i < 4 ? std::uint8_t(i) : kNoField;
    }
    ActiveCount = 4;
    std::memset(PageTitle, 0, sizeof PageTitle);
    MarginLeft = MarginRight = MarginTop = MarginBottom = 10.0f;
    LabelWidth = 102.0f;
    LabelHeight = 38.0f;
    SheetWidth = 210.0f;
    SheetHeight = 302.0f;
    LabelOffsetX = LabelOffsetY = 4.0f;
    LabelTopMargin = 16.0f;
    LabelLeftMargin = 0.1f;
    LabelGapX = 0.4f;
    LabelGapY = 0.0f;
    LabelsAcross = 2;
    LabelsDown = 7;
    TitleAlign = PageNumberAlign = 6;
    RecordSeparator = FieldSeparator = 0;
    ShowTitle = ShowPageNumber = 1;
    Spare = 0;
    ExportFlags = ExportDocument | ExportOem | ExportDatesAsText;
}

// Reads into a fresh layout, so that a form the file ends inside changes
// nothing. Slots the older form lacks keep their defaults.
bool TPrintData::ReadForm(TFile& file, int slots)
{
    TPrintData read;
    LayoutReader reader(file);
    Visit(read, reader, slots);
    if (!reader.Ok()) return false;
    // A stored count of 200 becomes 64, or 32 for the older form, so a loop up to ActiveCount
    // stays inside the slots that were read.
    read.ActiveCount = std::min<std::uint8_t>(read.ActiveCount, std::uint8_t(slots));
    // The file may hold 32 nonzero bytes here; the last one is given up for the terminator.
    read.PageTitle[sizeof read.PageTitle - 1] = 0;
    read.RecordSeparator = ClampSeparator(read.RecordSeparator);
    read.FieldSeparator = ClampSeparator(read.FieldSeparator);
    *this = read;
    return true;
}

bool TPrintData::Write(TFile& file) const
{
    LayoutWriter writer(file);
    // Writes the current form with all 64 slots. A failure part way can leave the first bytes of
    // the layout in the file.
    Visit(*this, writer, kSlots);
    return writer.Ok();
}

void TPrintData::CopyFrom(const TNoCommonData* other)
{
    // A null pointer or an object of another class fails the cast and changes nothing.
    if (auto* layout = dynamic_cast<const TPrintData*>(other); layout && layout != this) *this = *layout;
}

void TPrintData::SetPageTitle(const char* title)
{
    std::memset(PageTitle, 0, sizeof PageTitle);
    // A null title leaves the cleared, empty one. Of 40 characters the first 31 are copied, and
    // the last byte stays zero.
    if (title) std::memcpy(PageTitle, title, strnlen(title, sizeof PageTitle - 1));
}
