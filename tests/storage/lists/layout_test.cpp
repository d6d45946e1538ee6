// Stored forms of the data objects: layouts (current and older form) and
// statements.
#include "bytes.h"
#include "support.h"

#include "storage/lists/CalcData.h"
#include "storage/lists/PrintData.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lists_bytes;
using lists_support::ReadAllBytes;
using lists_support::ScratchDir;
using lists_support::WriteAllBytes;

namespace {

// Sends layouts and statements through a scratch file and compares the bytes with the offsets and
// defaults of the tables in bytes.h. Stored returns what an object writes, and ReadFrom gives
// chosen bytes to its Read or ReadOld. Both work on the common base class, so LayoutTest and
// StatementTest are two names for this one fixture. Many tests compare two objects by their stored
// bytes, which covers the whole form at once.
class StoredFormTest : public ::testing::Test {
protected:
    Bytes Stored(const TNoCommonData& data)
    {
        std::string path = dir.File("out");
        {
            // The inner scope closes the file before its bytes are read back.
            TFile file(path.c_str(), TFile::Create);
            EXPECT_TRUE(data.Write(file));
        }
        return ReadAllBytes(path);
    }
    // Reads the bytes and tells whether the reader took all of them.
    bool ReadFrom(TNoCommonData& data, const Bytes& bytes, bool oldForm = false)
    {
        std::string path = dir.File("in");
        WriteAllBytes(path, bytes);
        TFile file(path.c_str(), TFile::ReadOnly);
        bool ok = oldForm ? data.ReadOld(file) : data.Read(file);
        if (ok) {
            // Checked after a success only, since a failed read may stop anywhere. A reader that
            // took too few or too many bytes would throw off whatever follows in a list file.
            EXPECT_EQ(file.Position(), std::int64_t(bytes.size()));
        }
        return ok;
    }

    ScratchDir dir;
};

using LayoutTest = StoredFormTest;

TEST_F(LayoutTest, NewLayoutIsTheDefaultOfTheTable)
{
    Bytes bytes = Stored(TPrintData());
    ASSERT_EQ(bytes.size(), 6451u);
    EXPECT_EQ(bytes, DefaultLayout(kCurrent));
    EXPECT_EQ(bytes.front(), 2);
    // The form ends with a 32-bit value, low byte first, so these four bytes are 0x2C.
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0x2C, 0, 0, 0}));
    // The 64 active-field bytes run from 6378 up to 6442. By default fields 0 to 3 are active and
    // the other 60 slots hold 0xFF, meaning no field.
    Bytes active(bytes.begin() + 6378, bytes.begin() + 6442);
    EXPECT_EQ(Bytes(active.begin(), active.begin() + 4), (Bytes{0, 1, 2, 3}));
    EXPECT_EQ(std::count(active.begin() + 4, active.end(), 0xFF), 60);
}

// Every member set away from its default, slot by slot distinct.
TPrintData Unusual()
{
    TPrintData d;
    d.Kind = 1;
    for (int i = 0; i < TPrintData::kSlots; ++i) {
        d.LineFonts[i].LogFont.lfHeight = std::int16_t(-i);
        d.LineFonts[i].Color = 0x10000u * i;
        d.ColumnWidth[i] = 1.5f * i;
        d.ColumnHeight[i] = 100.0f - i;
        d.FieldAlign[i] = std::uint8_t(i % 3);
        d.AutoWidth[i] = std::uint8_t(i & 1);
        d.AutoHeight[i] = std::uint8_t((i >> 1) & 1);
        // Counts down, so a slot number can't be mistaken for the field number it holds: slot 0
        // holds field 63.
        d.ActiveFields[i] = std::uint8_t(63 - i);
    }
    d.TitleFont.LogFont.lfItalic = 1;
    d.FieldFont.LogFont.lfUnderline = 1;
    d.PageNumberFont.PointSize = 120;
    d.PageTitleFont.SizeMax = 72;
    d.SetPageTitle("Seite");
    d.MarginLeft = 1, d.MarginRight = 2, d.MarginTop = 3, d.MarginBottom = 4;
    d.LabelWidth = 70, d.LabelHeight = 36, d.SheetWidth = 297, d.SheetHeight = 420;
    d.LabelOffsetX = 5, d.LabelOffsetY = 6, d.LabelTopMargin = 7, d.LabelLeftMargin = 8;
    d.LabelGapX = 9, d.LabelGapY = 10;
    // The negative count checks that the sign survives the 16-bit field.
    d.LabelsAcross = 3, d.LabelsDown = -8;
    d.TitleAlign = 0, d.PageNumberAlign = 2;
    // This count and the separators below lie within the limits that Read enforces (64 slots,
    // separators up to 6); values beyond them would be clamped and the round trip would differ.
    d.ActiveCount = 64;
    d.RecordSeparator = 5, d.FieldSeparator = 3;
    d.ShowTitle = 0, d.ShowPageNumber = 0, d.Spare = 0x5A;
    d.ExportFlags = 0x12345678;
    return d;
}

