// The record list's columns: chosen, ordered and removed in the dialog,
// written into the document's header only by OK and saved with it.
#include "exchange/dialogs/DialogFixture.h"

#include "exchange/dialogs/win32/SelectFieldDialog.h"

namespace {

using namespace dialog_test;
using Names = std::vector<std::string>;

// Scripts the column dialog through its control IDs and compares the lists it shows with the
// column numbers left in the header. A test gives RunWith a lambda that acts while the dialog is
// open, then reads Columns once it has closed. Two numberings meet here: the second enum gives
// places in the sorted list of available fields, while the header holds field numbers, in which
// Name is 0, Brief 1, Aktiv 2, Betrag 3, Geboren 5 and Farbe 6.
enum : int { IdAvailable = 101, IdOutput = 102, IdInsert = 103, IdRemove = 104, IdUp = 105, IdDown = 106 };
// The available fields, sorted by title: their places in the list box.
enum { Aktiv, Betrag, Brief, Farbe, Foto, Geboren, Name };

class FieldSelection : public DialogTest {
protected:
    // The answer is registered first because the dialog opens inside RunListViewFields. The result
    // tells which button closed it, true for OK and false for Abbruch, not whether a column
    // changed.
    bool RunWith(DialogAnswers::Answer answer)
    {
        answers.On(TSelectFieldDialog::ResourceId, std::move(answer));
        return RunListViewFields(&parent, *manager);
    }
    std::vector<int> Columns() const
    {
        const KLXFileHeader& h = manager->Head.Header;
        return std::vector<int>(h.ListColumns, h.ListColumns + h.ListColumnCount);
    }
    // Entries behind the new count keep their old values. The copy has no bound of its own, so the
    // list must fit into the header's array.
    void SetColumns(std::vector<std::uint16_t> columns)
    {
        KLXFileHeader& h = manager->Head.Header;
        std::copy(columns.begin(), columns.end(), h.ListColumns);
        h.ListColumnCount = std::uint16_t(columns.size());
    }
};

TEST_F(FieldSelection, ColumnsAreInsertedBehindTheFirstSelectedOneAndSavedWithTheDocument)
{
    EXPECT_TRUE(RunWith([](HWND d) {
        EXPECT_EQ(Items(d, IdAvailable), (Names{"Aktiv", "Betrag", "Brief", "Farbe", "Foto", "Geboren", "Name"}));
        EXPECT_EQ(Items(d, IdOutput), (Names{"Name", "Brief", "Aktiv", "Betrag"}));
        Shot(d, "test_exchange_dialogs_list_fields");
        // Position 1 is Brief, so the inserted fields land at positions 2 and 3.
        ClickItem(d, IdOutput, 1);
        for (int field : {Geboren, Farbe, Name})
            ClickItem(d, IdAvailable, field);
        Press(d, IdInsert);
        EXPECT_EQ(Items(d, IdOutput), (Names{"Name", "Brief", "Farbe", "Geboren", "Aktiv", "Betrag"}))
            << "third and fourth, in the available order; Name is a column already";
        EXPECT_EQ(SendDlgItemMessageA(d, IdAvailable, LB_GETSELCOUNT, 0, 0), 0) << "the available list is deselected";
        Press(d, IDOK);
    }));
    EXPECT_EQ(Columns(), (std::vector<int>{0, 1, 6, 5, 2, 3}));
    ASSERT_TRUE(manager->Save());
    Open();
    EXPECT_EQ(Columns(), (std::vector<int>{0, 1, 6, 5, 2, 3})) << "read back from the saved header";
}

TEST_F(FieldSelection, UpMovesOnlyTheFirstSelectedAndRemoveTakesEverySelected)
{
    EXPECT_TRUE(RunWith([](HWND d) {
        // Aktiv and Betrag are both selected, but Up exchanges only Aktiv with Brief above it.
        ClickItem(d, IdOutput, 2);
        ClickItem(d, IdOutput, 3);
        Press(d, IdUp);
        EXPECT_EQ(Items(d, IdOutput), (Names{"Name", "Aktiv", "Brief", "Betrag"}));
        Press(d, IdDown);
        Press(d, IdDown);
        EXPECT_EQ(Items(d, IdOutput), (Names{"Name", "Brief", "Betrag", "Aktiv"}));
        Press(d, IdDown);
        EXPECT_EQ(Items(d, IdOutput), (Names{"Name", "Brief", "Betrag", "Aktiv"})) << "the last stays";
        // ClickItem adds to the selection, so what is still selected must be cleared or Remove
        // would take it too.
        for (int item = 0; item < 4; ++item)
            SendDlgItemMessageA(d, IdOutput, LB_SETSEL, FALSE, item);
        ClickItem(d, IdOutput, 0);
        ClickItem(d, IdOutput, 2);
        Press(d, IdRemove);
        EXPECT_EQ(Items(d, IdOutput), (Names{"Brief", "Aktiv"}));
        Press(d, IdUp);
        Press(d, IDOK);
    }));
    EXPECT_EQ(Columns(), (std::vector<int>{1, 2}));
    // The header began as 0, 1, 2, 3. Writing 1, 2 replaces two entries, so the third still holds
    // 2.
    EXPECT_EQ(manager->Head.Header.ListColumns[2], 2) << "entries behind the count keep their values";
}

TEST_F(FieldSelection, ColumnsOfFieldsNotInUseRepeatedOrOutOfRangeAreDropped)
{
    // Of these, 40 and the second 3 are dropped, 200 turns into Name, and OK writes back 3, 0, 6.
    SetColumns({3, 40, 3, 200, 6});
    EXPECT_TRUE(RunWith([](HWND d) {
        EXPECT_EQ(Items(d, IdOutput), (Names{"Betrag", "Name", "Farbe"})) << "200 counts as field 0";
        Press(d, IDOK);
    }));
    EXPECT_EQ(Columns(), (std::vector<int>{3, 0, 6}));
}

TEST_F(FieldSelection, ACountBeyondTheSixtyFourEntriesReadsOnlyThem)
{
    // Only the count is raised. The entries read behind the first four must add no column, and OK
    // writes the count back as 4.
    manager->Head.Header.ListColumnCount = 500;
    EXPECT_TRUE(RunWith([](HWND d) {
        EXPECT_EQ(Items(d, IdOutput), (Names{"Name", "Brief", "Aktiv", "Betrag"}));
        Press(d, IDOK);
    }));
    EXPECT_EQ(manager->Head.Header.ListColumnCount, 4);
}

TEST_F(FieldSelection, AbbruchChangesNothingAndOkUnchangedRewritesTheSameColumns)
{
    SetColumns({2, 0});
    EXPECT_FALSE(RunWith([](HWND d) {
        ClickItem(d, IdOutput, 0);
        Press(d, IdRemove);
        ClickItem(d, IdAvailable, Foto);
        Press(d, IdInsert);
        Press(d, IDCANCEL);
    }));
    EXPECT_EQ(Columns(), (std::vector<int>{2, 0}));
    EXPECT_TRUE(RunWith([](HWND d) { Press(d, IDOK); }));
    EXPECT_EQ(Columns(), (std::vector<int>{2, 0}));
}

TEST_F(FieldSelection, AnEmptyColumnListIsAccepted)
{
    EXPECT_TRUE(RunWith([](HWND d) {
        // Selects all four columns, so that Up and Down then meet an empty list.
        for (int item = 0; item < 4; ++item)
            ClickItem(d, IdOutput, item);
        Press(d, IdRemove);
        Press(d, IdUp);
        Press(d, IdDown);
        Press(d, IDOK);
    }));
    EXPECT_EQ(Columns(), std::vector<int>{});
}

} // namespace
