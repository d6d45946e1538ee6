// The record view's work on the records of a real document, with field views
// that keep their texts as a user would type them: moves and their rules,
// storing an edited record (and the cases where the document refuses it),
// inserting, duplicating, deleting, reorganising and the two calculations.
#include "tests/calc/CalcDocument.h"

#include "app/RecordViewCore.h"
#include "calc/SymbolTable.h"
#include "storage/utils/Host.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

using namespace calc_document;

namespace {

// Field views as text boxes: they show the values, take typed text and
// hand it back when stored.
class TypedRecordView : public TRecordViewCore {
public:
    using TRecordViewCore::TRecordViewCore;

    // Typing only changes the box text and raises the edited mark. Data.Values keeps the old value
    // until StoreFieldViews runs, so a test can tell pending edits from stored ones.
    void Type(Field field, const std::string& text)
    {
        shown[field] = text;
        edited = true;
    }
    std::string Shown(Field field) const { return shown[field]; }

    // One text per field slot, indexed like Data.Values. A text here may differ from the value
    // with the same index while an edit is pending.
    std::array<std::string, KLXFieldCount> shown;
    bool edited = false;      // a view's own mark
    bool remembered = false;  // the manager's remembered state
    bool editMode = false;
    std::string recordText;

protected:
    // Copies the box texts into Data.Values for used slots only. Text document and picture fields
    // are left out, so whatever Data.Values holds for them is not replaced by a plain box text.
    void StoreFieldViews() override
    {
        for (int i = 0; i < KLXFieldCount; ++i)
            if (Data.Head.Layouts[i].IsUsed() && Data.Head.Layouts[i].Type != FieldTextDocument &&
                Data.Head.Layouts[i].Type != FieldPicture)
                Data.Values[i].Text = shown[i].c_str();
    }
    // Takes over the texts of all slots and drops both marks, so a record that has just been shown
    // counts as unmodified and pending typing is gone.
    void ShowFieldValues() override
    {
        remembered = false;
        edited = false;
        for (int i = 0; i < KLXFieldCount; ++i)
            shown[i] = Data.Values[i].Text.c_str();
    }
    // Empties the values together with the texts, so a later StoreFieldViews cannot bring old
    // contents back. The two marks are left as they are.
    void ClearFieldViews() override
    {
        for (int i = 0; i < KLXFieldCount; ++i) {
            Data.Values[i].Clear();
            shown[i].clear();
        }
    }
    void ClearModifiedMarks() override { remembered = edited = false; }
    // Folds the view's own mark into the remembered one. Once it has returned true it stays true
    // until ClearModifiedMarks or ShowFieldValues resets both marks, so asking has a lasting
    // effect.
    bool IsModified() override
    {
        remembered = remembered || edited;
        return remembered;
    }
    void SetModifiedMark() override { remembered = true; }
    bool IsEditMode() const override { return editMode; }
    void UpdateRecordText() override { recordText = RecordText(CurrentRecord, RecordCount()).c_str(); }
};

// Makes records whose names sort in the order of their numbers. The two digits matter: N02 comes
// before N10, which a plain N2 would not. That holds up to N99; N100 would sort between N10 and
// N11.
std::vector<Person> Numbered(int count)
{
    std::vector<Person> people;
    for (int i = 0; i < count; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "N%02d", i);
        people.push_back({name, "", "0", std::to_string(i), "", "", "rot"});
    }
    return people;
}

