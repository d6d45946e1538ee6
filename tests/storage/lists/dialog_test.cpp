// The list operations of the list dialogs, on a dialog whose controls live
// in memory.
#include "support.h"

#include "storage/utils/Host.h"
#include "storage/lists/KLXMapFile.h"

#include <gtest/gtest.h>

using lists_support::FakeDialog;
using lists_support::ScratchDir;

namespace {

// Drives TKLXMapFile through the calls that tie a list to its dialog: filling the list box,
// showing, storing, adding, deleting and selecting entries. The tests insert entries straight into
// a list, set texts and selections on a FakeDialog, make the call, then check the list and the
// controls together. The list stays sorted by title, so a store or an add can move an entry, and
// the tests follow it by its new index. Messages meant for the user land in a RecordingHost, where
// they can be compared.
const char* const kTitleExists = "Der Titel existiert bereits!";

// Member order matters. The lists take their paths from dir and the ScopedHost takes a reference
// to host, so both must be built first. Destruction runs backwards, which ends the lists while the
// directory and the host still exist; a list whose Changed flag is set writes its file at that
// point.
class ListDialogTest : public ::testing::Test {
protected:
    // A list of the entries with these titles; statements are "s:" + title.
    void Fill(TKLXMapFile& list, std::initializer_list<const char*> titles)
    {
        for (const char* title : titles) {
            // The entry takes the list's own type, which decides whether it carries a statement or
            // a layout.
            auto entry = std::make_unique<TKLXMap>(list.ListType());
            entry->Title = title;
            entry->Description = string("d:") + title;
            // Fill also serves the layout lists, whose entries have no statement, so Calc() is
            // tested before use.
            if (entry->Calc()) entry->Calc()->Statement = string("s:") + title;
            list.Insert(std::move(entry));
        }
    }
    // The box must be filled before the selection is set, because FillListBox selects the list's
    // CurrentIndex and would override an earlier choice. ShowEntry then brings the edits in line
    // with the new selection.
    void Select(TKLXMapFile& list, FakeDialog& dialog, int index)
    {
        list.FillListBox(dialog);
        dialog.entries.SetSelIndex(index);
        list.ShowEntry(dialog);
    }
    // Comparing the whole vector also checks the number of messages, so a second, unexpected one
    // fails the test.
    std::vector<std::string> Texts(const std::vector<RecordingHost::Message>& messages)
    {
        std::vector<std::string> texts;
        for (const auto& m : messages) texts.push_back(m.text.str());
        return texts;
    }