TEST_F(LayoutTest, EveryMemberRoundTripsAndCopies)
{
    TPrintData unusual = Unusual();
    Bytes stored = Stored(unusual);
    TPrintData read;
    ASSERT_TRUE(ReadFrom(read, stored));
    EXPECT_EQ(Stored(read), stored);
    // Checked directly, because a member that neither Write nor Read handled would leave the
    // stored bytes equal.
    EXPECT_EQ(read.LabelsDown, -8);
    EXPECT_EQ(read.ExportFlags, 0x12345678u);

    TPrintData copy;
    copy.CopyFrom(&unusual);
    EXPECT_EQ(Stored(copy), stored);
}

TEST_F(LayoutTest, CopyFromNothingOrAnotherClassChangesNothing)
{
    TPrintData layout = Unusual();
    TCalcData statement;
    layout.CopyFrom(nullptr);
    // CopyFrom accepts any data object, so it has to recognise one of another class and leave the
    // layout untouched.
    layout.CopyFrom(&statement);
    EXPECT_EQ(Stored(layout), Stored(Unusual()));
}

// The stored values at the table's offsets land in the named members.
TEST_F(LayoutTest, MembersComeFromTheirOffsets)
{
    Bytes b = DefaultLayout(kCurrent);
    PutU8(b, 0, 1);
    // A stored font takes 82 bytes, so slot 63 begins 82 * 63 = 5166 bytes behind slot 0, and the
    // height lies 4 bytes into it.
    PutU32(b, kCurrent.fieldFonts() + 82 * 63 + 4, uint32_t(-20));
    PutU32(b, kCurrent.pageTitleFont() + 20, 400);
    PutF32(b, kCurrent.widths() + 4 * 63, 12.5f);
    PutF32(b, kCurrent.heights(), 7.0f);
    PutU8(b, kCurrent.aligns() + 5, 2);
    PutU8(b, kCurrent.autoHeights() + 63, 0);
    // Copied without a terminator; the zero bytes of the default title behind the six letters end
    // the text.
    std::memcpy(b.data() + kCurrent.pageTitle(), "Kunden", 6);
    // The margins are 4-byte floats, so offset 8 is the third one, MarginTop. In the same way 12
    // in the label sizes is the fourth value and 16 in the label offsets the fifth.
    PutF32(b, kCurrent.margins() + 8, 25.0f);
    PutU16(b, kCurrent.numberAlign(), 2);
    PutF32(b, kCurrent.labelSize() + 12, 300.0f);
    PutU16(b, kCurrent.down(), 9);
    PutF32(b, kCurrent.labelOffsets() + 16, 1.25f);
    PutU8(b, kCurrent.activeCount(), 2);
    PutU8(b, kCurrent.activeFields() + 1, 17);
    PutU8(b, kCurrent.endChars() + 1, 4);
    PutU8(b, kCurrent.endChars() + 4, 9);
    PutU32(b, kCurrent.exportFlags(), 0x11);

    TPrintData d;
    ASSERT_TRUE(ReadFrom(d, b));
    EXPECT_EQ(d.Kind, 1);
    EXPECT_EQ(d.LineFonts[63].LogFont.lfHeight, -20);
    EXPECT_EQ(d.PageTitleFont.LogFont.lfWeight, 400);
    EXPECT_EQ(d.ColumnWidth[63], 12.5f);
    EXPECT_EQ(d.ColumnHeight[0], 7.0f);
    EXPECT_EQ(d.FieldAlign[5], 2);
    EXPECT_EQ(d.AutoHeight[63], 0);
    EXPECT_STREQ(d.PageTitle, "Kunden");
    EXPECT_EQ(d.MarginTop, 25.0f);
    EXPECT_EQ(d.PageNumberAlign, 2);
    EXPECT_EQ(d.SheetHeight, 300.0f);
    EXPECT_EQ(d.LabelsDown, 9);
    EXPECT_EQ(d.LabelGapX, 1.25f);
    EXPECT_EQ(d.ActiveCount, 2);
    EXPECT_EQ(d.ActiveFields[1], 17);
    EXPECT_EQ(d.FieldSeparator, 4);
    EXPECT_EQ(d.Spare, 9);
    EXPECT_EQ(d.ExportFlags, 0x11u);
    // Writing the object again must give the input, which shows that reading neither lost nor
    // adjusted a value.
    EXPECT_EQ(Stored(d), b);
}

