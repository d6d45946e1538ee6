// Data files of older versions open converted. The files are built here:
// those before 3.1 byte by byte from their format table; the 3.1 file from
// a current file that the program's own writer made, cut down to the 3.1
// form (375-byte header, 32 layouts, records with 33-entry tables).
#include "support.h"

#include "storage/documents/OldFormats.h"

#include "storage/datafile/bytes.h"

using namespace documents_test;

namespace {

// The defaults describe a text field in use. Of the old type numbers met in these tests, 0 becomes
// FieldNumber, 1 FieldText, 4 FieldPicture and 6 FieldTextDocument; 5 has no counterpart and
// becomes text.
struct OldField {
    std::uint16_t type = 1;
    std::string title = "Name";
    std::uint16_t inUse = 1;
    std::int16_t x = 10, y = 20, w = 100, h = 18;
    std::uint16_t decimals = 2;
    std::string fieldFace = "Arial";
    std::int16_t fieldHeight = -13;
    std::uint16_t titlePosition = 1;
};

// A field description: 271 bytes, or its first 167 in variant B.
Bytes OldDescription(const OldField& f, bool variantB)
{
    Bytes b(271, 0);
    // Low byte first: the height -13 is 0xFFF3 and is stored as F3 FF.
    auto put16 = [&b](std::size_t at, std::uint16_t v) { b[at] = std::uint8_t(v); b[at + 1] = std::uint8_t(v >> 8); };
    put16(0, f.type);
    // At most 125 characters from offset 2 reach offset 126, so byte 127 stays zero and ends the
    // title.
    std::memcpy(b.data() + 2, f.title.data(), std::min<std::size_t>(f.title.size(), 125));
    put16(128, 1);  // show title
    put16(130, f.inUse);
    put16(132, std::uint16_t(f.x));
    put16(134, std::uint16_t(f.y));
    put16(136, std::uint16_t(f.w));
    put16(138, std::uint16_t(f.h));
    put16(144, f.decimals);
    // A LOGFONT in its 16-bit form takes 50 bytes, 18 before the face name and 32 for it. The
    // field's font therefore fills 167 to 216 and the title's 217 to 266.
    put16(167, std::uint16_t(f.fieldHeight));         // field LOGFONT: lfHeight
    put16(167 + 8, 700);                              // lfWeight
    std::memcpy(b.data() + 167 + 18, f.fieldFace.data(), f.fieldFace.size());
    std::memcpy(b.data() + 217 + 18, "Courier", 7);   // title LOGFONT face
    put16(267, f.titlePosition);
    // Variant B stops where the first font would begin, so it loses both fonts and the title
    // position.
    b.resize(variantB ? 167 : 271);
    return b;
}

// A test fills in the members and calls Build, which writes tag, sort order, 32 field
// descriptions, record count and records in file order. The first byte of the tag chooses the
// variant.
struct OldFile {
    Bytes tag = {0x59, 0xBF, 0xCE, 0x04};
    std::vector<OldField> fields;  // the rest up to 32 stay unused
    std::uint16_t sortField = 0, sortDescending = 0;
    std::int32_t count = -1;       // -1: the number of records given
    std::vector<std::vector<std::string>> records;

    Bytes Build() const
    {
        // 4A leaves out the two bytes after the tag and shortens the descriptions; 31 and B9 add a
        // 256-byte block. The fillers 0x1234 and 0xAA only have to be skipped by the reader.
        const bool variantB = tag[0] == 0x4A;
        const bool block = tag[0] == 0x31 || tag[0] == 0xB9;
        Bytes b = tag;
        if (!variantB)
            PutU16(b, 0x1234);
        if (block)
            b.insert(b.end(), 256, 0xAA);
        // Four sort levels of three 16-bit values make 24 bytes; only the first level carries a
        // sort.
        for (int k = 0; k < 4; ++k) {
            PutU16(b, k == 0 ? sortField : 0);
            PutU16(b, 0);
            PutU16(b, k == 0 ? sortDescending : 0);
        }
        for (int i = 0; i < 32; ++i) {
            OldField unused;
            unused.inUse = 0;
            unused.type = 0;
            unused.title = "";
            Bytes d = OldDescription(i < int(fields.size()) ? fields[i] : unused, variantB);
            b.insert(b.end(), d.begin(), d.end());
        }
        PutU32(b, std::uint32_t(count >= 0 ? count : std::int32_t(records.size())));
        // Short records are filled up with empty strings, so that each takes 32 and the next one
        // starts where the reader expects it.
        for (const auto& r : records)
            for (int i = 0; i < 32; ++i)
                PutCounted(b, i < int(r.size()) ? r[i] : "");
        return b;
    }
};

class OldFormats : public ::testing::Test {
protected:
    std::string Write(const Bytes& bytes)
    {
        WriteBytes(path, bytes);
        return path;
    }