// Joins the scratch document with a view on its manager. Tests call Open first, then act through
// the view and check the result through Names and FieldOnDisk, which read from the manager and so
// do not depend on what the view shows.
class RecordViewCoreTest : public ::testing::Test, protected ScratchDocument {
protected:
    // Builds the document file, opens it and puts the view on the first record. It has to return
    // void, because the ASSERT macros leave the function with a plain return.
    void Open(const std::vector<Person>& people = SamplePeople())
    {
        ResetGlobalSymbolTable();
        ASSERT_TRUE(MakeDocument(path, people));
        ASSERT_TRUE(manager.Open(nullptr));
        ASSERT_TRUE(view.GoToRecord(0, true, true));
    }
    // The names of the records in index order, as read from the document.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        KLXFieldData value;
        // A record that cannot be read gets a placeholder instead of being skipped, so an entry's
        // place in the list is still the record's position in the index.
        for (std::int32_t i = 0; i < manager.RecordCount(); ++i)
            names.push_back(manager.ReadField(i, Name, &value, false) ? value.Text.c_str() : "<unreadable>");
        return names;
    }
    // Returns the value as formatted with the field's layout, which differs from the text in the
    // view: a typed 77 comes back as 77.00, and 7.3.1996 as 19960307.
    std::string FieldOnDisk(std::int32_t position, Field field)
    {
        KLXFieldData value;
        if (!manager.ReadField(position, field, &value, false))
            return "<unreadable>";
        string text;
        value.GetText(text, manager.Head.Layouts[field]);
        return text.c_str();
    }
    // Adds a calculation and makes it the current one through the index Insert returns. A test can
    // call it repeatedly; the last statement set is the one that CalcCurrent and CalcAll run.
    void SetStatement(const char* statement)
    {
        TKLXMapFile& list = *manager.Lists[TKLXFileDataManager::CalcList];
        auto entry = std::make_unique<TKLXMap>(list.ListType());
        entry->Title = "Rechnung";
        entry->Calc()->Statement = statement;
        list.CurrentIndex = std::int16_t(list.Insert(std::move(entry)));
    }

    // Built after the ScratchDocument base and destroyed before it, so the manager outlives the
    // view. At this point the document is not open yet; Open does that.
    TypedRecordView view{manager};
};

TEST(RecordViewTexts, RecordTextFieldCountAndMaskShift)
{
    // Positions count from 0 and the text counts from 1, so position 2 of 120 reads as record 3.
    EXPECT_EQ(RecordText(2, 120).str(), "Satz Nr. 3 von 120");
    EXPECT_EQ(RecordText(0, 1).str(), "Satz Nr. 1 von 1");
    EXPECT_EQ(RecordText(-1, 0).str(), "") << "no records: no text";

    // The count is held within 1 to 64: 200 becomes 64, while 0, -5, an empty text and a text
    // without a number all become 1.
    const struct {
        const char* text;
        int fields;
    } counts[] = {{"4", 4}, {"0", 1}, {"-5", 1}, {"abc", 1}, {"200", 64}, {"64", 64}, {"", 1}};
    for (const auto& c : counts)
        EXPECT_EQ(FieldCountFromText(c.text), c.fields) << c.text;

    // The shift is held within -32000 to 32000, so 50000 becomes 32000. A text without a number
    // gives 0, which means no shift.
    const struct {
        const char* text;
        int shift;
    } shifts[] = {{"-20", -20}, {"50000", 32000}, {"abc", 0}, {"-50000", -32000}, {"10", 10}};
    for (const auto& s : shifts)
        EXPECT_EQ(MaskShiftFromText(s.text), s.shift) << s.text << ": below -32768 the offset would wrap";
}

