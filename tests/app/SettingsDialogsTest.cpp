// The settings dialogs of a document as the user meets them through the
// record view's menu: general settings (description, password, duplicates,
// record step, grid), memory settings, sort order and tab order. Each is
// answered through its controls; the document's header, the program
// settings and the files on disk are read back.
#include "DocumentFixture.h"

#include "app/GeneralOptionsDialog.h"
#include "app/MemoryOptionsDialog.h"
#include "app/RecordSortDialog.h"
#include "app/TabsDialog.h"
#include "framework/ControlBar.h"
#include "framework/InputDialog.h"
#include "views/fields/FieldView.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>

namespace {

// The values double as indexes: they pick the entry in Values, are stored as sort keys in
// SortOrder.field and are added to FieldViewIdBase to find a field's control. Name must stay 0,
// Amount 1 and Born 2.
enum Field { Name, Amount, Born };

// One record as a test states it. The date field has no member here because MakeDocument leaves it
// empty in every record.
struct Person {
    const char* name;
    const char* amount;
};

// A document of three fields (Name, Betrag, Geboren) sorted by name, with
// the given records and, when given, an active password.
std::string MakeDocument(const char* file, const std::vector<Person>& people, const char* password = nullptr)
{
    const std::string path = FreshDocumentPath(file);
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    // When the open fails the caller still gets the path and no other sign, so the failure
    // surfaces in the checks of the test itself.
    if (!manager.Open(nullptr))
        return path;
    LayOutField(manager, Name, FieldText, "Name", TRect(100, 20, 300, 44));
    LayOutField(manager, Amount, FieldNumber, "Betrag", TRect(100, 60, 300, 84));
    LayOutField(manager, Born, FieldDate, "Geboren", TRect(100, 100, 300, 124));
    manager.CollectUsedFields();
    for (const Person& person : people) {
        // Values is one set of field buffers used again for each record. All three are assigned in
        // every round, so nothing of the previous person is carried over.
        manager.Values[Name].Text = person.name;
        manager.Values[Amount].Text = person.amount;
        manager.Values[Born].Text = "";
        // The order of the records comes from the sort by name and not from this position: Zander,
        // Albers, Meier appended in turn are read back as Albers, Meier, Zander.
        std::int32_t position = 0;
        manager.AppendRecord(position, true);
    }
    // The flag and the text belong together: the flag switches the protection on, the text is what
    // the prompt must be answered with. A password longer than the array is cut so that its
    // terminating zero still fits.
    if (password) {
        manager.Head.Header.PasswordActive = 1;
        std::snprintf(reinterpret_cast<char*>(manager.Head.Header.Password), sizeof manager.Head.Header.Password,
                      "%s", password);
    }
    // The header was filled by plain assignments, which tell the owner nothing, so the document is
    // marked as changed by hand before it is saved.
    owner.SetDirty(true);
    manager.Save();
    return path;
}

// The names of the records in index order, as the document's own reader
// finds them on disk.
std::vector<std::string> NamesOnDisk(const std::string& path, const char* password = nullptr)
{
    // A new owner and manager read the file afresh, so the result shows what was written and not
    // what the running program holds in memory.
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    std::vector<std::string> names;
    if (password)
        return names;
    if (!manager.Open(nullptr))
        return names;
    // A record that cannot be read is left out, which makes the list shorter and the comparison in
    // the test fail.
    for (std::int32_t i = 0; i < manager.RecordCount(); ++i)
        if (manager.ReadRecord(i, false))
            names.push_back(manager.Values[Name].Text.c_str());
    return names;
}

// Reads at most 511 characters. A missing control gives an empty string, because the buffer starts
// empty and stays so when the call fails.
std::string TextOf(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// A control that does not exist answers 0, which is the same as unchecked. An expected false
// therefore does not prove that the control is there.
bool Checked(HWND dialog, int id)
{
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Runs the dialog's messages (and the modal boxes they open) for a while,
// as its own loop would.
void PumpDialog(HWND dialog, DWORD milliseconds = 200)
{
    const DWORD end = GetTickCount() + milliseconds;
    // The time is looked at between rounds only. A message that opens a modal box runs that box's
    // loop inside the dispatch, so the call may take longer than asked. It ends early once the
    // dialog is gone.
    while (GetTickCount() < end && IsWindow(dialog)) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // IsDialogMessageA must see each message first: it turns Enter into the command of the
            // default button and Tab into a move of the focus. Only what it leaves over is
            // translated and dispatched.
            if (!IsDialogMessageA(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        Sleep(10);
    }
}

// The dialog painted as it is now.
void Shot(HWND dialog, const char* name)
{
    // RDW_UPDATENOW with RDW_ALLCHILDREN makes the dialog and its controls paint before the call
    // returns, so the picture holds the values set just before.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SaveWindowShot(dialog, name);
}

// A key as the keyboard gives it to the focused control.
void PressKey(HWND control, UINT key)
{
    // The keys are posted, not sent, so that they pass through the message loop and
    // IsDialogMessageA. A sent Enter would go straight to the edit and never become OK. The caller
    // has to pump afterwards.
    PostMessageA(control, WM_KEYDOWN, key, 1);
    PostMessageA(control, WM_KEYUP, key, 0xC0000001);
}

// The fixture of these tests. A test registers a handler for a dialog and then gives the menu
// command; the handler runs while the dialog is open, and what it recorded is checked after the
// command.
class SettingsDialogs : public DocumentApp {
protected:

    // Opens the document from the command line; the password prompt and
    // the confirmations take the queued texts ("" cancels).
    void Open(const std::string& path)
    {
        answers.On(TInputDialog::TemplateId, [this](HWND dialog) {
            prompts.push_back(TextOf(GetDlgItem(dialog, TInputDialog::PromptId)));
            // An empty queue cancels as well, so a prompt that a test did not expect is recorded
            // and closed instead of waiting for input.
            if (typed.empty() || typed.front().empty()) {
                // Only an "" entry is removed here; with an empty queue there is nothing to pop,
                // and popping would be undefined.
                if (!typed.empty())
                    typed.pop_front();
                DialogAnswers::Click(dialog, IDCANCEL);
                return;
            }
            // One text is used up for each prompt. With {"falsch", ""} the first prompt gets
            // "falsch" and OK, the second gets Cancel.
            SetDlgItemTextA(dialog, TInputDialog::EditId, typed.front().c_str());
            typed.pop_front();
            DialogAnswers::Click(dialog, IDOK);
        });
        answers.OnMessageBox([this](const std::string& text, const std::string&) {
            shown.push_back(text);
            // The member is read when the box appears, so a test can change messageAnswer after
            // Open without registering the handler again.
            return messageAnswer;
        });
        // The handlers above must be in place before the start, because a protected document asks
        // for its password while it is being opened.
        Start(path.c_str());
        ASSERT_NE(View(), nullptr);
    }
    // This is the live header and not a copy. Tests write into it to prepare a state, and such a
    // plain assignment does not mark the document as changed.
    KLXFileHeader& Header() const { return View()->GetKartolixDocument().DataManager().Head.Header; }
    bool Dirty() const { return View()->GetDocument().IsDirty(); }
    std::string Password() const
    {
        // The length is bounded by the array, so a password that fills it completely, without a
        // terminating zero, is still read correctly.
        return std::string(reinterpret_cast<const char*>(Header().Password),
                           strnlen(reinterpret_cast<const char*>(Header().Password), sizeof Header().Password));
    }

    DialogAnswers answers;
    std::deque<std::string> typed;
    // Both lists grow over the whole test. A test that checks a single step clears them before it.
    std::vector<std::string> prompts, shown;
    int messageAnswer = IDOK;
};

// Compared with the whole message, so the letters beyond ASCII are written as bytes of the Windows
// code page and do not depend on the encoding of the source.
const std::string TooShort = "Passwort ung\xFCltig!\nDas Passwortfeld mu\xDF mindestens 4 Zeichen enthalten!";
const std::string Confirm = "Geben Sie zur Kontrolle d. Passwort nochmals ein!";

TEST_F(SettingsDialogs, GeneralSettingsShowTheDocumentAndTheProgram)
{
    Open(MakeDocument("Allgemein.klx", {{"Meier", "1"}}));
    // Set after Open, because the start of the program loads its settings and would replace these
    // values with its own.
    ProgramSettings().GridWidth = 12;
    ProgramSettings().GridUse = 1;
    std::snprintf(Header().Description, sizeof Header().Description, "Kunden");
    Header().RecordStep = 7;
    answers.On(TAllgemOptDialog::ResourceName, [&](HWND dialog) {
        EXPECT_EQ(TextOf(dialog), "Allgemeine Einstellungen");
        EXPECT_EQ(TextOf(GetDlgItem(dialog, 101)), "Kunden");
        EXPECT_EQ(TextOf(GetDlgItem(dialog, 104)), "7");
        EXPECT_EQ(TextOf(GetDlgItem(dialog, 107)), "12");
        EXPECT_TRUE(Checked(dialog, 103)) << "no password";
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, 102)));
        EXPECT_TRUE(Checked(dialog, 108));
        Shot(dialog, "test_app_settings_general");
        // The controls write to two places: 101, 104 and 105 belong to the document's header, 107
        // and 108 to the program settings. All of them are changed here so that both places are
        // covered.
        DialogAnswers::TypeText(GetDlgItem(dialog, 101), "Lieferanten");
        DialogAnswers::TypeText(GetDlgItem(dialog, 104), "25");
        DialogAnswers::TypeText(GetDlgItem(dialog, 107), "20");
        // The box was checked for GridUse 1, so one click turns it off and OK stores 0.
        DialogAnswers::Click(dialog, 108);
        DialogAnswers::Click(dialog, 105);
        DialogAnswers::Click(dialog, IDOK);
    });
    // The handler runs inside Pick, so the old value has to be taken before it. The test does not
    // set a starting value and only expects the opposite of what it found.
    const bool duplicates = Header().AllowDuplicates;
    Pick(140);
    EXPECT_STREQ(Header().Description, "Lieferanten");
    EXPECT_EQ(Header().RecordStep, 25);
    EXPECT_EQ(bool(Header().AllowDuplicates), !duplicates);
    EXPECT_EQ(ProgramSettings().GridWidth, 20);
    EXPECT_EQ(ProgramSettings().GridUse, 0);
    EXPECT_TRUE(Dirty());
    EXPECT_TRUE(shown.empty());
}

// A refused value leaves everything as it was: a grid width of 0 would
// keep the mask editor's grid painting for ever.
TEST_F(SettingsDialogs, RefusedValuesWriteNothing)
{
    Open(MakeDocument("Raster.klx", {{"Meier", "1"}}));
    ProgramSettings().GridWidth = 12;
    Header().RecordStep = 7;
    // Each row breaks one control and keeps the others valid. For the record step, values too
    // small and too large are tried: 0 and 32001 are refused, where 25 is accepted in the test
    // above.
    const struct {
        int id;
        const char* text;
    } refused[] = {{107, "0"}, {104, "0"}, {104, "32001"}};
    for (const auto& value : refused) {
        shown.clear();
        answers.On(TAllgemOptDialog::ResourceName, [&](HWND dialog) {
            // The description is valid and still must not reach the header. This shows that all
            // values are checked before the first one is written.
            DialogAnswers::TypeText(GetDlgItem(dialog, 101), "Anders");
            DialogAnswers::TypeText(GetDlgItem(dialog, value.id), value.text);
            DialogAnswers::Click(dialog, IDOK);
            // Gives the refusal time to appear and be answered before the dialog is checked for
            // being still open.
            PumpDialog(dialog);
            EXPECT_TRUE(IsWindow(dialog)) << value.text << ": the dialog stays open";
            // The refused dialog is still in its modal loop; without Cancel that loop would not
            // end and the checks below would not be reached.
            DialogAnswers::Click(dialog, IDCANCEL);
        });
        Command(140);
        app->PumpWaitingMessages();
        EXPECT_EQ(shown.size(), 1u) << value.text << ": the refusal is shown";
        EXPECT_EQ(ProgramSettings().GridWidth, 12) << value.text;
        EXPECT_EQ(Header().RecordStep, 7) << value.text;
        EXPECT_STREQ(Header().Description, "") << value.text;
    }
}

TEST_F(SettingsDialogs, AShortPasswordIsRefusedWithoutRemovingTheProtection)
{
    // Queued before Open, which uses it up at the document's own password prompt.
    typed = {"geheim"};
    Open(MakeDocument("Geheim.klx", {{"Meier", "1"}}, "geheim"));
    ASSERT_EQ(Header().PasswordActive, 1);
    // Leaving the edit with too few letters; then the dialog is cancelled.
    answers.On(TAllgemOptDialog::ResourceName, [&](HWND dialog) {
        EXPECT_FALSE(Checked(dialog, 103));
        EXPECT_EQ(TextOf(GetDlgItem(dialog, 102)), "geheim");
        DialogAnswers::TypeText(GetDlgItem(dialog, 102), "abc");
        // Taking the focus away from the edit is what starts the check of the password here; no
        // button is pressed.
        SetFocus(GetDlgItem(dialog, 104));
        PumpDialog(dialog);
        // Box 103 means "no password". The refusal sets it in the dialog alone; the header keeps
        // its flag and its text, as the checks after Cancel show.
        EXPECT_TRUE(Checked(dialog, 103)) << "switched off in the dialog";
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    Command(140);
    app->PumpWaitingMessages();
    // Comparing the whole list also proves that the refusal came once and was not repeated when
    // the dialog was cancelled.
    EXPECT_EQ(shown, std::vector<std::string>{TooShort});
    EXPECT_EQ(Header().PasswordActive, 1) << "Cancel keeps the protection";
    EXPECT_EQ(Password(), "geheim");

    // Enter in the edit: no focus change, the same check.
    shown.clear();
    answers.On(TAllgemOptDialog::ResourceName, [&](HWND dialog) {
        HWND edit = GetDlgItem(dialog, 102);
        DialogAnswers::TypeText(edit, "ab");
        // PumpDialog hands the key to IsDialogMessageA, which makes it the command of the default
        // button while the focus stays in the edit. The check must therefore run on OK as well as
        // on leaving the edit.
        PressKey(edit, VK_RETURN);
        PumpDialog(dialog);
        EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays open";
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    Command(140);
    app->PumpWaitingMessages();
    EXPECT_EQ(shown, std::vector<std::string>{TooShort});
    EXPECT_EQ(Header().PasswordActive, 1);
    EXPECT_EQ(Password(), "geheim");
}

TEST_F(SettingsDialogs, ANewPasswordIsConfirmed)
{
    typed = {"geheim"};
    Open(MakeDocument("Neu.klx", {{"Meier", "1"}}, "geheim"));
    ASSERT_EQ(Header().PasswordActive, 1);
    // Runs the dialog once with the given password and OK. The prompts are cleared first, so each
    // step sees its own; the message boxes are not, so the last check covers all three steps.
    const auto change = [&](const char* password) {
        answers.On(TAllgemOptDialog::ResourceName, [password](HWND dialog) {
            DialogAnswers::TypeText(GetDlgItem(dialog, 102), password);
            DialogAnswers::Click(dialog, IDOK);
        });
        prompts.clear();
        Command(140);
        app->PumpWaitingMessages();
    };
    // A wrong confirmation asks again; Cancel keeps the old password, protected.
    typed = {"falsch", ""};
    // "falsch" does not match "anders1", so the same prompt comes a second time and takes the
    // empty text, which cancels it.
    change("anders1");
    EXPECT_EQ(prompts, (std::vector<std::string>{Confirm, Confirm}));
    EXPECT_EQ(Password(), "geheim");
    EXPECT_EQ(Header().PasswordActive, 1);
    // Confirmed: the new one.
    typed = {"anders1"};
    change("anders1");
    EXPECT_EQ(prompts, std::vector<std::string>{Confirm});
    EXPECT_EQ(Password(), "anders1");
    EXPECT_EQ(Header().PasswordActive, 1);
    // Unchanged: nothing asked.
    change("anders1");
    // The queue is empty by now, so a prompt that came all the same would have been cancelled and
    // recorded here.
    EXPECT_TRUE(prompts.empty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(SettingsDialogs, MemorySettingsFollowTheSlider)
{
    // Sizes are in bytes, proposals in thousands of bytes. Sizes under 64000 count as 64000, and
    // 64 * 11 / 10 gives 70 in whole numbers; 200000 gives 200 * 11 / 10 = 220.
    const struct {
        std::int64_t size;
        std::int32_t kb;
    } proposals[] = {{10000, 70}, {64000, 70}, {200000, 220}, {500000, 550}, {0, 70}};
    for (const auto& p : proposals)
        EXPECT_EQ(TMemOptionDialog::ProposedBudget(p.size), p.kb) << p.size;

    Open(MakeDocument("Speicher.klx", {{"Meier", "1"}}));
    // The header holds bytes and the dialog shows thousands, so 300000 appears as "300" and 64000
    // as "64".
    Header().IndexBudget = 300000;
    Header().BufferSize = 64000;
    long proposed = 0;
    answers.On(TMemOptionDialog::ResourceId, [&](HWND dialog) {
        EXPECT_EQ(TextOf(GetDlgItem(dialog, 100)), "300");
        EXPECT_EQ(TextOf(GetDlgItem(dialog, 101)), "64");
        HWND slider = GetDlgItem(dialog, TMemOptionDialog::SliderId);
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(GetDlgItem(dialog, TMemOptionDialog::SliderPlaceId), nullptr) << "the slider took its place";
        // TBM_SETPOS moves the slider without telling the dialog. It is therefore put one step
        // short of the goal, and a real key takes it from 511 to 512, with the notification that
        // updates the edit.
        SendMessageA(slider, TBM_SETPOS, TRUE, 511);
        SetFocus(slider);
        PressKey(slider, VK_RIGHT);
        PumpDialog(dialog);
        EXPECT_EQ(TextOf(GetDlgItem(dialog, 101)), "512");
        DialogAnswers::Click(dialog, TMemOptionDialog::ProposalId);
        // The size is asked for while the dialog is open, so that it is the size the proposal was
        // computed from. The query needs no read access, so the program's own open handle is not
        // in the way.
        WIN32_FILE_ATTRIBUTE_DATA index;
        ASSERT_TRUE(GetFileAttributesExA(
            View()->GetKartolixDocument().DataManager().Path(TKLXFileDataManager::IndexWorkPath).c_str(),
            GetFileExInfoStandard, &index));
        // The division by 1000 comes first and drops the rest: an index of 70999 bytes gives 70 *
        // 11 / 10 = 77. The value is kept outside the handler for the check of the header.
        proposed = std::max<long>(index.nFileSizeLow, 64000) / 1000 * 11 / 10;
        EXPECT_EQ(TextOf(GetDlgItem(dialog, 100)), std::to_string(proposed)) << "a tenth above the index file";
        // This click takes WriteBehind out of the buffer flags, as the header shows after OK.
        DialogAnswers::Click(dialog, 103);
        Shot(dialog, "test_app_settings_memory");
        DialogAnswers::Click(dialog, IDOK);
    });
    Pick(121);
    EXPECT_EQ(Header().BufferSize, 512000);
    EXPECT_EQ(Header().IndexBudget, proposed * 1000);
    // The new size must reach the buffer in use as well as the header; otherwise it would count
    // only from the next open.
    EXPECT_EQ(View()->GetKartolixDocument().DataManager().RecordBuffer.Size(), 512000);
    EXPECT_FALSE(Header().BufferFlags & BufferFlag::WriteBehind);
    EXPECT_TRUE(Dirty());
}

// Returns the index of the selected entry and its text. Without a selection the index is -1 and
// the title stays empty. CB_GETLBTEXT takes no length, so titles must be shorter than 64
// characters.
int ComboSelection(HWND dialog, int id, std::string& title)
{
    const int item = int(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
    char text[64] = "";
    SendDlgItemMessageA(dialog, id, CB_GETLBTEXT, item, LPARAM(text));
    title = text;
    return item;
}

// The search starts at -1 and so covers the whole list. CB_SETCURSEL sends no notification, so
// CBN_SELCHANGE is sent by hand, as it would come after a choice by the user.
void SelectTitle(HWND dialog, int id, const char* title)
{
    const int item = int(SendDlgItemMessageA(dialog, id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(title)));
    SendDlgItemMessageA(dialog, id, CB_SETCURSEL, item, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), LPARAM(GetDlgItem(dialog, id)));
}

TEST_F(SettingsDialogs, TheSortOrderRebuildsTheDocument)
{
    const std::string path =
        MakeDocument("Sortiert.klx", {{"Zander", "1"}, {"Albers", "3"}, {"Meier", "2"}});
    // Makes sure of the starting order, so that the reversed order at the end can only come from
    // the new sort key.
    ASSERT_EQ(NamesOnDisk(path), (std::vector<std::string>{"Albers", "Meier", "Zander"}));
    Open(path);
    // Unchanged: no question.
    answers.On(TRecordSortDialog::ResourceId, [&](HWND dialog) {
        std::string title;
        ComboSelection(dialog, 100, title);
        EXPECT_EQ(title, "Name");
        EXPECT_EQ(SendDlgItemMessageA(dialog, 100, CB_GETCOUNT, 0, 0), 3);
        // Box 200 is checked while the first key is not descending. Clicking it in the next step
        // is the change of direction.
        EXPECT_TRUE(Checked(dialog, 200));
        Shot(dialog, "test_app_settings_sort");
        DialogAnswers::Click(dialog, IDOK);
    });
    Pick(120);
    EXPECT_TRUE(shown.empty());

    // A changed direction, cancelled at the question: the old order.
    answers.On(TRecordSortDialog::ResourceId, [&](HWND dialog) {
        DialogAnswers::Click(dialog, 200);
        DialogAnswers::Click(dialog, IDOK);
    });
    messageAnswer = IDCANCEL;
    Pick(120);
    EXPECT_EQ(shown.size(), 1u);
    // The header must hold the old direction again, because the records on disk are still in that
    // order.
    EXPECT_EQ(Header().SortOrder.descending[0], 0);

    // By amount, agreed: reorganised and saved in the new order.
    answers.On(TRecordSortDialog::ResourceId, [&](HWND dialog) {
        SelectTitle(dialog, 100, "Betrag");
        DialogAnswers::Click(dialog, IDOK);
    });
    messageAnswer = IDOK;
    shown.clear();
    Pick(120);
    EXPECT_EQ(shown, std::vector<std::string>{
                         "Die Sortieroption hat sich ge\xE4ndert, es ist eine Neusortierung notwendig!"});
    EXPECT_EQ(Header().SortOrder.field[0], Amount);
    // After the rebuild the view stands on the first record of the new order, and all three
    // records are still counted.
    EXPECT_EQ(std::string(ProgramObjects().RecordText->GetText()), "Satz Nr. 1 von 3");
    // The order is read back from the file by a separate reader, so both commands and a pump come
    // before NamesOnDisk opens it.
    Pick(24333);
    Pick(24339);
    PumpFor(200);
    // The amounts 1, 2, 3 give exactly the reverse of the order by name, so a document left
    // unsorted cannot pass.
    EXPECT_EQ(NamesOnDisk(path), (std::vector<std::string>{"Zander", "Meier", "Albers"}));
}

// Agreed, but the rebuild cannot make its files: the user hears so and the
// document is no longer editable or savable.
TEST_F(SettingsDialogs, AFailedRebuildIsReported)
{
    const std::string path = MakeDocument("Umsortiert.klx", {{"Zander", "1"}, {"Albers", "3"}});
    Open(path);
    char temp[MAX_PATH] = "";
    // The environment belongs to the whole process, so the value is kept and put back for the
    // tests that follow.
    GetEnvironmentVariableA("TMP", temp, sizeof temp);
    answers.On(TRecordSortDialog::ResourceId, [&](HWND dialog) {
        DialogAnswers::Click(dialog, 200);
        DialogAnswers::Click(dialog, IDOK);
    });
    messageAnswer = IDOK;
    // Replaces the handler set in Open. The directory becomes invalid only at the question, so
    // opening the document still works and the rebuild is the step that fails.
    answers.OnMessageBox([&](const std::string& text, const std::string&) {
        shown.push_back(text);
        // No room for the new files from now on.
        SetEnvironmentVariableA("TMP", "C:\\kein\\Verzeichnis\\");
        SetEnvironmentVariableA("TEMP", "C:\\kein\\Verzeichnis\\");
        return IDOK;
    });
    Pick(120);
    // Restored before the first ASSERT, which could leave the test and skip it.
    SetEnvironmentVariableA("TMP", temp);
    SetEnvironmentVariableA("TEMP", temp);
    ASSERT_EQ(shown.size(), 2u);
    // rfind with position 0 is a test for the beginning, so the rest of the message is free to
    // change.
    EXPECT_EQ(shown[1].rfind("Die Reorganisation ist fehlgeschlagen", 0), 0u) << shown[1];
    EXPECT_EQ(View()->GetKartolixDocument().DataManager().OpenStatus, TKLXFileDataManager::StatusReorganizeFailed);
    EXPECT_FALSE(Enabled(117)) << "no more records inserted";
    EXPECT_FALSE(Enabled(120));
}

TEST_F(SettingsDialogs, ASortKeyOnAFieldNoLongerInUseShowsTheFirstField)
{
    Open(MakeDocument("Frei.klx", {{"Meier", "1"}}));
    // Only the fields 0 to 2 are in use in this document, so key 40 has no entry in the combo box.
    Header().SortOrder.field[1] = 40;
    answers.On(TRecordSortDialog::ResourceId, [&](HWND dialog) {
        std::string title;
        ComboSelection(dialog, 101, title);
        EXPECT_EQ(title, "Name");
        DialogAnswers::Click(dialog, IDOK);
    });
    // Agrees to the question about sorting again, should OK lead to one.
    messageAnswer = IDOK;
    Pick(120);
    // OK stores what the box showed, so the stale key 40 is replaced by 0.
    EXPECT_EQ(Header().SortOrder.field[1], Name);
}

// Returns the list as shown, top line first. LB_GETTEXT takes no length, so a line must be shorter
// than 256 characters.
std::vector<std::string> ListLines(HWND dialog)
{
    std::vector<std::string> lines;
    const int count = int(SendDlgItemMessageA(dialog, TTabsDialog::ListId, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        SendDlgItemMessageA(dialog, TTabsDialog::ListId, LB_GETTEXT, i, LPARAM(text));
        lines.push_back(text);
    }
    return lines;
}

// LB_SETCURSEL sends no notification. Without the LBN_SELCHANGE sent here the dialog would keep
// the buttons and the number of the line selected before.
void SelectLine(HWND dialog, int line)
{
    SendDlgItemMessageA(dialog, TTabsDialog::ListId, LB_SETCURSEL, line, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(TTabsDialog::ListId, LBN_SELCHANGE),
                 LPARAM(GetDlgItem(dialog, TTabsDialog::ListId)));
}

TEST_F(SettingsDialogs, TheTabOrderChangesTheTabWalk)
{
    Open(MakeDocument("Tabs.klx", {{"Meier", "1"}}));
    // Cancel changes nothing.
    answers.On(TTabsDialog::ResourceId, [&](HWND dialog) {
        SelectLine(dialog, 2);
        DialogAnswers::Click(dialog, TTabsDialog::UpId);
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    Pick(106);
    // Field 2 is still at position 2 although it was moved in the dialog: the moves reach the
    // header only with OK.
    EXPECT_EQ(Header().TabOrder[2], 2);
    EXPECT_FALSE(Dirty());

    answers.On(TTabsDialog::ResourceId, [&](HWND dialog) {
        // The starting lines are kept as a reference for the order after each move.
        const std::vector<std::string> lines = ListLines(dialog);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].rfind("Feld-Nr.: 1", 0), 0u) << lines[0];
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, TTabsDialog::UpId))) << "the first line";
        SelectLine(dialog, 2);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, TTabsDialog::DownId))) << "the last line";
        EXPECT_EQ(TextOf(GetDlgItem(dialog, TTabsDialog::NumberId)), "3");
        DialogAnswers::Click(dialog, TTabsDialog::UpId);
        EXPECT_EQ(ListLines(dialog)[1], lines[2]);
        // The selection goes with the moved line, so the same button moves it on: from A, B, C to
        // A, C, B and then to C, A, B.
        DialogAnswers::Click(dialog, TTabsDialog::UpId);
        EXPECT_EQ(ListLines(dialog), (std::vector<std::string>{lines[2], lines[0], lines[1]}));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, TTabsDialog::UpId)));
        Shot(dialog, "test_app_settings_tabs");
        DialogAnswers::Click(dialog, IDOK);
    });
    Pick(106);
    EXPECT_TRUE(Dirty());
    // Tab from Geboren now goes to Name, from Name to Betrag.
    HWND view = View()->GetHandle();
    // SendInput delivers its keys to the window in the foreground and not to a given handle, so
    // the main window has to be there first.
    SetForegroundWindow(Main());
    // Each row is a starting field and the field expected after one Tab, following the new order
    // Born, Name, Amount.
    const Field walk[][2] = {{Born, Name}, {Name, Amount}};
    for (const auto& step : walk) {
        SetFocus(GetDlgItem(view, FieldViewIdBase + step[0]));
        // Real key presses go through the program's own message loop, which is what carries out
        // the walk; PumpFor lets it run before the focus is checked.
        INPUT keys[2] = {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = VK_TAB;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
        PumpFor(100);
        EXPECT_EQ(GetFocus(), GetDlgItem(view, FieldViewIdBase + step[1])) << step[0];
    }
}

} // namespace
