// Field values: normalising and converting by type, the stored form, and
// linked and embedded content.
#include "bytes.h"
#include "support/TempDir.h"

#include "calc/ErrDefs.h"
#include "image/DibBlock.h"
#include "storage/datafile/FieldData.h"
#include "support/TDate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Checks single field values together with the layout that gives their type: first normalising and
// converting in memory, then the stored form in a file. FieldValueTest works on values built by
// Layout and Value, while StoredValueTest sends them through one TReadWriteCache to v.bin and
// back. A stored value carries no type, so it has to be read with the layout it was written with
// and in the same order. For that reason many tests put another value behind the interesting one:
// it comes back right only if exactly the right number of bytes was consumed.
KLXFieldInfoStruct Layout(std::uint16_t type, std::uint32_t flags = FieldFlag::Default | FieldFlag::Assignable,
                          std::uint16_t decimals = 2)
{
    KLXFieldInfoStruct l;
    l.Type = type;
    l.InUse = 1;
    l.Flags = flags;
    l.Decimals = decimals;
    return l;
}

KLXFieldData Value(const char* text, const char* name = "")
{
    KLXFieldData v;
    v.Text = string(text);
    v.Name = string(name);
    return v;
}

// Day, month and year without leading zeros, as in 7.3.1996, which is the form an unreadable date
// is replaced with.
std::string Today()
{
    TDate d;
    return std::to_string(d.Day()) + "." + std::to_string(d.Month()) + "." + std::to_string(d.Year());
}

// A 2 x 2 picture of 24 bits.
std::unique_ptr<TDib> SmallPicture(std::uint8_t shade)
{
    DibInfoHeader h;
    h.width = 2;
    h.height = 2;
    h.bitCount = 24;
    h.sizeImage = 56;
    // A row of two pixels takes 6 bytes and is padded to 8, so two rows make 16, and 40 bytes of
    // header plus 16 give 56. The memset fills the padding as well.
    DibBlock block = DibBlock::Allocate(56, true);
    h.Write(block.Data());
    std::memset(block.Data() + 40, shade, 16);
    return std::make_unique<TDib>(std::move(block));
}

TEST(FieldValueTest, NormalizeByType)
{
    const std::string today = Today();
    // The last member tells whether the text had to be altered. An empty number or date stays
    // empty, while an unreadable one becomes zero or today's date. 31.2.1996 is left alone
    // although February has no such day, so a date is not checked against the calendar here.
    // Decimals are limited to 18, which is why 60000 gives 18 zeros.
    struct Case {
        std::uint16_t type;
        std::uint16_t decimals;
        const char* text;
        std::string expected;
        bool changed;
    } cases[] = {
        {FieldNumber, 2, "3.5", "3.50", true},
        {FieldNumber, 2, "3.50", "3.50", false},
        {FieldNumber, 2, "abc", "0.00", true},
        {FieldNumber, 2, "Info", "0.00", true},
        {FieldNumber, 2, "", "", false},
        {FieldNumber, 0, "7", "7", false},
        {FieldNumber, 3, "-1e2", "-100.000", true},
        {FieldNumber, 60000, "1", "1." + std::string(18, '0'), true},  // decimals clamped
        {FieldDate, 2, "31.2.1996", "31.2.1996", false},
        {FieldDate, 2, "morgen", today, true},
        {FieldDate, 2, "", "", false},
        {FieldText, 2, "3.5", "3.5", false},
        {FieldLogical, 2, "ja", "ja", false},
    };
    for (const Case& c : cases) {
        KLXFieldData v = Value(c.text);
        // With true as second argument the value's own Text is normalised, so the string passed
        // first plays no part in what is checked.
        string unused;
        EXPECT_EQ(v.Normalize(unused, true, Layout(c.type, FieldFlag::Default, c.decimals)), c.changed) << c.text;
        EXPECT_EQ(v.Text.str(), c.expected) << c.text;
    }
}

TEST(FieldValueTest, NormalizeIntoTargetLeavesTheValue)
{
    KLXFieldData v = Value("3.5");
    // With false the string is both input and output. 1.25 already has its two decimals, so the
    // answer is false although the value's own 3.5 would need a change.
    string target("1.25");
    EXPECT_FALSE(v.Normalize(target, false, Layout(FieldNumber)));
    target = string("9");
    EXPECT_TRUE(v.Normalize(target, false, Layout(FieldNumber)));
    EXPECT_EQ(target.str(), "9.00");
    EXPECT_EQ(v.Text.str(), "3.5");
}

