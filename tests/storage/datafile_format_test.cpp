// The data file's header, field layouts and list appearances, byte for byte.
#include "datafile_bytes.h"
#include "utils_temp_dir.h"

#include "storage/DataFile.h"
#include "storage/Host.h"
#include "storage/ResString.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace datafile_bytes;

namespace {

// Fixes the front of a data file in both directions: structures are written and compared with
// hand-patched byte arrays, and byte arrays are read back and compared with members. The fixture
// methods go through real files in a temporary directory, so the code under test sees real file
// sizes and paths. Expected bytes start from the default tables, and a test patches just the
// offsets it is about. Later tests cover the older 32-field form, cut-off files, out-of-range
// values, list files that have moved or gone, and the offset tables of single records.
class DataFileTest : public ::testing::Test {
protected:
    TempDir dir;

    // Takes the head by non-const reference because writing also updates it: the tag and format
    // bytes in memory become the current ones. The offset comes back as the position after the
    // last byte written, which is 40659 for a full front.
    std::string WriteHead(KLXDataFileHead& head, std::int32_t* offset = nullptr)
    {
        TFile file(dir.Path("data.klx").c_str(), TFile::Create);
        std::int32_t at = 0;
        EXPECT_TRUE(head.WriteHeaderAndLayouts(file, at));
        if (offset) *offset = at;
        // Closed before the file is read back, so that everything written is on disk by then.
        file.Close();
        return dir.Read("data.klx");
    }

    // Returns the result instead of expecting success, because several tests want a refusal. The
    // path goes in beside the open file since list files are also looked for in the data file's
    // directory.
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
    // Layouts follow the header directly in field order. An entry in changed replaces the whole
    // 612 bytes of the layout with that index, so callers patch a copy of the default and pass it
    // with its number.
    for (int i = 0; i < layouts; ++i) {
        Bytes layout = DefaultLayout();
        for (const auto& [n, bytes] : changed)
            if (n == i) layout = bytes;
        Append(b, layout);
    }
    // Record list first, search list second. The six colours all differ, so reading the two lists
    // in the wrong order or mixing up colours within one would show.
    Append(b, DefaultAppearance(0x123456, 0x654321, 0x0000FF));
    Append(b, DefaultAppearance(0x111111, 0x222222, 0x333333));
    return b;
}

TEST_F(DataFileTest, NewFileIsHeaderLayoutsAndAppearancesAsTheTablesGiveThem)
{
    KLXDataFileHead head;
    std::int32_t offset = 0;
    Bytes file = ToBytes(WriteHead(head, &offset));
    // 503 bytes of header, 64 layouts of 612 bytes and two appearances of 494 bytes: 503 + 39168 +
    // 988 = 40659.
    EXPECT_EQ(offset, 40659);
    ASSERT_EQ(file.size(), 40659u);

    Bytes expected = DefaultHeader();
    expected[66] = file[66];  // the scrambling key is drawn anew each time
    EXPECT_EQ(Bytes(file.begin(), file.begin() + kHeader), expected);
    for (int i = 0; i < 64; ++i) {
        std::size_t at = kHeader + kLayout * i;
        EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + kLayout), DefaultLayout()) << "layout " << i;
    }
    const Bytes appearance = DefaultAppearance(ListSystemColorValue(ColorWindow), ListSystemColorValue(ColorHighlight),
                                               ListSystemColorValue(ColorHighlightText));
    // The layouts end at 503 + 64 * 612 = 39671, and the first appearance ends 494 bytes later at
    // 40165. The second runs to the end of the file, so nothing may follow it.
    EXPECT_EQ(Bytes(file.begin() + 39671, file.begin() + 40165), appearance);
    EXPECT_EQ(Bytes(file.begin() + 40165, file.end()), appearance);
}

