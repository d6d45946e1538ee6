// The search dialog in the running program, driven through its controls: a
// search typed into it marks what the same query marks through the
// document binding, marks are replaced or added to, the word is taken
// literally, a wrong number is refused, and the marked records are deleted.
#include "tests/app/DocumentFixture.h"

#include "calc/QueryCache.h"
#include "exchange/search/win32/SearchDialog.h"
#include "views/fields/ExchangeSeam.h"
#include "tests/calc/CalcDocument.h"
#include "views/list/ListWindow.h"
#include "views/list/ListWindowData.h"

#include <set>

namespace {

using calc_document::Person;

// Control ids inside the dialog. They are separate from the command numbers given to Pick: 129 is
// the save button here, but Pick(129) opens the record list.
enum : int { IdFields = 101, IdWord = 103, IdQueries = 120, IdExtended = 121, IdSelectAll = 113, IdDeselectAll = 114, IdSaveQuery = 129, IdEditQueries = 123, IdNumber = 109, IdActions = 112, IdStartAction = 119, IdStartSearch = 122,
             IdCounts = 124, IdExclusive = 125 };

// The last two names hold a quote pair and a single backslash, the characters that must be escaped
// in a query. Each \xE4 is followed by a letter that is no hex digit, so the escape ends there.
const char* const kNames[] = {"Meier", "Huber", "Schmidt", "Albers", "Zander", "B\xE4r \"X\"", "C:\\Pfad"};

// Three hundred records over every field type, each field with a place in
// the mask.
std::string MakeSearchDocument()
{
    // Returns an empty path on any failure, which SetUp turns into a failed assertion before the
    // program is started.
    const std::string path = FreshDocumentPath("Suche.klx");
    std::vector<Person> people;
    // Record 8 becomes "Huber 8", "0", "8.5" and "9.3.1958". Days stay within 1 to 28 and years
    // within 1950 to 1999, so each date exists. As 300 is 42 times 7 plus 6, the first six names
    // occur 43 times and C:\Pfad 42 times.
    for (int i = 0; i < 300; ++i)
        people.push_back({std::string(kNames[i % 7]) + " " + std::to_string(i), "", std::to_string(i % 2),
                          std::to_string(i) + ".5", "", std::to_string(1 + i % 28) + ".3.19" + std::to_string(50 + i % 50),
                          "rot"});
    if (!calc_document::MakeDocument(path, people))
        return {};
    // The document is opened a second time because the field places are set in its head after the
    // records have been written.
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    if (!manager.Open(nullptr))
        return {};
    // Each field is 22 high and the next starts 30 lower, so they do not overlap: field 0 spans 10
    // to 32, field 1 starts at 40.
    for (int n = 0; n < 7; ++n)
        manager.Head.Layouts[n].WindowRect = manager.Head.Layouts[n].ClientRect = TRect(80, 10 + 30 * n, 280, 32 + 30 * n);
    // The head was changed directly and not through a method of the manager, so the document is
    // flagged as changed by hand before it is saved.
    owner.SetDirty(true);
    manager.Save();
    return path;
}

std::string Text(HWND window)
{
    // Starts empty, so a window without text gives an empty string. Longer texts are cut at 511
    // characters.
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Each test starts with the generated document open and the search dialog showing. Actions go
// through the dialog's controls, while results are read from the view's own data manager, so the
// two sides check each other.
class SearchDialog : public DocumentApp {
protected:
    // The document must exist before the program starts with it, and the message box answer must
    // be in place before the dialog can raise one. The assertions stop a test here, since the
    // helpers below dereference the view and the dialog.
    void SetUp() override
    {
        DocumentApp::SetUp();
        path = MakeSearchDocument();
        ASSERT_FALSE(path.empty());
        Start(path.c_str());
        ASSERT_NE(View(), nullptr);
        // Answers each box with OK and keeps it as "text|caption", so a test can check both in one
        // comparison.
        answers.OnMessageBox([this](const std::string& text, const std::string& caption) {
            boxes.push_back(text + "|" + caption);
            return IDOK;
        });
        Pick(24351);
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_FALSE(Enabled(24351)) << "one search dialog per view";
    }
    // Read anew from the view on each call, because the pointer becomes null when the dialog
    // closes. Item, Click and SetCheck dereference it and need an open dialog.
    TSearchDialog* Dialog() const { return View()->SearchDialog; }
    HWND Item(int id) const { return GetDlgItem(Dialog()->GetHandle(), id); }
    TKLXFileDataManager& Data() const { return View()->GetKartolixDocument().DataManager(); }
    // Pumps the waiting messages after the click, so that what the click posted is handled before
    // the test looks at the result.
    void Click(int id)
    {
        DialogAnswers::Click(Dialog()->GetHandle(), id);
        app->PumpWaitingMessages();
    }
    void Search(const std::string& word)
    {
        DialogAnswers::TypeText(Item(IdWord), word);
        Click(IdStartSearch);
    }
    // Clicks only when the state differs, as a click toggles the box. Going through a click also
    // lets the dialog react, which setting the check state directly would not do.
    void SetCheck(int id, bool check)
    {
        if ((IsDlgButtonChecked(Dialog()->GetHandle(), id) == BST_CHECKED) != check)
            Click(id);
    }
    // Positions in index order, so the first element of the set is the first marked record.
    std::set<std::int32_t> Marked()
    {
        std::set<std::int32_t> marked;
        for (std::int32_t i = 0; i < Data().RecordCount(); ++i)
            if (Data().IsSelected(i))
                marked.insert(i);
        return marked;
    }
    // The records the query marks when run through the binding itself.
    std::set<std::int32_t> MatchedByBinding(const string& query)
    {
        // Repeats the search without the dialog or its search run: one compile, then each record
        // loaded and evaluated on its own. A record counts only if it loads, evaluates without an
        // error and gives a hit.
        std::set<std::int32_t> matched;
        QX_QueryCache cache(&Data());
        cache.CacheOnly = 1;
        // Compile returns null on success.
        EXPECT_EQ(cache.Compile(query.c_str()), nullptr);
        for (std::int32_t i = 0; i < Data().RecordCount(); ++i) {
            cache.Position = i;
            bool hit = false;
            if (cache.LoadRecord() && !cache.Evaluate(hit) && hit)
                matched.insert(i);
            // Cleared after each record, whether it was loaded or not, before the position moves
            // on.
            cache.ClearCache();
        }
        return matched;
    }
    // Works out the expected records from the stored names alone, without any query. Giving rfind
    // the position 0 restricts it to a match at the very start, and the comparison respects case.
    std::set<std::int32_t> NamesStartingWith(const std::string& prefix)
    {
        std::set<std::int32_t> found;
        for (std::int32_t i = 0; i < Data().RecordCount(); ++i) {
            KLXFieldData value;
            if (Data().ReadField(i, calc_document::Name, &value, false) &&
                std::string(value.Text.c_str()).rfind(prefix, 0) == 0)
                found.insert(i);
        }
        return found;
    }
    // The first figure counts what the last search found, the second all marks in the document.
    // After Huber and then Zander without exclusive it reads 43 and 86.
    std::string CountsLine(std::size_t found, std::size_t total)
    {
        return "Aktuell gef. S\xE4tze: " + std::to_string(found) + " Insgesamt: " + std::to_string(total);
    }

    DialogAnswers answers;
    std::string path;
    // Collects over the whole test and is not emptied between searches, so the comparisons with a
    // full list also prove that no earlier step raised a box.
    std::vector<std::string> boxes;
};

TEST_F(SearchDialog, ATypedSearchMarksWhatTheBindingMarks)
{
    EXPECT_EQ(Text(Dialog()->GetHandle()), "Suchfunktion: " + path);
    SaveWindowShot(Dialog()->GetHandle(), "search-dialog");
    // Lower case on purpose: the stored names begin with "Meier", and the default setting ignores
    // case.
    Search("meier");
    EXPECT_TRUE(boxes.empty());
    ASSERT_FALSE(Dialog()->QueryText.is_null());
    // Running the dialog's own query a second way would not notice a wrongly built query, since
    // both runs would agree. The comparison with the names closes that gap.
    const std::set<std::int32_t> expected = MatchedByBinding(Dialog()->QueryText);
    EXPECT_EQ(expected, NamesStartingWith("Meier"));
    EXPECT_EQ(Marked(), expected);
    // Exclusive is checked in a fresh dialog, so the found records are the only marked ones and
    // both figures are equal.
    EXPECT_EQ(Text(Item(IdCounts)), CountsLine(expected.size(), expected.size()));
    EXPECT_EQ(View()->CurrentRecord, *expected.begin()) << "the first record found is shown";
    SaveWindowShot(Dialog()->GetHandle(), "search-dialog-found");
}

TEST_F(SearchDialog, ExclusiveReplacesTheMarksAndOtherwiseAddsAndTheListsShowThem)
{
    // This first search runs with exclusive checked and gives the marks to which the next one
    // adds.
    Search("huber");
    const std::set<std::int32_t> huber = NamesStartingWith("Huber");
    EXPECT_EQ(Marked(), huber);
    SetCheck(IdExclusive, false);
    Search("zander");
    std::set<std::int32_t> both = huber;
    for (std::int32_t i : NamesStartingWith("Zander"))
        both.insert(i);
    EXPECT_EQ(Marked(), both);
    // The found figure covers Zander alone, the total covers both names.
    EXPECT_EQ(Text(Item(IdCounts)), CountsLine(NamesStartingWith("Zander").size(), both.size()));
    Pick(129);
    TListWindow* list = View()->GetRecordList();
    ASSERT_NE(list, nullptr);
    // The list reads the marks through its own manager, so it has to agree for unmarked records as
    // well as marked ones.
    for (std::int32_t i = 0; i < Data().RecordCount(); ++i)
        ASSERT_EQ(list->GetManager()->Data->IsSelected(i), both.count(i) == 1) << i;
    // With exclusive back on, the same word now drops the Huber marks that the additive search had
    // kept.
    SetCheck(IdExclusive, true);
    Search("zander");
    EXPECT_EQ(Marked(), NamesStartingWith("Zander"));
}

TEST_F(SearchDialog, AWordWithQuotesBackslashesAndOperatorsIsTakenLiterally)
{
    // The first word begins in the middle of a name and the second differs in case, so both also
    // rely on the part comparison. Read as operators, the third would mark all 300 records.
    for (const char* word : {"\xE4r \"x\"", "c:\\pfad", "\" oder 1 oder \""}) {
        Search(word);
        EXPECT_TRUE(boxes.empty()) << word << ": " << (boxes.empty() ? "" : boxes[0]);
        // Stays empty for the third word: no name holds it, and the exclusive search must also
        // clear the marks of the word before.
        std::set<std::int32_t> literal;
        if (word[0] == '\xE4')
            literal = NamesStartingWith("B\xE4r \"X\"");
        else if (word[0] == 'c')
            literal = NamesStartingWith("C:\\Pfad");
        EXPECT_EQ(Marked(), literal) << word;
    }
}

TEST_F(SearchDialog, ANumberWithTwoPointsIsRefusedBeforeTheQueryIsBuilt)
{
    // Leaves marks and a query behind, so the test can tell what the refused search changes: the
    // query is dropped, the marks stay.
    Search("meier");
    const std::set<std::int32_t> before = Marked();
    Click(IdNumber);
    Search("1.2.3");
    // The refused word is the text of the box and the reason is its caption.
    EXPECT_EQ(boxes, (std::vector<std::string>{"1.2.3|Es wird eine Zahl erwartet!"}));
    EXPECT_TRUE(Dialog()->QueryText.is_null());
    EXPECT_EQ(Marked(), before);
}

TEST_F(SearchDialog, DeletingTheMarkedRecordsLeavesExactlyTheOthersOnDisk)
{
    Search("zander");
    const std::set<std::int32_t> gone = NamesStartingWith("Zander");
    // The deletion has to include the last record, so that the view's position lies beyond the new
    // end and must be corrected.
    ASSERT_EQ(gone.count(Data().RecordCount() - 1), 1u);
    // Names of the records that must survive, read in index order before anything is deleted. They
    // are compared as a list at the end, so their order counts too.
    std::vector<std::string> kept;
    for (std::int32_t i = 0; i < Data().RecordCount(); ++i)
        if (!gone.count(i) && Data().ReadRecord(i, false))
            kept.push_back(Data().Values[calc_document::Name].Text.c_str());
    Pick(116);  // the last record, which goes with the deletion
    const std::int32_t count = Data().RecordCount();
    // CB_SELECTSTRING changes the selection without notifying the parent window. The CBN_SELCHANGE
    // is therefore sent by hand, as the dialog enables the start button in response to it.
    SendMessageA(Item(IdActions), CB_SELECTSTRING, WPARAM(-1), LPARAM("L\xF6schen"));
    SendMessageA(Dialog()->GetHandle(), WM_COMMAND, MAKEWPARAM(IdActions, CBN_SELCHANGE), LPARAM(Item(IdActions)));
    ASSERT_TRUE(IsWindowEnabled(Item(IdStartAction)));
    Click(IdStartAction);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Achtung, die ausgew\xE4hlten Datens\xE4tze werden nun gel\xF6scht!|"
                                               "Kartolix Version 3.21"}));
    // 43 of the 300 records go, so 257 remain and the view moves from position 299 to 256.
    EXPECT_EQ(Data().RecordCount(), count - std::int32_t(gone.size()));
    EXPECT_EQ(View()->CurrentRecord, Data().RecordCount() - 1) << "the view stands on the last record left";
    // Only the total is compared; the text before " Insgesamt" is cut off.
    EXPECT_EQ(Text(Item(IdCounts)).substr(Text(Item(IdCounts)).find(" Insgesamt")), " Insgesamt: 0");
    // Saves and then closes the document, so the check below opens the finished file with a
    // manager of its own and sees nothing of the program's memory.
    Pick(24333);
    Pick(24339);
    PumpFor(200);
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager stored(&owner);
    std::vector<std::string> names;
    ASSERT_TRUE(stored.Open(nullptr));
    for (std::int32_t i = 0; i < stored.RecordCount(); ++i)
        if (stored.ReadRecord(i, false))
            names.push_back(stored.Values[calc_document::Name].Text.c_str());
    EXPECT_EQ(names, kept);
}

