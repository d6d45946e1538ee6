// The prompts and long-operation helpers through which the program and
// its portable parts reach the user: the input dialog and its password
// mode, message boxes by string id, the progress gauge, the stop test, and
// the common-dialog wrappers.
#include "AppTestUtil.h"

#include "app/CommonDialogs.h"
#include "app/UserAbort.h"
#include "framework/Gauge.h"
#include "framework/InputDialog.h"
#include "framework/StatusBar.h"
#include "storage/utils/Host.h"

namespace {

// The program is started for each test, because the host, the status bar and the gauge are reached
// through the running application.
class Dialogs : public RunningApp {
protected:
    void SetUp() override { Start(); }
    int Progress() const { return ProgramObjects().Progress->GetValue(); }
};

struct InputSeen {
    std::string shown;  // the edit's text after typing
    char passwordChar = 0;
};

// Types into the input dialog and presses OK.
DialogAnswers::Answer TypeAndConfirm(const std::string& typed, InputSeen& seen)
{
    // The typed text is copied, since the answer runs after this function has returned. The result
    // is held by reference, so the caller's InputSeen must outlive the dialog.
    return [typed, &seen](HWND dialog) {
        HWND edit = GetDlgItem(dialog, TInputDialog::EditId);
        DialogAnswers::TypeText(edit, typed);
        char text[64] = "";
        GetWindowTextA(edit, text, sizeof text);
        seen.shown = text;
        // An edit without password mode answers 0 here, which tells the two kinds of prompt apart.
        seen.passwordChar = char(SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0));
        SaveWindowShot(dialog, "test_app_dialogs_input_dialog");
        DialogAnswers::Click(dialog, IDOK);
    };
}

TEST_F(Dialogs, ThePasswordPromptTakesOnlyLettersAndDigitsShownAsStars)
{
    DialogAnswers answers;
    InputSeen seen;
    // The literal is split because \xE41 would be read as one longer hex escape. Space, comma and
    // umlaut are typed but must not arrive.
    answers.On(TInputDialog::TemplateId, TypeAndConfirm("ab c,\xE4" "1Z", seen));
    string password;
    ASSERT_TRUE(TheHost().InputText(nullptr, "Geben Sie das Passwort ein!", password, 11, true));
    EXPECT_EQ(password, "abc1Z");
    EXPECT_EQ(seen.passwordChar, '*');

    // The next prompt is an ordinary one.
    InputSeen next;
    // The space would be lost if the letters-and-digits filter of the password prompt were still
    // in force.
    answers.On(TInputDialog::TemplateId, TypeAndConfirm("12 Felder", next));
    string count;
    ASSERT_TRUE(TheHost().InputText(nullptr, "Anzahl der Felder:", count, 20, false));
    EXPECT_EQ(count, "12 Felder");
    EXPECT_EQ(next.passwordChar, 0);
}

TEST_F(Dialogs, ThePasswordPromptHoldsAtMostTenCharacters)
{
    DialogAnswers answers;
    InputSeen seen;
    answers.On(TInputDialog::TemplateId, TypeAndConfirm("abcdefghijklmn", seen));
    string password;
    // A size of 11 admits ten characters: of the 14 letters typed, a to j stay and k to n are
    // refused.
    ASSERT_TRUE(TheHost().InputText(nullptr, "Passwort", password, 11, true));
    EXPECT_EQ(password, "abcdefghij");
}

TEST_F(Dialogs, ACancelledPromptKeepsTheText)
{
    DialogAnswers answers;
    answers.On(TInputDialog::TemplateId, [](HWND dialog) { DialogAnswers::Click(dialog, IDCANCEL); });
    string text = "vorher";
    EXPECT_FALSE(TheHost().InputText("Titel", "Text:", text, 20, false));
    EXPECT_EQ(text, "vorher");
}

