// The data file's header, field layouts and list appearances, byte for byte.
#include "bytes.h"
#include "support/TempDir.h"

#include "storage/datafile/DataFile.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace datafile_bytes;

namespace {

// Pins the stored form of a data file's front by setting KLXDataFileHead against bytes placed by
// hand at literal offsets. Tests fill a head in memory, write it with WriteHead and compare the
// raw bytes, then pass bytes through ReadHead into a second head and compare its members. The
// hand-built side matters because a writer and a reader that share the same mistake would cancel
// out in a plain round trip. Other tests feed in cut, unknown or out-of-range input and check what
// is refused and what is replaced. The last one leaves the front aside and checks the offset
// tables that ReadRecordHead accepts.
class DataFileTest : public ::testing::Test {
protected:
    TempDir dir;

    // Takes the head by non-const reference because writing brings its tag and format bytes up to
    // the current version. A failed write is recorded with EXPECT_TRUE, since ASSERT_TRUE cannot
    // be used in a function that returns a value, so the bytes come back even then.
    std::string WriteHead(KLXDataFileHead& head, std::int32_t* offset = nullptr)
    {
        TFile file(dir.Path("data.klx").c_str(), TFile::Create);
        std::int32_t at = 0;
        EXPECT_TRUE(head.WriteHeaderAndLayouts(file, at));
        if (offset) *offset = at;
        // Closed before dir.Read opens the same path, so that everything written is in the file by
        // then.
        file.Close();
        return dir.Read("data.klx");
    }

    // Returns the reader's answer instead of expecting success, because the refusal tests need the
    // false. The path goes along with the open file: the reader uses it to look for list files
    // beside the data file.
    bool ReadHead(KLXDataFileHead& head, const std::string& bytes)
    {
        std::string path = dir.Write("in.klx", bytes);
        TFile file(path.c_str(), TFile::ReadOnly);
        return head.ReadHeaderAndLayouts(file, path.c_str());
    }
};

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string ToString(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The whole front of a file of the given version from its parts.
Bytes FrontOfFile(const Bytes& header, int layouts, const std::vector<std::pair<int, Bytes>>& changed = {})
{
    Bytes b = header;
    for (int i = 0; i < layouts; ++i) {
        Bytes layout = DefaultLayout();
        // The index is looked up by a scan, so if changed names a layout twice the last pair wins,
        // and an index at or above layouts has no effect.
        for (const auto& [n, bytes] : changed)
            if (n == i) layout = bytes;
        Append(b, layout);
    }
    // The two lists get different colours, so a reader that swapped them or read one of them twice
    // would be noticed. PreviousVersionHasArraysOf32 relies on this with 0x123456 from the first
    // and 0x333333 from the second.
    Append(b, DefaultAppearance(0x123456, 0x654321, 0x0000FF));
    Append(b, DefaultAppearance(0x111111, 0x222222, 0x333333));
    return b;
}

TEST_F(DataFileTest, NewFileIsHeaderLayoutsAndAppearancesAsTheTablesGiveThem)
{
    KLXDataFileHead head;
    std::int32_t offset = 0;
    Bytes file = ToBytes(WriteHead(head, &offset));
    // Header 503, 64 layouts of 612 and two appearances of 494 bytes: 503 + 39168 + 988 = 40659.
    // The count is checked both as the offset the writer reports and as the size on disk.
    EXPECT_EQ(offset, 40659);
    ASSERT_EQ(file.size(), 40659u);

    Bytes expected = DefaultHeader();
    expected[66] = file[66];  // the scrambling key is drawn anew each time
    EXPECT_EQ(Bytes(file.begin(), file.begin() + kHeader), expected);
    for (int i = 0; i < 64; ++i) {
        // Layout 63 starts at 503 + 63 * 612 = 39059 and ends at 39671, exactly where the record
        // list's appearance begins.
        std::size_t at = kHeader + kLayout * i;
        EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + kLayout), DefaultLayout()) << "layout " << i;
    }
    // The colours are asked for at run time because they are not fixed constants of the format.
    // Both lists start from the same three, hence one expected block for both.
    const Bytes appearance = DefaultAppearance(ListSystemColorValue(ColorWindow), ListSystemColorValue(ColorHighlight),
                                               ListSystemColorValue(ColorHighlightText));
    EXPECT_EQ(Bytes(file.begin() + 39671, file.begin() + 40165), appearance);
    EXPECT_EQ(Bytes(file.begin() + 40165, file.end()), appearance);
}

