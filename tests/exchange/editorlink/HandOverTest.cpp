// The hand-over file of a document with a field of every type, byte for
// byte as the editor reads it.
#include "tests/calc/CalcDocument.h"

#include "exchange/editorlink/HandOver.h"
#include "tests/exchange/mergefile/MergeBytes.h"
#include "storage/utils/Host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace calc_document;

namespace {

using Expected = MergeBytes;

// Builds a document of four people and compares the output of BuildHandOver with a byte stream put
// together by hand. The stream starts with the template name, the field count and the titles; when
// records are asked for, their count and values follow in index order. FieldList makes the common
// start and the tests append the rest. The last test skips the document and checks how
// HandOverText turns single values into text.
const std::string LongColour(40000, 'c');

// Index order by name: Albers, Huber, M\xFCller, Zander.
std::vector<Person> People()
{
    // Each row gives Name, Brief, Aktiv, Betrag, Foto, Geboren and Farbe in that order. The rows
    // are not sorted, so a row's place here is not its record position.
    return {
        {"M\xFCller", "brief.hed", "1", "3.5", "m\xFCller.bmp", "5.3.1996", LongColour},
        {"Albers", "", "0", "", "", "", "blau"},
        {"Zander", "z.hed", "1", "-2", "", "kein Datum", "rot"},
        {"Huber", "", "0", "7", "", "1.1.2000", "gelb"},
    };
}

class HandOverTest : public ::testing::Test, protected ScratchDocument {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeDocument(path, People()));
        ASSERT_TRUE(manager.Open(nullptr));
    }
    std::string Bytes(const KLXMergeWriter& w) { return std::string(w.Bytes().begin(), w.Bytes().end()); }
    // Returned by value, so each test can append its own record part.
    Expected FieldList()
    {
        Expected e;
        e.Str(Template).U16(7);
        for (unsigned f = 0; f < 7; ++f)
            e.Entry(Titles[f], f);
        return e;
    }

    const std::string Template = "C:\\BRIEFE\\SERIE.HED";
    // The order is that of the field numbers, since FieldList writes the array index as the
    // number.
    const char* const Titles[7] = {"Name", "Brief", "Aktiv", "Betrag", "Foto", "Geboren", "Farbe"};
};

TEST_F(HandOverTest, FieldNamesOnly)
{
    // Without records the bytes end after the titles, and not even a count of 0 follows.
    EXPECT_EQ(Bytes(BuildHandOver(manager, Template.c_str(), false)), FieldList().bytes);
}

TEST_F(HandOverTest, MarkedRecordsInIndexOrder)
{
    // Positions 0, 2 and 3 are Albers, Müller and Zander. Huber at 1 stays unmarked and must be
    // missing.
    for (std::int32_t p : {0, 2, 3})
        ASSERT_TRUE(manager.SetSelected(p, 1));
    KLXMergeWriter w = BuildHandOver(manager, Template.c_str(), true);
    Expected e = FieldList();
    // Values change on the way: 3.5 becomes 3.50, an empty amount 0, and "kein Datum" an empty
    // text.
    e.U32(3)
        .Record({"Albers", "", "Nein", "0", "", "", "blau"})
        .Record({"M\xFCller", "brief.hed", "Ja", "3.50", "m\xFCller.bmp", "5.3.1996", std::string(MergeStringMax, 'c')})
        .Record({"Zander", "z.hed", "Ja", "-2.00", "", "", "rot"});
    EXPECT_EQ(Bytes(w), e.bytes);
    // The colour of 40000 characters is cut to MergeStringMax, which sets this fault. The
    // unreadable date sets none.
    EXPECT_EQ(w.Faults(), unsigned(MergeTextCut));
}

TEST_F(HandOverTest, NoMarkedRecordAndNoFields)
{
    KLXMergeWriter none = BuildHandOver(manager, Template.c_str(), true);
    EXPECT_EQ(Bytes(none), FieldList().U32(0).bytes);

    // Every field deleted: R blocks of nothing.
    for (auto& layout : manager.Head.Layouts)
        layout.InUse = 0;
    ASSERT_TRUE(manager.SetSelected(1, 1));
    ASSERT_TRUE(manager.SetSelected(3, 1));
    EXPECT_EQ(Bytes(BuildHandOver(manager, "", true)), Expected().Str("").U16(0).U32(2).bytes);
}

TEST(HandOverText, ValuesByType)
{
    struct Case {
        std::uint16_t type;
        std::uint32_t flags;
        const char *name, *text, *expected;
    };
    // A logical value is "Ja" for -3 and "Nein" for 0 or empty. The two text documents differ in
    // both flag and extension: one hands over its file name, the other its text.
    const Case cases[] = {
        {FieldLogical, FieldFlag::Default, "", "", "Nein"},
        {FieldLogical, FieldFlag::Default, "", "0", "Nein"},
        {FieldLogical, FieldFlag::Default, "", "-3", "Ja"},
        {FieldDate, FieldFlag::Default, "", "05.03.1996", "5.3.1996"},
        {FieldDate, FieldFlag::Default, "", "", ""},
        {FieldNumber, FieldFlag::Default, "", "", "0"},
        {FieldTextDocument, FieldFlag::Default | FieldFlag::RtfFormat, "b.hed", "Text", "b.hed"},
        {FieldTextDocument, FieldFlag::Default, "b.txt", "Text", "Text"},
        {FieldPicture, FieldFlag::Default, "b.bmp", "", "b.bmp"},
        {FieldList, FieldFlag::Default, "", "rot", "rot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.text);
        KLXFieldInfoStruct layout;
        layout.InUse = 1;
        layout.Type = c.type;
        layout.Flags = c.flags;
        KLXFieldData value;
        value.Name = c.name;
        value.Text = c.text;
        EXPECT_EQ(HandOverText(value, layout), c.expected);
        // The same value in a field no longer in use must give nothing, whatever it still holds.
        layout.InUse = 0;
        EXPECT_EQ(HandOverText(value, layout), "");
    }
}

} // namespace