TEST_F(Dialogs, AMessageBoxByIdShowsItsTextUnderTheApplicationName)
{
    DialogAnswers answers;
    std::string caption;
    answers.OnMessageBox([&](const std::string&, const std::string& c) {
        caption = c;
        return IDNO;
    });
    EXPECT_EQ(MessageBoxById(2751, MB_YESNO), IDNO);
    EXPECT_EQ(answers.MessageBoxTexts(), (std::vector<std::string>{"Kritischer Fehler!"}));
    EXPECT_EQ(caption, "Kartolix Version 3.21");
    // The result 0 is none of the buttons' values, so a caller can tell that no box came up. The
    // count below stays at 1 because the answer was not called.
    EXPECT_EQ(MessageBoxById(65000, MB_OK), 0) << "no text, no box";
    EXPECT_EQ(answers.MessageBoxTexts().size(), 1u);
}

TEST_F(Dialogs, TheGaugeShowsTheProgressOnlyWhenThePercentageChanges)
{
    // The arguments are the total, the number done, and whether to start over.
    ShowProgress(0, 0, true);
    EXPECT_EQ(Progress(), 1) << "the gauge keeps to its range 1..100";
    ProgramObjects().StatusBar->SetHintText("Suche");
    ShowProgress(0, 5, false);
    EXPECT_STREQ(ProgramObjects().StatusBar->GetHintText(), "Suche") << "a total of 0 changes nothing";
    // 1 and 2 of 300 come to 0 percent and 3 to exactly 1 percent, yet the gauge reads 1 for all
    // of them, as it cannot go below its range.
    ShowProgress(300, 1, false);
    ShowProgress(300, 2, false);
    EXPECT_EQ(Progress(), 1);
    ShowProgress(300, 3, false);
    EXPECT_EQ(Progress(), 1);
    ShowProgress(300, 150, false);
    EXPECT_EQ(Progress(), 50);
    ShowProgress(300, 300, false);
    EXPECT_EQ(Progress(), 100);
    // Beyond 21 million records, done * 100 needs more than 32 bits.
    ShowProgress(30'000'000, 25'000'000, false);
    // 25000000 * 100 is 2500000000, above the signed 32-bit limit of 2147483647; divided by
    // 30000000 it gives 83.3, cut to 83.
    EXPECT_EQ(Progress(), 83);
    // Starting over also clears the hint text that was set above.
    ShowProgress(0, 0, true);
    EXPECT_EQ(Progress(), 1);
    EXPECT_STREQ(ProgramObjects().StatusBar->GetHintText(), "");
}

TEST_F(Dialogs, TheHostsProgressAndStatusTextReachTheStatusBar)
{
    TheHost().SetStatusText("Import l\xE4uft");
    EXPECT_STREQ(ProgramObjects().StatusBar->GetHintText(), "Import l\xE4uft");
    TheHost().SetProgress(40);
    EXPECT_EQ(Progress(), 40);
    // A progress of 0 acts as the reset: the gauge returns to 1 and the status text is cleared
    // with it.
    TheHost().SetProgress(0);
    EXPECT_EQ(Progress(), 1);
    EXPECT_STREQ(ProgramObjects().StatusBar->GetHintText(), "");
    SaveWindowShot(Main(), "test_app_dialogs_main_window");
}