// Every header field set apart from its default, so that each one shows at
// its own offset.
KLXFileHeader DistinctHeader()
{
    KLXFileHeader h;
    h.Format[3] = 0x77;
    h.Reserved8 = 0x88;
    h.AllowDuplicates = 0;
    h.PasswordActive = 1;
    h.IndexBudget = 0x01020304;
    h.BufferSize = 0x11121314;
    h.BufferFlags = 0x21222324;
    for (int i = 0; i < 32; ++i) h.Reserved23[i] = std::uint8_t(0xA0 + i);
    std::strcpy(h.Description, "Kunden und Lieferanten");
    // Runs from 63 down to 0. Index values in this header have to stay below 64, because the
    // reader replaces larger ones by defaults and the comparison after reading would then fail.
    for (int i = 0; i < 64; ++i) h.TabOrder[i] = std::uint16_t(63 - i);
    h.ListColumnCount = 7;
    // Since 5 and 64 share no factor, this is a permutation: entry 12 is 60 and entry 13 is 65 %
    // 64 = 1. No value occurs twice, so a shifted or repeated entry shows.
    for (int i = 0; i < 64; ++i) h.ListColumns[i] = std::uint16_t((i * 5) % 64);
    for (int k = 0; k < 4; ++k) {
        h.SortOrder.field[k] = std::uint16_t(11 + k);
        h.SortOrder.descending[k] = std::uint16_t(k % 2);
    }
    h.RecordStep = 0x3344;
    for (int i = 0; i < 32; ++i) h.Reserved471[i] = std::uint8_t(0x40 + i);
    return h;
}

// The counterpart of DistinctHeader, with offsets written as plain numbers rather than taken from
// the struct, so that a change of the struct cannot move both sides together. A value changed in
// one of the two functions has to be changed in the other. The buffer starts zeroed, so the rest
// of each text field is expected to be zero as well.
Bytes DistinctHeaderBytes()
{
    Bytes b(kHeader, 0);
    PutText(b, 0, "KLX");
    b[4] = 3;
    b[5] = 2;
    b[6] = 16;
    b[7] = 0x77;
    b[8] = 0x88;
    b[9] = 0;
    b[10] = 1;
    PutU32(b, 11, 0x01020304);
    PutU32(b, 15, 0x11121314);
    PutU32(b, 19, 0x21222324);
    for (int i = 0; i < 32; ++i) b[23 + i] = std::uint8_t(0xA0 + i);
    PutText(b, 67, "Kunden und Lieferanten");
    for (int i = 0; i < 64; ++i) PutU16(b, 195 + 2 * i, std::uint16_t(63 - i));
    PutU16(b, 323, 7);
    for (int i = 0; i < 64; ++i) PutU16(b, 325 + 2 * i, std::uint16_t((i * 5) % 64));
    for (int k = 0; k < 4; ++k) {
        // The two arrays lie one behind the other and not in pairs: the four fields at 453, 455,
        // 457 and 459, then the four flags from 461 to 467.
        PutU16(b, 453 + 2 * k, std::uint16_t(11 + k));      // key fields
        PutU16(b, 461 + 2 * k, std::uint16_t(k % 2));       // descending flags
    }
    PutU16(b, 469, 0x3344);
    for (int i = 0; i < 32; ++i) b[471 + i] = std::uint8_t(0x40 + i);
    return b;
}

// Checks the two directions apart from each other. The read half gets the hand-built bytes and not
// the file just written, so an offset wrong in both writer and reader still fails. Bytes are
// compared one at a time to let a failure name its offset.
TEST_F(DataFileTest, EveryHeaderFieldHasItsOwnOffset)
{
    KLXDataFileHead head;
    head.Header = DistinctHeader();
    Bytes file = ToBytes(WriteHead(head));
    Bytes expected = DistinctHeaderBytes();
    expected[66] = file[66];  // the password is empty; only its key byte varies
    for (std::size_t i = 0; i < kHeader; ++i)
        EXPECT_EQ(file[i], expected[i]) << "header offset " << i;

    KLXDataFileHead read;
    Bytes front = FrontOfFile(DistinctHeaderBytes(), 64);
    ASSERT_TRUE(ReadHead(read, ToString(front)));
    const KLXFileHeader& h = read.Header;
    const KLXFileHeader want = DistinctHeader();
    EXPECT_EQ(h.Format[3], want.Format[3]);
    EXPECT_EQ(h.Reserved8, want.Reserved8);
    EXPECT_EQ(h.AllowDuplicates, 0);
    EXPECT_EQ(h.PasswordActive, 1);
    EXPECT_EQ(h.IndexBudget, want.IndexBudget);
    EXPECT_EQ(h.BufferSize, want.BufferSize);
    EXPECT_EQ(h.BufferFlags, want.BufferFlags);
    EXPECT_EQ(std::memcmp(h.Reserved23, want.Reserved23, 32), 0);
    EXPECT_STREQ(h.Description, want.Description);
    EXPECT_EQ(std::memcmp(h.TabOrder, want.TabOrder, sizeof h.TabOrder), 0);
    EXPECT_EQ(h.ListColumnCount, 7);
    EXPECT_EQ(std::memcmp(h.ListColumns, want.ListColumns, sizeof h.ListColumns), 0);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(h.SortOrder.field[k], want.SortOrder.field[k]) << k;
        EXPECT_EQ(h.SortOrder.descending[k], want.SortOrder.descending[k]) << k;
    }
    EXPECT_EQ(h.RecordStep, 0x3344);
    EXPECT_EQ(std::memcmp(h.Reserved471, want.Reserved471, 32), 0);
}