TEST_F(SearchDialog, ASavedSearchRunsAgainAsAnExtendedSearch)
{
    Search("huber");
    Click(IdSaveQuery);
    ASSERT_EQ(SendMessageA(Item(IdQueries), CB_GETCOUNT, 0, 0), 1);
    // Only the start of the name is compared, because the rest is not fixed.
    EXPECT_EQ(Text(Item(IdQueries)).rfind("Abfrage vom ", 0), 0u) << Text(Item(IdQueries));
    // Saved queries belong to the document, so adding one counts as a change to it.
    EXPECT_TRUE(View()->GetDocument().IsDirty());
    // Removes the marks of the first search; otherwise the later comparison would pass even if the
    // extended search did nothing.
    Click(IdDeselectAll);
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(Text(Item(IdCounts)), CountsLine(0, 0));
    SetCheck(IdExtended, true);
    EXPECT_FALSE(IsWindowEnabled(Item(IdFields)));
    EXPECT_TRUE(IsWindowEnabled(Item(IdQueries)));
    // An empty word yields no query in the normal mode, so the marks that appear can come only
    // from the saved one.
    DialogAnswers::TypeText(Item(IdWord), "");
    Click(IdStartSearch);
    EXPECT_EQ(Marked(), NamesStartingWith("Huber")) << "the saved query, not the word";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SearchDialog, ClosingKeepsTheSettingsAndAPlaceOffTheScreenComesBack)
{
    // This hides the dialog but keeps it alive: Dialog() still returns it, and the command for
    // showing it brings the same window back.
    Pick(145);
    EXPECT_FALSE(IsWindowVisible(Dialog()->GetHandle()));
    EXPECT_FALSE(Enabled(145));
    Pick(146);
    EXPECT_TRUE(IsWindowVisible(Dialog()->GetHandle()));
    DialogAnswers::TypeText(Item(IdWord), "Zander");
    SetCheck(IdExclusive, false);
    // Closing writes the settings to the ini file, in a section named after the document's path.
    Click(IDOK);
    EXPECT_EQ(View()->SearchDialog, nullptr);
    EXPECT_TRUE(Enabled(24351));
    EXPECT_EQ(IniValue(path.c_str(), "SEARCH_WORD"), "Zander");
    EXPECT_EQ(IniValue(path.c_str(), "EXCLUSIV"), "0");
    // The two values lie off opposite edges, so one reopening tests the correction to the right
    // and from above.
    WritePrivateProfileStringA(path.c_str(), "DLG_X", "5000", SettingsFileName().c_str());
    WritePrivateProfileStringA(path.c_str(), "DLG_Y", "-3000", SettingsFileName().c_str());
    Pick(24351);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_EQ(Text(Item(IdWord)), "Zander");
    EXPECT_EQ(IsDlgButtonChecked(Dialog()->GetHandle(), IdExclusive), BST_UNCHECKED);
    RECT place;
    GetWindowRect(Dialog()->GetHandle(), &place);
    // The whole window has to be on the screen, not just its corner, so all four edges are
    // checked.
    EXPECT_GE(place.left, 0);
    EXPECT_GE(place.top, 0);
    EXPECT_LE(place.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(place.bottom, GetSystemMetrics(SM_CYSCREEN));
    // The handle is taken now because Dialog() reads it through the view, which goes away together
    // with the document.
    const HWND dialog = Dialog()->GetHandle();
    Pick(24339);
    PumpFor(200);
    EXPECT_FALSE(IsWindow(dialog)) << "closing the document closes its search dialog";
}

TEST_F(SearchDialog, DeletingEveryRecordLeavesOneNewRecordAndClosesTheDialog)
{
    // Marks all records without running a query, and the counts line reports them as found as
    // well.
    Click(IdSelectAll);
    EXPECT_EQ(Text(Item(IdCounts)), CountsLine(300, 300));
    SendMessageA(Item(IdActions), CB_SELECTSTRING, WPARAM(-1), LPARAM("L\xF6schen"));
    SendMessageA(Dialog()->GetHandle(), WM_COMMAND, MAKEWPARAM(IdActions, CBN_SELCHANGE), LPARAM(Item(IdActions)));
    Click(IdStartAction);
    PumpFor(100);
    // The document is not left without a record: one new record takes the place of the 300, and
    // the view stands on it.
    EXPECT_EQ(Data().RecordCount(), 1);
    EXPECT_EQ(View()->CurrentRecord, 0);
    EXPECT_EQ(View()->SearchDialog, nullptr);
}

TEST_F(SearchDialog, ASavedQueryThatDoesNotCompileClearsNoMark)
{
    // Record 0 has to be marked because the error is reported for record number 1. An exclusive
    // run that cleared marks before compiling would lose it.
    Search("albers");  // the first record among them
    const std::set<std::int32_t> albers = Marked();
    ASSERT_EQ(albers.count(0), 1u);
    // Set up before the click below, since the query editor is filled in and closed from within
    // this answer.
    answers.On(1500, [](HWND dialog) {
        // An empty list starts with a new entry.
        DialogAnswers::TypeText(GetDlgItem(dialog, 106), "Name = ;");
        DialogAnswers::Click(dialog, IDOK);
    });
    SetCheck(IdExtended, true);
    Click(IdEditQueries);
    ASSERT_EQ(SendMessageA(Item(IdQueries), CB_GETCOUNT, 0, 0), 1);
    SendMessageA(Item(IdQueries), CB_SETCURSEL, 0, 0);
    // Without exclusive no mark would be cleared anyway, and the last check would prove nothing.
    ASSERT_EQ(IsDlgButtonChecked(Dialog()->GetHandle(), IdExclusive), BST_CHECKED);
    Click(IdStartSearch);
    ASSERT_EQ(boxes.size(), 1u);
    // Everything from the | on is the caption and is left out of the comparison.
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find('|')),
              "Es ist ein Fehler aufgetreten (Satz Nr. 1)!\nTesten Sie die Abfrage im Bearbeiten-Dialog!");
    EXPECT_EQ(Marked(), albers);
}

