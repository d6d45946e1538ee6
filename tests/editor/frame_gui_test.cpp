// The editor's frame: its start-up with the first document window, the
// menus with and without documents, the command line's files and modes,
// and the save questions when windows and the frame close.
#include "common/WindowShot.h"
#include "editor/EditorFixture.h"
#include "editor/EditorIds.h"
#include "highedit/dialogs/HEDialogIds.h"
#include "highedit/tools/HETools.h"

namespace {

// The item is looked up by position, as popups have no command id to search for. The buffer starts
// empty, so a position without text gives an empty string.
std::string MenuText(HMENU menu, int position)
{
    char text[128] = "";
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Entries without a submenu are left out, so the result holds just the drop-down menus, from left
// to right.
std::vector<std::string> PopupTitles()
{
    std::vector<std::string> titles;
    HMENU menu = GetMenu(Editor.Frame);
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        if (GetSubMenu(menu, i))
            titles.push_back(MenuText(menu, i));
    return titles;
}

// The pane number goes in the low word of wParam and the buffer size in the high word; the text is
// written into the buffer that lParam points to.
std::string PaneText(int pane)
{
    char text[64] = "";
    SendMessageA(Editor.StatusBar, HTS_GETPANETEXT, MAKEWPARAM(pane, sizeof text), reinterpret_cast<LPARAM>(text));
    return text;
}

// Walks the direct children of the MDI client. Windows with an owner are skipped because the
// client can also hold the caption windows of minimised documents, which are owned by those
// documents and would be counted twice.
std::vector<HWND> DocumentWindows()
{
    std::vector<HWND> windows;
    for (HWND child = GetWindow(Editor.Client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (!GetWindow(child, GW_OWNER))
            windows.push_back(child);
    return windows;
}

using Frame = EditorTest;

TEST_F(Frame, StartsWithOneUntitledDocumentAndTheDocumentMenu)
{
    Start();
    char title[64] = "";
    GetWindowTextA(Editor.Frame, title, sizeof title);
    EXPECT_STREQ(title, "Kartolix-Editor");
    EXPECT_EQ(FindWindowA("KartolixEditor", nullptr), Editor.Frame) << "the database program looks for it";
    ASSERT_EQ(DocumentWindows().size(), 1u);
    EXPECT_EQ(Title(), "unbenannt");
    EXPECT_EQ(PopupTitles(), (std::vector<std::string>{"&Datei", "&Bearbeiten", "&Schrift", "S&uchen", "&Optionen",
                                                       "E&xtras", "&Fenster"}));
    EXPECT_EQ(PaneText(1), "Spalte");
    EXPECT_EQ(PaneText(3), "Zeile");
    EXPECT_EQ(PaneText(5), "Seite");
    Type("Hallo\nWelt");
    EXPECT_EQ(PaneText(0), "5") << "the caret's column, from 1";
    EXPECT_EQ(PaneText(2), "2") << "its line";
    ShowWindow(Editor.ActiveDocWindow, SW_MAXIMIZE);
    // Lets the window paint at its new size before the picture is taken.
    Pump(300);
    EXPECT_FALSE(SaveWindowShot(Editor.Frame, "editor_frame").empty());
    ShowWindow(Editor.ActiveDocWindow, SW_RESTORE);
    Pump(300);
    EXPECT_FALSE(SaveWindowShot(Editor.ActiveDocWindow, "editor_document").empty());
}

// The frame has two menus: the short one with two popups while no document is open, and the
// document menu with seven. The test goes from two windows to none and back to one, so both
// changes of menu are covered.
TEST_F(Frame, TheLastWindowClosedBringsBackTheShortMenu)
{
    Start();
    Command(CM_WINDOWNEW);
    ASSERT_EQ(DocumentWindows().size(), 2u);
    // An answer is set in case a question appears; the empty message list at the end shows that
    // untouched documents close without one.
    AnswerMessages(IDNO);
    Command(CM_CLOSEALL);
    EXPECT_TRUE(DocumentWindows().empty());
    EXPECT_EQ(PopupTitles(), (std::vector<std::string>{"&Fenster", "&?"}));
    EXPECT_EQ(Editor.DocWindowCount, 0);
    Command(CM_FILEOPEN); // works on no document: nothing happens
    Key('F', VK_CONTROL);
    EXPECT_TRUE(answers.DialogsAnswered().empty());
    Command(CM_WINDOWNEW);
    EXPECT_EQ(PopupTitles().size(), 7u);
    // Position 6 is the seventh popup, "&Fenster". Windows appends the open documents at its end,
    // so the last item is the new window.
    HMENU windowMenu = GetSubMenu(GetMenu(Editor.Frame), 6);
    EXPECT_EQ(MenuText(windowMenu, GetMenuItemCount(windowMenu) - 1), "&1 unbenannt") << "the window list";
    EXPECT_TRUE(messages.empty()) << "nothing was changed";
}

// The file to load is written by the editor itself in a first run. TearDown is called by hand to
// end that run before the second Start, and the test framework calls it once more afterwards, so
// it has to bear being called twice.
TEST_F(Frame, OneFileNameLoadsAHedDocumentIntoTheUntitledWindow)
{
    Start();
    Type("Aus der Datei");
    const std::string file = dir.Path("brief.hed");
    AnswerFile(HEDLG_FILESAVE, file, HEFT_HED);
    Command(CM_FILESAVEAS);
    ASSERT_TRUE(FileExists(file));
    TearDown();

    Start({file});
    EXPECT_EQ(Text(), "Aus der Datei");
    EXPECT_EQ(Title(), "unbenannt");
}

// Two words are read as file and mode, and "b.txt" has no leading digit, so the mode is 0. With
// that mode neither file is loaded and the first window stays empty.
TEST_F(Frame, TwoPlainNamesAreAFileAndModeZero)
{
    const std::string a = dir.Write("a.txt", "Text A");
    const std::string b = dir.Write("b.txt", "Text B");
    Start({a, b});
    Pump(200);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Title(), "unbenannt");
}

// Mode 1 reads the bytes as ANSI, mode 2 as DOS text, where 0x81 and 0xE1 are the u umlaut and the
// sharp s, and mode 3 as RTF. The literals are split before the "e" because a hex escape takes in
// every hex digit that follows it.
TEST_F(Frame, AModeLoadsTheFileButLeavesTheDocumentUntitled)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* mode;
        const char* text;
    } cases[] = {
        {"brief.txt", "Gr\xFC\xDF" "e", "1", "Gr\xFC\xDF" "e"},
        {"dos.txt", "Gr\x81\xE1" "e", "2", "Gr\xFC\xDF" "e"},
        {"brief.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 RTF-Text\\par}", "3", "RTF-Text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.Write(c.name, c.bytes);
        Start({file, c.mode});
        Pump(300);
        // Just the beginning is compared, so a line end left over from the file's last paragraph
        // does not matter.
        EXPECT_EQ(Text().substr(0, std::string(c.text).size()), c.text);
        EXPECT_EQ(Title(), file) << "the path, unchanged";
        // Stays -1 if the dialog does not open, which tells a silent save apart from one that asks
        // with the wrong type.
        int typeSeen = -1;
        answers.On(HEDLG_FILESAVE, [&](HWND dialog) {
            typeSeen = int(SendMessageA(GetDlgItem(dialog, HEID_FILETYPE), CB_GETCURSEL, 0, 0));
            DialogAnswers::Click(dialog, IDCANCEL);
        });
        Command(CM_FILESAVE);
        EXPECT_EQ(typeSeen, HEFT_HED) << "Save asks for a name, as HED";
        // The dialog was cancelled, so the loaded file must still hold its original bytes.
        EXPECT_EQ(ReadFile(file), c.bytes);
        TearDown();
    }
}

// Both documents are saved once to get a name and then changed again, so that both have something
// to ask about. The answers are set before the command is sent, because the dialogs open and close
// while Command is still running.
TEST_F(Frame, ClosingAsksAboutEachDocumentByItsTitleAndSavesItsOwnText)
{
    Start();
    const std::string first = dir.Path("erster.hed");
    const std::string second = dir.Path("zweiter.hed");
    Type("Eins");
    AnswerFile(HEDLG_FILESAVE, first, HEFT_HED);
    Command(CM_FILESAVEAS);
    Type(" mehr");
    Command(CM_WINDOWNEW);
    Type("Zwei");
    AnswerFile(HEDLG_FILESAVE, second, HEFT_HED);
    Command(CM_FILESAVEAS);
    Type(" mehr");

    AnswerMessages(IDCANCEL);
    SendMessageA(Editor.Frame, WM_CLOSE, 0, 0);
    Pump();
    // The first Cancel ends the whole closing: the second document is not asked about, and both
    // windows stay.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(IsWindow(Editor.Frame)) << "Cancel keeps the program running";
    EXPECT_EQ(DocumentWindows().size(), 2u);

    messages.clear();
    AnswerMessages(IDYES);
    SendMessageA(Editor.Frame, WM_CLOSE, 0, 0);
    Pump();
    ASSERT_EQ(messages.size(), 2u);
    // The window opened last is asked about first.
    EXPECT_NE(messages[0].find("zweiter.hed"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("erster.hed"), std::string::npos) << messages[1];
    EXPECT_EQ(messages[0], "\xC4nderungen in 'zweiter.hed' speichern ?");
    EXPECT_FALSE(IsWindow(Editor.Frame));
    // The frame closed itself here instead of through TearDown, so the global program state is put
    // back to its initial values before the next Start.
    Editor = TEditorProgram{};
    Start({first});
    // Reading both files back shows that each Yes wrote the text of the document named in the
    // question and not that of the active one.
    EXPECT_EQ(Text(), "Eins mehr");
    TearDown();
    Start({second});
    EXPECT_EQ(Text(), "Zwei mehr");
}

// Yes on an untitled document leads to the file dialog. Cancelling there has to cancel the closing
// too, or the text would be lost. The second half answers No to the same question, which closes
// the window without saving.
TEST_F(Frame, YesToTheQuestionKeepsTheWindowWhenTheSaveIsCancelled)
{
    Start();
    Type("Nicht verlieren");
    AnswerMessages(IDYES);
    Cancel(HEDLG_FILESAVE);
    SendMessageA(Editor.ActiveDocWindow, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(messages, (std::vector<std::string>{"\xC4nderungen in 'unbenannt' speichern ?"}));
    ASSERT_EQ(DocumentWindows().size(), 1u);
    EXPECT_EQ(Text(), "Nicht verlieren");

    messages.clear();
    AnswerMessages(IDNO);
    SendMessageA(Editor.ActiveDocWindow, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(DocumentWindows().empty());
}

} // namespace