// Every layout member set apart from its default and from the others.
TFontData Font(std::uint32_t flags, std::int16_t height, const char* face, std::int16_t points, std::int16_t min,
               std::int16_t max)
{
    TFontData f;
    f.Flags = flags;
    f.LogFont.lfHeight = height;
    std::strcpy(f.LogFont.lfFaceName, face);
    f.PointSize = points;
    // Not a parameter, so StoredFont has to put the same 0x6000 into its bytes for the comparisons
    // to hold. Color is not set here either and keeps its default.
    f.FontType = 0x6000;
    f.SizeMin = min;
    f.SizeMax = max;
    return f;
}

// The words count upwards byte by byte, 0x0102, 0x0304 and so on, so a misplaced word or swapped
// bytes can be recognised from the value found. Members such as InUse get more than 0 or 1 to show
// that all 16 bits survive, and some coordinates are negative to show that the sign does. The type
// has to be a known one, because the reader turns others into text, and FieldDate also keeps clear
// of the list file check.
KLXFieldInfoStruct DistinctLayout()
{
    KLXFieldInfoStruct l;
    l.Type = FieldDate;
    l.InUse = 0x0102;
    l.FitPicture = 0x0304;
    l.TabStop = 0x0506;
    l.WindowRect = TRect(-11, 12, 13, -14);
    l.ClientRect = TRect(21, -22, 23, 24);
    l.BackColor = 0x00A1B2C3;
    l.HScroll = 0x0708;
    l.VScroll = 0x090A;
    l.Reserved = 0x0B0C;
    l.SortedList = 0x0D0E;
    l.LineCount = 0x0F10;
    l.Decimals = 0x1112;
    // strcpy stops at its terminator, so characters of a longer earlier title would stay behind it
    // and reach the file. The expected bytes are zero up to the end of the 64-byte field.
    std::memset(l.Title, 0, sizeof l.Title);
    std::strcpy(l.Title, "Geburtstag");
    std::strcpy(l.DefaultText, "1.1.1990");
    l.FileName = string("C:\\DATEN\\TAGE.TXT");
    l.TitlePosition = 0x1314;
    l.TitleX = -0x1516;
    l.TitleY = 0x1718;
    l.ShowTitle = 0x191A;
    l.FieldFont = Font(0x00000011, -13, "Courier", 90, 2, 30);
    l.TitleFont = Font(0x00000022, 17, "Times", 140, 3, 40);
    l.Counter = 0x31323334;
    l.Flags = 0x41424344;
    for (int i = 0; i < 32; ++i) l.ReservedBytes[i] = std::uint8_t(0xC0 + i);
    return l;
}

// The counterpart of DistinctLayout, again with literal offsets, to be changed together with it.
// The fields follow each other without gaps: the field font at 56 takes 82 bytes and ends at 138,
// where the title begins, and the title font at 490 ends at 572, where the counter begins.
Bytes DistinctLayoutBytes()
{
    Bytes b(kLayout, 0);
    PutU16(b, 0, FieldDate);
    PutU16(b, 2, 0x0102);
    PutU16(b, 4, 0x0304);
    PutU16(b, 6, 0x0506);
    // Each rectangle is stored as four 32-bit numbers in the order of the TRect arguments.
    // Negative ones are in two's complement, so -11 becomes 0xFFFFFFF5.
    const std::int32_t window[4] = {-11, 12, 13, -14}, client[4] = {21, -22, 23, 24};
    for (int i = 0; i < 4; ++i) {
        PutU32(b, 8 + 4 * i, std::uint32_t(window[i]));
        PutU32(b, 24 + 4 * i, std::uint32_t(client[i]));
    }
    PutU32(b, 40, 0x00A1B2C3);
    const std::uint16_t words[6] = {0x0708, 0x090A, 0x0B0C, 0x0D0E, 0x0F10, 0x1112};
    // Six words from 44 to 55, which brings the next field to the font at 56.
    for (int i = 0; i < 6; ++i) PutU16(b, 44 + 2 * i, words[i]);
    const Bytes fieldFont = StoredFont(0x00000011, -13, "Courier", 90, 2, 30);
    std::memcpy(b.data() + 56, fieldFont.data(), kFont);
    PutText(b, 138, "Geburtstag");
    PutText(b, 202, "1.1.1990");
    PutText(b, 222, "C:\\DATEN\\TAGE.TXT");
    PutU16(b, 482, 0x1314);
    // The conversion keeps the low 16 bits: 0x10000 - 0x1516 = 0xEAEA, the pattern that reads back
    // as the negative number.
    PutU16(b, 484, std::uint16_t(-0x1516));
    PutU16(b, 486, 0x1718);
    PutU16(b, 488, 0x191A);
    const Bytes titleFont = StoredFont(0x00000022, 17, "Times", 140, 3, 40);
    std::memcpy(b.data() + 490, titleFont.data(), kFont);
    PutU32(b, 572, 0x31323334);  // counter
    PutU32(b, 576, 0x41424344);  // flags
    for (int i = 0; i < 32; ++i) b[580 + i] = std::uint8_t(0xC0 + i);
    return b;
}

