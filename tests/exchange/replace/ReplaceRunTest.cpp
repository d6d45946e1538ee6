// The replace over a real document with a field of every type, the
// confirmation answered through the host as a user answers the box; what
// changed is read back from the document's files.
#include "tests/calc/CalcDocument.h"

#include "exchange/replace/ReplaceRun.h"
#include "storage/utils/Host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace calc_document;

namespace {

// The record view as the run sees it: which record it shows and what it
// was asked to do.
class RecordingSite : public TReplaceSite {
public:
    explicit RecordingSite(bool view) : view_(view) {}

    void SetStatusLine(const string& text) override { status.push_back(text.c_str()); }
    void MarkDocumentModified() override { modified = true; }
    bool HasView() const override { return view_; }
    std::int32_t ShownRecord() const override { return shown; }
    void ShowRecord(std::int32_t position, bool storeFirst) override
    {
        shown = position;
        moves.push_back(std::to_string(position) + (storeFirst ? "s" : ""));
    }
    void Highlight(int field, const string& value) override
    {
        highlights.push_back(std::to_string(field) + ":" + value.c_str());
    }

    std::vector<std::string> status, moves, highlights;
    std::int32_t shown = 0;
    bool modified = false;

private:
    bool view_;
};

class ReplaceRunTest : public ::testing::Test, protected ScratchDocument {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MakeDocument(path, SamplePeople()));
        ASSERT_TRUE(manager.Open(nullptr));
    }
    TReplaceStruct Settings(const char* search, const char* by, int field = -1, bool confirm = false)
    {
        TReplaceStruct s;
        s.InAllFields = field < 0;
        s.Field = std::int16_t(field < 0 ? 0 : field);
        s.SearchText = search;
        s.Replacement = by;
        s.Confirm = confirm;
        return s;
    }
    // The field of every record in index order, as the saved document holds it.
    std::vector<std::string> Saved(Field field, bool name = false)
    {
        owner.SetDirty(true);
        EXPECT_TRUE(manager.Save());
        manager.Close();
        std::vector<std::string> values;
        {
            TPlainDocumentOwner reader(path.c_str());
            TKLXFileDataManager saved(&reader);
            EXPECT_TRUE(saved.Open(nullptr));
            KLXFieldData value;
            for (std::int32_t i = 0; i < saved.RecordCount(); ++i) {
                EXPECT_TRUE(saved.ReadField(i, field, &value, false));
                values.push_back(name ? value.Name.c_str() : value.Text.c_str());
            }
        }
        EXPECT_TRUE(manager.Open(nullptr));
        return values;
    }

};

// Index order (by Name): Albers, Huber, Meier, Zander.

TEST_F(ReplaceRunTest, AllFieldsWithoutConfirmation)
{
    RecordingSite site(true);
    TReplaceOutcome outcome = RunReplace(manager, Settings("rot", "gr\xFCn"), site);
    EXPECT_EQ(outcome.Changed, 2);
    EXPECT_EQ(outcome.LastRecord, 3);
    EXPECT_FALSE(outcome.Cancelled);
    EXPECT_TRUE(site.modified);
    EXPECT_TRUE(site.highlights.empty());
    EXPECT_EQ(host.messages.size(), 0u);
    // The view stored its record first, and shows the last one at the end.
    EXPECT_EQ(site.moves, (std::vector<std::string>{"0s", "3"}));
    EXPECT_EQ(site.status.back(), "Anzahl ge\xE4nderter Felder: 2");
    EXPECT_EQ(Saved(Colour), (std::vector<std::string>{"blau", "gelb", "gr\xFCn", "gr\xFCn"}));
}

