// The definition dialog of calculations and saved queries: entries made,
// copied, retitled and deleted through the dialog's controls reach the list
// file only by OK; Abbruch, or a file that cannot be written, leave it as it
// was; Test compiles and runs the typed statement on the current record.
#include "exchange/dialogs/DialogFixture.h"

#include "calc/dialogs/CalcMapDialog.h"

namespace {

using namespace dialog_test;
namespace fs = std::filesystem;
using Lists = TKLXFileDataManager;
using Names = std::vector<std::string>;

// The tests reach the controls by these numbers, so they have to agree with the dialog template.
enum : int {
    IdTitle = 100, IdDescription = 101, IdEntries = 102, IdDelete = 103, IdCopy = 104, IdNew = 105,
    IdStatement = 106, IdTest = 107, IdOperators = 112, IdFields = 113, IdInsertOperator = 114, IdInsertField = 115,
};

// An entry as the list reader gives it back from a file.
struct Stored {
    std::string title, description, statement;
    bool operator==(const Stored&) const = default;
};

// Lets a failed comparison of entries print their three texts instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Stored& s)
{
    return out << "{" << s.title << " | " << s.description << " | " << s.statement << "}";
}

// The defaults are what ReadStored returns when the file is too short or has another signature:
// type 0, count 0 and no entries.
struct StoredList {
    std::uint16_t type = 0, count = 0;
    std::int16_t current = 0;
    std::vector<Stored> entries;
};

// The file's header bytes, then its entries through the list reader.
StoredList ReadStored(const std::string& file)
{
    StoredList stored;
    Bytes bytes = ReadAllBytes(file);
    // Ten bytes are needed for the fields read below. Comparing four bytes with "KLX" includes the
    // literal's terminating null, so the fourth byte of the file must be 0.
    if (bytes.size() < 10 || !std::equal(bytes.begin(), bytes.begin() + 4, "KLX"))
        return stored;
    // The header numbers are stored low byte first: the bytes 2 and 1 give 2 + 256 = 258. The
    // current index is signed, so FF FF reads as -1.
    stored.type = std::uint16_t(bytes[4] | bytes[5] << 8);
    stored.count = std::uint16_t(bytes[6] | bytes[7] << 8);
    stored.current = std::int16_t(bytes[8] | bytes[9] << 8);
    // Query lists are read with KLXListCalc as well. Since count comes from the header and the
    // entries from the reader, a test can compare the two independently.
    TKLXMapFile reader(file.c_str(), KLXListCalc);
    EXPECT_TRUE(reader.Read()) << file;
    for (int i = 0; i < reader.Count(); ++i) {
        const TKLXMap& e = *reader.Entry(i);
        stored.entries.push_back({e.Title.str(), e.Description.str(), e.Calc()->Statement.str()});
    }
    return stored;
}

// RunWith registers a callback for the dialog's resource id and then opens the dialog; the
// callback plays the user and also closes it. The registration has to come first, because Run
// returns only with the dialog's result: true after a successful OK, false after Abbruch.
class CalcDialog : public DialogTest {
protected:
    bool Run(int list = Lists::CalcList) { return RunCalcDefinitions(&parent, *manager, list, 0); }
    bool RunWith(DialogAnswers::Answer answer, int list = Lists::CalcList)
    {
        answers.On(TKLXCalcMapDialog::ResourceId, std::move(answer));
        return Run(list);
    }
};

TEST_F(CalcDialog, WithoutAListFileItStartsWithNeu1_AbbruchLeavesNoFileAndOkWritesOneEntry)
{
    // Shows that the callback ran; a dialog that failed to open could return false just as Abbruch
    // does.
    bool shown = false;
    EXPECT_FALSE(RunWith([&](HWND d) {
        shown = true;
        EXPECT_EQ(Items(d, IdEntries), Names{"Neu1"});
        EXPECT_EQ(Selected(d, IdEntries), "Neu1");
        EXPECT_EQ(Text(d, IdTitle), "Neu1");
        EXPECT_TRUE(Enabled(d, IdDelete) && Enabled(d, IdCopy));
        // Starts as "?" so that an empty caption below must have been written by the call.
        char caption[64] = "?";
        GetWindowTextA(d, caption, sizeof caption);
        EXPECT_STREQ(caption, "") << "the template has no caption";
        Shot(d, "test_calc_dialogs_calculations");
        Press(d, IDCANCEL);
    }));
    EXPECT_TRUE(shown);
    EXPECT_EQ(ReadAllBytes(WorkListFile(Lists::CalcList)), Bytes{}) << "Abbruch writes nothing";
    EXPECT_FALSE(owner->IsDirty()) << "Abbruch leaves the document unchanged";

    EXPECT_TRUE(RunWith([](HWND d) { Press(d, IDOK); }));
    EXPECT_TRUE(owner->IsDirty()) << "OK marks the document modified";
    StoredList stored = ReadStored(WorkListFile(Lists::CalcList));
    EXPECT_EQ(stored.type, KLXListCalc);
    EXPECT_EQ(stored.count, 1);
    EXPECT_EQ(stored.current, 0);
    EXPECT_EQ(stored.entries, (std::vector<Stored>{{"Neu1", "", ""}}));
    // The confirmed entry stays in WorkEntry although the list is emptied, so the stored entries
    // have to be looked up in the work file.
    EXPECT_EQ(List(Lists::CalcList).WorkEntry.Title, "Neu1");
    EXPECT_EQ(List(Lists::CalcList).Count(), 0) << "the dialog leaves the list empty in memory";
    EXPECT_TRUE(messages.empty());
}

TEST_F(CalcDialog, EntriesMadeCopiedRetitledAndDeletedReachTheSavedListFile)
{
    messageAnswer = IDYES;
    EXPECT_TRUE(RunWith([&](HWND d) {
        // Type enters the control it fills, so typing the description takes the focus off the
        // title, and that renames the entry.
        Type(d, IdTitle, "Summe");
        Type(d, IdDescription, "Gesamtbetrag");
        Type(d, IdStatement, "Betrag := Betrag * 2;");
        EXPECT_EQ(Items(d, IdEntries), Names{"Summe"}) << "the title reached its entry when the focus left it";

        // The copy takes over the statement but gets a fresh title. Neu1 is free again since the
        // first entry became Summe.
        Press(d, IdCopy);
        EXPECT_EQ(Items(d, IdEntries), (Names{"Neu1", "Summe"}));
        EXPECT_EQ(Selected(d, IdEntries), "Neu1");
        EXPECT_EQ(Text(d, IdDescription), "") << "a copy starts without a description";
        EXPECT_EQ(Text(d, IdStatement), "Betrag := Betrag * 2;");

        Press(d, IdNew);
        EXPECT_EQ(Items(d, IdEntries), (Names{"Neu1", "Neu2", "Summe"}));
        EXPECT_EQ(Selected(d, IdEntries), "Neu2");
        EXPECT_EQ(Text(d, IdStatement), "");

        ClickItem(d, IdEntries, 2);
        EXPECT_EQ(Text(d, IdTitle), "Summe");
        EXPECT_EQ(Text(d, IdDescription), "Gesamtbetrag");
        EXPECT_EQ(Text(d, IdStatement), "Betrag := Betrag * 2;");

        // Position 1 is Neu2. After its deletion Summe moves up from position 2 to 1 and becomes
        // the selected entry.
        ClickItem(d, IdEntries, 1);
        Press(d, IdDelete);
        EXPECT_EQ(Items(d, IdEntries), (Names{"Neu1", "Summe"}));
        EXPECT_EQ(Selected(d, IdEntries), "Summe") << "the entry that moved into the place";

        // A title typed and left by a click on another entry: the list stays
        // sorted and the clicked entry is the one shown.
        ClickItem(d, IdEntries, 0);
        Type(d, IdTitle, "Zins");
        // Position 1 is Summe while the list still reads Neu1, Summe. Leaving the title renames
        // Neu1 to Zins, and sorting then moves Summe to position 0. The selection must follow the
        // entry: keeping index 1 would show Zins.
        ClickItem(d, IdEntries, 1);
        EXPECT_EQ(Items(d, IdEntries), (Names{"Summe", "Zins"}));
        EXPECT_EQ(Selected(d, IdEntries), "Summe");
        EXPECT_EQ(Text(d, IdTitle), "Summe");
        Press(d, IDOK);
    }));
    EXPECT_EQ(messages, (std::vector<Seen>{{"Soll ich diesen Eintrag wirklich l\xF6schen?", kTitle}}));
    // OK in the dialog writes the work file; it takes this Save to bring the entries into the list
    // file, after which both files hold the same bytes.
    ASSERT_TRUE(manager->Save());
    StoredList stored = ReadStored(ListFile(Lists::CalcList));
    EXPECT_EQ(stored.count, 2);
    EXPECT_EQ(stored.current, 0);
    EXPECT_EQ(stored.entries, (std::vector<Stored>{{"Summe", "Gesamtbetrag", "Betrag := Betrag * 2;"},
                                                   {"Zins", "", "Betrag := Betrag * 2;"}}));
    EXPECT_EQ(ReadAllBytes(ListFile(Lists::CalcList)), ReadAllBytes(WorkListFile(Lists::CalcList)));
    EXPECT_EQ(List(Lists::CalcList).WorkEntry.Title, "Summe") << "the confirmed entry";
    EXPECT_EQ(List(Lists::CalcList).WorkEntry.Calc()->Statement, "Betrag := Betrag * 2;");
}

TEST_F(CalcDialog, TitlesAreUniqueCaseSensitiveAndNeverEmpty)
{
    messageAnswer = IDYES;
    EXPECT_FALSE(RunWith([&](HWND d) {
        Press(d, IdNew);
        Type(d, IdTitle, "Neu3");
        Key(d, VK_TAB);
        EXPECT_EQ(Items(d, IdEntries), (Names{"Neu1", "Neu3"}));
        EXPECT_EQ(Selected(d, IdEntries), "Neu3") << "Tab keeps the renamed entry selected";
        // Neu1 and Neu3 are taken, so the new entry fills the gap as Neu2 instead of counting on
        // to Neu4.
        Press(d, IdNew);
        EXPECT_EQ(Items(d, IdEntries), (Names{"Neu1", "Neu2", "Neu3"})) << "the first free number";

        Type(d, IdTitle, "Neu1");
        Key(d, VK_TAB);
        EXPECT_EQ(Items(d, IdEntries), (Names{"Neu1", "Neu2", "Neu3"})) << "a title that exists is refused";

        Type(d, IdTitle, "abfrage");
        Key(d, VK_TAB);
        ClickItem(d, IdEntries, 0);
        // Neu1 is renamed here, next to an entry that differs in case alone. The codes A (65), N
        // (78) and a (97) give the expected order.
        Type(d, IdTitle, "Abfrage");
        Key(d, VK_TAB);
        EXPECT_EQ(Items(d, IdEntries), (Names{"Abfrage", "Neu3", "abfrage"})) << "byte order, case counts";
        EXPECT_EQ(Selected(d, IdEntries), "Abfrage");

        Type(d, IdTitle, "");
        Key(d, VK_TAB);
        EXPECT_EQ(Items(d, IdEntries), (Names{"Abfrage", "Neu3", "abfrage"})) << "an empty title renames nothing";

        // Deleting from the last position to the first keeps the remaining positions valid.
        ClickItem(d, IdEntries, 2);
        Press(d, IdDelete);
        ClickItem(d, IdEntries, 1);
        Press(d, IdDelete);
        ClickItem(d, IdEntries, 0);
        Press(d, IdDelete);
        EXPECT_EQ(Items(d, IdEntries), Names{});
        EXPECT_EQ(SelectedIndex(d, IdEntries), -1);
        EXPECT_FALSE(Enabled(d, IdDelete));
        EXPECT_FALSE(Enabled(d, IdCopy));
        Press(d, IDCANCEL);
    }));
    // One message for the duplicate title and one question for each of the three deletions; the
    // empty title is dropped without a message.
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], (Seen{"Der Titel existiert bereits!", kTitle}));
    EXPECT_EQ(ReadAllBytes(WorkListFile(Lists::CalcList)), Bytes{});
}