// Compares the values that Font takes as parameters. The face name is compared up to its
// terminator only; what stands behind it in the stored field is covered by the byte comparison on
// the writing side.
void ExpectFont(const TFontData& got, const TFontData& want, const char* which)
{
    EXPECT_EQ(got.Flags, want.Flags) << which;
    EXPECT_EQ(got.LogFont.lfHeight, want.LogFont.lfHeight) << which;
    EXPECT_STREQ(got.LogFont.lfFaceName, want.LogFont.lfFaceName) << which;
    EXPECT_EQ(got.PointSize, want.PointSize) << which;
    EXPECT_EQ(got.SizeMin, want.SizeMin) << which;
    EXPECT_EQ(got.SizeMax, want.SizeMax) << which;
}

TEST_F(DataFileTest, EveryLayoutMemberHasItsOwnOffset)
{
    KLXDataFileHead head;
    head.Layouts[9] = DistinctLayout();
    Bytes file = ToBytes(WriteHead(head));
    const Bytes expected = DistinctLayoutBytes();
    // Layout 9 rather than 0, so that the step between layouts is tested along with the offsets
    // inside one: 503 + 9 * 612 = 6011.
    const std::size_t at = kHeader + 9 * kLayout;
    for (std::size_t i = 0; i < kLayout; ++i)
        EXPECT_EQ(file[at + i], expected[i]) << "layout offset " << i;

    KLXDataFileHead read;
    ASSERT_TRUE(ReadHead(read, ToString(FrontOfFile(DefaultHeader(), 64, {{9, expected}}))));
    const KLXFieldInfoStruct& l = read.Layouts[9];
    const KLXFieldInfoStruct want = DistinctLayout();
    EXPECT_EQ(l.Type, want.Type);
    EXPECT_EQ(l.InUse, want.InUse);
    EXPECT_EQ(l.FitPicture, want.FitPicture);
    EXPECT_EQ(l.TabStop, want.TabStop);
    EXPECT_EQ(l.WindowRect, want.WindowRect);
    EXPECT_EQ(l.ClientRect, want.ClientRect);
    EXPECT_EQ(l.BackColor, want.BackColor);
    EXPECT_EQ(l.HScroll, want.HScroll);
    EXPECT_EQ(l.VScroll, want.VScroll);
    EXPECT_EQ(l.Reserved, want.Reserved);
    EXPECT_EQ(l.SortedList, want.SortedList);
    EXPECT_EQ(l.LineCount, want.LineCount);
    EXPECT_EQ(l.Decimals, want.Decimals);
    EXPECT_STREQ(l.Title, want.Title);
    EXPECT_STREQ(l.DefaultText, want.DefaultText);
    EXPECT_EQ(l.FileName.str(), want.FileName.str());
    EXPECT_EQ(l.TitlePosition, want.TitlePosition);
    EXPECT_EQ(l.TitleX, want.TitleX);
    EXPECT_EQ(l.TitleY, want.TitleY);
    EXPECT_EQ(l.ShowTitle, want.ShowTitle);
    ExpectFont(l.FieldFont, want.FieldFont, "field font");
    ExpectFont(l.TitleFont, want.TitleFont, "title font");
    EXPECT_EQ(l.Counter, want.Counter);
    EXPECT_EQ(l.Flags, want.Flags);
    EXPECT_EQ(std::memcmp(l.ReservedBytes, want.ReservedBytes, 32), 0);
}