TEST_F(ReplaceRunTest, ConfirmationYesNoCancel)
{
    // "e" in the names: Albers (yes), Huber (no), Meier (yes, the field asked
    // once), then Zander is cancelled and keeps its name.
    host.buttons = {MsgBox::IdYes, MsgBox::IdNo, MsgBox::IdYes, MsgBox::IdCancel};
    RecordingSite site(true);
    TReplaceOutcome outcome = RunReplace(manager, Settings("e", "E", Name, true), site);
    EXPECT_TRUE(outcome.Cancelled);
    EXPECT_EQ(outcome.Changed, 2);
    ASSERT_EQ(host.messages.size(), 4u);
    EXPECT_EQ(host.messages[0].text, "Soll ich den gefundenen Begriff ersetzen?");
    EXPECT_EQ(host.messages[0].style, MsgBox::YesNoCancel | MsgBox::IconQuestion | 0x1000u);
    EXPECT_EQ(site.highlights, (std::vector<std::string>{"0:Albers", "0:Huber", "0:Meier", "0:Zander"}));
    // A changed name is a sort key: the index was rebuilt, the order stays.
    EXPECT_EQ(Saved(Name), (std::vector<std::string>{"AlbErs", "Huber", "MEiEr", "Zander"}));
}

TEST_F(ReplaceRunTest, ADateTakesOnlyAValidDate)
{
    RecordingSite site(false);
    EXPECT_EQ(RunReplace(manager, Settings("1996", "1997", Born), site).Changed, 1);
    // Month 13 is no date: nothing stored, the status line says why.
    RecordingSite refused(false);
    EXPECT_EQ(RunReplace(manager, Settings("0307", "1307", Born), refused).Changed, 0);
    EXPECT_EQ(refused.status.back(), "Kein g\xFCltiges Datum: das Feld bleibt unver\xE4ndert!");
    EXPECT_FALSE(refused.modified);
    // Huber has no date: a search for "1" must not meet the -1 of no date.
    RecordingSite ones(false);
    EXPECT_EQ(RunReplace(manager, Settings("1", "1", Born), ones).Changed, 3);
    EXPECT_EQ(Saved(Born), (std::vector<std::string>{"1.1.2000", "", "7.3.1997", "31.12.1999"}));
}

TEST_F(ReplaceRunTest, ATextDocumentIsReplacedInItsFileNotItsTitle)
{
    RecordingSite site(false);
    EXPECT_EQ(RunReplace(manager, Settings("brief", "memo"), site).Changed, 2);
    EXPECT_STREQ(manager.Head.Layouts[Letter].Title, "Brief");
    EXPECT_EQ(Saved(Letter, true), (std::vector<std::string>{"", "", "memo1.txt", "memo3.txt"}));
}

TEST_F(ReplaceRunTest, LogischWorksOnItsDigitsAndTooLongIsRefused)
{
    RecordingSite site(false);
    EXPECT_EQ(RunReplace(manager, Settings("0", "1", Active), site).Changed, 2);
    EXPECT_EQ(Saved(Active), (std::vector<std::string>{"1", "1", "1", "1"}));

    TReplaceStruct longer = Settings("a", std::string(255, 'x').c_str(), Name);
    // Albers and Zander grow to 256 * 255 characters at most: that fits; a
    // name of 200 "a" would not.
    manager.ReadRecord(0, false);
    manager.Values[Name].Text = string(std::string(200, 'a'));
    ASSERT_TRUE(manager.UpdateRecord(0));
    RecordingSite tooLong(false);
    RunReplace(manager, longer, tooLong);
    EXPECT_NE(std::find(tooLong.status.begin(), tooLong.status.end(), "Zeichenkette zu lang!"), tooLong.status.end());
    EXPECT_EQ(Saved(Name).front(), std::string(200, 'a'));
}

TEST_F(ReplaceRunTest, EscStopsAfterTheRecord)
{
    host.stopAtCheck = 2;
    RecordingSite site(false);
    TReplaceOutcome outcome = RunReplace(manager, Settings("e", "E", Name), site);
    EXPECT_TRUE(outcome.Stopped);
    EXPECT_EQ(outcome.LastRecord, 1);
    EXPECT_EQ(Saved(Name), (std::vector<std::string>{"AlbErs", "HubEr", "Meier", "Zander"}));
}

} // namespace