TEST_F(LayoutTest, OlderFormFillsThirtyTwoSlotsAndKeepsTheRestAtDefaults)
{
    Bytes b = DefaultLayout(kOld);
    // Each slot takes 94 bytes: 82 for the font, 4 each for width and height, and 1 each for
    // alignment, the two auto flags and the active field. The older form has 32 slots fewer, and
    // 6451 - 32 * 94 = 3443.
    ASSERT_EQ(b.size(), 3443u);
    PutF32(b, kOld.widths() + 4 * 31, 55.5f);
    PutU8(b, kOld.aligns() + 31, 2);
    PutU8(b, kOld.activeCount(), 40);   // more than the form has slots
    PutU8(b, kOld.activeFields() + 31, 31);
    PutU32(b, kOld.exportFlags(), 0x01);

    // Starting from unusual values proves that ReadOld resets slots 32 to 63 to the defaults and
    // doesn't just skip them.
    TPrintData d = Unusual();
    ASSERT_TRUE(ReadFrom(d, b, true));
    EXPECT_EQ(d.ColumnWidth[31], 55.5f);
    EXPECT_EQ(d.FieldAlign[31], 2);
    // The stored 40 is cut to the 32 slots this form can fill.
    EXPECT_EQ(d.ActiveCount, 32);
    EXPECT_EQ(d.ActiveFields[31], 31);
    EXPECT_EQ(d.ExportFlags, 0x01u);
    for (int i = 32; i < 64; ++i) {
        EXPECT_EQ(d.ColumnWidth[i], 40.0f) << i;
        EXPECT_EQ(d.FieldAlign[i], 0) << i;
        EXPECT_EQ(d.ActiveFields[i], 255) << i;
        EXPECT_EQ(d.LineFonts[i].LogFont.lfHeight, -13) << i;
    }
}

TEST_F(LayoutTest, ReadClampsWhatTheSlotsAndChoicesCannotHold)
{
    struct Case {
        uint8_t stored, separator;
    } cases[] = {{0, 0}, {5, 5}, {6, 6}, {9, 6}, {127, 6}, {128, 0}, {200, 0}, {255, 0}};
    for (const Case& c : cases) {
        Bytes b = DefaultLayout(kCurrent);
        PutU8(b, kCurrent.endChars(), c.stored);
        PutU8(b, kCurrent.endChars() + 1, c.stored);
        TPrintData d;
        ASSERT_TRUE(ReadFrom(d, b));
        EXPECT_EQ(d.RecordSeparator, c.separator) << int(c.stored);
        EXPECT_EQ(d.FieldSeparator, c.separator) << int(c.stored);
    }

    Bytes b = DefaultLayout(kCurrent);
    // Unlike a separator, a count of 200 is not taken as negative; it is cut to the 64 slots.
    PutU8(b, kCurrent.activeCount(), 200);
    // All 32 bytes are filled, with no terminator. Read keeps 31 letters and ends the text in the
    // last byte.
    std::memset(b.data() + kCurrent.pageTitle(), 'x', 32);
    TPrintData d;
    ASSERT_TRUE(ReadFrom(d, b));
    EXPECT_EQ(d.ActiveCount, 64);
    EXPECT_EQ(std::string(d.PageTitle), std::string(31, 'x'));
}