TEST_F(RecordViewCoreTest, MovesAndTheirRules)
{
    Open(Numbered(25));
    EXPECT_EQ(view.RecordStep(), 10);
    EXPECT_EQ(view.recordText, "Satz Nr. 1 von 25");
    // Each pair sits on either side of a limit. With positions 0 to 24, 14 + 10 = 24 is still the
    // last record and 15 + 10 = 25 is past it; 10 - 10 = 0 is allowed and 9 - 10 = -1 is not.
    const struct {
        std::int32_t at;
        std::int32_t step;
        bool enabled;
    } cases[] = {
        {14, 10, true}, {15, 10, false}, {9, -10, false}, {10, -10, true},
        {24, 1, false}, {0, -1, false}, {23, 1, true}, {1, -1, true},
    };
    for (const auto& c : cases) {
        // With true as second argument the number is a position, so every case starts from its own
        // record, whatever the case before did.
        ASSERT_TRUE(view.GoToRecord(c.at, true, true));
        EXPECT_EQ(view.CanMoveBy(c.step), c.enabled) << c.at << " by " << c.step;
        if (c.enabled) {
            // With false as second argument the number is a step from the current record: from 14,
            // a step of 10 ends at 24.
            ASSERT_TRUE(view.GoToRecord(c.step, false, true));
            EXPECT_EQ(view.CurrentRecord, c.at + c.step);
            EXPECT_EQ(view.Shown(Name), Names()[std::size_t(c.at + c.step)]);
        }
    }
    ASSERT_TRUE(view.GoToRecord(0, true, true));
    EXPECT_FALSE(view.CanGoFirst());
    EXPECT_TRUE(view.CanGoLast());
    ASSERT_TRUE(view.GoToRecord(24, true, true));
    EXPECT_TRUE(view.CanGoFirst());
    EXPECT_FALSE(view.CanGoLast());
    EXPECT_EQ(view.recordText, "Satz Nr. 25 von 25");

    // The view still stands on the last record, where CanGoFirst was true a moment ago, so only
    // the edit mode can make it false.
    view.editMode = true;
    EXPECT_FALSE(view.CanGoFirst()) << "no record commands in mask edit mode";
    EXPECT_FALSE(view.CanMoveBy(-1));
    view.editMode = false;
    // Edit mode is switched off first, so the document's status alone accounts for the refusal.
    manager.OpenStatus = TKLXFileDataManager::StatusReorganizeFailed;
    EXPECT_FALSE(view.CanGoFirst()) << "none either when the document is not usable";
}

TEST_F(RecordViewCoreTest, AFailedReadKeepsTheRecordAndItsValues)
{
    Open();
    ASSERT_TRUE(view.GoToRecord(1, true, true));
    // The sample document has four records, so position 10 does not exist.
    EXPECT_FALSE(view.GoToRecord(10, true, true));
    EXPECT_EQ(view.CurrentRecord, 1);
    EXPECT_EQ(view.Shown(Name), "Huber");
}

// Albers, Huber, Meier, Zander: Albers renamed Mm goes between Meier and
// Zander, and the next record from there is Zander.
TEST_F(RecordViewCoreTest, AMoveAfterAKeyChangeStartsWhereTheStoredRecordWent)
{
    Open();
    // Marks Albers at position 0. After the rename the same record is at position 2, and the mark
    // is looked for there.
    manager.SetSelected(0, 1);
    manager.RecordsRemoved = 0;
    view.Type(Name, "Mm");
    // The edit is stored first and the record lands at position 2; one step from there is 3,
    // Zander. Counting from the old position 0 would give 1, which is Meier in the new order.
    ASSERT_TRUE(view.GoToRecord(1, false, true));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Huber", "Meier", "Mm", "Zander"}));
    EXPECT_EQ(view.CurrentRecord, 3);
    EXPECT_EQ(view.Shown(Name), "Zander");
    EXPECT_TRUE(manager.IsSelected(2)) << "the mark moves with the record";
    EXPECT_EQ(manager.CountSelected(), 1);
    EXPECT_EQ(manager.RecordsRemoved, 0) << "a rewrite keeps the number of selected records";
}

// A new version whose key another record has is refused: nothing is
// deleted, the edits stay in the views and the view does not move.
TEST_F(RecordViewCoreTest, ARefusedRewriteLosesNothing)
{
    Open();
    manager.Head.Header.AllowDuplicates = 0;
    view.Type(Name, "Meier");
    view.Type(Amount, "77");
    // A move stores the edited record before it goes anywhere, so a refused store makes the whole
    // move fail.
    EXPECT_FALSE(view.GoToRecord(1, false, true));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Albers", "Huber", "Meier", "Zander"}));
    EXPECT_EQ(view.CurrentRecord, 0);
    EXPECT_EQ(view.Shown(Name), "Meier") << "the edits stay for the user to mend";
    ASSERT_FALSE(host.statusTexts.empty());
    EXPECT_EQ(host.statusTexts.back().str(), "Doppelter Datensatz!");
    EXPECT_FALSE(view.CanCalc());

    // Mended, the record is stored; with its own key unchanged it keeps its place.
    view.Type(Name, "Albers");
    // Duplicates are still forbidden here. The record's own stored key does not count as one,
    // otherwise no record could be edited without changing its name.
    ASSERT_TRUE(view.GoToRecord(1, false, true));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Albers", "Huber", "Meier", "Zander"}));
    // The amount was typed before the refused attempt and not again, so finding it on disk shows
    // that the edit survived the refusal.
    EXPECT_EQ(FieldOnDisk(0, Amount), "77.00");
    EXPECT_EQ(view.CurrentRecord, 1);
}