TEST_F(DataFileTest, AppearanceMembersHaveTheirOwnOffsets)
{
    KLXDataFileHead head;
    for (TListWindowInfoStruct* list : {&head.RecordList, &head.SearchList}) {
        // Every value of the search list is one more than its partner in the record list, or one
        // step further round for the alignments, so that two lists stored in the wrong order or
        // sharing data cannot pass.
        const std::uint32_t shift = list == &head.RecordList ? 0 : 1;
        list->BackColor = 0x00010203 + shift;
        list->SelBackColor = 0x00040506 + shift;
        list->SelTextColor = 0x00070809 + shift;
        for (int i = 0; i < 100; ++i) {
            // Runs from -50 in column 0 to 643 in column 99 for the record list, so negative
            // widths are covered. The alignments cycle through 0, 1 and 2.
            list->ColumnWidth[i] = std::int16_t(i * 7 - 50 + int(shift));
            list->ColumnAlign[i] = std::int16_t((i + int(shift)) % 3);
        }
        list->FontRecord = Font(0x00012103 + shift, -12, "Arial", std::int16_t(100 + shift), 1, 24);
    }
    Bytes file = ToBytes(WriteHead(head));
    for (std::uint32_t shift : {0u, 1u}) {
        Bytes expected(kAppearance, 0);
        PutU32(expected, 0, 0x00010203 + shift);
        PutU32(expected, 4, 0x00040506 + shift);
        PutU32(expected, 8, 0x00070809 + shift);
        for (int i = 0; i < 100; ++i) {
            PutU16(expected, 12 + 2 * i, std::uint16_t(i * 7 - 50 + int(shift)));
            PutU16(expected, 212 + 2 * i, std::uint16_t((i + int(shift)) % 3));
        }
        const Bytes font = StoredFont(0x00012103 + shift, -12, "Arial", std::int32_t(100 + shift), 1, 24);
        std::memcpy(expected.data() + 412, font.data(), kFont);
        // An appearance is 12 bytes of colours, 200 of widths, 200 of alignments and 82 of font,
        // together 494, and 39671 + 494 = 40165.
        const std::size_t at = shift == 0 ? 39671 : 40165;
        EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + kAppearance), expected) << "list " << shift;
    }

    KLXDataFileHead read;
    // Reading the written file is enough here, because the loop above has already compared both of
    // its appearances with hand-built bytes.
    ASSERT_TRUE(ReadHead(read, ToString(file)));
    for (TListWindowInfoStruct* list : {&read.RecordList, &read.SearchList}) {
        const int shift = list == &read.RecordList ? 0 : 1;
        EXPECT_EQ(list->BackColor, 0x00010203u + shift);
        EXPECT_EQ(list->SelBackColor, 0x00040506u + shift);
        EXPECT_EQ(list->SelTextColor, 0x00070809u + shift);
        for (int i = 0; i < 100; ++i) {
            EXPECT_EQ(list->ColumnWidth[i], i * 7 - 50 + shift) << i;
            EXPECT_EQ(list->ColumnAlign[i], (i + shift) % 3) << i;
        }
        EXPECT_EQ(list->FontRecord.PointSize, 100 + shift);
        EXPECT_EQ(list->FontRecord.Flags, 0x00012103u + shift);
    }
}

// The name field takes 260 bytes, from 222 to 481, so of 300 characters 259 are kept and the last
// byte is the terminator. The unchanged file size, the title position at 482 and the mark 0x5A at
// 580 show that the surplus neither spilled over nor pushed later fields along.
TEST_F(DataFileTest, LongFileNameIsCutInsideItsField)
{
    KLXDataFileHead head;
    head.Layouts[0].FileName = string(std::string(300, 'n'));
    head.Layouts[0].ReservedBytes[0] = 0x5A;
    Bytes file = ToBytes(WriteHead(head));
    ASSERT_EQ(file.size(), 40659u);
    const std::size_t name = kHeader + 222;
    EXPECT_EQ(Bytes(file.begin() + name, file.begin() + name + 259), Bytes(259, 'n'));
    EXPECT_EQ(file[name + 259], 0);
    EXPECT_EQ(GetU16(file, kHeader + 482), 0);         // title position follows untouched
    EXPECT_EQ(file[kHeader + 580], 0x5A);
    KLXDataFileHead read;
    ASSERT_TRUE(ReadHead(read, ToString(file)));
    EXPECT_EQ(read.Layouts[0].FileName.str(), std::string(259, 'n'));
}

// Catches members lost or altered on the way, among them the font colour, which Font leaves alone.
// Several values sit in the last element of an array, such as layout 63, reserved byte 31 and
// column 99, where a loop one short would drop them. It says nothing about where a member lies, so
// the offset tests are still needed.
TEST_F(DataFileTest, WriteReadWriteGivesTheSameBytes)
{
    KLXDataFileHead head;
    head.Header.AllowDuplicates = 0;
    head.Header.Format[3] = 9;
    std::strcpy(head.Header.Description, "Adressen");
    head.Header.TabOrder[0] = 5;
    head.Header.ListColumnCount = 2;
    head.Header.ListColumns[1] = 17;
    head.Header.SortOrder.field[2] = 8;
    head.Header.SortOrder.descending[2] = 1;
    head.Header.BufferSize = 128000;
    head.Layouts[0].InUse = 1;
    head.Layouts[0].Type = FieldNumber;
    head.Layouts[63].Counter = -3;
    head.Layouts[63].ReservedBytes[31] = 0xAB;
    head.RecordList.ColumnWidth[99] = 123;
    head.SearchList.ColumnAlign[5] = 2;
    head.SearchList.FontRecord.Color = 0x00FF00;
    Bytes first = ToBytes(WriteHead(head));

    KLXDataFileHead read;
    ASSERT_TRUE(ReadHead(read, ToString(first)));
    Bytes second = ToBytes(WriteHead(read));
    first[66] = second[66] = 0;  // the key byte
    EXPECT_EQ(first, second);
}

