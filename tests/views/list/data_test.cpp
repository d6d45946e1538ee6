// The document's data source for the record lists: cells, titles and row
// titles read from a real document, the column table read from the file
// kept inside its bounds, the selection marks in the index, and the record
// view following the list.
#include "tests/views/list/ListDocument.h"

#include "app/RecordViewCore.h"
#include "views/list/ListWindowData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace list_test;

namespace {

std::string Text(const char* text) { return text ? text : "<null>"; }

struct RecordingHost : TListDataHost {
    void GoToRecordFromList(std::int32_t record) override { moves.push_back(record); }
    void MarkDocumentModified() override { ++modified; }
    std::vector<std::int32_t> moves;
    int modified = 0;
};

TEST(ListData, CellsShowTheStoredTextAndTheFileNameOfADocumentField)
{
    ListDocument doc(3);
    ASSERT_TRUE(doc.Opened);
    TKLXListWindowData data(*doc.Manager, nullptr);
    EXPECT_EQ(data.GetColumnCount(), 3);
    EXPECT_EQ(data.GetRecordCount(), 3);
    const struct {
        std::int32_t column, record;
        const char* text;
    } cells[] = {{NameColumn, 0, "Name000"}, {NameColumn, 2, "Name002"}, {AmountColumn, 1, "10"},
                 {LetterColumn, 2, "brief2.rtf"}};
    for (const auto& cell : cells)
        EXPECT_EQ(Text(data.GetCellText(data.GetColumnId(std::int16_t(cell.column)), cell.record)), cell.text)
            << cell.column << "/" << cell.record;
    EXPECT_EQ(Text(data.GetColumnTitle(AmountColumn)), "Betrag");
    string title;
    ASSERT_TRUE(data.GetRowTitle(1, title));
    EXPECT_EQ(std::string(title.c_str()), "Satz Nummer 2 von 3");
}

TEST(ListData, ColumnsAndRecordsOutsideTheDocumentAreEmpty)
{
    ListDocument doc(2);
    ASSERT_TRUE(doc.Opened);
    TKLXListWindowData data(*doc.Manager, nullptr);
    doc.Manager->Head.Header.ListColumns[1] = 70;  // names no field
    doc.Manager->Head.Header.ListColumns[2] = 9;   // a field out of use
    for (std::int32_t column : {-1, 1, 2, 64, 1000})
        EXPECT_EQ(data.GetCellText(column, 0), nullptr) << column;
    for (std::int32_t column : {-1, 1, 64})
        EXPECT_EQ(data.GetColumnTitle(column), nullptr) << column;
    for (std::int32_t record : {-1, 2, 100})
        EXPECT_EQ(data.GetCellText(NameColumn, record), nullptr) << record;
    EXPECT_EQ(data.GetColumnId(64), 0);
    EXPECT_EQ(data.GetColumnId(-3), 0);
    EXPECT_EQ(data.GetColumnId(63), 63);
}

// The count is a u16 of the file; the table and the appearance's widths
// have room for no more than 64 and 100.
TEST(ListData, TheColumnCountStaysWithinTheColumnTable)
{
    ListDocument doc(1);
    ASSERT_TRUE(doc.Opened);
    TKLXListWindowData data(*doc.Manager, nullptr);
    for (std::uint16_t count : {std::uint16_t(0), std::uint16_t(64), std::uint16_t(65), std::uint16_t(65535)}) {
        doc.Manager->Head.Header.ListColumnCount = count;
        EXPECT_EQ(data.GetColumnCount(), std::min<std::int32_t>(count, 64)) << count;
    }
}

TEST(ListData, AnEmptyDocumentHasNoValidRecordAndNoRowTitle)
{
    ListDocument doc(0);
    ASSERT_TRUE(doc.Opened);
    TKLXListWindowData data(*doc.Manager, nullptr);
    EXPECT_EQ(data.GetRecordCount(), 0);
    string title;
    for (std::int32_t record : {-1, 0, 1}) {
        EXPECT_FALSE(data.IsValidRecord(record));
        EXPECT_FALSE(data.GetRowTitle(record, title));
    }
}

TEST(ListData, MarksAreTheIndexSelectionAndAreCounted)
{
    ListDocument doc(5);
    ASSERT_TRUE(doc.Opened);
    TKLXListWindowData data(*doc.Manager, nullptr);
    EXPECT_TRUE(data.SetSelected(1, true));
    EXPECT_TRUE(data.SetSelected(3, true));
    EXPECT_FALSE(data.SetSelected(3, true)) << "already marked";
    EXPECT_EQ(data.MarkedCount, 2);
    EXPECT_TRUE(data.SetSelected(1, false));
    EXPECT_EQ(data.MarkedCount, 1);
    for (std::int32_t r = 0; r < 5; ++r) {
        EXPECT_EQ(data.IsSelected(r), r == 3) << r;
        EXPECT_EQ(doc.Manager->IsSelected(r), r == 3) << r;
    }
    ASSERT_TRUE(doc.Reopen());
    TKLXListWindowData reopened(*doc.Manager, nullptr);
    for (std::int32_t r = 0; r < 5; ++r)
        EXPECT_EQ(reopened.IsSelected(r), r == 3) << r;
}

TEST(ListData, TheRecordViewFollowsAMoveAndHearsOfChangedSettings)
{
    ListDocument doc(4);
    ASSERT_TRUE(doc.Opened);
    RecordingHost host;
    TKLXListWindowData data(*doc.Manager, &host);
    data.CurrentChanged(0, 3);
    data.CurrentChanged(3, -1);
    data.SettingsChanged();
    EXPECT_EQ(host.moves, (std::vector<std::int32_t>{3, -1}));
    EXPECT_EQ(host.modified, 1);
    TListWindowData defaults;
    EXPECT_TRUE(defaults.IsValidRecord(12345));
    EXPECT_EQ(defaults.GetCellText(0, 0), nullptr);
    EXPECT_EQ(defaults.GetColumnCount(), 0);
}

// A pick counts in the list as it was shown; storing the edited record
// first can move it, and the records between it and its new place with it.
TEST(ListData, APickNamesTheSameRecordAfterTheEditedOneMoved)
{
    const struct {
        std::int32_t pick, before, after, expected;
    } cases[] = {
        {3, 1, 1, 3}, {3, 1, 7, 2}, {8, 1, 7, 8}, {0, 1, 7, 0}, {1, 1, 7, 7},
        {3, 7, 1, 4}, {0, 7, 1, 0}, {9, 7, 1, 9}, {7, 7, 1, 1}, {5, -1, -1, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PickAfterStore(c.pick, c.before, c.after), c.expected) << c.pick << " " << c.before << "->" << c.after;
}

}  // namespace