TEST(FieldValueTest, HugeNumbersPrintWhole)
{
    // Written out, this is a one with 4000 zeros and two decimals, 4004 characters, far more than
    // a small fixed buffer would take. Just the length and the ending are checked, as the digits
    // in between depend on the precision of the number type.
    KLXFieldData v = Value("1e4000");
    string unused;
    EXPECT_TRUE(v.Normalize(unused, true, Layout(FieldNumber)));
    EXPECT_GT(v.Text.length(), 4000u);
    EXPECT_EQ(v.Text.str().substr(v.Text.length() - 3), ".00");
}

TEST(FieldValueTest, GetTextByType)
{
    const std::uint32_t rtf = FieldFlag::Default | FieldFlag::RtfFormat;
    // An empty number gives a bare 0, while one with content gets its decimals. A logical value
    // goes by its number, so " 5" counts as 1 and the word ja as 0. Dates turn into year, month
    // and day in one number, with -1 for text that is no date. A picture answers with its file
    // name, and a document does so only with the RTF flag; otherwise it gives its text.
    struct Case {
        std::uint16_t type;
        std::uint32_t flags;
        const char* text;
        const char* name;
        const char* expected;
    } cases[] = {
        {FieldNumber, FieldFlag::Default, "", "", "0"},
        {FieldNumber, FieldFlag::Default, "3.5", "", "3.50"},
        {FieldLogical, FieldFlag::Default, "ja", "", "0"},
        {FieldLogical, FieldFlag::Default, " 5", "", "1"},
        {FieldLogical, FieldFlag::Default, "0", "", "0"},
        {FieldDate, FieldFlag::Default, "7.3.1996", "", "19960307"},
        {FieldDate, FieldFlag::Default, "abc", "", "-1"},
        {FieldTextDocument, rtf, "Inhalt", "brief.rtf", "brief.rtf"},
        {FieldTextDocument, FieldFlag::Default, "Inhalt", "brief.rtf", "Inhalt"},
        {FieldPicture, FieldFlag::Default, "", "bild.bmp", "bild.bmp"},
        {FieldList, FieldFlag::Default, "rot", "", "rot"},
        {FieldText, FieldFlag::Default, "Hallo", "", "Hallo"},
    };
    for (const Case& c : cases) {
        const KLXFieldData v = Value(c.text, c.name);
        // Starts with a word that none of the cases expects, so a call that left the output alone
        // would be noticed. A null result means no error.
        string out("vorher");
        EXPECT_EQ(v.GetText(out, Layout(c.type, c.flags)), nullptr);
        EXPECT_EQ(out.str(), c.expected) << c.type << " " << c.text;
        EXPECT_EQ(v.Text.str(), c.text);
    }
    // For a field not in use the error comes back and the output keeps what it held, so a caller
    // must look at the result before using the text.
    KLXFieldInfoStruct unused = Layout(FieldText);
    unused.InUse = 0;
    string out("vorher");
    EXPECT_EQ(Value("x").GetText(out, unused), QX_ErrDefs::errBadFieldIndex);
    EXPECT_EQ(out.str(), "vorher");
}

TEST(FieldValueTest, SetTextChecksAssignableThenInUse)
{
    KLXFieldData v = Value("alt", "alt.bmp");
    // Both faults at once, not assignable and not in use, so the error returned shows which check
    // comes first. The second layout has only the other fault.
    KLXFieldInfoStruct readOnly = Layout(FieldText, FieldFlag::Default);
    readOnly.InUse = 0;
    EXPECT_EQ(v.SetText(string("neu"), readOnly), QX_ErrDefs::errReadOnlyField);
    KLXFieldInfoStruct unused = Layout(FieldText);
    unused.InUse = 0;
    EXPECT_EQ(v.SetText(string("neu"), unused), QX_ErrDefs::errBadFieldIndex);
    EXPECT_EQ(v.Text.str(), "alt");

    EXPECT_EQ(v.SetText(string("4"), Layout(FieldNumber)), nullptr);
    EXPECT_EQ(v.Text.str(), "4.00");
    // For a picture the text goes into Name, and Text still holds the number from the call before.
    // The value is carried on from one call to the next on purpose.
    EXPECT_EQ(v.SetText(string("neu.bmp"), Layout(FieldPicture)), nullptr);
    EXPECT_EQ(v.Name.str(), "neu.bmp");
    EXPECT_EQ(v.Text.str(), "4.00");
    EXPECT_EQ(v.SetText(string("gestern"), Layout(FieldDate)), nullptr);
    EXPECT_EQ(v.Text.str(), Today());
}

