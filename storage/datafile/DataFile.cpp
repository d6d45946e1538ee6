/*
 * Converts the head of a data file between bytes and memory, and checks the offset table in front
 * of a record's values. One packing routine serves the current and the previous header, as its
 * positions follow from the array length. Reading fills a copy that replaces the live data after
 * the last part was read; writing always uses the current layout. Field numbers and record offsets
 * are range-checked on reading, since they serve as indices and lengths afterwards.
 */
#include "storage/datafile/DataFile.h"

#include "support/ByteOrder.h"
#include "storage/utils/FileLookup.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"

#include <cstring>

namespace {

constexpr std::uint16_t kNoListFile = 2788;      // "Einem Listendatenfeld wurde keine Listendatei ..."
constexpr std::uint16_t kCannotOpenList = 2720;  // "Kann Listendatei nicht ..." and the name

// Offsets of the header fields in front of the two arrays.
constexpr std::size_t kPasswordAt = 55;
constexpr std::size_t kDescriptionAt = 67;
constexpr std::size_t kTabOrderAt = 195;
// The key byte follows the password text and its terminator.
constexpr std::size_t kPasswordTextEnd = PasswordFieldSize - 2;

// Packs or unpacks the header with arrays of `entries` (64, or 32 for the
// previous tag) into bytes that begin with the tag.
struct HeaderImage {
    // The offsets after the tab order grow with this count. With 32 entries the column count sits
    // at 195 + 64 = 259, the columns at 261, the sort order at 325, the record step at 341 and the
    // reserved bytes at 343, which ends the header at 375.
    int entries;

    constexpr std::size_t columnCountAt() const { return kTabOrderAt + 2 * entries; }
    constexpr std::size_t columnsAt() const { return columnCountAt() + 2; }
    constexpr std::size_t sortOrderAt() const { return columnsAt() + 2 * entries; }
    constexpr std::size_t recordStepAt() const { return sortOrderAt() + KLXSortOrder::kStoredSize; }
    constexpr std::size_t reservedAt() const { return recordStepAt() + 2; }
    constexpr std::size_t size() const { return reservedAt() + 32; }

    // Fields are placed one at a time, since the bytes have no alignment gaps (the index budget
    // starts at 11) and the arrays in memory stay 64 long whichever image is packed. Unpack must
    // mirror each offset used here.
    void Pack(const KLXFileHeader& h, std::uint8_t* b) const
    {
        std::memcpy(b, h.Tag, 4);
        std::memcpy(b + 4, h.Format, 4);
        b[8] = h.Reserved8;
        b[9] = h.AllowDuplicates;
        b[10] = h.PasswordActive;
        PutU32(b + 11, std::uint32_t(h.IndexBudget));
        PutU32(b + 15, std::uint32_t(h.BufferSize));
        PutU32(b + 19, h.BufferFlags);
        std::memcpy(b + 23, h.Reserved23, 32);
        std::memcpy(b + kPasswordAt, h.Password, PasswordFieldSize);
        std::memcpy(b + kDescriptionAt, h.Description, sizeof h.Description);
        for (int i = 0; i < entries; ++i) {
            PutU16(b + kTabOrderAt + 2 * i, h.TabOrder[i]);
            PutU16(b + columnsAt() + 2 * i, h.ListColumns[i]);
        }
        PutU16(b + columnCountAt(), h.ListColumnCount);
        h.SortOrder.Store(b + sortOrderAt());
        PutU16(b + recordStepAt(), h.RecordStep);
        std::memcpy(b + reservedAt(), h.Reserved471, 32);
    }