    ScratchDir dir;
    RecordingHost host;
    ScopedHost scoped{host};
    TKLXMapFile statements{dir.File("list.clc").c_str(), KLXListCalc};
    TKLXMapFile layouts{dir.File("list.prn").c_str(), KLXListPrint};
    FakeDialog statementDialog{false};
    FakeDialog layoutDialog{true};
};

TEST_F(ListDialogTest, FillListBoxShowsTheTitlesAndTheCurrentEntry)
{
    // Inserted in the wrong order on purpose: index 1 names "b" only once the list has sorted
    // itself.
    Fill(statements, {"b", "a"});
    statements.CurrentIndex = 1;
    EXPECT_TRUE(statements.FillListBox(statementDialog));
    EXPECT_EQ(statementDialog.entries.Texts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(statementDialog.entries.selection, 1);
    EXPECT_STREQ(statementDialog.title.text.c_str(), "b");
    EXPECT_STREQ(statementDialog.description.text.c_str(), "d:b");
    EXPECT_STREQ(statementDialog.statement.text.c_str(), "s:b");
    EXPECT_EQ(statements.GetSelectedEntry(statementDialog), statements.Entry(1));
}

TEST_F(ListDialogTest, ShowEntryWithoutValidSelectionEmptiesTheEditsAndFails)
{
    Fill(statements, {"a"});
    statements.CurrentIndex = 0;
    statements.FillListBox(statementDialog);
    statementDialog.entries.selection = -1;
    EXPECT_FALSE(statements.ShowEntry(statementDialog));
    EXPECT_TRUE(statementDialog.title.text.is_null());
    EXPECT_TRUE(statementDialog.description.text.is_null());
    EXPECT_TRUE(statementDialog.statement.text.is_null());
    EXPECT_EQ(statements.GetSelectedEntry(statementDialog), nullptr);
    // A failed ShowEntry leaves CurrentIndex alone, so the list can still have a current entry
    // while the box has no selection.
    EXPECT_EQ(statements.CurrentIndex, 0);
}

TEST_F(ListDialogTest, ShowEntryListsTheActiveFieldsStillAvailableAndSelectsTheKind)
{
    // The data value beside each text is the field number. ShowEntry matches the layout's active
    // fields against these numbers and takes the shown text from here.
    layoutDialog.available.Add("Ort", 1);
    layoutDialog.available.Add("Name", 0);
    layoutDialog.available.Add("PLZ", 3);   // field 2 is not in use
    Fill(layouts, {"Liste"});
    TPrintData& layout = *layouts.Entry(0)->Layout();
    // A new layout has the fields 0, 1, 2, 3 in its first slots. With five active slots the
    // candidates are 0, 1, 2, 3 and 200; 2 and 200 are not on offer, which leaves 0, 1, 3 in slot
    // order, whatever the order of the available box.
    layout.ActiveCount = 5;
    layout.ActiveFields[4] = 200;   // no such field
    layout.Kind = TPrintData::KindLabels;
    // A leftover from an earlier entry, which ShowEntry has to remove before it lists the fields.
    layoutDialog.active.Add("alt", 9);
    Select(layouts, layoutDialog, 0);
    EXPECT_EQ(layoutDialog.active.Texts(), (std::vector<std::string>{"Name", "Ort", "PLZ"}));
    EXPECT_EQ(layoutDialog.active.Data(), (std::vector<int32_t>{0, 1, 3}));
    ASSERT_GE(layoutDialog.kind.selection, 0);
    EXPECT_STREQ(layoutDialog.kind.GetString(layoutDialog.kind.selection).c_str(), "Etiketten");

    layout.Kind = 7;   // a kind the box does not offer selects nothing
    Select(layouts, layoutDialog, 0);
    EXPECT_EQ(layoutDialog.kind.selection, -1);
}

TEST_F(ListDialogTest, KindBoxBelongsToPrintLayoutsOnly)
{
    TKLXMapFile exports(dir.File("list.fil").c_str(), KLXListExport);
    Fill(exports, {"Export"});
    exports.Entry(0)->Layout()->Kind = TPrintData::KindMask;
    // Position 2 of the sorted box is not the mask kind, so a StoreEntry that read the box for an
    // export list would change Kind, and a ShowEntry that set it would move the selection.
    layoutDialog.kind.selection = 2;
    Select(exports, layoutDialog, 0);
    EXPECT_EQ(layoutDialog.kind.selection, 2);
    EXPECT_TRUE(exports.StoreEntry(layoutDialog));
    EXPECT_EQ(exports.Entry(0)->Layout()->Kind, TPrintData::KindMask);
}

TEST_F(ListDialogTest, StoreEntryTakesTheControlsAndResorts)
{
    Fill(statements, {"a", "c"});
    Select(statements, statementDialog, 0);
    // Renaming "a" to "d" carries the entry past "c", from index 0 to 1. CurrentIndex and the box
    // selection must go with it, or the next store would hit the wrong entry.
    statementDialog.title.text = "d";
    statementDialog.description.text = "neu";
    statementDialog.statement.text = "Summe";
    EXPECT_TRUE(statements.StoreEntry(statementDialog));
    EXPECT_EQ(statementDialog.entries.Texts(), (std::vector<std::string>{"c", "d"}));
    EXPECT_EQ(statements.CurrentIndex, 1);
    EXPECT_EQ(statementDialog.entries.selection, 1);
    EXPECT_STREQ(statements.Entry(1)->Description.c_str(), "neu");
    EXPECT_STREQ(statements.Entry(1)->Calc()->Statement.c_str(), "Summe");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(ListDialogTest, StoreEntryUnderATakenTitleKeepsTheOldTitleAndStoresTheRest)
{
    Fill(statements, {"a", "b"});
    Select(statements, statementDialog, 1);
    statementDialog.title.text = "a";
    statementDialog.description.text = "anders";
    statementDialog.statement.text = "x := 2";
    // A taken title does not fail the call: the user gets a message, the other controls are
    // stored, and the title edit returns to "b".
    EXPECT_TRUE(statements.StoreEntry(statementDialog));
    ASSERT_EQ(Texts(host.messages), std::vector<std::string>{kTitleExists});
    EXPECT_EQ(host.messages[0].style, MsgBox::Ok | MsgBox::IconInformation);
    EXPECT_TRUE(host.messages[0].caption.is_null());
    EXPECT_EQ(statementDialog.entries.Texts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_STREQ(statements.Entry(1)->Description.c_str(), "anders");
    EXPECT_STREQ(statements.Entry(1)->Calc()->Statement.c_str(), "x := 2");
    EXPECT_STREQ(statementDialog.title.text.c_str(), "b");

    // Without a selection there is no entry to store into, and this does fail.
    statementDialog.entries.selection = -1;
    EXPECT_FALSE(statements.StoreEntry(statementDialog));
}

TEST_F(ListDialogTest, StoreEntryTakesActiveFieldsAndKindOfALayout)
{
    Fill(layouts, {"Liste"});
    // The fields must be available too, because ShowEntry leaves out active fields that this box
    // does not offer.
    for (int field : {5, 2, 9}) layoutDialog.available.Add("F" + std::to_string(field), field);
    Select(layouts, layoutDialog, 0);
    layoutDialog.active.ClearList();
    for (int field : {5, 2, 9}) layoutDialog.active.Add("F" + std::to_string(field), field);
    layoutDialog.kind.SetSelIndex(1);   // sorted: Etiketten, Maske, Tabelle
    // The entry's own title does not count as taken.
    layoutDialog.title.text = "Liste";
    EXPECT_TRUE(layouts.StoreEntry(layoutDialog));
    const TPrintData& layout = *layouts.Entry(0)->Layout();
    EXPECT_EQ(layout.Kind, TPrintData::KindMask);
    EXPECT_EQ(layout.ActiveCount, 3);
    // The order of the box is kept, not sorted. Slot 3 held field 3 by default and must become
    // 255, the mark of an unused slot; 64 slots less 3 used ones gives the 61 counted next.
    EXPECT_EQ(std::vector<int>(layout.ActiveFields, layout.ActiveFields + 4), (std::vector<int>{5, 2, 9, 255}));
    EXPECT_EQ(std::count(layout.ActiveFields, layout.ActiveFields + 64, 255), 61);
    EXPECT_EQ(layoutDialog.active.Data(), (std::vector<int32_t>{5, 2, 9}));
}

TEST_F(ListDialogTest, StoreEntryTakesNoMoreActiveFieldsThanTheLayoutHasSlots)
{
    Fill(layouts, {"Liste"});
    Select(layouts, layoutDialog, 0);
    // The first 64 items carry their own slot number. The six behind them carry 0 to 5 and must be
    // dropped, neither written past the array nor wrapped to its start.
    for (int i = 0; i < 70; ++i) layoutDialog.active.Add("F", i % 64);
    layoutDialog.title.text = "Liste";
    EXPECT_TRUE(layouts.StoreEntry(layoutDialog));
    const TPrintData& layout = *layouts.Entry(0)->Layout();
    EXPECT_EQ(layout.ActiveCount, 64);
    EXPECT_EQ(layout.ActiveFields[63], 63);
}

TEST_F(ListDialogTest, AddEntryTitlesFromTheEditAndCopiesOnlyTheModelsData)
{
    Fill(statements, {"b"});
    statementDialog.title.text = "a";
    // The model is an entry of the same list. The new "a" sorts in front of it and moves it from
    // index 0 to 1, yet its statement must still arrive in the copy.
    EXPECT_TRUE(statements.AddEntry(statementDialog, statements.Entry(0)));
    EXPECT_EQ(statementDialog.entries.Texts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(statements.CurrentIndex, 0);
    const TKLXMap& added = *statements.Entry(0);
    EXPECT_TRUE(added.Description.is_null());
    EXPECT_STREQ(added.Calc()->Statement.c_str(), "s:b");

    statementDialog.title.text = "c";
    // Without a model the new entry starts with an empty statement.
    EXPECT_TRUE(statements.AddEntry(statementDialog, nullptr));
    EXPECT_TRUE(statements.Entry(2)->Calc()->Statement.is_null());
    EXPECT_EQ(statementDialog.entries.selection, 2);

    Fill(layouts, {"Vorlage"});
    layouts.Entry(0)->Layout()->Kind = TPrintData::KindMask;
    layoutDialog.title.text = "Kopie";
    EXPECT_TRUE(layouts.AddEntry(layoutDialog, layouts.Entry(1 - 1)));
    // "Kopie" sorts before "Vorlage", so index 0 is now the copy and its kind comes from the
    // model.
    EXPECT_EQ(layouts.Entry(0)->Layout()->Kind, TPrintData::KindMask);
    EXPECT_STREQ(layouts.Entry(0)->Title.c_str(), "Kopie");
}

TEST_F(ListDialogTest, AddEntryRefusesATakenTitle)
{
    Fill(statements, {"a"});
    statements.CurrentIndex = 0;
    statementDialog.title.text = "a";
    EXPECT_FALSE(statements.AddEntry(statementDialog, nullptr));
    EXPECT_EQ(Texts(host.messages), std::vector<std::string>{kTitleExists});
    EXPECT_EQ(statements.Count(), 1);
    statementDialog.title.text = "A";   // titles differ by case
    EXPECT_TRUE(statements.AddEntry(statementDialog, nullptr));
}

TEST_F(ListDialogTest, DeleteSelectedSelectsTheFollowingEntryOrNone)
{
    Fill(statements, {"a", "b", "c"});
    // After "b" at index 1 is gone, the same index names "c", which becomes the selected entry.
    Select(statements, statementDialog, 1);
    EXPECT_TRUE(statements.DeleteSelected(statementDialog));
    EXPECT_EQ(statementDialog.entries.Texts(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(statementDialog.entries.selection, 1);
    EXPECT_STREQ(statementDialog.title.text.c_str(), "c");

    // Nothing follows "c", so the selection becomes -1 and does not fall back to "a". A further
    // delete then has no target and leaves the count at 1.
    EXPECT_TRUE(statements.DeleteSelected(statementDialog));   // the last one
    EXPECT_EQ(statements.CurrentIndex, -1);
    EXPECT_EQ(statementDialog.entries.selection, -1);
    EXPECT_TRUE(statementDialog.title.text.is_null());
    EXPECT_FALSE(statements.DeleteSelected(statementDialog));
    EXPECT_EQ(statements.Count(), 1);
}

TEST_F(ListDialogTest, SelectEntryMakesTheWorkEntryACopy)
{
    Fill(statements, {"a", "b"});
    statementDialog.entries.selection = -1;
    EXPECT_FALSE(statements.SelectEntry(statementDialog));
    statements.FillListBox(statementDialog);
    statementDialog.entries.SetSelIndex(1);
    EXPECT_TRUE(statements.SelectEntry(statementDialog));
    EXPECT_EQ(statements.CurrentIndex, 1);
    EXPECT_STREQ(statements.WorkEntry.Title.c_str(), "b");
    EXPECT_STREQ(statements.WorkEntry.Description.c_str(), "d:b");
    // Changing the list's entry afterwards must not reach WorkEntry, so its statement has to be a
    // copy of its own and not a shared object.
    statements.Entry(1)->Calc()->Statement = "anders";
    EXPECT_STREQ(statements.WorkEntry.Calc()->Statement.c_str(), "s:b");
}

}  // namespace