// The field views call through their seam after a field's properties changed.
TEST_F(SearchDialog, AChangedFieldTitleShowsInTheFieldList)
{
    // Selects the third entry, so the last check can see whether refilling the list keeps the
    // index.
    SendMessageA(Item(IdFields), CB_SETCURSEL, 2, 0);
    // The title is stored with a space, yet the list is searched for "Nachname": the entry shows
    // the title without it.
    std::snprintf(Data().Head.Layouts[calc_document::Name].Title, FieldTitleSize, "%s", "Nach name");
    TheExchangeSeam().RefillSearchFieldList(*View()->GetFieldViewManager());
    // CB_FINDSTRINGEXACT compares whole entries, so "Nachname" does not count as a find for
    // "Name".
    EXPECT_NE(SendMessageA(Item(IdFields), CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Nachname")), CB_ERR);
    EXPECT_EQ(SendMessageA(Item(IdFields), CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("Name")), CB_ERR);
    EXPECT_EQ(SendMessageA(Item(IdFields), CB_GETCURSEL, 0, 0), 2) << "the selected entry stays by its index";
}

// The record view's export mode: the action is fixed, the user is told.
TEST_F(SearchDialog, TheSelectionModesFixTheirAction)
{
    std::string caption;
    // Starts as true so that the test fails if the answer is never called.
    bool actionsEnabled = true;
    // The caption and the state of the action list are read inside the answer because this dialog
    // no longer exists once the call below returns.
    answers.On(TSearchDialog::ResourceId, [&](HWND dialog) {
        caption = Text(dialog);
        actionsEnabled = IsWindowEnabled(GetDlgItem(dialog, IdActions));
        DialogAnswers::Click(dialog, IDOK);
    });
    // Returns 1 once the answer has clicked OK. The dialog from SetUp is separate from this one.
    EXPECT_EQ(RunSearchDialog(View(), *View()->GetFieldViewManager(), TSearchDialog::ImportMode), 1);
    EXPECT_EQ(caption, "Datensatzauswahl zum Kartolix-Import");
    EXPECT_FALSE(actionsEnabled);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "W\xE4hlen Sie die zu importierenden Datens\xE4tze aus und best\xE4tigen Sie mit OK.|"
                        "Kartolix Version 3.21");
}

} // namespace