TEST(FieldValueTest, CopyTakesAPictureOfItsOwn)
{
    KLXFieldData a = Value("t", "n");
    a.Picture = SmallPicture(7);
    // Assigns through a reference so that the compiler does not warn of a self-assignment. An
    // operator that dropped its own picture before copying the source would lose it here.
    const KLXFieldData& self = a;
    a = self;
    ASSERT_TRUE(a.Picture);
    EXPECT_EQ(a.Picture->Width(), 2);
    KLXFieldData b;
    b = a;
    ASSERT_TRUE(b.Picture);
    // Different addresses with equal contents mean a real copy of the block. With a shared one,
    // clearing or changing either value would affect the other.
    EXPECT_NE(b.Picture->Block().Data(), a.Picture->Block().Data());
    EXPECT_EQ(std::memcmp(b.Picture->Block().Data(), a.Picture->Block().Data(), 56), 0);
    EXPECT_EQ(b.Name.str(), "n");
    b.Clear();
    EXPECT_FALSE(b.Picture);
    EXPECT_TRUE(b.Name.is_null() && b.Text.is_null());
}

TEST(FieldValueTest, SortKeysAndFirstUsedField)
{
    KLXSortOrder order;
    order.field[0] = 5;
    order.field[3] = 9;
    EXPECT_TRUE(IsSortKeyField(order, 5));
    EXPECT_TRUE(IsSortKeyField(order, 9));
    EXPECT_TRUE(IsSortKeyField(order, 0));  // keys 1 and 2 are field 0
    EXPECT_FALSE(IsSortKeyField(order, 6));
    // -1 is what FindFirstUsedField returns when there is no field in use, so it must not count as
    // a sort key.
    EXPECT_FALSE(IsSortKeyField(order, -1));

    KLXFieldInfoStruct layouts[64];
    const KLXFieldInfoStruct* pointers[64];
    // The search goes through pointers and stops at the given count: with 12 it sees fields 0 to
    // 11 and misses the one in use at 12.
    for (int i = 0; i < 64; ++i) pointers[i] = &layouts[i];
    EXPECT_EQ(FindFirstUsedField(pointers, 64), -1);
    layouts[12].InUse = 1;
    EXPECT_EQ(FindFirstUsedField(pointers, 64), 12);
    EXPECT_EQ(FindFirstUsedField(pointers, 12), -1);
}

// Keeps one cache for all writes and reads of a test, so the read-ahead and write-behind settings
// stay as last set until a test changes them.
class StoredValueTest : public ::testing::Test {
protected:
    TempDir dir;
    TReadWriteCache buffer{32000};

    // Writes the values at offset 10 of a file through the buffer.
    std::string Write(const std::vector<std::pair<KLXFieldData*, KLXFieldInfoStruct>>& values)
    {
        TFile file(dir.Path("v.bin").c_str(), TFile::Create);
        // Ten bytes stand before the values, so code that took the start of the file instead of
        // its current position would go wrong. They are cut off again from the result.
        file.Write("0123456789", 10);
        buffer.BeginWrite(&file);
        for (const auto& [v, layout] : values) EXPECT_TRUE(v->WriteValue(buffer, layout));
        // Has to come before the file is closed, as values may still be waiting in the buffer.
        EXPECT_TRUE(buffer.EndWrite());
        file.Close();
        return dir.Read("v.bin").substr(10);
    }

    // Reads as many values back from offset 10.
    void Read(const std::vector<std::pair<KLXFieldData*, KLXFieldInfoStruct>>& values, std::int32_t length,
              bool allRead = true)
    {
        TFile file(dir.Path("v.bin").c_str(), TFile::ReadOnly);
        file.Seek(10);
        // Reading starts where the file stands, hence the seek before it. The length is that of
        // all the values together.
        buffer.BeginRead(length, &file);
        bool ok = true;
        // ReadValue stands left of && so that it is called for each value even after one has
        // failed. The false and the null pointer mean that linked files are not loaded.
        for (const auto& [v, layout] : values) ok = v->ReadValue(buffer, layout, false, nullptr) && ok;
        EXPECT_EQ(ok, allRead);
    }
};