TEST_F(LayoutTest, FormThatEndsEarlyFailsAndChangesNothing)
{
    // The cuts run from an empty file to one byte short, some of them in the middle of a member.
    const size_t lengths[] = {0, 1, 82, kCurrent.titleFont(), kCurrent.pageTitle() + 5, kCurrent.size() - 1};
    for (size_t length : lengths) {
        Bytes b = DefaultLayout(kCurrent);
        b.resize(length);
        TPrintData d = Unusual();
        EXPECT_FALSE(ReadFrom(d, b)) << length;
        // The object must be exactly as before, so a reader may not hand over members until the
        // whole form has been read.
        EXPECT_EQ(Stored(d), Stored(Unusual())) << length;
    }
    Bytes old = DefaultLayout(kOld);
    old.pop_back();
    TPrintData d;
    EXPECT_FALSE(ReadFrom(d, old, true));
}

TEST_F(LayoutTest, PageTitleKeepsItsTerminator)
{
    TPrintData d;
    // The literal is split because the letters b and e after \xfc would otherwise be read as
    // further hex digits. PageTitle has 32 bytes, which leaves 31 for the text.
    d.SetPageTitle("Eine Seiten\xfc" "berschrift, die zu lang ist");
    EXPECT_EQ(std::strlen(d.PageTitle), 31u);
    EXPECT_EQ(std::string(d.PageTitle, 31), std::string("Eine Seiten\xfc" "berschrift, die zu lang ist").substr(0, 31));
    d.SetPageTitle("ab");
    EXPECT_STREQ(d.PageTitle, "ab");
    // The whole rest is zeroed, not just the next byte, so no remains of the longer title get into
    // the stored form: 32 - 2 = 30.
    EXPECT_EQ(std::count(d.PageTitle + 2, d.PageTitle + 32, 0), 30);
    d.SetPageTitle(nullptr);
    EXPECT_STREQ(d.PageTitle, "");
}

using StatementTest = StoredFormTest;

TEST_F(StatementTest, StoredAsCountedString)
{
    TCalcData statement;
    EXPECT_EQ(Stored(statement), (Bytes{0, 0}));
    statement.Statement = "abc";
    // A 16-bit length, low byte first, then the text without a terminator.
    EXPECT_EQ(Stored(statement), (Bytes{3, 0, 'a', 'b', 'c'}));

    TCalcData read;
    ASSERT_TRUE(ReadFrom(read, Counted("wenn Ort = \"K\xf6" "ln\" dann 1")));
    EXPECT_STREQ(read.Statement.c_str(), "wenn Ort = \"K\xf6" "ln\" dann 1");
    TCalcData old;
    // ReadOld takes the same form as Read, since statements did not change between the two.
    ASSERT_TRUE(ReadFrom(old, Counted("x"), true));
    EXPECT_STREQ(old.Statement.c_str(), "x");
}

TEST_F(StatementTest, BadTextFailsAndChangesNothing)
{
    const Bytes cases[] = {
        {},                          // no length
        {1},                         // half a length
        {4, 0, 'a', 'b'},            // ends inside the text
        {3, 0, 'a', 0, 'c'},         // a zero byte the writer never stores
    };
    for (const Bytes& b : cases) {
        TCalcData statement;
        statement.Statement = "alt";
        EXPECT_FALSE(ReadFrom(statement, b)) << b.size();
        // The old text survives, so the new one has to be complete and checked before it is
        // assigned.
        EXPECT_STREQ(statement.Statement.c_str(), "alt");
    }
}

TEST_F(StatementTest, CopyFromTakesTheText)
{
    TCalcData from, to;
    from.Statement = "Summe";
    to.CopyFrom(&from);
    EXPECT_STREQ(to.Statement.c_str(), "Summe");
    to.CopyFrom(nullptr);
    TPrintData layout;
    // Neither null nor a layout has a statement to give, so the text taken before stays.
    to.CopyFrom(&layout);
    EXPECT_STREQ(to.Statement.c_str(), "Summe");
    to.SetDefaults();
    EXPECT_TRUE(to.Statement.is_null());
}

}  // namespace
