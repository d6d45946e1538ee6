/*
 * Converts a document of an older format into the current one. KLXOldHeader::Read recognises the
 * tag, loads the header and leaves the file at the first record, where ReadRecord takes over.
 * ConvertOldFile maps the old layouts and sort order onto the manager's head, writes that head to
 * the work file, then passes each record through manager.Values to AppendTo. The old file is
 * opened read-only.
 */
#include "storage/documents/OldFormats.h"

#include "storage/documents/DataManager.h"
#include "storage/text/StoredForms.h"
#include "support/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <memory>


namespace {

// Ties a tag to the field layout that follows it; block tells whether Read must take in an extra
// block before the sort keys.
struct OldTag {
    std::uint8_t bytes[4];
    KLXOldHeader::Variant variant;
    bool block;
};
constexpr OldTag OldTags[] = {
    {{0x59, 0xBF, 0xCE, 0x04}, KLXOldHeader::VariantA, false},
    {{0x31, 0xBF, 0xCE, 0x04}, KLXOldHeader::VariantA, true},
    {{0xB9, 0xB9, 0xCE, 0x04}, KLXOldHeader::VariantA, true},
    {{0x4A, 0x5F, 0x0E, 0x05}, KLXOldHeader::VariantB, false},
};

const OldTag* FindOldTag(const std::uint8_t tag[4])
{
    for (const OldTag& t : OldTags)
        if (std::memcmp(t.bytes, tag, 4) == 0)
            return &t;
    return nullptr;
}

// The 50-byte 16-bit LOGFONT: five i16 (height, width, escapement,
// orientation, weight), eight bytes (italic .. pitch and family), the face.
TLogFont LoadLogFont(const std::uint8_t* p)
{
    TLogFont font;
    // Signed reads matter here: a LOGFONT height may be negative, and an unsigned read would turn
    // -12 into 65524.
    font.lfHeight = GetI16(p);
    font.lfWidth = GetI16(p + 2);
    font.lfEscapement = GetI16(p + 4);
    font.lfOrientation = GetI16(p + 6);
    font.lfWeight = GetI16(p + 8);
    font.lfItalic = p[10];
    font.lfUnderline = p[11];
    font.lfStrikeOut = p[12];
    font.lfCharSet = p[13];
    font.lfOutPrecision = p[14];
    font.lfClipPrecision = p[15];
    font.lfQuality = p[16];
    font.lfPitchAndFamily = p[17];
    std::memcpy(font.lfFaceName, p + 18, sizeof font.lfFaceName);
    font.lfFaceName[sizeof font.lfFaceName - 1] = 0;
    return font;
}

KLXOldHeader::Field LoadField(const std::uint8_t* p, KLXOldHeader::Variant variant)
{
    KLXOldHeader::Field f;
    f.type = GetU16(p);
    std::memcpy(f.title, p + 2, sizeof f.title);
    f.title[sizeof f.title - 1] = 0;
    f.showTitle = GetU16(p + 128);
    f.inUse = GetU16(p + 130);
    std::int16_t x = GetI16(p + 132), y = GetI16(p + 134);
    // The file holds left, top, width and height, while TRect takes the corners: x 10 with width
    // 100 gives a right edge of 110. The sum is cut back to 16 bits, so it wraps beyond 32767.
    f.rect = TRect(x, y, std::int16_t(x + GetI16(p + 136)), std::int16_t(y + GetI16(p + 138)));
    f.decimals = GetU16(p + 144);
    // Fonts and title position are taken from the stored field for VariantA alone; for VariantB
    // they stay as Field creates them.
    if (variant == KLXOldHeader::VariantA) {
        f.fieldFont = LoadLogFont(p + 167);
        f.titleFont = LoadLogFont(p + 217);
        f.titlePosition = GetU16(p + 267);
    }
    return f;
}

// Old type codes 0..6 as current ones; -1 keeps the layout's type.
constexpr int TypeOfOldType[] = {FieldNumber, FieldText, FieldDate, FieldLogical,
                                 FieldPicture, -1, FieldTextDocument};
// Old title positions 0..2 as current ones.
constexpr std::uint16_t TitlePositionOfOld[] = {0, 3, 1};

} // namespace

bool KLXOldHeader::IsOldTag(const std::uint8_t tag[4])
{
    return FindOldTag(tag) != nullptr;
}