    Scratch scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    TestDocumentHost documentHost;
    std::string path = scratch.Path("Alt.KLX");
};

TEST_F(OldFormats, EveryVariantOpensConverted)
{
    const Bytes tags[] = {{0x59, 0xBF, 0xCE, 0x04}, {0x31, 0xBF, 0xCE, 0x04},
                          {0xB9, 0xB9, 0xCE, 0x04}, {0x4A, 0x5F, 0x0E, 0x05}};
    for (const Bytes& tag : tags) {
        SCOPED_TRACE(int(tag[0]));
        OldFile old;
        old.tag = tag;
        OldField picture;
        picture.type = 4;
        picture.title = "Foto";
        old.fields = {OldField{}, picture};
        old.records = {{"Meier", "meier.bmp"}, {"Albers", "a.bmp"}};
        const Bytes bytes = old.Build();
        Write(bytes);

        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(nullptr));
        EXPECT_EQ(m.Head.Layouts[0].Type, FieldText);
        EXPECT_EQ(m.Head.Layouts[1].Type, FieldPicture);
        EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Albers", "Meier"}));
        // Positions follow the index: 1 is Meier, although that record comes first in the file. A
        // picture field keeps its string as Name and has no Text.
        ASSERT_TRUE(m.ReadRecord(1, false));
        EXPECT_EQ(m.Values[1].Name.str(), "meier.bmp");
        EXPECT_EQ(m.Values[1].Text.str(), "");
        // The document's file stays as it was until it is saved.
        EXPECT_EQ(ReadBytes(path), bytes);
        ASSERT_TRUE(m.Save());
        Bytes saved = ReadBytes(path);
        EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 4), (Bytes{'K', 'L', 'X', 0}));
    }
}

TEST_F(OldFormats, FieldDescriptionsBecomeLayouts)
{
    OldFile old;
    OldField longTitle;
    // The layout has room for 63 characters of these 100, so the rest is cut off.
    longTitle.title = std::string(100, 'T');
    longTitle.titlePosition = 2;
    OldField odd;
    odd.type = 5;  // no current type: stays Text
    odd.titlePosition = 9;
    OldField number;
    number.type = 0;
    number.decimals = 3;
    number.titlePosition = 0;
    OldField document;
    document.type = 6;
    old.fields = {longTitle, odd, number, document};
    old.sortField = 2;
    old.sortDescending = 1;
    old.records = {{"a", "b", "1.5", "brief.txt"}};
    Write(old.Build());

    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    const auto& L = m.Head.Layouts;
    EXPECT_EQ(std::string(L[0].Title), std::string(63, 'T'));
    EXPECT_EQ(L[0].TitlePosition, 1);
    // Position and size become corners: 10 + 100 = 110 and 20 + 18 = 38.
    EXPECT_EQ(L[0].WindowRect, TRect(10, 20, 110, 38));
    EXPECT_EQ(std::string(L[0].FieldFont.LogFont.lfFaceName), "Arial");
    EXPECT_EQ(L[0].FieldFont.LogFont.lfHeight, -13);
    EXPECT_EQ(L[0].FieldFont.LogFont.lfWeight, 700);
    EXPECT_EQ(std::string(L[0].TitleFont.LogFont.lfFaceName), "Courier");
    EXPECT_EQ(L[1].Type, FieldText);
    EXPECT_EQ(L[1].TitlePosition, 0);  // unknown: the default stays
    EXPECT_EQ(L[2].Type, FieldNumber);
    EXPECT_EQ(L[2].Decimals, 3);
    EXPECT_EQ(L[2].TitlePosition, 0);
    EXPECT_EQ(L[3].Type, FieldTextDocument);
    EXPECT_EQ(L[4].InUse, 0);
    // An old file describes only 32 fields, so the layouts from 32 on have no source and must come
    // out unused.
    EXPECT_EQ(L[40].InUse, 0);
    EXPECT_EQ(m.Head.Header.SortOrder.field[0], 2);
    EXPECT_EQ(m.Head.Header.SortOrder.descending[0], 1);
    ASSERT_TRUE(m.ReadRecord(0, false));
    EXPECT_EQ(m.Values[2].Text.str(), "1.5");
    EXPECT_EQ(m.Values[3].Name.str(), "brief.txt");
    // Every record carries all 64 values.
    KLXSortStruct e;
    ASSERT_TRUE(m.Index()->Read(0, e));
    // Nothing has been saved yet, so the converted record is in the work copy, and filePos counts
    // from the start of that file.
    Bytes work = ReadBytes(m.Path(TKLXFileDataManager::DataWorkPath).str());
    EXPECT_EQ(Bytes(work.begin() + e.filePos, work.begin() + e.filePos + 4), (Bytes{'K', 'L', 'X', 0}));
}