TEST_F(DataFileTest, LayoutMembersLandAtTheirOffsets)
{
    KLXDataFileHead head;
    KLXFieldInfoStruct& l = head.Layouts[3];
    l.Type = FieldList;
    l.InUse = 1;
    l.WindowRect = TRect(-5, 10, 300, 200);
    l.ClientRect = TRect(1, 2, 3, 4);
    l.Decimals = 4;
    // All 64 bytes of the title are stored, not just the text up to its terminator. Without
    // clearing, what remains of the default title behind "Ort" would reach the file and differ
    // from the expected bytes, which are cleared the same way.
    std::memset(l.Title, 0, sizeof l.Title);
    std::strcpy(l.Title, "Ort");
    std::strcpy(l.DefaultText, "Bonn");
    l.FileName = string(dir.Write("orte.txt", "Bonn\r\nKoeln\r\n"));
    l.TitleX = -7;
    // Four different bytes, so a wrong byte order or a shifted position cannot pass unnoticed.
    l.Counter = 0x01020304;
    l.Flags = 0x1F;
    l.FieldFont.LogFont.lfWeight = 700;
    l.TitleFont.PointSize = 120;
    Bytes file = ToBytes(WriteHead(head));

    Bytes expected = DefaultLayout();
    PutU16(expected, 0, FieldList);
    PutU16(expected, 2, 1);
    const std::int32_t window[4] = {-5, 10, 300, 200};
    for (int i = 0; i < 4; ++i) PutU32(expected, 8 + 4 * i, std::uint32_t(window[i]));
    for (int i = 0; i < 4; ++i) PutU32(expected, 24 + 4 * i, std::uint32_t(i + 1));
    PutU16(expected, 54, 4);
    // The font record starts at 56 and holds its LogFont 4 bytes in. lfWeight follows four 32-bit
    // members there, which gives 4 + 16 = 20.
    PutU32(expected, 56 + 20, 700);       // field font weight
    std::memset(expected.data() + 138, 0, 64);
    PutText(expected, 138, "Ort");
    PutText(expected, 202, "Bonn");
    PutText(expected, 222, l.FileName.c_str());
    PutU16(expected, 484, std::uint16_t(-7));
    // Point size comes after the 60 bytes of the LogFont: 4 + 60 = 64. The record is 82 bytes
    // long, so the title font at 490 ends where the counter begins, at 572.
    PutU32(expected, 490 + 64, 120);      // title font point size
    PutU32(expected, 572, 0x01020304);    // counter before the flags
    PutU32(expected, 576, 0x1F);
    // Layout 3 starts at 503 + 3 * 612 = 2339. Comparing byte by byte names the offset of each
    // difference, which comparing whole arrays would not do.
    std::size_t at = kHeader + 3 * kLayout;
    for (std::size_t i = 0; i < kLayout; ++i)
        EXPECT_EQ(file[at + i], expected[i]) << "offset " << i;
}

// The values set here are ones the reader accepts as they are. An index outside the fields or an
// unknown type would be corrected on reading, and the second file would then rightly differ from
// the first.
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
    // Reserved bytes have to survive a round trip too, although no other test looks at them.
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
    // Writing must leave the password in memory readable, so scrambling may not remain in the
    // member once the write is done.
    EXPECT_EQ(reinterpret_cast<const char*>(head.Header.Password), std::string("Geheim"));
    EXPECT_EQ(file.find("Geheim"), std::string::npos);

    KLXDataFileHead read;
    ASSERT_TRUE(ReadHead(read, file));
    EXPECT_STREQ(reinterpret_cast<const char*>(read.Header.Password), "Geheim");
    EXPECT_EQ(read.Header.PasswordActive, 1);
}

TEST_F(DataFileTest, WritingSetsTheCurrentTagAndFormatBytes)
{
    KLXDataFileHead head;
    std::memcpy(head.Header.Tag, KLXTag31, 4);
    head.Header.Format[1] = 1;
    Bytes file = ToBytes(WriteHead(head));
    // Four tag bytes, then the first three format bytes. The older tag and the format value 1 set
    // above must both be gone, in the file as well as in memory.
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
    // The older header is 128 bytes shorter, because tab order and list columns each lack 32
    // entries of two bytes: 503 - 128 = 375. With 32 layouts and both appearances that makes 375 +
    // 19584 + 988 = 20947.
    ASSERT_EQ(file.size(), 20947u);

    KLXDataFileHead head;
    // Reading a 32-field file does not reset the upper layouts, so a caller who wants them at
    // their defaults has to start from a fresh head.
    head.Layouts[40].InUse = 1;  // beyond the 32: keeps what it had
    ASSERT_TRUE(ReadHead(head, ToString(file)));
    const KLXFileHeader& h = head.Header;
    EXPECT_TRUE(h.HasPreviousTag());
    for (int i = 0; i < 32; ++i) EXPECT_EQ(h.TabOrder[i], 31 - i);
    // Positions the older file does not have are filled with the field's own number, so the tab
    // order still covers all 64 fields.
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

    // Writing a head that came from an older file produces the full current size with 64 layouts.
    std::int32_t offset = 0;
    WriteHead(head, &offset);
    EXPECT_EQ(offset, 40659);
}