TEST_F(CalcDialog, AbbruchAfterChangesLeavesTheFileAndTheNextOpeningShowsTheOldEntries)
{
    ASSERT_TRUE(RunWith([](HWND d) {
        Type(d, IdTitle, "Alt");
        Type(d, IdDescription, "bleibt");
        Press(d, IDOK);
    }));
    const Bytes before = ReadAllBytes(WorkListFile(Lists::CalcList));
    // The OK above marked the document modified. Clearing the mark lets the check below judge the
    // cancelled run alone.
    owner->SetDirty(false);
    messageAnswer = IDYES;
    EXPECT_FALSE(RunWith([](HWND d) {
        Type(d, IdDescription, "anders");
        Press(d, IdNew);
        Press(d, IdCopy);
        // New and Copy have added Neu1 and Neu2 behind Alt, so position 0 is the entry that came
        // from the file.
        ClickItem(d, IdEntries, 0);
        Press(d, IdDelete);
        Press(d, IDCANCEL);
    }));
    EXPECT_EQ(ReadAllBytes(WorkListFile(Lists::CalcList)), before);
    EXPECT_FALSE(owner->IsDirty());
    EXPECT_EQ(List(Lists::CalcList).Changed, 0);
    EXPECT_FALSE(RunWith([](HWND d) {
        EXPECT_EQ(Items(d, IdEntries), Names{"Alt"});
        EXPECT_EQ(Text(d, IdDescription), "bleibt");
        Press(d, IDCANCEL);
    }));
}