TEST_F(StoredValueTest, StoredFormIsTwoCountedStringsAndAFlag)
{
    using namespace datafile_bytes;
    KLXFieldData v = Value("xyz", "a.txt");
    KLXFieldData empty;
    // Each string has a two-byte length, low byte first, with the name before the text, and the
    // flag for a picture comes last. The empty value is thus five zero bytes: two lengths and the
    // flag.
    Bytes expected = {5, 0, 'a', '.', 't', 'x', 't', 3, 0, 'x', 'y', 'z', 0, 0, 0, 0, 0, 0};
    std::string written = Write({{&v, Layout(FieldText)}, {&empty, Layout(FieldText)}});
    EXPECT_EQ(Bytes(written.begin(), written.end()), expected);

    // Writing straight to the file has to give the same bytes as the way through the buffer, since
    // the reader cannot tell which one was used.
    TFile direct(dir.Path("d.bin").c_str(), TFile::Create);
    EXPECT_TRUE(v.WriteValueDirect(direct, Layout(FieldText)));
    EXPECT_TRUE(empty.WriteValueDirect(direct, Layout(FieldText)));
    direct.Close();
    std::string d = dir.Read("d.bin");
    EXPECT_EQ(Bytes(d.begin(), d.end()), expected);
}

TEST_F(StoredValueTest, ValuesComeBackBufferedAndPassedThrough)
{
    KLXFieldData a = Value("3.50");
    KLXFieldData b = Value(std::string(40000, 'L').c_str(), "lang.txt");  // larger than the block
    KLXFieldData c = Value("7.3.1996");
    std::string written = Write({{&a, Layout(FieldNumber)}, {&b, Layout(FieldText)}, {&c, Layout(FieldDate)}});
    // The long text exceeds the block of 32000 bytes and cannot be held in it whole. The short
    // values on either side show that the position is still right when small and large pieces
    // follow each other, with and without read-ahead.
    for (bool readAhead : {true, false}) {
        buffer.SetReadAhead(readAhead);
        KLXFieldData ra = Value("stale"), rb, rc;
        Read({{&ra, Layout(FieldNumber)}, {&rb, Layout(FieldText)}, {&rc, Layout(FieldDate)}},
             std::int32_t(written.size()));
        EXPECT_EQ(ra.Text.str(), "3.50");
        EXPECT_EQ(rb.Text.str(), b.Text.str());
        EXPECT_EQ(rb.Name.str(), "lang.txt");
        EXPECT_EQ(rc.Text.str(), "7.3.1996");
    }
}

TEST_F(StoredValueTest, LongTextsAreCutSoTheLengthNeverWraps)
{
    // Lengths are stored in 16 bits, so 70000 would wrap to 70000 - 65536 = 4464 and the reader
    // would take the rest of the text for the next value. The text is therefore cut to
    // MaxStoredText, and the value behind it still reads correctly.
    KLXFieldData big = Value(std::string(70000, 'x').c_str());
    KLXFieldData after = Value("danach");
    std::string written = Write({{&big, Layout(FieldText)}, {&after, Layout(FieldText)}});
    EXPECT_EQ(written.size(), 2u + 2 + MaxStoredText + 1 + 2 + 2 + 6 + 1);
    KLXFieldData rbig, rafter;
    Read({{&rbig, Layout(FieldText)}, {&rafter, Layout(FieldText)}}, std::int32_t(written.size()));
    EXPECT_EQ(rbig.Text.length(), MaxStoredText);
    EXPECT_EQ(rafter.Text.str(), "danach");
}

TEST_F(StoredValueTest, AStringThatCannotBeReadLeavesNoStaleText)
{
    KLXFieldData v = Value("abcdefgh", "name");
    std::string written = Write({{&v, Layout(FieldText)}});
    // The value takes 17 bytes: the name up to offset 6, the text length at 6 and 7, the text from
    // 8 to 15 and the flag. The cuts thus fall inside the name, directly before the text and in
    // the middle of it.
    for (std::int32_t cut : {3, 8, 12}) {
        for (bool readAhead : {true, false}) {
            buffer.SetReadAhead(readAhead);
            {
                TFile file(dir.Path("v.bin").c_str(), TFile::ReadWrite);
            }
            std::filesystem::resize_file(dir.Path("v.bin"), 10 + std::size_t(cut));
            KLXFieldData r = Value("stale", "stale");
            // The full length is announced although the file is now shorter, so the reader runs
            // into the end of the file. The text must then be null rather than the earlier one or
            // a part of the new one.
            Read({{&r, Layout(FieldText)}}, std::int32_t(written.size()), false);
            EXPECT_NE(r.Text.str(), "stale") << cut;
            EXPECT_TRUE(r.Text.is_null()) << cut;
            EXPECT_TRUE(buffer.Failed() || !readAhead) << cut;
        }
        // Restores the whole value before the next, longer cut, because enlarging a shortened file
        // would fill it with zeros instead of the lost bytes.
        Write({{&v, Layout(FieldText)}});
    }
}

