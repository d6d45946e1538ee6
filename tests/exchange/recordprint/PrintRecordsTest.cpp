// What a record print-out prints: the layout chosen from the list, the
// records walked (marked, readable, one alone) and the print texts.
#include "exchange/recordprint/PrintRecords.h"

#include "common/ScratchDirectory.h"
#include "storage/documents/DataManager.h"
#include "storage/lists/KLXMapFile.h"
#include "storage/utils/Host.h"

#include <gtest/gtest.h>

namespace {

// The fixture gives each field type the slot of its own number, so a constant such as FieldText
// serves both as a type and as an index into Values. Everything runs on a document in a scratch
// directory with a recording host in place of the user interface.
class PrintRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.Open(nullptr));
        for (std::uint16_t type = 0; type < FieldTypeCount; ++type) {
            KLXFieldInfoStruct& layout = data.Head.Layouts[type];
            layout.InUse = 1;
            layout.Type = type;
            layout.Flags = 0;
        }
        data.Head.Layouts[FieldPicture].InUse = 0;  // no picture files to load
        // The used fields are gathered from the layouts, so this has to follow the changes to
        // InUse above.
        data.CollectUsedFields();
    }
    // Stores the current Values as a new record and returns its position, which AppendRecord hands
    // back through its reference argument.
    std::int32_t Append(const char* name, bool marked)
    {
        data.Values[FieldText].Text = name;
        std::int32_t position = -1;
        EXPECT_TRUE(data.AppendRecord(position, false));
        if (marked)
            EXPECT_TRUE(data.SetSelected(position, 1));
        return position;
    }
    string Printed(int field, const char* text)
    {
        data.Values[std::size_t(field)].Text = text;
        // The target starts with old content, so a field that prints nothing must clear it to
        // pass.
        string out("alt");
        return FieldPrintText(data, field, out);
    }
    TKLXMapFile& Layouts() { return *data.Lists[TKLXFileDataManager::PrintList]; }
    void AddLayout(const char* title, std::uint8_t kind)
    {
        // The list takes over the entry, so the title and kind are set before the move; a negative
        // index would mean that the insertion failed.
        auto entry = std::make_unique<TKLXMap>(KLXListPrint);
        entry->Title = title;
        entry->Layout()->Kind = kind;
        ASSERT_GE(Layouts().Insert(std::move(entry)), 0);
    }

    // The order of these members matters: owner needs the path from scratch, and data keeps a
    // pointer to owner. Destruction runs backwards, so the data manager goes first, while its
    // owner, the host and the directory still exist.
    kx_test::ScratchDirectory scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    TPlainDocumentOwner owner{scratch.Path("Druck.klx").c_str()};
    TKLXFileDataManager data{&owner};
};

// Logical values print as a word, with empty counting as no, and an empty number prints as 0. A
// tab becomes three spaces in text and list fields, so two tabs give six, while a text document
// keeps its tabs.
TEST_F(PrintRecords, PrintTexts)
{
    struct Case { int field; const char* text; const char* printed; } cases[] = {
        {FieldLogical, "2", "Ja"},
        {FieldLogical, "0", "Nein"},
        {FieldLogical, "", "Nein"},
        {FieldDate, "24.12.1994", "24.12.1994"},
        {FieldDate, "1.2.2003", "1.2.2003"},
        {FieldText, "a\tb", "a   b"},
        {FieldList, "\t\t", "      "},
        {FieldTextDocument, "Brief\tText", "Brief\tText"},
        {FieldNumber, "", "0"},
        {FieldPicture, "foto.bmp", ""} /* not in use */,
    };
    for (const Case& c : cases)
        EXPECT_EQ(Printed(c.field, c.text).str(), c.printed) << c.field << " " << c.text;
}