TEST_F(DataFileTest, PasswordIsScrambledInTheFileAndPlainInMemory)
{
    KLXDataFileHead head;
    head.Header.PasswordActive = 1;
    std::strcpy(reinterpret_cast<char*>(head.Header.Password), "Geheim");
    std::string file = WriteHead(head);
    // Writing must leave the caller's password as it was. If it were scrambled in place, the head
    // would hold unreadable text and a second write would scramble it once more.
    EXPECT_EQ(reinterpret_cast<const char*>(head.Header.Password), std::string("Geheim"));
    EXPECT_EQ(file.find("Geheim"), std::string::npos);

    KLXDataFileHead read;
    ASSERT_TRUE(ReadHead(read, file));
    EXPECT_STREQ(reinterpret_cast<const char*>(read.Header.Password), "Geheim");
    EXPECT_EQ(read.Header.PasswordActive, 1);
}

// The head starts with the tag and format byte of an older file, as it would after reading one.
// The writer corrects both in the caller's head and not just in the output, so a head from an old
// file is current once it has been written.
TEST_F(DataFileTest, WritingSetsTheCurrentTagAndFormatBytes)
{
    KLXDataFileHead head;
    std::memcpy(head.Header.Tag, KLXTag31, 4);
    head.Header.Format[1] = 1;
    Bytes file = ToBytes(WriteHead(head));
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 7), (Bytes{'K', 'L', 'X', 0, 3, 2, 16}));
    EXPECT_TRUE(IsCurrentTag(head.Header.Tag));
    EXPECT_EQ(head.Header.Format[1], 2);
}

TEST_F(DataFileTest, PreviousVersionHasArraysOf32)
{
    Bytes layout5 = DefaultLayout();
    PutU16(layout5, 2, 1);  // in use
    std::memset(layout5.data() + 138, 0, 64);
    PutText(layout5, 138, "Name");
    Bytes file = FrontOfFile(PreviousHeader(), 32, {{5, layout5}});
    // The older header takes 375 bytes: 375 + 32 * 612 + 2 * 494 = 20947.
    ASSERT_EQ(file.size(), 20947u);

    KLXDataFileHead head;
    head.Layouts[40].InUse = 1;  // beyond the 32: keeps what it had
    ASSERT_TRUE(ReadHead(head, ToString(file)));
    const KLXFileHeader& h = head.Header;
    EXPECT_TRUE(h.HasPreviousTag());
    for (int i = 0; i < 32; ++i) EXPECT_EQ(h.TabOrder[i], 31 - i);
    // The file holds no tab positions for these fields, so each has its own index as position.
    for (int i = 32; i < 64; ++i) EXPECT_EQ(h.TabOrder[i], i);
    EXPECT_EQ(h.ListColumnCount, 2);
    EXPECT_EQ(h.ListColumns[0], 7);
    EXPECT_EQ(h.ListColumns[1], 5);
    EXPECT_EQ(h.ListColumns[2], 0);
    EXPECT_EQ(h.ListColumns[3], 0);
    EXPECT_EQ(h.SortOrder.field[0], 3);
    EXPECT_EQ(h.RecordStep, 25);
    EXPECT_EQ(head.Layouts[5].InUse, 1);
    EXPECT_STREQ(head.Layouts[5].Title, "Name");
    EXPECT_EQ(head.Layouts[40].InUse, 1);
    EXPECT_EQ(head.RecordList.BackColor, 0x123456u);
    EXPECT_EQ(head.SearchList.SelTextColor, 0x333333u);

    // Writing goes by the current form whatever was read: all 64 layouts are stored, including
    // those the old file did not have, which gives the size of a new file.
    std::int32_t offset = 0;
    WriteHead(head, &offset);
    EXPECT_EQ(offset, 40659);
}

TEST_F(DataFileTest, FileEndingInsideTheFrontIsRefusedAndChangesNothing)
{
    const Bytes current = FrontOfFile(DefaultHeader(), 64);
    const Bytes previous = FrontOfFile(PreviousHeader(), 32);
    // The lengths lie at the edges of the parts. In the current form 0 and 3 end before the tag is
    // complete, 4 right behind it, 100 and 502 inside the header, 503 + 611 one byte short of the
    // first layout, 39671 + 10 inside the first appearance and 40658 one byte short of the end. In
    // the previous form 374 is one short of the header, 19958 one short of the last layout and
    // 20946 one short of the end.
    struct Case {
        const Bytes* file;
        std::size_t length;
    } cases[] = {
        {&current, 0}, {&current, 3}, {&current, 4}, {&current, 100}, {&current, 502},
        {&current, 503 + 611}, {&current, 39671 + 10}, {&current, 40659 - 1},
        {&previous, 374}, {&previous, 375 + 32 * 612 - 1}, {&previous, 20947 - 1},
    };
    for (const Case& c : cases) {
        KLXDataFileHead head;
        // Marks the head before each try. A reader that stored parts as they came in would leave a
        // mixture of old and new behind when the file ends too soon, so the whole front has to be
        // read before anything is taken over. The tag is checked too, as the previous form would
        // bring a different one.
        std::strcpy(head.Header.Description, "vorher");
        head.Layouts[0].InUse = 7;
        EXPECT_FALSE(ReadHead(head, ToString(Bytes(c.file->begin(), c.file->begin() + c.length))))
            << "length " << c.length;
        EXPECT_STREQ(head.Header.Description, "vorher");
        EXPECT_EQ(head.Layouts[0].InUse, 7);
        EXPECT_TRUE(IsCurrentTag(head.Header.Tag));
    }
}