TEST_F(StoredValueTest, EmbeddedPictureStandsInsideTheValue)
{
    using namespace datafile_bytes;
    // These flags put the picture itself into the record. Those that Layout sets by default make
    // it a linked one, as LinkedPictureIsNotStoredInTheRecord shows.
    const KLXFieldInfoStruct embedded = Layout(FieldPicture, FieldFlag::StandardTab);
    for (bool writeBehind : {true, false}) {
        buffer.SetWriteBehind(writeBehind);
        KLXFieldData before = Value("vorher");
        KLXFieldData picture = Value("", "bild.bmp");
        picture.Picture = SmallPicture(0x5A);
        KLXFieldData after = Value("danach");
        std::string w = Write({{&before, Layout(FieldText)}, {&picture, embedded}, {&after, Layout(FieldText)}});
        Bytes written(w.begin(), w.end());
        // vorher: 2 + 2 + 6 + 1 = 11 bytes; the picture value: 2 + 8 + 2 + 1, then
        // "BM", size 56 + 40, two zero words, pixel offset 54, the 56 bytes.
        const std::size_t at = 11 + 13;
        ASSERT_EQ(written.size(), at + 14 + 56 + 11);
        EXPECT_EQ(written[at - 1], 1);
        EXPECT_EQ(written[at], 'B');
        EXPECT_EQ(written[at + 1], 'M');
        EXPECT_EQ(written[at + 2], 96);
        EXPECT_EQ(written[at + 10], 54);
        // The picture block follows the 14 bytes of file header and begins with its own header
        // size, 40. The first pixel therefore stands at 14 + 40 = 54, the offset stored above.
        EXPECT_EQ(written[at + 14], 40);
        EXPECT_EQ(written[at + 14 + 40], 0x5A);

        // Each way of writing is read back in both ways, as the stored bytes must not depend on
        // the buffering.
        for (bool readAhead : {true, false}) {
            buffer.SetReadAhead(readAhead);
            KLXFieldData rb, rp, ra;
            Read({{&rb, Layout(FieldText)}, {&rp, embedded}, {&ra, Layout(FieldText)}}, std::int32_t(w.size()));
            EXPECT_EQ(rb.Text.str(), "vorher");
            ASSERT_TRUE(rp.Picture);
            EXPECT_EQ(rp.Picture->Width(), 2);
            EXPECT_EQ(rp.Picture->Bits()[0], 0x5A);
            EXPECT_EQ(ra.Text.str(), "danach");
        }
    }
}

TEST_F(StoredValueTest, LinkedPictureIsNotStoredInTheRecord)
{
    KLXFieldData picture = Value("", "bild.bmp");
    picture.Picture = SmallPicture(1);
    std::string w = Write({{&picture, Layout(FieldPicture)}});
    // Two lengths, the eight letters of the name and the flag make 13 bytes. The flag is 1
    // although no picture bytes follow, so the reader has to go by the layout as well to know
    // whether to expect them.
    EXPECT_EQ(w.size(), 2u + 8 + 2 + 1);
    EXPECT_EQ(w.back(), 1);
    KLXFieldData r;
    Read({{&r, Layout(FieldPicture)}}, std::int32_t(w.size()));
    EXPECT_FALSE(r.Picture);  // nothing loaded without load
    EXPECT_EQ(r.Name.str(), "bild.bmp");
}