// With -1 the cursor walks the marked records, with a position it serves that record alone. Next
// searches from the given position on, loads what it finds into data.Values and returns its
// position, or -1 at the end. The caller continues from the result plus 1; passing the result
// itself would find the same record again.
TEST_F(PrintRecords, MarkedRecordsInIndexOrder)
{
    Append("Anna", true);
    Append("Bert", false);
    Append("Cora", true);
    Append("Dora", false);
    TRecordCursor all(data, -1);
    EXPECT_EQ(all.Count(), 2);
    std::uint16_t stop = 0;
    const std::int32_t first = all.Next(0, true, stop);
    ASSERT_EQ(first, 0);
    EXPECT_EQ(data.Values[FieldText].Text.str(), "Anna");
    const std::int32_t second = all.Next(first + 1, true, stop);
    ASSERT_EQ(second, 2);
    EXPECT_EQ(data.Values[FieldText].Text.str(), "Cora");
    EXPECT_EQ(all.Next(second + 1, true, stop), -1);
    EXPECT_FALSE(all.Remains(second + 1)) << "nothing left for another page";
    // From position 1 on, Cora at 2 is still marked, so another page would have something to show.
    EXPECT_TRUE(all.Remains(1));
    EXPECT_EQ(stop, 0);
    EXPECT_FALSE(host.progress.empty());

    TRecordCursor one(data, 1);
    EXPECT_EQ(one.Count(), 1);
    EXPECT_EQ(one.Next(0, false, stop), 1) << "one record, marked or not";
    EXPECT_EQ(data.Values[FieldText].Text.str(), "Bert");
    EXPECT_EQ(one.Next(2, false, stop), -1);
    // Position 9 lies behind the four records, so the walk ends at once with -1.
    TRecordCursor beyond(data, 9);
    EXPECT_EQ(beyond.Next(0, false, stop), -1);
}

// The first check of the host already asks to stop, yet Next still returns record 0 and reports
// the wish through stop. The caller therefore has to look at stop after printing the record; the
// return value alone does not tell.
TEST_F(PrintRecords, TheStopKeyEndsTheWalkAfterTheRecordAtHand)
{
    Append("Anna", true);
    Append("Bert", true);
    host.stopAtCheck = 1;
    TRecordCursor all(data, -1);
    std::uint16_t stop = 0;
    EXPECT_EQ(all.Next(0, true, stop), 0);
    EXPECT_EQ(stop, 1);
}

// The false argument asks for the marked records: the current entry is used although a mask stands
// in the list.
TEST_F(PrintRecords, EveryMarkedRecordPrintsByTheCurrentLayoutWhateverItsKind)
{
    Layouts().WorkEntry.Layout()->Kind = TPrintData::KindTable;
    AddLayout("Maske", TPrintData::KindMask);
    EXPECT_EQ(ChooseLayout(Layouts(), false), Layouts().WorkEntry.Layout());
}

// For a single record the current layout is used if it is a mask; failing that, the list is
// searched for one. Zweite is inserted before Erste, so picking Erste shows that the title order
// counts, not the order of insertion, and the table is passed over.
TEST_F(PrintRecords, OneRecordPrintsAsAMask)
{
    Layouts().WorkEntry.Layout()->Kind = TPrintData::KindMask;
    EXPECT_EQ(ChooseLayout(Layouts(), true), Layouts().WorkEntry.Layout()) << "the current layout is a mask";

    Layouts().WorkEntry.Layout()->Kind = TPrintData::KindLabels;
    AddLayout("Tabelle", TPrintData::KindTable);
    AddLayout("Zweite", TPrintData::KindMask);
    AddLayout("Erste", TPrintData::KindMask);
    TPrintData* chosen = ChooseLayout(Layouts(), true);
    EXPECT_EQ(chosen, Layouts().Entry(Layouts().IndexOf("Erste"))->Layout()) << "the first in title order";
}

// With no mask anywhere a new layout is inserted. Neu and Neu 2 are taken, so the number goes up
// to Neu 3. Changed is set because the list now differs from the stored one, and the next call
// finds this entry instead of adding a fourth.
TEST_F(PrintRecords, ANewMaskLayoutOnceWithAFreeTitle)
{
    Layouts().WorkEntry.Layout()->Kind = TPrintData::KindLabels;
    AddLayout("Neu", TPrintData::KindTable);
    AddLayout("Neu 2", TPrintData::KindLabels);
    TPrintData* made = ChooseLayout(Layouts(), true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind, TPrintData::KindMask);
    const int at = Layouts().IndexOf("Neu 3");
    ASSERT_GE(at, 0) << "no second entry titled Neu";
    EXPECT_EQ(Layouts().Entry(at)->Layout(), made);
    EXPECT_EQ(Layouts().Count(), 3);
    EXPECT_TRUE(Layouts().Changed);
    EXPECT_EQ(ChooseLayout(Layouts(), true), made) << "found again";
    EXPECT_EQ(Layouts().Count(), 3);
}

} // namespace