TEST_F(DataFileTest, FileEndingInsideTheFrontIsRefusedAndChangesNothing)
{
    const Bytes current = FrontOfFile(DefaultHeader(), 64);
    const Bytes previous = FrontOfFile(PreviousHeader(), 32);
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
        // Marks to recognise the old contents by. They survive only if nothing is taken over until
        // the whole front has been read.
        std::strcpy(head.Header.Description, "vorher");
        head.Layouts[0].InUse = 7;
        EXPECT_FALSE(ReadHead(head, ToString(Bytes(c.file->begin(), c.file->begin() + c.length))))
            << "length " << c.length;
        EXPECT_STREQ(head.Header.Description, "vorher");
        EXPECT_EQ(head.Layouts[0].InUse, 7);
        // Matters most for the older files: their tag is complete and valid, yet it must not
        // replace the current one when a later part is missing.
        EXPECT_TRUE(IsCurrentTag(head.Header.Tag));
    }
}

TEST_F(DataFileTest, UnknownTagIsRefused)
{
    Bytes file = FrontOfFile(DefaultHeader(), 64);
    file[0] = 'X';
    KLXDataFileHead head;
    EXPECT_FALSE(ReadHead(head, ToString(file)));
}

TEST_F(DataFileTest, FixedTextsEndAtTheirLastByte)
{
    Bytes header = DefaultHeader();
    // Every text field is filled to its last byte without a terminator. The reader has to end the
    // text there, which costs one character: 11 bytes give 10, 128 give 127, 64 give 63, 20 give
    // 19 and 260 give 259.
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

TEST_F(DataFileTest, IndicesOutsideTheFieldsTakeTheirDefaults)
{
    Bytes header = DefaultHeader();
    // A bad tab position falls back to the field's own number, here 3, while bad column fields and
    // sort keys fall back to 0. A column count that is too large is cut to 64 instead.
    PutU16(header, 195 + 2 * 3, 999);    // tab position of field 3
    PutU16(header, 195 + 2 * 4, 40);     // a valid one stays
    PutU16(header, 323, 200);            // column count
    // 64 is the first index outside the fields and 63 the last one inside, so this pair checks the
    // exact limit.
    PutU16(header, 325 + 2 * 1, 64);     // column field
    PutU16(header, 325 + 2 * 2, 63);
    PutU16(header, 453 + 2 * 1, 0xFFFF); // sort key 1
    PutU16(header, 453 + 2 * 2, 12);
    Bytes layout = DefaultLayout();
    PutU16(layout, 0, 9);                // no such type
    // A valid type beside the unknown one, to show that the check turns just the unknown type into
    // text.
    Bytes picture = DefaultLayout();
    PutU16(picture, 0, FieldPicture);
    KLXDataFileHead head;
    ASSERT_TRUE(ReadHead(head, ToString(FrontOfFile(header, 64, {{0, layout}, {1, picture}}))));
    const KLXFileHeader& h = head.Header;
    EXPECT_EQ(h.TabOrder[3], 3);
    EXPECT_EQ(h.TabOrder[4], 40);
    EXPECT_EQ(h.ListColumnCount, 64);
    EXPECT_EQ(h.ListColumns[1], 0);
    EXPECT_EQ(h.ListColumns[2], 63);
    EXPECT_EQ(h.SortOrder.field[1], 0);
    EXPECT_EQ(h.SortOrder.field[2], 12);
    EXPECT_EQ(head.Layouts[0].Type, FieldText);
    EXPECT_EQ(head.Layouts[1].Type, FieldPicture);
}

TEST_F(DataFileTest, ListeLayoutsAreCheckedForTheirListFile)
{
    RecordingHost host;
    ScopedHost scoped(host);
    const std::string beside = dir.Write("farben.txt", "rot\r\n");
    // Same file name as the one beside the data file but in another directory, so it can be found
    // only by trying the name in the data file's own directory.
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
    // The host is already in place here, so the count of two messages below also requires that
    // writing reports nothing about list files.
    std::string file = WriteHead(head);

    KLXDataFileHead read;
    std::string path = dir.Write("liste.klx", file);
    TFile in(path.c_str(), TFile::ReadOnly);
    ASSERT_TRUE(read.ReadHeaderAndLayouts(in, path.c_str()));
    // Without a list file the field becomes text. With a name that cannot be found it stays a list
    // and keeps its path, and the user is told which file is meant.
    EXPECT_EQ(read.Layouts[0].Type, FieldText);
    EXPECT_EQ(read.Layouts[1].Type, FieldList);
    EXPECT_EQ(read.Layouts[1].FileName.str(), beside);
    EXPECT_EQ(read.Layouts[2].Type, FieldList);
    EXPECT_EQ(read.Layouts[2].FileName.str(), missing);
    EXPECT_EQ(read.Layouts[3].FileName.str(), beside);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, LoadResString(2788));
    EXPECT_EQ(host.messages[1].text.str(), LoadResString(2720).str() + missing);
    // The literal is split after \xF6 because a hex escape takes in all hex digits that follow,
    // and the f of the next word would become part of it. rfind with position 0 tests that the
    // message starts with this text.
    EXPECT_EQ(host.messages[1].text.str().rfind("Kann Listendatei nicht \xF6" "ffnen:\n", 0), 0u);
    EXPECT_TRUE(host.messages[0].caption.is_null());
}