TEST_F(RecordViewCoreTest, InsertFillsCountersAndDefaultsAndMarksTheDocument)
{
    Open();
    manager.Head.Layouts[Amount].Flags |= FieldFlag::Counter;
    // The counter holds the last number given out: 5 here makes the new record's value 6.
    manager.Head.Layouts[Amount].Counter = 5;
    std::snprintf(manager.Head.Layouts[Name].DefaultText, FieldDefaultTextSize, "Neu");
    // Cleared so that the mark checked below can only come from the insert.
    owner.SetDirty(false);
    view.InsertRecord(false);
    EXPECT_EQ(manager.RecordCount(), 5);
    EXPECT_EQ(view.Shown(Name), "Neu");
    EXPECT_EQ(view.Shown(Amount), "6");
    EXPECT_EQ(view.Shown(Born), "") << "cleared";
    // The new record is sorted in by name, not appended: Neu goes between Meier and Zander,
    // position 3, shown as record 4 of 5. The test therefore asks the view for the position.
    EXPECT_EQ(FieldOnDisk(view.CurrentRecord, Name), "Neu");
    EXPECT_EQ(view.recordText, "Satz Nr. " + std::to_string(view.CurrentRecord + 1) + " von 5");
    EXPECT_TRUE(owner.IsDirty());

    // A duplicate keeps the counter's value.
    view.InsertRecord(true);
    EXPECT_EQ(manager.RecordCount(), 6);
    EXPECT_EQ(FieldOnDisk(view.CurrentRecord, Amount), "6.00");
}

// Refused, the insert shows the record it was made on again: the next store
// must not put the empty values over that record.
TEST_F(RecordViewCoreTest, ARefusedInsertShowsTheCurrentRecordAgain)
{
    Open();
    manager.Head.Header.AllowDuplicates = 0;
    // The default text gives every new record the name Huber, which is already taken, so with
    // duplicates forbidden the insert has to be refused.
    std::snprintf(manager.Head.Layouts[Name].DefaultText, FieldDefaultTextSize, "Huber");
    ASSERT_TRUE(view.GoToRecord(2, true, true));
    view.InsertRecord(false);
    EXPECT_EQ(manager.RecordCount(), 4);
    EXPECT_EQ(view.CurrentRecord, 2);
    EXPECT_EQ(view.Shown(Name), "Meier");
    EXPECT_EQ(view.Shown(Born), "7.3.1996");
    // This move would store whatever the views hold if they counted as edited. The birth date read
    // back below shows that Meier was not overwritten with empty values.
    ASSERT_TRUE(view.GoToRecord(1, false, true));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Albers", "Huber", "Meier", "Zander"}));
    EXPECT_EQ(FieldOnDisk(2, Born), "19960307");
    EXPECT_FALSE(view.CanDuplicateRecord()) << "duplicating is greyed without duplicates";
}

TEST(RecordViewCoreEmpty, TheFirstRecordOfAnEmptyDocumentDoesNotMarkIt)
{
    ResetGlobalSymbolTable();
    Scratch scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    const std::string path = scratch.Path("Leer.KLX");
    ASSERT_TRUE(MakeDocument(path, {}));
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    ASSERT_TRUE(manager.Open(nullptr));
    // There is no record to go to yet, so unlike in the fixture's Open no GoToRecord follows.
    TypedRecordView view(manager);
    EXPECT_EQ(view.RecordCount(), 0);
    view.InsertRecord(false);
    EXPECT_EQ(view.RecordCount(), 1);
    EXPECT_EQ(view.CurrentRecord, 0);
    EXPECT_EQ(view.recordText, "Satz Nr. 1 von 1");
    // Inserting into a document that already has records does mark it; only the first record of an
    // empty one does not.
    EXPECT_FALSE(owner.IsDirty());
    EXPECT_FALSE(view.CanDeleteRecord());
    EXPECT_FALSE(view.CanReorganize());
}

