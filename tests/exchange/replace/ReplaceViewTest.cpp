// The replace dialog of the running program, driven through its controls
// as a user fills it in; the confirmations are answered in their boxes,
// and what changed is read from the saved document.
#include "ViewFixture.h"

#include "exchange/replace/ReplaceStruct.h"

#include <functional>

using namespace replace_view;

namespace {

class ReplaceView : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ReplaceSettings() = TReplaceStruct();
        path = MakeDocument("Ersetzen.klx", People());
        Start(path.c_str());
        ASSERT_NE(View(), nullptr);
    }
    // Opens the dialog from the menu and gives its window.
    HWND Open()
    {
        EXPECT_TRUE(Enabled(24352));
        Pick(24352);
        EXPECT_FALSE(Enabled(24352));  // greyed while it is open
        return View()->ReplaceDialog ? View()->ReplaceDialog->GetHandle() : nullptr;
    }
    void Check(HWND dialog, int id, bool on)
    {
        if ((SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED) != on)
            DialogAnswers::Click(dialog, id);
    }
    void Fill(HWND dialog, const char* search, const char* by, bool confirm, bool respectCase = false,
              bool wholeWord = false)
    {
        DialogAnswers::TypeText(GetDlgItem(dialog, 103), search);
        DialogAnswers::TypeText(GetDlgItem(dialog, 107), by);
        Check(dialog, 106, confirm);
        Check(dialog, 104, respectCase);
        Check(dialog, 105, wholeWord);
    }
    // Searches one field only, chosen in the combo box by its name.
    void OnlyIn(HWND dialog, const char* name)
    {
        Check(dialog, 102, false);
        HWND combo = GetDlgItem(dialog, 101);
        SendMessageA(combo, CB_SELECTSTRING, WPARAM(-1), LPARAM(name));
    }
    std::string StatusLine(HWND dialog) { return ControlText(GetDlgItem(dialog, 120)); }

    std::string path;
};

TEST_F(ReplaceView, AllRecordsWithConfirmationYesNoCancel)
{
    HWND dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ControlText(dialog), "Ersetzen-Funktion: " + path);
    SaveWindowShot(dialog, "test_exchange_replace_dialog");
    // "er" occurs in Albers, Huber (name and letter) and Meier: the third
    // question is answered No, the fourth Cancel, so Meier stays.
    std::vector<std::string> questions;
    const int replies[] = {IDYES, IDYES, IDNO, IDCANCEL};
    answers.OnMessageBox([&](const std::string& text, const std::string& caption) {
        if (questions.empty())
            SaveWindowShot(Main(), "test_exchange_replace_confirmation");
        questions.push_back(text + "|" + caption);
        return replies[std::min<std::size_t>(questions.size() - 1, 3)];
    });
    Fill(dialog, "er", "ER", true);
    // Out of the way of the mask, as the user would drag it; the document
    // window as large as the frame allows.
    SendMessageA(app->GetMDIClient()->GetHandle(), WM_MDIMAXIMIZE, WPARAM(GetParent(View()->GetHandle())), 0);
    SetWindowPos(dialog, nullptr, 235, 210, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Pump();
    DialogAnswers::Click(dialog, IDOK);
    Pump();
    ASSERT_EQ(questions.size(), 4u);
    EXPECT_EQ(questions[0], "Soll ich den gefundenen Begriff ersetzen?|Kartolix Version 3.21");
    EXPECT_EQ(StatusLine(dialog), "Anzahl ge\xE4nderter Felder: 2");
    // The dialog stays open for the next run; the settings are kept.
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(ReplaceSettings().SearchText, "er");
    SaveAndClose();
    EXPECT_EQ(OnDisk(path, Name), (std::vector<std::string>{"AlbERs", "HubER", "Meier"}));
    EXPECT_EQ(OnDisk(path, Letter, true), (std::vector<std::string>{"", "huber.hed", "brief.hed"}));
}

TEST_F(ReplaceView, CaseAndWholeWordSettings)
{
    HWND dialog = Open();
    struct Case {
        const char *search, *by;
        bool respectCase, wholeWord;
        const char* status;
    };
    const Case cases[] = {
        {"meier", "X", true, false, ""},                                  // case differs
        {"Mei", "X", false, true, ""},                                    // not the whole value
        {"meier", "Meyer", false, true, "Anzahl ge\xE4nderter Felder: 1"}, // whole value, case ignored
        {"y", "i", true, false, "Anzahl ge\xE4nderter Felder: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        OnlyIn(dialog, "Name");
        Fill(dialog, c.search, c.by, false, c.respectCase, c.wholeWord);
        DialogAnswers::Click(dialog, IDOK);
        Pump();
        EXPECT_EQ(StatusLine(dialog), c.status);
    }
    SaveAndClose();
    EXPECT_EQ(OnDisk(path, Name), (std::vector<std::string>{"Albers", "Huber", "Meier"}));
}

TEST_F(ReplaceView, ADateGetsAValidDateOrIsLeftWithAMessage)
{
    HWND dialog = Open();
    OnlyIn(dialog, "Geboren");
    Fill(dialog, "0307", "1307", false);  // month 13
    DialogAnswers::Click(dialog, IDOK);
    Pump();
    EXPECT_EQ(StatusLine(dialog), "Kein g\xFCltiges Datum: das Feld bleibt unver\xE4ndert!");
    Fill(dialog, "1996", "1997", false);
    DialogAnswers::Click(dialog, IDOK);
    Pump();
    EXPECT_EQ(StatusLine(dialog), "Anzahl ge\xE4nderter Felder: 1");
    // The record view shows the last record, Meier, with the new date.
    EXPECT_EQ(ControlText(FieldWindow(Born)), "7.3.1997");
    SaveAndClose();
    EXPECT_EQ(OnDisk(path, Born), (std::vector<std::string>{"1.1.2000", "", "7.3.1997"}));
}

TEST_F(ReplaceView, ATextDocumentFieldIsReplacedInItsFileName)
{
    HWND dialog = Open();
    Fill(dialog, "hed", "rtf", false);
    DialogAnswers::Click(dialog, IDOK);
    Pump();
    EXPECT_EQ(StatusLine(dialog), "Anzahl ge\xE4nderter Felder: 2");
    DialogAnswers::Click(dialog, IDCANCEL);
    Pump();
    EXPECT_EQ(View()->ReplaceDialog, nullptr);
    EXPECT_TRUE(Enabled(24352));
    SaveAndClose();
    EXPECT_EQ(OnDisk(path, Letter, true), (std::vector<std::string>{"", "huber.rtf", "brief.rtf"}));
    EXPECT_EQ(OnDisk(path, Name), (std::vector<std::string>{"Albers", "Huber", "Meier"}));
}

} // namespace