    // Array slots from `entries` on stay as they were in h, so the caller decides what they hold
    // when the file has just 32.
    void Unpack(KLXFileHeader& h, const std::uint8_t* b) const
    {
        std::memcpy(h.Tag, b, 4);
        std::memcpy(h.Format, b + 4, 4);
        h.Reserved8 = b[8];
        h.AllowDuplicates = b[9];
        h.PasswordActive = b[10];
        h.IndexBudget = std::int32_t(GetU32(b + 11));
        h.BufferSize = std::int32_t(GetU32(b + 15));
        h.BufferFlags = GetU32(b + 19);
        std::memcpy(h.Reserved23, b + 23, 32);
        std::memcpy(h.Password, b + kPasswordAt, PasswordFieldSize);
        std::memcpy(h.Description, b + kDescriptionAt, sizeof h.Description);
        for (int i = 0; i < entries; ++i) {
            h.TabOrder[i] = GetU16(b + kTabOrderAt + 2 * i);
            h.ListColumns[i] = GetU16(b + columnsAt() + 2 * i);
        }
        h.ListColumnCount = GetU16(b + columnCountAt());
        h.SortOrder = KLXSortOrder::Load(b + sortOrderAt());
        h.RecordStep = GetU16(b + recordStepAt());
        std::memcpy(h.Reserved471, b + reservedAt(), 32);
    }
};

constexpr HeaderImage kImage{KLXFieldCount};
constexpr HeaderImage kImage31{KLXFieldCount31};
static_assert(kImage.size() == KLXHeaderSize && kImage31.size() == KLXHeaderSize31);
static_assert(kImage.columnCountAt() == 323 && kImage.columnsAt() == 325 && kImage.sortOrderAt() == 453);
static_assert(kImage.recordStepAt() == 469 && kImage.reservedAt() == 471);

// Field numbers and tab positions from the file are used as indices of the
// 64 fields: one outside 0 .. 63 takes the default, and the column count
// is at most the number of columns the file held.
void CheckIndices(KLXFileHeader& h, int entries)
{
    // A freshly built header supplies the replacements: tab position 70 at entry 5 becomes 5,
    // while a list column of 64 becomes 2 at entry 2 but 0 at entry 9.
    const KLXFileHeader defaults;
    for (int i = 0; i < entries; ++i) {
        if (h.TabOrder[i] >= KLXFieldCount)
            h.TabOrder[i] = defaults.TabOrder[i];
        if (h.ListColumns[i] >= KLXFieldCount)
            h.ListColumns[i] = defaults.ListColumns[i];
    }
    // A previous file that claims 40 columns ends up with 32, so the count stays within what was
    // loaded.
    if (h.ListColumnCount > entries)
        h.ListColumnCount = std::uint16_t(entries);
    for (std::uint16_t& field : h.SortOrder.field)
        if (field >= KLXFieldCount)
            field = 0;
    h.Description[sizeof h.Description - 1] = '\0';
    h.Password[kPasswordTextEnd] = 0;
}

// A Liste layout needs its list file: see ReadHeaderAndLayouts.
void CheckListFile(KLXFieldInfoStruct& layout, const char* dataFilePath)
{
    if (layout.FileName.is_null()) {
        TheHost().ShowMessage(LoadResString(kNoListFile).c_str(), nullptr, MsgBox::Ok);
        layout.Type = FieldText;
        return;
    }
    if (LocateFile(layout.FileName))
        return;
    if (const char* beside = FindBesideDocument(layout.FileName.c_str(), dataFilePath)) {
        layout.FileName = string(beside);
        return;
    }
    string text = LoadResString(kCannotOpenList) + layout.FileName;
    TheHost().ShowMessage(text.c_str(), nullptr, MsgBox::Ok);
}

}  // namespace

bool IsCurrentTag(const std::uint8_t* tag) { return std::memcmp(tag, KLXTag, KLXTagSize) == 0; }
bool IsPreviousTag(const std::uint8_t* tag) { return std::memcmp(tag, KLXTag31, KLXTagSize) == 0; }

KLXFileHeader::KLXFileHeader()
{
    for (int i = 0; i < KLXFieldCount; ++i)
        TabOrder[i] = std::uint16_t(i);
}

void KLXFileHeader::Pack(std::uint8_t (&out)[KLXHeaderSize]) const { kImage.Pack(*this, out); }

bool KLXFileHeader::Write(TFile& file)
{
    // Set before Pack copies them, and in the live header: data read from a previous-version file
    // counts as current from here on, even if the write then fails. Format[3] keeps its value.
    std::memcpy(Tag, KLXTag, KLXTagSize);
    Format[0] = 3;
    Format[1] = 2;
    Format[2] = 16;
    std::uint8_t bytes[KLXHeaderSize];
    Pack(bytes);
    return file.Write(bytes, KLXHeaderSize) == KLXHeaderSize;
}

bool KLXFileHeader::Read(TFile& file)
{
    std::uint8_t bytes[KLXHeaderSize];
    if (file.Read(bytes, KLXTagSize) != KLXTagSize)
        return false;
    // An unknown tag is read with the 503-byte layout and passes here; ReadHeaderAndLayouts
    // refuses it through HasKnownTag.
    const HeaderImage& image = IsPreviousTag(bytes) ? kImage31 : kImage;
    const std::size_t rest = image.size() - KLXTagSize;
    if (file.Read(bytes + KLXTagSize, rest) != rest)
        return false;
    KLXFileHeader read = *this;
    image.Unpack(read, bytes);
    CheckIndices(read, image.entries);
    *this = read;
    return true;
}