TEST_F(RecordViewCoreTest, DeleteAsksAndShowsTheRecordThatTookThePlace)
{
    Open();
    ASSERT_TRUE(view.GoToRecord(1, true, true));
    owner.SetDirty(false);
    // The answers are used up in order, one per question: the first delete is declined, the next
    // two are confirmed.
    host.buttons = {MsgBox::IdNo, MsgBox::IdYes, MsgBox::IdYes};
    view.DeleteRecord();
    EXPECT_EQ(manager.RecordCount(), 4) << "No keeps it";
    EXPECT_FALSE(owner.IsDirty());
    ASSERT_EQ(host.messages.size(), 1u);
    // The escape is the o umlaut in the Windows code page. It ends by itself before the s, which
    // is not a hex digit; a following letter from a to f would be swallowed.
    EXPECT_EQ(host.messages[0].text.str(), "Soll ich diesen Datensatz wirklich l\xF6schen?");
    EXPECT_EQ(host.messages[0].style, MsgBox::YesNo | MsgBox::IconQuestion);

    view.Type(Amount, "1");  // edits of a deleted record are not stored anywhere
    view.DeleteRecord();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Albers", "Meier", "Zander"}));
    EXPECT_EQ(view.CurrentRecord, 1);
    EXPECT_EQ(view.Shown(Name), "Meier");
    EXPECT_TRUE(owner.IsDirty());

    // Zander is now last at position 2. Once it is deleted that position no longer exists, so the
    // view has to step back to 1.
    ASSERT_TRUE(view.GoToRecord(2, true, true));
    view.DeleteRecord();
    EXPECT_EQ(view.CurrentRecord, 1) << "the last one deleted: the one before it";
    EXPECT_EQ(view.Shown(Name), "Meier");
    EXPECT_EQ(view.recordText, "Satz Nr. 2 von 2");
}

TEST_F(RecordViewCoreTest, AFailedDeleteMarksNothing)
{
    Open();
    owner.SetDirty(false);
    view.CurrentRecord = 7;  // no such record
    // The answer is Yes, so a declined question cannot be the reason that nothing was deleted.
    host.buttons = {MsgBox::IdYes};
    view.DeleteRecord();
    EXPECT_EQ(manager.RecordCount(), 4);
    EXPECT_FALSE(owner.IsDirty());
}

TEST_F(RecordViewCoreTest, ReorganizeAsksAndTellsWhenItFails)
{
    Open();
    ASSERT_TRUE(view.GoToRecord(1, true, true));
    view.Type(Amount, "5");
    host.buttons = {MsgBox::IdCancel, MsgBox::IdOk};
    view.Reorganize();
    EXPECT_EQ(FieldOnDisk(1, Amount), "0") << "Cancel stores nothing";
    // The edit from before the cancelled attempt is still pending. Confirmed this time, it is
    // stored before the records are reorganised, so the 5 reaches the disk.
    view.Reorganize();
    EXPECT_EQ(FieldOnDisk(1, Amount), "5.00");
    EXPECT_EQ(view.Shown(Name), "Huber");
    EXPECT_TRUE(view.IsDocumentOk());

    // A damaged record stops the copy: the work files stay as they were.
    KLXSortStruct element;
    // Position 3 is Zander. The index element gives the offset at which that record starts in the
    // data work file.
    ASSERT_TRUE(manager.Index()->Read(3, element));
    {
        // Opened for reading and writing, because writing alone would truncate the file. The
        // stream closes at the end of the block, so the damage is in the file before Reorganize
        // reads it.
        std::fstream data(manager.Path(TKLXFileDataManager::DataWorkPath).c_str(),
                          std::ios::in | std::ios::out | std::ios::binary);
        data.seekp(element.filePos);
        data.write("XXXX", 4);
    }
    host.buttons.push_back(MsgBox::IdOk);
    view.Reorganize();
    EXPECT_FALSE(view.IsDocumentOk());
    EXPECT_FALSE(view.CanEditRecords());
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages.back().text.str().find("Reorganisation ist fehlgeschlagen"), std::string::npos);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Albers", "Huber", "Meier", "<unreadable>"})) << "the data stays";
}