TEST_F(DataFileTest, UnknownTagIsRefused)
{
    // Apart from its first byte this is a complete front that would be accepted, so the refusal
    // can only come from the tag.
    Bytes file = FrontOfFile(DefaultHeader(), 64);
    file[0] = 'X';
    KLXDataFileHead head;
    EXPECT_FALSE(ReadHead(head, ToString(file)));
}

// Fills the text fields to the brim without a terminator. The reader has to end each one in its
// last byte, or strlen would run on into the following member. Fields of 11, 128, 64, 20 and 260
// bytes thus give texts of 10, 127, 63, 19 and 259 characters.
TEST_F(DataFileTest, FixedTextsEndAtTheirLastByte)
{
    Bytes header = DefaultHeader();
    std::memset(header.data() + 55, 'p', 11);   // password text and terminator
    header[66] = 0;                              // key 0: stored as it is
    std::memset(header.data() + 67, 'd', 128);
    Bytes layout = DefaultLayout();
    std::memset(layout.data() + 138, 't', 64);
    std::memset(layout.data() + 202, 'v', 20);
    std::memset(layout.data() + 222, 'f', 260);
    KLXDataFileHead head;
    ASSERT_TRUE(ReadHead(head, ToString(FrontOfFile(header, 64, {{0, layout}}))));
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(head.Header.Password)), 10u);
    EXPECT_EQ(std::strlen(head.Header.Description), 127u);
    EXPECT_EQ(std::strlen(head.Layouts[0].Title), 63u);
    EXPECT_EQ(std::strlen(head.Layouts[0].DefaultText), 19u);
    EXPECT_EQ(head.Layouts[0].FileName.length(), 259u);
}

// Field numbers run from 0 to 63, so 64 is the first bad one and 63 the last good one. The
// replacement depends on the place: a tab position falls back to the field's own index, a list
// column to its default, a sort key to field 0 and an unknown type to text. The column count is
// limited instead, from 200 to 64. A bad value does not make the file unreadable, and its valid
// neighbours stay.
TEST_F(DataFileTest, IndicesOutsideTheFieldsTakeTheirDefaults)
{
    Bytes header = DefaultHeader();
    PutU16(header, 195 + 2 * 3, 999);    // tab position of field 3
    PutU16(header, 195 + 2 * 4, 40);     // a valid one stays
    PutU16(header, 323, 200);            // column count
    PutU16(header, 325 + 2 * 1, 64);     // column field
    PutU16(header, 325 + 2 * 2, 63);
    PutU16(header, 325 + 2 * 9, 0x8000);
    PutU16(header, 453 + 2 * 1, 0xFFFF); // sort key 1
    PutU16(header, 453 + 2 * 2, 12);
    Bytes layout = DefaultLayout();
    PutU16(layout, 0, 9);                // no such type
    Bytes picture = DefaultLayout();
    PutU16(picture, 0, FieldPicture);
    KLXDataFileHead head;
    ASSERT_TRUE(ReadHead(head, ToString(FrontOfFile(header, 64, {{0, layout}, {1, picture}}))));
    const KLXFileHeader& h = head.Header;
    EXPECT_EQ(h.TabOrder[3], 3);
    EXPECT_EQ(h.TabOrder[4], 40);
    EXPECT_EQ(h.ListColumnCount, 64);
    EXPECT_EQ(h.ListColumns[1], 1);      // the default of column 1
    EXPECT_EQ(h.ListColumns[2], 63);
    EXPECT_EQ(h.ListColumns[9], 0);
    EXPECT_EQ(h.SortOrder.field[1], 0);
    EXPECT_EQ(h.SortOrder.field[2], 12);
    EXPECT_EQ(head.Layouts[0].Type, FieldText);
    EXPECT_EQ(head.Layouts[1].Type, FieldPicture);
}