TEST_F(OldFormats, VariantBCarriesNoFonts)
{
    OldFile old;
    old.tag = {0x4A, 0x5F, 0x0E, 0x05};
    old.fields = {OldField{}};
    old.records = {{"x"}};
    Write(old.Build());
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    EXPECT_EQ(std::string(m.Head.Layouts[0].FieldFont.LogFont.lfFaceName), "");
    EXPECT_EQ(m.Head.Layouts[0].FieldFont.LogFont.lfHeight, 0);
    EXPECT_EQ(m.Head.Layouts[0].TitlePosition, 0);
}

TEST_F(OldFormats, ARecordCountBeyondTheFileAddsNoRecords)
{
    OldFile old;
    old.fields = {OldField{}};
    old.records = {{"eins"}, {"zwei"}};
    old.count = 100000;
    Bytes bytes = old.Build();
    // The cut falls in the empty strings at the end. "zwei" itself is whole, but a record with
    // missing values is dropped entirely, and neither that nor the count of 100000 stops the open.
    bytes.resize(bytes.size() - 3);  // the last record cut short
    Write(bytes);
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"eins"}));
}

TEST_F(OldFormats, ASortKeyOutsideTheOldFieldsBecomesFieldZero)
{
    OldFile old;
    old.fields = {OldField{}};
    // The old fields are numbered 0 to 31, so 40 cannot name one.
    old.sortField = 40;
    old.records = {{"x"}};
    Write(old.Build());
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    EXPECT_EQ(m.Head.Header.SortOrder.field[0], 0);
}

TEST_F(OldFormats, AHeaderCutShortRefusesTheOpen)
{
    OldFile old;
    Bytes bytes = old.Build();
    // Tag, filler and sort order take 4 + 2 + 24 = 30 bytes and the first description ends at 301,
    // so the file breaks off inside the second.
    bytes.resize(400);
    Write(bytes);
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    EXPECT_FALSE(m.Open(nullptr));
    EXPECT_EQ(m.OpenStatus, TKLXFileDataManager::StatusBadFormat);
    EXPECT_EQ(ReadBytes(path), bytes);
}

// ---- the 3.1 form

// The current file cut to the 3.1 form: the header's fields to offset 194,
// then 32 tab positions, the column count, 32 columns, the sort order, the
// record step and the 32 reserved bytes (375 bytes); 32 layouts; the two
// appearances; records with the previous marker, 33 table entries and the
// first 32 values.
Bytes ToPreviousVersion(const Bytes& current)
{
    using datafile_bytes::kHeader;
    const Bytes tag31 = {0x01, 0x5C, 0xBC, 0x00};
    Bytes b = tag31;
    // The sizes add up: tag and 191 bytes make 195, half of the 128 tab bytes adds 64, the column
    // count with 32 columns adds 66 and the rest 50, together 375.
    b.insert(b.end(), current.begin() + 4, current.begin() + 195);
    b.insert(b.end(), current.begin() + 195, current.begin() + 195 + 64);
    b.insert(b.end(), current.begin() + 323, current.begin() + 325 + 64);
    b.insert(b.end(), current.begin() + 453, current.begin() + kHeader);
    EXPECT_EQ(b.size(), 375u);
    // The other 32 layouts are left out: 503 + 64 * 612 = 39671, where the copying goes on below.
    b.insert(b.end(), current.begin() + kHeader, current.begin() + kHeader + 32 * 612);
    b.insert(b.end(), current.begin() + 39671, current.begin() + KLXRecordStart);
    EXPECT_EQ(b.size(), std::size_t(KLXRecordStart31));
    // There is no step here; the body moves on by the length of each record. A record has a 4-byte
    // marker, 2 more bytes and 65 offsets of 4 bytes, 266 in all, and then its values. The offsets
    // count from the start of the values, so they stay right behind a shorter table.
    for (std::size_t at = KLXRecordStart; at < current.size();) {
        std::uint32_t table[65];
        for (int i = 0; i <= 64; ++i)
            table[i] = U32(current, at + 6 + 4 * i);
        const std::size_t values = at + 266;
        b.insert(b.end(), tag31.begin(), tag31.end());
        b.insert(b.end(), current.begin() + at + 4, current.begin() + at + 6);
        for (int i = 0; i < 32; ++i)
            PutU32(b, table[i]);
        PutU32(b, table[32]);
        b.insert(b.end(), current.begin() + values, current.begin() + values + table[32]);
        // table[64] is the length of all 64 values, so this also passes over values 32 to 63,
        // which were not copied.
        at = values + table[64];
    }
    return b;
}