TEST_F(RecordViewCoreTest, CalculationOnTheCurrentRecordWritesThroughTheBinding)
{
    Open();
    EXPECT_FALSE(view.CanCalc()) << "no statement";
    SetStatement("Betrag := #Betrag + 1;");
    EXPECT_TRUE(view.CanCalc());
    ASSERT_TRUE(view.GoToRecord(2, true, true));
    // The calculation reads the stored value: 10 is written first, then 10 + 1 gives 11.
    view.Type(Amount, "10");  // stored first, then calculated on
    view.CalcCurrent();
    EXPECT_EQ(FieldOnDisk(2, Amount), "11.00");
    EXPECT_EQ(view.Shown(Amount), "11.00");
    EXPECT_TRUE(view.remembered) << "the record counts as edited";
    EXPECT_EQ(FieldOnDisk(1, Amount), "0") << "no other record changes";

    // GeheZu hands the values to another record: they go back there.
    SetStatement("GeheZu(2); Betrag := 99;");
    ASSERT_TRUE(view.GoToRecord(0, true, true));
    view.CalcCurrent();
    EXPECT_EQ(FieldOnDisk(0, Amount), "12.00");
    EXPECT_EQ(FieldOnDisk(1, Amount), "99.00");
    EXPECT_EQ(view.Shown(Name), "Albers");

    SetStatement("Betrag := ;");
    view.CalcCurrent();
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text.str(),
              "Es ist ein Fehler aufgetreten!\nTesten Sie die Abfrage im Bearbeiten-Dialog!");
    EXPECT_NE(host.messages.back().caption.str(), "") << "the error text is the caption";
}

TEST_F(RecordViewCoreTest, CalculationOnAllRecords)
{
    Open();
    SetStatement("Betrag := 3;");
    owner.SetDirty(false);
    // Runs the statement on each record in index order and then shows the current record anew, so
    // the view does not keep the old amount.
    view.CalcAll();
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(FieldOnDisk(i, Amount), "3.00") << i;
    EXPECT_TRUE(owner.IsDirty());
    EXPECT_EQ(view.Shown(Amount), "3.00");

    // A sort key assigned: the index follows after a reorganisation.
    SetStatement("wenn Name = \"Albers\" dann Name := \"Zz\";");
    view.CalcAll();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Huber", "Meier", "Zander", "Zz"}));

    SetStatement("Betrag := ;");
    // Emptied so that the count below covers this run alone. A faulty statement ends the loop at
    // the first record, giving one message instead of four.
    host.messages.clear();
    view.CalcAll();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.str(),
              "Es ist ein Fehler aufgetreten (Satz Nr. 1)!\nTesten Sie die Abfrage im Bearbeiten-Dialog!");
}

// The loop meets a record it cannot read: the values still hold the record
// before it, and they must not be written over it.
TEST_F(RecordViewCoreTest, CalculationOnAllRecordsLeavesAnUnreadableRecordAlone)
{
    Open();
    KLXSortStruct element;
    // Position 2 is Meier, with readable records on both sides, so the test sees both what happens
    // before the gap and whether the loop continues after it.
    ASSERT_TRUE(manager.Index()->Read(2, element));
    {
        std::fstream data(manager.Path(TKLXFileDataManager::DataWorkPath).c_str(),
                          std::ios::in | std::ios::out | std::ios::binary);
        // Only one byte behind the record's first four is changed. The index still lists the
        // record, so the loop does reach it and fails on reading.
        data.seekp(element.filePos + 4);
        data.put(1);  // marked deleted under the index's feet
    }
    SetStatement("Betrag := 8;");
    // Positions 0 and 1 get their 8, position 2 cannot be read and must not be written, and
    // position 3 is calculated again as usual.
    view.CalcAll();
    EXPECT_EQ(FieldOnDisk(1, Amount), "8.00");
    EXPECT_EQ(FieldOnDisk(2, Name), "<unreadable>") << "Huber's values were not put over it";
    EXPECT_EQ(FieldOnDisk(3, Amount), "8.00") << "the loop went on";
}

}  // namespace