TEST_F(DataFileTest, ListeLayoutsAreCheckedForTheirListFile)
{
    // Declared before the ScopedHost that refers to it, so that it is destroyed after it.
    RecordingHost host;
    ScopedHost scoped(host);
    const std::string beside = dir.Write("farben.txt", "rot\r\n");
    // The folder in this name is not created by the test, but the same file name exists beside the
    // data file. That is the case of data moved together with its list.
    const std::string elsewhere = (std::filesystem::path(dir.Path("weg")) / "farben.txt").string();
    const std::string missing = (std::filesystem::path(dir.Path("weg")) / "fehlt.txt").string();

    KLXDataFileHead head;
    head.Layouts[0].Type = FieldList;                  // no list file
    head.Layouts[1].Type = FieldList;
    head.Layouts[1].FileName = string(elsewhere);      // moved beside the data file
    head.Layouts[2].Type = FieldList;
    head.Layouts[2].FileName = string(missing);        // nowhere
    head.Layouts[3].Type = FieldList;
    head.Layouts[3].FileName = string(beside);         // where it is
    std::string file = WriteHead(head);

    KLXDataFileHead read;
    // Lies in the same directory as farben.txt. The reader takes this directory from the path
    // passed with the open file when a list file is not where its name says.
    std::string path = dir.Write("liste.klx", file);
    TFile in(path.c_str(), TFile::ReadOnly);
    ASSERT_TRUE(read.ReadHeaderAndLayouts(in, path.c_str()));
    // A list without a file name becomes a text field and is reported. One whose file cannot be
    // found is reported too but keeps its type and name. Files found at their place or beside the
    // data file raise no message, hence exactly two, in the order of the layouts.
    EXPECT_EQ(read.Layouts[0].Type, FieldText);
    EXPECT_EQ(read.Layouts[1].Type, FieldList);
    EXPECT_EQ(read.Layouts[1].FileName.str(), beside);
    EXPECT_EQ(read.Layouts[2].Type, FieldList);
    EXPECT_EQ(read.Layouts[2].FileName.str(), missing);
    EXPECT_EQ(read.Layouts[3].FileName.str(), beside);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, LoadResString(2788));
    EXPECT_EQ(host.messages[1].text.str(), LoadResString(2720).str() + missing);
    // The literal is split because a hex escape takes in all hex digits that follow: written in
    // one piece, the two letters f would become part of the escape.
    EXPECT_EQ(host.messages[1].text.str().rfind("Kann Listendatei nicht \xF6" "ffnen:\n", 0), 0u);
    EXPECT_TRUE(host.messages[0].caption.is_null());
}

TEST_F(DataFileTest, FailedWriteIsReported)
{
    // Opening for reading needs an existing file, so an empty one is made first. Writing to the
    // read-only handle then fails.
    dir.Write("fest.klx", "");
    TFile file(dir.Path("fest.klx").c_str(), TFile::ReadOnly);
    KLXDataFileHead head;
    std::int32_t offset = 0;
    EXPECT_FALSE(head.WriteHeaderAndLayouts(file, offset));
    EXPECT_EQ(head.Header.Password[0], 0);
}

// Record heads: marker, deleted flag and an offset table that must describe
// a value area inside the file.
Bytes RecordHead(const std::uint8_t* marker, int fields, const std::vector<std::int32_t>& table, std::size_t values)
{
    // Four bytes of marker, two of deleted flag, then the table and the value area. The table has
    // one entry more than there are fields, as the last one gives the end of the values; for 64
    // fields the values start at 6 + 4 * 65 = 266. A table longer than fields + 1 would run into
    // the value area.
    Bytes b(6 + 4 * (fields + 1) + values, 0);
    std::memcpy(b.data(), marker, 4);
    PutU16(b, 4, 0);
    for (std::size_t i = 0; i < table.size(); ++i) PutU32(b, 6 + 4 * i, std::uint32_t(table[i]));
    return b;
}

TEST_F(DataFileTest, RecordHeadsWithBadOffsetTablesAreRefused)
{
    // The good table climbs in steps of 5 to 320, which is exactly the size of the value area.
    // Each bad one breaks a single rule: entry 10 is 4 after a 45, the first entry is negative, or
    // the end at 321 lies one byte behind the file.
    std::vector<std::int32_t> good(65, 0);
    for (int i = 0; i <= 64; ++i) good[i] = 5 * i;
    std::vector<std::int32_t> decreasing = good;
    decreasing[10] = 4;
    std::vector<std::int32_t> negative = good;
    negative[0] = -1;
    std::vector<std::int32_t> tooLong = good;
    tooLong[64] = 321;
    std::vector<std::int32_t> old(33, 0);
    for (int i = 0; i <= 32; ++i) old[i] = 5 * i;
    static const std::uint8_t kUnknown[4] = {'K', 'L', 'Y', 0};
    struct Case {
        const std::uint8_t* marker;
        int fields;
        const std::vector<std::int32_t>* table;
        bool ok;
    } cases[] = {
        {KLXTag, 64, &good, true},     {KLXTag, 64, &decreasing, false}, {KLXTag, 64, &negative, false},
        {KLXTag, 64, &tooLong, false}, {KLXTag31, 32, &old, true},       {kUnknown, 64, &good, false},
    };
    // The old table ends at 160 although the file has 320 bytes of values, so a table may stop
    // before the end of the file but not go beyond it. The unknown marker comes with a good table,
    // which leaves the marker as the only reason for refusal.
    for (const Case& c : cases) {
        std::string path = dir.Write("rec.klx", ToString(RecordHead(c.marker, c.fields, *c.table, 320)));
        TFile file(path.c_str(), TFile::ReadOnly);
        KLXRecordHead head;
        EXPECT_EQ(ReadRecordHead(file, head), c.ok);
        if (c.ok) {
            EXPECT_EQ(head.FieldCount, c.fields);
            EXPECT_EQ(head.ValueStart, 6 + 4 * (c.fields + 1));
            EXPECT_EQ(head.ValueLength(), 5 * c.fields);
        }
    }
}

}  // namespace