TEST_F(CalcDialog, EnterInTheDescriptionConfirmsWithTheTypedText)
{
    EXPECT_TRUE(RunWith([](HWND d) {
        Type(d, IdStatement, "Name;");
        // Typed last, so that the focus is still in the description when Enter arrives. OK has to
        // take over this text although no other control was entered after it.
        Type(d, IdDescription, "mit Enter");
        Key(d, VK_RETURN);
        EXPECT_FALSE(IsWindowVisible(d)) << "Enter is OK";
    }));
    EXPECT_EQ(ReadStored(WorkListFile(Lists::CalcList)).entries, (std::vector<Stored>{{"Neu1", "mit Enter", "Name;"}}));
}

TEST_F(CalcDialog, EnterInTheStatementStartsANewLine)
{
    EXPECT_FALSE(RunWith([](HWND d) {
        Type(d, IdStatement, "Name;");
        // The statement keeps Enter for itself as a line break, so here the key must not reach the
        // OK button as it does from the description.
        Key(d, VK_RETURN);
        EXPECT_TRUE(IsWindowVisible(d));
        EXPECT_EQ(Text(d, IdStatement), "Name;\r\n");
        Press(d, IDCANCEL);
    }));
}

TEST_F(CalcDialog, AListFileThatCannotBeWrittenKeepsTheOldFileAndTheDialogOpen)
{
    ASSERT_TRUE(RunWith([](HWND d) {
        Type(d, IdTitle, "Sicher");
        Press(d, IDOK);
    }));
    const Bytes before = ReadAllBytes(WorkListFile(Lists::CalcList));
    // The new file is made beside the old one: where it cannot be made, nothing is written.
    fs::create_directory(WorkListFile(Lists::CalcList) + "~");
    bool stayedOpen = false;
    EXPECT_FALSE(RunWith([&](HWND d) {
        Type(d, IdDescription, "geht verloren");
        // The failed OK leaves the dialog open with the typed text, and the user can still leave
        // by Abbruch.
        Press(d, IDOK);
        stayedOpen = IsWindowVisible(d);
        EXPECT_EQ(Text(d, IdDescription), "geht verloren");
        Press(d, IDCANCEL);
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages, (std::vector<Seen>{{"Fehler beim Speichern!", kTitle}}));
    EXPECT_EQ(ReadAllBytes(WorkListFile(Lists::CalcList)), before);
    EXPECT_EQ(List(Lists::CalcList).Changed, 0) << "the emptied list is never written over the file";
    fs::remove(WorkListFile(Lists::CalcList) + "~");
    // With the obstacle gone, Save could write again. The list file must then receive the old
    // entries from the work file, not the list that the dialog left empty in memory.
    ASSERT_TRUE(manager->Save());
    EXPECT_EQ(ReadAllBytes(ListFile(Lists::CalcList)), before);
}

// Each statement is typed and tested; the record and the current values stay.
TEST_F(CalcDialog, TestRunsTheTypedStatementOnTheCurrentRecordAndReports)
{
    // In the first and third rows the statement assigns to fields and succeeds, yet the values
    // must be as before afterwards, even with the GeheZu call between two assignments. The second
    // row fails during evaluation, the third column of the last checks the selection.
    struct Case {
        const char* statement;
        Seen message;
        int selectedFrom = -1;   // the character selected after a parse error
    };
    const Case cases[] = {
        {"Betrag := 99; Betrag;", {"Es ist kein Fehler aufgetreten!", kTitle}},
        {"Farbe := \"gelb\";", {"Auswertungsfehler: Zuweisung an schreibgesch\xFCtztes Feld", kTitle}},
        {"!Betrag;", {"Parserfehler: illegales Zeichen", "Zeichenkette: '!'"}, 0},
        {"Name := \"x\"; GeheZu(2); Name := \"y\";", {"Es ist kein Fehler aufgetreten!", kTitle}},
    };
    const std::string name = manager->Values[calc_document::Name].Text.str();
    const std::string amount = manager->Values[calc_document::Amount].Text.str();
    for (const Case& c : cases) {
        messages.clear();
        // Declared outside the callback because the selection is read while the control exists but
        // checked after the dialog has closed.
        DWORD from = 0, to = 0;
        EXPECT_FALSE(RunWith([&](HWND d) {
            Type(d, IdStatement, c.statement);
            Press(d, IdTest);
            SendDlgItemMessageA(d, IdStatement, EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                                reinterpret_cast<LPARAM>(&to));
            EXPECT_EQ(GetFocus(), GetDlgItem(d, IdStatement));
            Press(d, IDCANCEL);
        })) << c.statement;
        EXPECT_EQ(messages, std::vector<Seen>{c.message}) << c.statement;
        if (c.selectedFrom >= 0) {
            EXPECT_EQ(from, DWORD(c.selectedFrom)) << c.statement;
            EXPECT_EQ(to, DWORD(c.selectedFrom + 1)) << c.statement;
        }
        EXPECT_EQ(manager->Values[calc_document::Name].Text, name.c_str()) << c.statement;
        EXPECT_EQ(manager->Values[calc_document::Amount].Text, amount.c_str()) << c.statement;
    }
    // The checks in the loop look at the values in memory. Opening again shows whether the 99
    // assigned to Betrag got into the stored record.
    Open();
    EXPECT_EQ(manager->Values[calc_document::Amount].Text, amount.c_str()) << "the record was not written";
}

TEST_F(CalcDialog, ThePickersInsertExactlyTheirTextAtTheCaret)
{
    // The hyphen is missing from the name in the picker, LieblingsFarbe. The title has to be set
    // before the dialog opens and fills its list.
    std::snprintf(manager->Head.Layouts[calc_document::Colour].Title, FieldTitleSize, "Lieblings-Farbe");
    EXPECT_FALSE(RunWith([](HWND d) {
        Names operators = Items(d, IdOperators);
        // The sum is 67, and its parts give the positions used below: operators at 0 to 24, words
        // at 25 to 31, functions at 32 to 49, Feld at 50, constants at 51 to 53, the rest from 54.
        ASSERT_EQ(operators.size(), 25u + 7 + 18 + 1 + 3 + 13);
        EXPECT_EQ(Names(operators.begin(), operators.begin() + 3), (Names{"*=", "=", "<>"}));
        EXPECT_EQ(operators[15], "? :");
        EXPECT_EQ(operators[24], "global var");
        EXPECT_EQ(Names(operators.begin() + 25, operators.begin() + 32),
                  (Names{"und", "oder", "nicht", "wenn dann", "sonst", "solange mache", "wiederhole bis"}));
        EXPECT_EQ(operators[32], "abs");
        EXPECT_EQ(operators[49], "tan");
        EXPECT_EQ(Names(operators.begin() + 50, operators.begin() + 54), (Names{"Feld", "PI", "CR", "TAB"}));
        EXPECT_EQ(operators[54], "AbbruchMitEscape");
        EXPECT_EQ(operators.back(), "AktDatum");
        EXPECT_EQ(std::count(operators.begin(), operators.end(), "FeldInhalt"), 0);
        EXPECT_EQ(Selected(d, IdOperators), "*=");
        EXPECT_EQ(Items(d, IdFields),
                  (Names{"Aktiv", "Betrag", "Brief", "Foto", "Geboren", "LieblingsFarbe", "Name"}));
        EXPECT_EQ(Selected(d, IdFields), "Aktiv");

        Type(d, IdStatement, "ab");
        // An empty selection at 1 puts the caret between a and b. Each insertion leaves the caret
        // behind its text, so the next one follows directly, and no blanks are added: "wenn dann"
        // and "LieblingsFarbe" run together.
        SendDlgItemMessageA(d, IdStatement, EM_SETSEL, 1, 1);
        Choose(d, IdOperators, "? :");
        Press(d, IdInsertOperator);
        EXPECT_EQ(Text(d, IdStatement), "a? :b");
        Choose(d, IdOperators, "wenn dann");
        Press(d, IdInsertOperator);
        Choose(d, IdFields, "LieblingsFarbe");
        Press(d, IdInsertField);
        EXPECT_EQ(Text(d, IdStatement), "a? :wenn dannLieblingsFarbeb");
        Press(d, IDCANCEL);
    }));
}

TEST_F(CalcDialog, ADocumentWithoutFieldsHasAnEmptyFieldPicker)
{
    // The picker offers only fields whose layout is in use. With none left nothing can be
    // selected, and the insert button must leave the statement alone.
    for (auto& layout : manager->Head.Layouts)
        layout.InUse = 0;
    EXPECT_FALSE(RunWith([](HWND d) {
        EXPECT_EQ(Items(d, IdFields), Names{});
        Type(d, IdStatement, "x");
        Press(d, IdInsertField);
        EXPECT_EQ(Text(d, IdStatement), "x");
        Press(d, IDCANCEL);
    }));
}

TEST_F(CalcDialog, SavedQueriesHaveTheirOwnList)
{
    EXPECT_TRUE(RunWith([](HWND d) {
        Type(d, IdTitle, "Meier");
        Type(d, IdStatement, "Name = \"Meier\";");
        Press(d, IDOK);
    }, Lists::QueryList));
    EXPECT_EQ(ReadAllBytes(WorkListFile(Lists::CalcList)), Bytes{});
    EXPECT_EQ(ReadStored(WorkListFile(Lists::QueryList)).entries,
              (std::vector<Stored>{{"Meier", "", "Name = \"Meier\";"}}));
}

// The search dialog's "Suche sichern" drives the dialog without showing it:
// a title and AddEntry, the texts and the focus moves through them, OK.
TEST_F(CalcDialog, ADialogDrivenWithoutBeingShownSavesAQuery)
{
    // Returns whether AddEntry accepted the title. The title must be in its control before that
    // call, while statement and description are filled afterwards because they belong to the new
    // entry. A refused title, empty or already present, skips both the texts and OK.
    auto save = [&](const char* title, const char* statement, const char* description) {
        TKLXCalcMapDialog dialog(&parent, *manager, List(Lists::QueryList), 0);
        EXPECT_TRUE(dialog.Create());
        HWND d = dialog.GetHandle();
        SetDlgItemTextA(d, IdTitle, title);
        bool added = dialog.AddEntry();
        if (added) {
            SetDlgItemTextA(d, IdStatement, statement);
            SetDlgItemTextA(d, IdDescription, description);
            // SetDlgItemTextA does not move the focus, so the moves are made by hand: the texts
            // pass to the entry as their controls are left. The last move, to the dialog itself,
            // takes the focus off the description before CmOk saves.
            SetFocus(GetDlgItem(d, IdStatement));
            SetFocus(GetDlgItem(d, IdDescription));
            SetFocus(d);
            dialog.CmOk();
        }
        // A refused title leaves the window in place, and it must be destroyed here. After a
        // successful OK the handle may already be gone, hence the test.
        if (dialog.GetHandle())
            dialog.Destroy();
        return added;
    };
    EXPECT_TRUE(save("Meier", "Name = \"Meier\";", "alle Meier"));
    EXPECT_FALSE(save("Meier", "Name = \"Huber\";", "nicht gesichert")) << "a title that exists stops the drive";
    EXPECT_FALSE(save("", "Name;", "ohne Titel"));
    EXPECT_EQ(messages, (std::vector<Seen>{{"Der Titel existiert bereits!", kTitle}, {"Ung\xFCltiger Titel!", kTitle}}));
    EXPECT_EQ(ReadStored(WorkListFile(Lists::QueryList)).entries,
              (std::vector<Stored>{{"Meier", "alle Meier", "Name = \"Meier\";"}}))
        << "the other query is not overwritten, and no empty entry is added";
    EXPECT_EQ(List(Lists::QueryList).WorkEntry.Title, "Meier");
}

} // namespace