// The parts must be read in stored order, as nothing seeks: tag, Word for VariantA, Block if the
// tag calls for it, sort keys, fields, record count. On false the members read so far keep their
// new values.
bool KLXOldHeader::Read(TFile& file)
{
    if (file.Read(Tag, sizeof Tag) != sizeof Tag)
        return false;
    const OldTag* tag = FindOldTag(Tag);
    if (!tag)
        return false;
    Kind = tag->variant;
    std::uint8_t bytes[FieldSizeA];
    if (Kind == VariantA && !ReadU16(Word, file))
        return false;
    if (tag->block && file.Read(Block, sizeof Block) != sizeof Block)
        return false;
    if (file.Read(bytes, 24) != 24)
        return false;
    // Each key takes six bytes, three 16-bit numbers; key 2 starts at byte 12.
    for (int k = 0; k < 4; ++k)
        Sort[k] = {GetU16(bytes + 6 * k), GetU16(bytes + 6 * k + 2), GetU16(bytes + 6 * k + 4)};
    std::size_t fieldSize = Kind == VariantA ? FieldSizeA : FieldSizeB;
    for (Field& field : Fields) {
        if (file.Read(bytes, fieldSize) != fieldSize)
            return false;
        field = LoadField(bytes, Kind);
    }
    std::uint32_t count = 0;
    if (!ReadU32(count, file))
        return false;
    // A stored count above 2147483647 turns negative, and the record loop in ConvertOldFile then
    // does not run.
    RecordCount = std::int32_t(count);
    return true;
}

// A record is one string per entry of Texts, with no length or mark of its own. After false, Texts
// may mix two records and must not be used.
bool KLXOldHeader::ReadRecord(TFile& file)
{
    for (string& text : Texts)
        if (!ReadString(text, file))
            return false;
    return true;
}

void ConvertOldFieldLayout(KLXFieldInfoStruct& layout, const KLXOldHeader& old, int field)
{
    const KLXOldHeader::Field& f = old.Fields[field];
    // The range test has to come first, since the code comes straight from the file and indexes
    // the table. Code 2 becomes FieldDate; code 5 and codes from 7 up leave the type alone.
    if (f.type < std::size(TypeOfOldType) && TypeOfOldType[f.type] >= 0)
        layout.Type = std::uint16_t(TypeOfOldType[f.type]);
    std::memset(layout.Title, 0, sizeof layout.Title);
    std::strncpy(layout.Title, f.title, sizeof layout.Title - 1);
    layout.ShowTitle = f.showTitle;
    layout.InUse = f.inUse;
    layout.WindowRect = f.rect;
    layout.Decimals = f.decimals;
    layout.FieldFont.LogFont = f.fieldFont;
    layout.TitleFont.LogFont = f.titleFont;
    // Old position 1 becomes 3 and 2 becomes 1; a value of 3 or more leaves the layout's own
    // position.
    if (f.titlePosition < std::size(TitlePositionOfOld))
        layout.TitlePosition = TitlePositionOfOld[f.titlePosition];
}

void ConvertOldSortOrder(KLXSortOrder& order, const KLXOldHeader& old)
{
    for (int k = 0; k < 4; ++k) {
        std::uint16_t field = old.Sort[k].field;
        // A field number outside the old range falls back to field 0, so the order never carries
        // an index the old file had no field for.
        order.field[k] = field < KLXOldHeader::FieldCount ? field : 0;
        order.descending[k] = old.Sort[k].descending;
    }
}

// Returns false if a file cannot be opened, the old header cannot be read or a write fails. By
// then the work file may exist in part and the manager's head may have changed.
bool ConvertOldFile(TKLXFileDataManager& manager)
{
    TFile& data = *manager.data_;
    manager.view_.Reset();
    if (!data.Open(manager.paths_[TKLXFileDataManager::DataWorkPath].c_str(), TFile::Create))
        return false;
    TFile oldFile(manager.paths_[TKLXFileDataManager::DataFilePath].c_str(), TFile::ReadOnly);
    auto old = std::make_unique<KLXOldHeader>();
    if (!oldFile.IsOpen() || !old->Read(oldFile))
        return false;
    TDocumentWait wait;
    for (int i = 0; i < KLXOldHeader::FieldCount; ++i)
        ConvertOldFieldLayout(manager.Head.Layouts[i], *old, i);
    // The loop below sets just Name or Text of the first FieldCount values, so anything left
    // elsewhere in Values would stay there for every record.
    for (KLXFieldData& value : manager.Values)
        value.Clear();
    ConvertOldSortOrder(manager.Head.Header.SortOrder, *old);
    std::int32_t end = 0;
    // Layouts and sort order must be converted before this call, which writes them ahead of the
    // records.
    if (!manager.Head.WriteHeaderAndLayouts(data, end))
        return false;
    TProgressSteps progress;
    // The record count is only a promise: a file that ends early ends the
    // conversion after its last whole record.
    for (std::int32_t j = 0; j < old->RecordCount && old->ReadRecord(oldFile); ++j) {
        for (int i = 0; i < KLXOldHeader::FieldCount; ++i) {
            // The converted type decides, so a field of old code 5 goes by the type its layout
            // already had.
            std::uint16_t type = manager.Head.Layouts[i].Type;
            KLXFieldData& value = manager.Values[i];
            (type == FieldPicture || type == FieldTextDocument ? value.Name : value.Text) = old->Texts[i];
        }
        std::int32_t position = -1;
        // A failed append fails the whole conversion, unlike an old file that ends early, which
        // still gives true.
        if (!manager.AppendTo(data, *manager.index_, position))
            return false;
        // j counts from 0, so four records show 0, 25, 50 and 75.
        progress.Show(j, old->RecordCount);
    }
    return true;
}