bool KLXDataFileHead::WriteHeaderAndLayouts(TFile& file, std::int32_t& offset)
{
    // Header.Write packs whatever Password holds, so it is scrambled in place for the write and
    // put back from this copy straight after, whether or not the write succeeded.
    std::uint8_t plain[PasswordFieldSize];
    std::memcpy(plain, Header.Password, PasswordFieldSize);
    ScramblePassword(Header.Password);
    bool ok = file.Seek(0) && Header.Write(file);
    std::memcpy(Header.Password, plain, PasswordFieldSize);
    // Once ok is false the && skips the remaining writes, and offset then holds just the position
    // reached, not the start of the records.
    for (const KLXFieldInfoStruct& layout : Layouts)
        ok = ok && WriteFieldInfo(layout, file);
    ok = ok && WriteListWindowInfo(RecordList, file) && WriteListWindowInfo(SearchList, file);
    offset = std::int32_t(file.Position());
    return ok;
}

bool KLXDataFileHead::ReadHeaderAndLayouts(TFile& file, const char* dataFilePath)
{
    KLXDataFileHead read = *this;
    if (!file.Seek(0) || !read.Header.Read(file) || !read.Header.HasKnownTag())
        return false;
    UnscramblePassword(read.Header.Password);
    const int count = read.Header.HasPreviousTag() ? KLXFieldCount31 : KLXFieldCount;
    for (int i = 0; i < count; ++i)
        if (!ReadFieldInfo(read.Layouts[i], file))
            return false;
    if (!ReadListWindowInfo(read.RecordList, file) || !ReadListWindowInfo(read.SearchList, file))
        return false;
    // List files are checked after the last read has succeeded, so a refused file brings up no
    // messages about them. The check works on the copy, and its changes arrive with the rest.
    for (int i = 0; i < count; ++i)
        if (read.Layouts[i].Type == FieldList)
            CheckListFile(read.Layouts[i], dataFilePath);
    *this = std::move(read);
    return true;
}

std::size_t RecordHeadSizeFor(const std::uint8_t* marker)
{
    const int count = IsCurrentTag(marker) ? KLXFieldCount : IsPreviousTag(marker) ? KLXFieldCount31 : -1;
    return count < 0 ? 0 : KLXTagSize + 2 + 4 * std::size_t(count + 1);
}

bool DecodeRecordHead(const std::uint8_t* bytes, std::int64_t at, std::int64_t valueBytes, KLXRecordHead& head)
{
    const std::size_t size = RecordHeadSizeFor(bytes);
    if (size == 0)
        return false;
    std::memcpy(head.Marker, bytes, 4);
    head.Deleted = GetU16(bytes + 4);
    // Inverts the size formula: (266 - 6) / 4 - 1 = 64 and (138 - 6) / 4 - 1 = 32.
    head.FieldCount = int(size - KLXTagSize - 2) / 4 - 1;
    head.ValueStart = at + std::int64_t(size);
    const std::uint8_t* table = bytes + KLXTagSize + 2;
    for (int i = 0; i <= head.FieldCount; ++i)
        head.Table[i] = GetI32(table + 4 * i);
    // Every record read is checked here: in a loop without branches, which
    // the compiler turns into vector compares.
    int disordered = GetI32(table) < 0;
    // Equal neighbours are allowed and mean a value of no bytes: 0, 10, 10, 25 is in order, 0, 10,
    // 8, 25 is not. As the entries never decrease, testing the last one against valueBytes bounds
    // the others too.
    for (int i = 1; i <= head.FieldCount; ++i)
        disordered |= GetI32(table + 4 * i) < GetI32(table + 4 * (i - 1));
    return !disordered && head.Table[head.FieldCount] <= valueBytes;
}

bool ReadRecordHead(TFile& file, KLXRecordHead& head)
{
    std::uint8_t bytes[KLXTagSize + 2 + 4 * (KLXFieldCount + 1)];
    const std::int64_t at = file.Position();
    // Both head layouts agree on these 6 bytes, and the marker in them decides how much more to
    // read.
    if (file.Read(bytes, 6) != 6)
        return false;
    const std::size_t size = RecordHeadSizeFor(bytes);
    if (size == 0 || file.Read(bytes + 6, size - 6) != size - 6)
        return false;
    // The limit is what the file holds after the head, so a record cut short by the file's end is
    // refused. On success the file is left at the value area's first byte.
    return DecodeRecordHead(bytes, at, file.Length() - at - std::int64_t(size), head);
}