TEST_F(OldFormats, AFileOfVersion31IsReorganizedOnOpen)
{
    {
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(nullptr));
        SetUpAllTypes(m, "");
        m.Head.Layouts[FieldList].Type = FieldText;
        for (const char* n : {"Zeta", "Alpha", "Gamma"}) {
            SetValues(m, Person{n, "", "", "1", "2.00", "", "", ""});
            std::int32_t p;
            ASSERT_TRUE(m.AppendRecord(p, false));
        }
        // Position 2 counts in sort order, Alpha, Gamma, Zeta, and not in the order of appending.
        // The reorganisation must not bring this record back.
        ASSERT_TRUE(m.DeleteRecord(2));  // Zeta: a deleted record stays behind
        ASSERT_TRUE(m.Save());
    }
    const Bytes previous = ToPreviousVersion(ReadBytes(path));
    Write(previous);
    fs::remove(scratch.Path("Alt.KLI"));  // 3.1 indexes hold elements of their own form

    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    EXPECT_EQ(NamesInOrder(m), (std::vector<std::string>{"Alpha", "Gamma"}));
    ASSERT_TRUE(m.ReadRecord(0, false));
    EXPECT_EQ(m.Values[FieldNumber].Text.str(), "2.00");
    EXPECT_TRUE(owner.IsDirty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.str().find("Kartolix-Versionen < 3.1"), std::string::npos);
    // The lists were written to their work copies, in the current form.
    Bytes list = ReadBytes(m.Path(TKLXFileDataManager::FirstListWorkPath).str());
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(Bytes(list.begin(), list.begin() + 4), (Bytes{'K', 'L', 'X', 0}));
    EXPECT_EQ(ReadBytes(path), previous);  // until saved
    ASSERT_TRUE(m.Save());
    m.Close();

    host.messages.clear();
    TestOwner again(path.c_str());
    TKLXFileDataManager m2(&again);
    ASSERT_TRUE(m2.Open(nullptr));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(again.IsDirty());
    EXPECT_EQ(NamesInOrder(m2), (std::vector<std::string>{"Alpha", "Gamma"}));
}

TEST_F(OldFormats, AVersion31FileThatCannotBeReorganizedIsNotOpened)
{
    {
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(nullptr));
        for (const char* n : {"Eins", "Zwei"}) {
            m.Values[0].Text = n;
            std::int32_t p;
            ASSERT_TRUE(m.AppendRecord(p, false));
        }
        ASSERT_TRUE(m.Save());
    }
    Bytes previous = ToPreviousVersion(ReadBytes(path));
    // The second record stays readable. The file is still refused as a whole and not opened with a
    // record missing.
    previous[KLXRecordStart31] = 'X';  // the first record's marker
    Write(previous);
    fs::remove(scratch.Path("Alt.KLI"));
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    EXPECT_FALSE(m.Open(nullptr));
    EXPECT_EQ(m.OpenStatus, TKLXFileDataManager::StatusReorganizeFailed);
    // A save now could put an incomplete work copy in place of the only good file, so it has to
    // refuse.
    EXPECT_FALSE(m.Save());
    EXPECT_EQ(ReadBytes(path), previous);
}

} // namespace