TEST_F(Dialogs, EscOrEnterStopsALoopAndOtherKeysAreLost)
{
    // Messages left from the start of the program are used up first, otherwise the queue would not
    // be empty for the first check.
    Pump();
    std::uint16_t stop = 0;
    EXPECT_FALSE(CheckUserAbort(stop)) << "an empty queue";
    PostMessageA(Main(), WM_KEYDOWN, 'A', 0);
    // The return value says that a message was taken from the queue, while stop says whether it
    // was a stopping key. A loop must therefore look at stop, not at the result.
    EXPECT_TRUE(CheckUserAbort(stop));
    EXPECT_EQ(stop, 0);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE)) << "the key is dropped";
    for (WPARAM key : {WPARAM(VK_ESCAPE), WPARAM(VK_RETURN)}) {
        // The test clears stop itself, since CheckUserAbort only ever sets it; otherwise Enter
        // would seem to work because of the Esc before it.
        stop = 0;
        PostMessageA(Main(), WM_KEYDOWN, key, 0);
        EXPECT_TRUE(CheckUserAbort(stop));
        EXPECT_EQ(stop, 1) << key;
        EXPECT_FALSE(CheckUserAbort(stop));
        EXPECT_EQ(stop, 1) << "never cleared";
    }
    bool hostStop = false;
    PostMessageA(Main(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(TheHost().CheckUserAbort(hostStop));
    EXPECT_TRUE(hostStop);
}

// A pump that swallowed WM_QUIT inside a long operation would keep the main loop from ending. Each
// helper gets its own exit code, so the message found afterwards is surely the one just posted.
TEST_F(Dialogs, ThePumpsLeaveTheProgramsEndInTheQueue)
{
    Pump();
    PostQuitMessage(7);
    PaintPump();
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    PostQuitMessage(8);
    PumpMessages();
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 8u);
    PostQuitMessage(9);
    std::uint16_t stop = 0;
    // The quit message counts as a message seen, so the result is true, but it has to be in the
    // queue again afterwards.
    EXPECT_TRUE(CheckUserAbort(stop));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 9u);
}

TEST_F(Dialogs, TheFirstColourDialogOffersBlackAndFifteenGreys)
{
    const COLORREF* custom = CustomColors();
    // The first entry is nearly black, not 0; the others rise in steps of 16 from 16 to 240.
    EXPECT_EQ(custom[0], RGB(1, 1, 1));
    for (int k = 1; k < 16; ++k)
        EXPECT_EQ(custom[k], RGB(16 * k, 16 * k, 16 * k)) << k;
}

TEST_F(Dialogs, ACancelledCommonDialogKeepsTheCallersValue)
{
    DialogAnswers answers;
    // The common dialogs are answered through the same hook as message boxes, which is why three
    // texts are counted at the end.
    answers.OnMessageBox([](const std::string&, const std::string&) { return IDCANCEL; });
    COLORREF color = RGB(10, 20, 30);
    EXPECT_FALSE(SelectColor(frame, color));
    EXPECT_EQ(color, RGB(10, 20, 30));
    string name = "c:\\daten\\a.klx";
    EXPECT_FALSE(SelectFileName(frame, name, false, "Kartolix-Dateien (*.KLX)|*.KLX|", nullptr, 0));
    EXPECT_EQ(name, "c:\\daten\\a.klx");
    TFontData font;
    font.PointSize = 120;
    EXPECT_FALSE(SelectFont(frame, font));
    EXPECT_EQ(font.PointSize, 120);
    EXPECT_EQ(font.Flags, 0u);
    EXPECT_EQ(answers.MessageBoxTexts().size(), 3u) << "each dialog was shown";
}

TEST_F(Dialogs, TheDirectoryChooserGivesTheDirectoryWithItsBackslash)
{
    DialogAnswers answers;
    answers.OnMessageBox([](const std::string&, const std::string&) { return IDOK; });
    string empty;
    EXPECT_FALSE(SelectDirectory(frame, empty));
    EXPECT_TRUE(answers.MessageBoxTexts().empty()) << "nothing is shown for an empty directory";

    // ScratchDir creates the directory, so the chooser starts from one that exists. The comparison
    // ignores the case of A-Z, as the spelling may come back changed.
    const std::string dir = ScratchDir();
    string chosen = dir;
    ASSERT_TRUE(SelectDirectory(frame, chosen));
    EXPECT_EQ(chosen.str().back(), '\\');
    EXPECT_EQ(Lower(chosen.str()), Lower(dir));
}

} // namespace