TEST_F(StoredValueTest, LinkedPictureThatCannotBeLoadedLeavesNoPicture)
{
    const std::string missing = (std::filesystem::path(dir.Path("alt")) / "weg.bmp").string();
    const std::string notAPicture = dir.Write("kaputt.bmp", "kein Bild");
    KLXFieldData gone = Value("", missing.c_str());
    KLXFieldData broken = Value("", notAPicture.c_str());
    gone.Picture = SmallPicture(1);
    broken.Picture = SmallPicture(2);
    std::string w = Write({{&gone, Layout(FieldPicture)}, {&broken, Layout(FieldPicture)}});
    // Opened here and not through Read, because Read never asks for linked files to be loaded.
    TFile file(dir.Path("v.bin").c_str(), TFile::ReadOnly);
    file.Seek(10);
    buffer.BeginRead(std::int32_t(w.size()), &file);
    const std::string reference = dir.Path("daten.klx");
    KLXFieldData rgone, rbroken;
    rgone.Picture = SmallPicture(3);  // a picture from before goes
    // A link that cannot be followed is no read error: the result is true, and the name is kept.
    // The picture from before still has to go, or it would be shown with a name it does not belong
    // to.
    EXPECT_TRUE(rgone.ReadValue(buffer, Layout(FieldPicture), true, reference.c_str()));
    EXPECT_TRUE(rbroken.ReadValue(buffer, Layout(FieldPicture), true, reference.c_str()));
    EXPECT_FALSE(rgone.Picture);
    EXPECT_FALSE(rbroken.Picture);
    EXPECT_EQ(rgone.Name.str(), missing);
}

TEST_F(StoredValueTest, LinkedDocumentIsFoundBesideTheDataFile)
{
    const std::string content = "Sehr geehrte Damen und Herren";
    const std::string beside = dir.Write("brief.txt", content);
    // Names a folder where the document is not, while a file of the same name lies beside the data
    // file given by reference.
    const std::string moved = (std::filesystem::path(dir.Path("alt")) / "brief.txt").string();
    const std::string reference = dir.Path("daten.klx");
    KLXFieldData v = Value("gespeichert", moved.c_str());
    KLXFieldData missing = Value("gespeichert", (std::filesystem::path(dir.Path("alt")) / "weg.txt").string().c_str());
    std::string w = Write({{&v, Layout(FieldTextDocument)}, {&missing, Layout(FieldTextDocument)}});
    TFile file(dir.Path("v.bin").c_str(), TFile::ReadOnly);
    file.Seek(10);
    buffer.BeginRead(std::int32_t(w.size()), &file);
    KLXFieldData r, rmissing;
    // When the document is found, its content replaces the stored text and Name changes to the
    // place where it was found. When it is not, the stored text and the old name stay and the read
    // still succeeds.
    EXPECT_TRUE(r.ReadValue(buffer, Layout(FieldTextDocument), true, reference.c_str()));
    EXPECT_TRUE(rmissing.ReadValue(buffer, Layout(FieldTextDocument), true, reference.c_str()));
    EXPECT_EQ(r.Text.str(), content);
    EXPECT_EQ(r.Name.str(), beside);
    EXPECT_EQ(rmissing.Text.str(), "gespeichert");
    EXPECT_EQ(rmissing.Name.str(), missing.Name.str());
}

#ifdef _WIN32
// The picture loader makes the name upper case, which only a file system
// that ignores case survives.
TEST_F(StoredValueTest, LinkedPictureLoadsFromItsFile)
{
    using namespace datafile_bytes;
    std::unique_ptr<TDib> dib = SmallPicture(0x33);
    // Builds the picture file by hand: 14 bytes of file header with the total size 14 + 56 = 70 at
    // offset 2 and the start of the pixels at offset 10, then the block.
    Bytes bmp(14, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutU32(bmp, 2, 14 + 56);
    PutU32(bmp, 10, 54);
    bmp.insert(bmp.end(), dib->Block().Data(), dib->Block().Data() + 56);
    const std::string path = dir.Write("bild.bmp", std::string(bmp.begin(), bmp.end()));
    KLXFieldData v = Value("", path.c_str());
    std::string w = Write({{&v, Layout(FieldPicture)}});
    TFile file(dir.Path("v.bin").c_str(), TFile::ReadOnly);
    file.Seek(10);
    buffer.BeginRead(std::int32_t(w.size()), &file);
    KLXFieldData r;
    const std::string reference = dir.Path("daten.klx");
    EXPECT_TRUE(r.ReadValue(buffer, Layout(FieldPicture), true, reference.c_str()));
    ASSERT_TRUE(r.Picture);
    EXPECT_EQ(r.Picture->Bits()[0], 0x33);
    // The upper case shows in the value's own Name after loading, not merely in the name used to
    // open the file.
    EXPECT_EQ(r.Name.str().find("BILD.BMP") != std::string::npos, true);
}
#endif

}  // namespace