TEST_F(DataFileTest, FailedWriteIsReported)
{
    dir.Write("fest.klx", "");
    // Opened read-only, so the write has to fail.
    TFile file(dir.Path("fest.klx").c_str(), TFile::ReadOnly);
    KLXDataFileHead head;
    std::int32_t offset = 0;
    EXPECT_FALSE(head.WriteHeaderAndLayouts(file, offset));
    // The password must be back in its plain form after a failed write as well, not only after a
    // good one.
    EXPECT_EQ(head.Header.Password[0], 0);
}

// Record heads: marker, deleted flag and an offset table that must describe
// a value area inside the file.
Bytes RecordHead(const std::uint8_t* marker, int fields, const std::vector<std::int32_t>& table, std::size_t values)
{
    // Four marker bytes and two for the deleted flag, then one offset more than there are fields,
    // since the last offset marks the end of the last value.
    Bytes b(6 + 4 * (fields + 1) + values, 0);
    std::memcpy(b.data(), marker, 4);
    PutU16(b, 4, 0);
    for (std::size_t i = 0; i < table.size(); ++i) PutU32(b, 6 + 4 * i, std::uint32_t(table[i]));
    return b;
}

TEST_F(DataFileTest, RecordHeadsWithBadOffsetTablesAreRefused)
{
    std::vector<std::int32_t> good(65, 0);
    // Each value is 5 bytes long, so the table runs from 0 to 320 and ends exactly with the 320
    // value bytes written below.
    for (int i = 0; i <= 64; ++i) good[i] = 5 * i;
    std::vector<std::int32_t> decreasing = good;
    // Entry 9 is 45, so a 4 after it would give that field a negative length.
    decreasing[10] = 4;
    std::vector<std::int32_t> negative = good;
    negative[0] = -1;
    std::vector<std::int32_t> tooLong = good;
    // One byte beyond the value area, the smallest overrun there is.
    tooLong[64] = 321;
    std::vector<std::int32_t> old(33, 0);
    // Ends at 160 although 320 value bytes follow. Bytes left over behind the last value are
    // accepted.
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
    for (const Case& c : cases) {
        std::string path = dir.Write("rec.klx", ToString(RecordHead(c.marker, c.fields, *c.table, 320)));
        TFile file(path.c_str(), TFile::ReadOnly);
        KLXRecordHead head;
        EXPECT_EQ(ReadRecordHead(file, head), c.ok);
        if (c.ok) {
            EXPECT_EQ(head.FieldCount, c.fields);
            // Values start at 6 + 4 * 65 = 266 with 64 fields and at 6 + 4 * 33 = 138 with 32.
            // Their lengths are 320 and 160.
            EXPECT_EQ(head.ValueStart, 6 + 4 * (c.fields + 1));
            EXPECT_EQ(head.ValueLength(), 5 * c.fields);
        }
    }
}

}  // namespace
