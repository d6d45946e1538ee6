// The editor's menu commands and keys on a document, each dialog answered
// through its controls; files written and read back.
#include "common/PrintedPdf.h"
#include "common/WindowShot.h"
#include "editor/EditorFixture.h"
#include "editor/EditorIds.h"
#include "highedit/dialogs/HEDialogIds.h"

#include <algorithm>
#include <cstdio>

namespace {

// Cuts the text at 511 characters; the buffer starts empty, so an item without text gives an empty
// string.
std::string ItemText(HWND dialog, int id)
{
    char text[512] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Starts the editor before each test, so that the test body finds an active document to type into.
// The helpers work on whichever document is active when they are called: after CM_WINDOWNEW the
// same Ask goes to the new window's control. Expected texts with umlauts are written as the bytes
// of the Windows ANSI code page.
class Commands : public EditorTest {
protected:
    void SetUp() override { Start(); }

    LRESULT Ask(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessageA(Control(), msg, wp, lp); }
    void SelectAll() { Command(CM_EDITSELECTALL); }
    void CaretToStart()
    {
        // A zeroed position is the start of the document.
        HECARETPOS start{};
        Ask(HEM_SETCARETPOS, 0, reinterpret_cast<LPARAM>(&start));
    }
    // Answers the search or replace dialog with the texts and options.
    void AnswerSearch(int resourceId, const std::string& search, const std::string& replace, bool backward, int button)
    {
        // Captured by value, since the handler runs when a later command opens the dialog, and may
        // serve several openings.
        answers.On(resourceId, [=](HWND dialog) {
            DialogAnswers::TypeText(GetDlgItem(dialog, HEID_SEARCH), search);
            // The search dialog has no replacement field; then the replace text is ignored.
            if (HWND with = GetDlgItem(dialog, HEID_REPLACE))
                DialogAnswers::TypeText(with, replace);
            // Set either way, so the direction does not depend on how the dialog comes up.
            CheckDlgButton(dialog, HEID_BACKWARD, backward ? BST_CHECKED : BST_UNCHECKED);
            DialogAnswers::Click(dialog, button);
        });
    }
    // Windows sends WM_INITMENU when a user opens the menu; sending it here makes the editor bring
    // its check marks up to date before they are read. The id must be in the menu: for one that is
    // not, GetMenuState returns -1, which has the MF_CHECKED bit set too.
    bool MenuChecked(int id)
    {
        SendMessageA(Editor.Frame, WM_INITMENU, WPARAM(GetMenu(Editor.Frame)), 0);
        return GetMenuState(GetMenu(Editor.Frame), id, MF_BYCOMMAND) & MF_CHECKED;
    }
    // Works as MenuChecked does, with the same need for a fresh WM_INITMENU and an id that exists.
    bool MenuGreyed(int id)
    {
        SendMessageA(Editor.Frame, WM_INITMENU, WPARAM(GetMenu(Editor.Frame)), 0);
        return GetMenuState(GetMenu(Editor.Frame), id, MF_BYCOMMAND) & MF_GRAYED;
    }
};

// Takes one formatted document through both file formats. Its text and bold attribute must survive
// the way to disk and back, which is checked in the RTF bytes and by opening the HED file in a new
// window.
TEST_F(Commands, TypeFormatSaveAsHedAndRtfCloseAndReopen)
{
    Type("Fetter Brief");
    SelectAll();
    // Ctrl+F is the key for bold here, not for the search.
    Key('F', VK_CONTROL);
    EXPECT_EQ(Ask(HEM_GETCHARATTR) & HEATTR_BOLD, HEATTR_BOLD) << "Ctrl+F";
    EXPECT_TRUE(MenuChecked(CM_BOLD));

    const std::string hed = dir.Path("brief.hed");
    AnswerFile(HEDLG_FILESAVE, hed, HEFT_HED);
    Command(CM_FILESAVEAS);
    EXPECT_EQ(Title(), "brief.hed");
    const std::string rtf = dir.Path("brief.rtf");
    AnswerFile(HEDLG_FILESAVE, rtf, HEFT_RTF);
    Command(CM_FILESAVEAS);
    EXPECT_EQ(Title(), "brief.rtf");
    const std::string rtfBytes = ReadFile(rtf);
    // rfind from position 0 finds the text only at the very start, so this checks what the file
    // begins with.
    EXPECT_EQ(rtfBytes.rfind("{\\rtf", 0), 0u);
    EXPECT_NE(rtfBytes.find("\\b"), std::string::npos) << "bold";
    EXPECT_NE(rtfBytes.find("Fetter Brief"), std::string::npos);

    // Set only to catch a question: it would be recorded in messages and fail the next check.
    AnswerMessages(IDCANCEL);
    SendMessageA(Editor.ActiveDocWindow, WM_CLOSE, 0, 0);
    Pump();
    EXPECT_TRUE(messages.empty()) << "saved: no question";
    EXPECT_EQ(Editor.DocWindowCount, 0);

    // Closing left no document window, so one is needed before a file can be opened into it.
    Command(CM_WINDOWNEW);
    AnswerFile(HEDLG_FILEOPEN, hed, HEFT_HED);
    Command(CM_FILEOPEN);
    EXPECT_EQ(Text(), "Fetter Brief");
    EXPECT_EQ(Title(), "brief.hed");
    SelectAll();
    EXPECT_EQ(Ask(HEM_GETCHARATTR) & HEATTR_BOLD, HEATTR_BOLD) << "the HED file kept the format";
    // Everything is still selected, so the typing replaces the old text.
    Type("Neuer Text");
    Command(CM_FILESAVE); // titled: no dialog
    // Two times Save As and one Open make three; a fourth would mean that the plain Save had asked
    // for a name.
    EXPECT_TRUE(answers.DialogsAnswered().size() == 3u);
    // Empties the window first, so that the text checked below can only come from the file.
    Command(CM_FILENEW);
    AnswerFile(HEDLG_FILEOPEN, hed, HEFT_HED);
    Command(CM_FILEOPEN);
    EXPECT_EQ(Text(), "Neuer Text");
}

// Runs the same Save As twice over an existing file, first answered with No and then with Yes. The
// file dialog's answer stays registered for the second run; only the message box answer is
// exchanged.
TEST_F(Commands, SaveAsOverAFileAsksAndNoKeepsIt)
{
    const std::string file = dir.Write("da.txt", "alt");
    Type("neu");
    AnswerFile(HEDLG_FILESAVE, file, HEFT_ANSITEXT);
    AnswerMessages(IDNO);
    Command(CM_FILESAVEAS);
    // The literal is split because a hex escape takes in every hex digit that follows: the "be" of
    // the next word would become part of it.
    EXPECT_EQ(messages, (std::vector<std::string>{"Bestehende Datei \xFC" "berschreiben ?"}));
    EXPECT_EQ(ReadFile(file), "alt");
    EXPECT_EQ(Title(), "unbenannt") << "the save was refused";
    EXPECT_TRUE(Ask(HEM_GETMODIFY));
    messages.clear();
    AnswerMessages(IDYES);
    Command(CM_FILESAVEAS);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ReadFile(file), "neu");
    messages.clear();
    Type(" mehr");
    Command(CM_FILESAVE);
    EXPECT_TRUE(messages.empty()) << "a plain Save of a titled document overwrites without asking";
    // The eight characters of "neu mehr"; what may follow them in the file is left open.
    EXPECT_EQ(ReadFile(file).substr(0, 8), "neu mehr");
}

// Inserts a HED, an ANSI, an OEM and an RTF file into one growing document. The brackets typed
// around each one show where it landed.
TEST_F(Commands, AFileOfEachTypeInsertsAtTheCaret)
{
    const std::string sample = dir.Path("probe.hed");
    Type("HED-Teil");
    AnswerFile(HEDLG_FILESAVE, sample, HEFT_HED);
    Command(CM_FILESAVEAS);
    Command(CM_FILENEW);
    // The OEM file holds 0x84, which must arrive as 0xE4, the same letter in the ANSI code page;
    // the ANSI file's bytes must come through unchanged.
    const struct {
        std::string path;
        int type;
        const char* text;
    } files[] = {
        {sample, HEFT_HED, "HED-Teil"},
        {dir.Write("ansi.txt", "Gr\xFC\xDF" "e"), HEFT_ANSITEXT, "Gr\xFC\xDF" "e"},
        {dir.Write("oem.txt", "\x84rger"), HEFT_OEMTEXT, "\xE4rger"},
        {dir.Write("teil.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 RTF-Teil}"), HEFT_RTF, "RTF-Teil"},
    };
    for (const auto& file : files) {
        // Marks the caret's place, and also makes sure the document is not empty: an empty
        // untitled one would take over the name of the inserted file.
        Type("[");
        AnswerFile(HEDLG_FILEAPPEND, file.path, file.type);
        Command(CM_FILEINSERT);
        Type("]");
        EXPECT_NE(Text().find(std::string("[") + file.text), std::string::npos) << file.path << ": " << Text();
    }
    EXPECT_EQ(Title(), "unbenannt") << "the inserted files' names stay theirs";
}

// Whether an insert hands its file name to the document depends on the document being empty. If
// one with text of its own took the name, a plain Save would overwrite the inserted file; hence
// the checks that Save asks and that the file still has its old content.
TEST_F(Commands, AnInsertIntoAnUntitledDocumentKeepsItUntitled)
{
    const std::string inserted = dir.Write("teil.txt", "Eingef\xFCgt");
    Type("Eigener Text ");
    AnswerFile(HEDLG_FILEAPPEND, inserted, HEFT_ANSITEXT);
    Command(CM_FILEINSERT);
    EXPECT_EQ(Text(), "Eigener Text Eingef\xFCgt");
    EXPECT_EQ(Title(), "unbenannt");
    int asked = 0;
    answers.On(HEDLG_FILESAVE, [&](HWND dialog) {
        ++asked;
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    Command(CM_FILESAVE);
    EXPECT_EQ(asked, 1) << "Save asks for a name";
    EXPECT_EQ(ReadFile(inserted), "Eingef\xFCgt");

    // A fresh window gives the empty, untitled document for the opposite case.
    Command(CM_WINDOWNEW);
    AnswerFile(HEDLG_FILEAPPEND, inserted, HEFT_ANSITEXT);
    Command(CM_FILEINSERT);
    EXPECT_EQ(Title(), "teil.txt") << "an empty untitled document takes the name, as if opened";
}

// After New the document must have let go of its file. Save is then expected to ask for a name,
// and the dialog is cancelled, so nothing may be written anywhere.
TEST_F(Commands, NewEmptiesTheDocumentAndMakesItUntitled)
{
    const std::string file = dir.Path("behalten.hed");
    Type("Wertvoll");
    AnswerFile(HEDLG_FILESAVE, file, HEFT_HED);
    Command(CM_FILESAVEAS);
    // Kept byte for byte, because a HED file holds more than the typed text.
    const std::string saved = ReadFile(file);
    Command(CM_FILENEW);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Title(), "unbenannt");
    Type("Anderes");
    int asked = 0;
    answers.On(HEDLG_FILESAVE, [&](HWND dialog) {
        ++asked;
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    Command(CM_FILESAVE);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadFile(file), saved) << "the old file is not overwritten";
}

// In "eins zwei eins" the matches cover columns 0 to 4 and 10 to 14, and the caret lands behind
// each one, so 4 and 14 tell which was found. The third search starts at 14 and has nothing left
// to find.
TEST_F(Commands, FindAndFindNextStopAfterAFailedSearch)
{
    Type("eins zwei eins");
    CaretToStart();
    AnswerSearch(HEDLG_SEARCH, "eins", "", false, IDOK);
    AnswerMessages(IDOK);
    Command(CM_FIND);
    HECARETPOS caret{};
    Ask(HEM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&caret));
    EXPECT_EQ(caret.Column, 4u);
    Key(VK_F3);
    Ask(HEM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&caret));
    EXPECT_EQ(caret.Column, 14u) << "F3 finds the next";
    Key(VK_F3);
    EXPECT_EQ(messages, (std::vector<std::string>{"Suchbegriff nicht gefunden"}));
    // From here a search would succeed again, so a caret still at column 0 and no second message
    // show that F3 did not search at all.
    CaretToStart();
    Key(VK_F3);
    EXPECT_EQ(messages.size(), 1u) << "after a failure F3 waits for a new search";
    Ask(HEM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&caret));
    EXPECT_EQ(caret.Column, 0u);
    // The dialog's answer is still registered: this search finds the first match at 4, and the F3
    // after it the second at 14.
    Command(CM_FIND);
    Key(VK_F3);
    Ask(HEM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&caret));
    EXPECT_EQ(caret.Column, 14u) << "a new search that succeeds lets F3 go on";
}

// A replacement that contains the search text would be found again by a search that went back over
// it, and the command would never end. With "a" to "aa", each of the three letters in "a ba ca"
// must be doubled exactly once, in either direction.
TEST_F(Commands, ReplaceAllEndsWhenTheReplacementHoldsTheSearchText)
{
    const struct {
        const char* search;
        const char* replace;
        bool backward;
        const char* result;
    } cases[] = {
        {"a", "aa", false, "aa baa caa"},
        {"a", "aa", true, "aa baa caa"},
        {"ab", "xaby", false, "xaby xabyxaby"},
        {"ab", "xaby", true, "xaby xabyxaby"},
    };
    // From the second round on, New meets a changed document and asks about saving; No throws the
    // text away.
    AnswerMessages(IDNO); // the question of "&Neu"
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.search) + (c.backward ? " backward" : ""));
        Command(CM_FILENEW);
        Type(std::string(c.search) == "a" ? "a ba ca" : "ab abab");
        // A backward search needs the caret at the end; Ctrl+End puts it there and drops the
        // selection.
        if (c.backward)
            SelectAll(), Key(VK_END, VK_CONTROL);
        else
            CaretToStart();
        AnswerSearch(HEDLG_REPLACE, c.search, c.replace, c.backward, HEID_ALL);
        Command(CM_REPLACE);
        EXPECT_EQ(Text(), c.result);
    }
    // Drops the questions that New gathered in the loop, so that only the failed search's message
    // is compared.
    messages.clear();
    AnswerSearch(HEDLG_REPLACE, "fehlt", "x", false, HEID_ALL);
    const std::string before = Text();
    Command(CM_REPLACE);
    EXPECT_EQ(messages, (std::vector<std::string>{"Suchbegriff nicht gefunden"}));
    EXPECT_EQ(Text(), before);
}

// The attributes pile up on the same selected text, each added by its key and confirmed by both
// the control and the menu. Subscript comes last because the superscript key right after the loop
// must displace it.
TEST_F(Commands, TheFontKeysToggleAndExcludeEachOther)
{
    Type("Text");
    SelectAll();
    const struct {
        WORD key;
        int command;
        WPARAM bit;
    } keys[] = {{'F', CM_BOLD, HEATTR_BOLD},       {'U', CM_UNDERLINE, HEATTR_UNDERLINE},
                {'K', CM_ITALIC, HEATTR_ITALIC},   {'D', CM_STRIKEOUT, HEATTR_STRIKEOUT},
                {'T', CM_SUBSCRIPT, HEATTR_SUBSCRIPT}};
    for (const auto& k : keys) {
        Key(k.key, VK_CONTROL);
        EXPECT_TRUE(Ask(HEM_GETCHARATTR) & k.bit) << k.command;
        EXPECT_TRUE(MenuChecked(k.command)) << k.command;
    }
    Key('H', VK_CONTROL);
    EXPECT_TRUE(Ask(HEM_GETCHARATTR) & HEATTR_SUPERSCRIPT);
    EXPECT_FALSE(Ask(HEM_GETCHARATTR) & HEATTR_SUBSCRIPT) << "superscript clears subscript";
    Key('F', VK_CONTROL);
    EXPECT_FALSE(Ask(HEM_GETCHARATTR) & HEATTR_BOLD) << "a second Ctrl+F";
    // Must take away what is left from the loop, such as italic and underline, so the whole
    // attribute value is compared with 0.
    Command(CM_NORMAL);
    EXPECT_EQ(Ask(HEM_GETCHARATTR), 0);

    // Left comes last, so it has to replace another alignment and cannot pass merely because the
    // text started out that way.
    const struct {
        WORD key;
        int command;
        LRESULT alignment;
    } aligns[] = {{'R', CM_ALIGNRIGHT, HEALIGN_RIGHT}, {'Z', CM_ALIGNCENTER, HEALIGN_CENTER},
                  {'B', CM_ALIGNJUSTIFY, HEALIGN_JUSTIFY}, {'L', CM_ALIGNLEFT, HEALIGN_LEFT}};
    for (const auto& a : aligns) {
        Key(a.key, VK_CONTROL);
        EXPECT_EQ(Ask(HEM_GETALIGNMENT), a.alignment) << a.command;
        EXPECT_TRUE(MenuChecked(a.command));
    }
    // The command ids follow the control's spacing values: CM_SPACING1 stands for 0 and the others
    // for their distance from it.
    for (int id : {CM_SPACING2, CM_SPACING15, CM_SPACING1}) {
        Command(id);
        EXPECT_EQ(Ask(HEM_GETLINESPACING), id - CM_SPACING1);
        EXPECT_TRUE(MenuChecked(id));
    }
}

// Uses the system's real clipboard, which other programs share; one that writes to it during the
// test would change what is pasted.
TEST_F(Commands, TheEditCommandsGoThroughTheClipboard)
{
    Type("abc");
    EXPECT_TRUE(MenuGreyed(CM_EDITCOPY)) << "nothing marked";
    SelectAll();
    EXPECT_FALSE(MenuGreyed(CM_EDITCUT));
    Command(CM_EDITCOPY);
    // The selection is still there after the copy, so the cut can take the same text away.
    Command(CM_EDITCUT);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(MenuGreyed(CM_EDITPASTE));
    Command(CM_EDITPASTE);
    Command(CM_EDITPASTE);
    std::string pasted = Text();
    pasted.erase(std::remove(pasted.begin(), pasted.end(), '\r'), pasted.end());
    pasted.erase(std::remove(pasted.begin(), pasted.end(), '\n'), pasted.end());
    EXPECT_EQ(pasted, "abcabc") << "the paragraph marks copied with it aside";
    SelectAll();
    Command(CM_EDITCLEAR);
    EXPECT_EQ(Text(), "");
}

TEST_F(Commands, OptionsToggleAndCheckTheirItems)
{
    // The start state is read and not assumed; the command only has to change it.
    const LRESULT wrap = Ask(HEM_GETWORDWRAP);
    Command(CM_WORDWRAP);
    EXPECT_NE(Ask(HEM_GETWORDWRAP), wrap);
    EXPECT_EQ(MenuChecked(CM_WORDWRAP), Ask(HEM_GETWORDWRAP) != 0);
    EXPECT_TRUE(MenuChecked(CM_UNITCM));
    Command(CM_UNITINCH);
    EXPECT_TRUE(MenuChecked(CM_UNITINCH));
    EXPECT_FALSE(MenuChecked(CM_UNITCM));
    Command(CM_UNITCM);
    EXPECT_TRUE(MenuChecked(CM_UNITCM));
    Type("Seite eins");
    Command(CM_PAGEBREAK);
    Type("Seite zwei");
    EXPECT_NE(Text().find("zwei"), std::string::npos);
}

// Pairs each menu command with the message that reads its option. Each switch is flipped twice, so
// it is checked in both directions and left as it was found, and the next one starts from an
// unchanged control.
TEST_F(Commands, TheSwitchesFlipTheControlsOptionsAndCheckTheirItems)
{
    const struct {
        int command;
        UINT get;
    } switches[] = {
        {CM_SHOWLINEBREAKS, HEM_GETLINEBREAKSVISIBLE}, {CM_SHOWTABS, HEM_GETTABSVISIBLE},
        {CM_SHOWSPACES, HEM_GETSPACESVISIBLE},         {CM_SHOWFIELDS, HEM_GETFIELDSVISIBLE},
        {CM_SHOWFUNCTIONS, HEM_GETFUNCTIONSVISIBLE},   {CM_SHOWHIDDENFIELDS, HEM_GETHIDDENFIELDSSHOWN},
        {CM_SHOWHIDDENLINES, HEM_GETHIDDENLINESSHOWN}, {CM_PICTUREFRAMES, HEM_GETPICTUREFRAMES},
        {CM_SCREENFONTS, HEM_GETSCREENFONTS},          {CM_GRAYBACKGROUND, HEM_GETGRAYBACKGROUND},
        {CM_PREVIEW, HEM_ISPREVIEW},                   {CM_HEADERFOOTER, HEM_GETHEADERFOOTER},
    };
    for (const auto& each : switches) {
        const bool before = Ask(each.get) != 0;
        Command(each.command);
        EXPECT_NE(Ask(each.get) != 0, before) << each.command;
        EXPECT_EQ(MenuChecked(each.command), !before) << each.command;
        Command(each.command);
        EXPECT_EQ(Ask(each.get) != 0, before) << each.command;
    }
    Command(CM_WINDOWNEW);
    // Held on to so that this very window is asked below, whichever document is active by then.
    HWND second = Control();
    Command(CM_GRAYBACKGROUND);
    EXPECT_TRUE(SendMessageA(second, HEM_GETGRAYBACKGROUND, 0, 0));
    // Another new window, so the preview is tried without the gray background just switched on.
    Command(CM_WINDOWNEW);
    Command(CM_PREVIEW);
    EXPECT_TRUE(Ask(HEM_ISPREVIEW));
    EXPECT_FALSE(IsWindowVisible(BlockOf(Editor.ActiveDocWindow)->Ruler)) << "no ruler in the preview";
    SaveWindowShot(Editor.ActiveDocWindow, "editor_preview");
    Command(CM_PREVIEW);
    EXPECT_TRUE(IsWindowVisible(BlockOf(Editor.ActiveDocWindow)->Ruler));
}

// The undo entry is the first item of the second menu and opens into a list of steps. The editor
// fills that list when the menu opens, so WM_INITMENUPOPUP has to be sent by hand after each
// change.
TEST_F(Commands, TheUndoItemListsTheStepsAndUndoesThem)
{
    HMENU edit = GetSubMenu(GetMenu(Editor.Frame), 1);
    SendMessageA(Editor.Frame, WM_INITMENUPOPUP, WPARAM(edit), MAKELPARAM(1, FALSE));
    EXPECT_TRUE(GetMenuState(edit, 0, MF_BYPOSITION) & MF_GRAYED) << "nothing to undo";
    Type("Wort");
    SendMessageA(Editor.Frame, WM_INITMENUPOPUP, WPARAM(edit), MAKELPARAM(1, FALSE));
    // Fetched after the message, since the item has a submenu only once there are steps.
    HMENU steps = GetSubMenu(edit, 0);
    ASSERT_TRUE(steps);
    char text[64] = "";
    GetMenuStringA(steps, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Eingabe");
    Command(GetMenuItemID(steps, 0));
    EXPECT_NE(Text(), "Wort") << "the last step undone";
    // True when what remains is a beginning of "Wort": both "Wor" and an empty text pass, so the
    // test does not fix how many characters one step covers.
    EXPECT_EQ(std::string("Wort").rfind(Text(), 0), 0u) << Text();
}

// Each dialog of the menu opens on its command, shows what it shows, and
// changes nothing when cancelled.
TEST_F(Commands, EveryDialogOpensFromItsCommand)
{
    // Typed first so that the last check can tell whether any cancelled dialog touched the
    // document.
    Type("Inhalt");
    const struct {
        int command;
        int dialog;
        const char* shot;
    } dialogs[] = {
        {CM_FILEOPEN, HEDLG_FILEOPEN, "editor_open"},         {CM_FILEINSERT, HEDLG_FILEAPPEND, "editor_insert"},
        {CM_FILESAVEAS, HEDLG_FILESAVE, "editor_saveas"},     {CM_FILEINFO, HEDLG_DOCINFO, "editor_info"},
        {CM_TEXTCOLOR, HEDLG_COLOR, "editor_color"},          {CM_FONT, HEDLG_FONT, "editor_font"},
        {CM_FIND, HEDLG_SEARCH, "editor_find"},               {CM_REPLACE, HEDLG_REPLACE, "editor_replace"},
        {CM_DOCFORMAT, HEDLG_FORMATDOC, "editor_docformat"},  {CM_BACKCOLOR, HEDLG_BACKCOLOR, "editor_backcolor"},
        {CM_PARAGRAPH, HEDLG_PARAGRAPH, "editor_paragraph"},  {CM_INSERTTABLE, IDD_INSERTTABLE, "editor_table"},
        {CM_ABOUT, IDD_ABOUT, "editor_about"},                {CM_INSERTPICTURE, HEDLG_PICTUREOPEN, "editor_picture"},
    };
    AnswerMessages(IDCANCEL); // the question before Open
    for (const auto& d : dialogs) {
        bool shown = false;
        // Runs inside the Command call below, while shown and d are still in scope.
        answers.On(d.dialog, [&](HWND dialog) {
            shown = true;
            SaveWindowShot(dialog, d.shot);
            DialogAnswers::Click(dialog, IDCANCEL);
        });
        if (d.command == CM_FILEOPEN) {
            Ask(EM_SETMODIFY); // the question comes first; Cancel there stops the command
            Command(d.command);
            EXPECT_FALSE(shown);
            messages.clear();
            // No gives up the changes and lets Open go on to its dialog, so the same command is
            // sent a second time after this branch.
            AnswerMessages(IDNO);
        }
        Command(d.command);
        EXPECT_TRUE(shown) << d.shot;
    }
    EXPECT_EQ(Text(), "Inhalt");
}

// The text is read while the dialog is open, because its controls are gone once OK has closed it.
TEST_F(Commands, TheAboutBoxShowsTheKitsVersion)
{
    std::string version;
    answers.On(IDD_ABOUT, [&](HWND dialog) {
        version = ItemText(dialog, IDC_VERSION);
        DialogAnswers::Click(dialog, IDOK);
    });
    Command(CM_ABOUT);
    EXPECT_EQ(version, "Version 1.00a");
}

// One opening of the dialog takes three clicks on OK: zero columns and then "x" rows are refused
// and leave it open, and two rows by three columns are accepted. The field at fault must get the
// focus each time.
TEST_F(Commands, TheTableDialogRefusesNoColumns)
{
    int focus = 0;
    std::string rows;
    answers.On(IDD_INSERTTABLE, [&](HWND dialog) {
        rows = ItemText(dialog, IDC_IT_ROWS);
        DialogAnswers::TypeText(GetDlgItem(dialog, IDC_IT_COLUMNS), "0");
        // Moves the focus away from the columns field, so that finding it there after OK is the
        // refusal's doing.
        SetFocus(GetDlgItem(dialog, IDC_IT_ROWS));
        DialogAnswers::Click(dialog, IDOK);
        focus = GetDlgCtrlID(GetFocus());
        DialogAnswers::TypeText(GetDlgItem(dialog, IDC_IT_COLUMNS), "3");
        DialogAnswers::TypeText(GetDlgItem(dialog, IDC_IT_ROWS), "x");
        DialogAnswers::Click(dialog, IDOK);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_IT_ROWS)) << "no number";
        DialogAnswers::TypeText(GetDlgItem(dialog, IDC_IT_ROWS), "2");
        DialogAnswers::Click(dialog, IDOK);
    });
    Command(CM_INSERTTABLE);
    EXPECT_EQ(rows, "2");
    EXPECT_EQ(focus, IDC_IT_COLUMNS);
    EXPECT_FALSE(Ask(HEM_ISINTABLE)) << "the caret stands after the new table";
    CaretToStart();
    // The table is the first thing in the document, so its start lies inside the table.
    EXPECT_TRUE(Ask(HEM_ISINTABLE));
    EXPECT_TRUE(MenuGreyed(CM_INSERTTABLE)) << "no table in a table";
}

// Follows a field from the list handed to the editor through the dialog into the text. The dialog
// does not block the command that opens it, so the test talks to its window directly and needs no
// registered answer.
TEST_F(Commands, TheFieldsDialogInsertsTheHandedOverFields)
{
    Editor.Fields.AddField("Ort", 2);
    Editor.Fields.AddField("Name", 0);
    DefineFieldNames(Control());
    Command(CM_FIELDS);
    HWND dialog = Editor.FieldsDialogWindow;
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(MenuChecked(CM_FIELDS));
    HWND list = GetDlgItem(dialog, IDC_FI_LIST);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
    char line[64] = "";
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
    // Name comes first although Ort was added before it. The 110 behind the tab is the number by
    // which the field is addressed further down.
    EXPECT_STREQ(line, "Name\t110");
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_FI_VISIBLE)));
    EXPECT_TRUE(IsDlgButtonChecked(dialog, IDC_FI_EDITABLE));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_FI_LEFT)));
    SaveWindowShot(dialog, "editor_fields");
    Type("Sehr geehrte(r) ");
    // Inserts the selected entry, which is the first one, at the caret behind the typed greeting.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_FI_INSERT, BN_CLICKED), 0);
    Pump();
    // Replaces the text of the field in the document; the complete sentence below shows that field
    // 110 was the one inserted.
    SendMessageA(Control(), HEM_SETFIELDTEXT, 110, reinterpret_cast<LPARAM>("Meier"));
    Pump();
    EXPECT_EQ(Text(), "Sehr geehrte(r) Meier");
    Command(CM_FIELDS);
    EXPECT_FALSE(Editor.FieldsDialogWindow) << "the command closes it again";
}

// The flags travel in the second byte of the parameter and the field number in the lowest: 110 +
// 0x2C * 256 is 11374. One click on each of two boxes must then change exactly those two settings.
TEST_F(Commands, TheFieldSettingsDialogSetsTheFlagsOfTheFieldAtTheCaret)
{
    SendMessageA(Control(), HEM_INSERTFIELD, 110 + 0x2C * 256, reinterpret_cast<LPARAM>("Name"));
    // The caret stands behind the new field, and the flags are asked for at the caret, so it has
    // to step back into the field.
    Key(VK_LEFT);
    ASSERT_EQ(Ask(HEM_GETFIELDFLAGS) & 0xFF, 0x2C);
    // Starts as true, so the check below fails as well when the dialog never opens.
    bool alignmentEnabled = true;
    answers.On(IDD_FIELDSETTINGS, [&](HWND dialog) {
        SaveWindowShot(dialog, "editor_fieldsettings");
        alignmentEnabled = IsWindowEnabled(GetDlgItem(dialog, IDC_FS_LEFT));
        DialogAnswers::Click(dialog, IDC_FS_EDITABLE);
        DialogAnswers::Click(dialog, IDC_FS_MULTILINE);
        DialogAnswers::Click(dialog, IDOK);
    });
    // As the control reports a double click on the field.
    SendMessageA(Editor.ActiveDocWindow, WM_COMMAND, MAKEWPARAM(ID_CONTROL, HEN_FIELDDBLCLK), LPARAM(Control()));
    Pump();
    EXPECT_FALSE(alignmentEnabled) << "a field of free width has no alignment";
    EXPECT_EQ(Ask(HEM_GETFIELDFLAGS), HEFIELD_VISIBLE | HEFIELD_WIDTHCHOICE | HEFIELD_MULTILINE);
}

// The document is saved under a unique name first because its title names the print job, and the
// PDF is looked up by that title.
TEST_F(Commands, PrintingPrintsTheDocumentUnderItsTitle)
{
    const std::string title = UniqueTitle("Druck");
    Type("Gedruckter Text");
    AnswerFile(HEDLG_FILESAVE, dir.Path(title + ".hed"), HEFT_HED);
    Command(CM_FILESAVEAS);
    // Confirms whatever message box the print command may show; an unanswered one would hold up
    // the test.
    answers.OnMessageBox([](const std::string&, const std::string&) { return IDOK; });
    Command(CM_FILEPRINT);
    const std::string pdf = WaitForPdf(title);
    ASSERT_FALSE(pdf.empty());
    std::string words;
    // Also removes the PDF, since that is the default of ReadPdfWords.
    for (const Word& w : ReadPdfWords(pdf))
        words += w.text + " ";
    // Each word is followed by a blank, hence the one at the end. Comparing the full string also
    // rules out further words on the pages, such as a header.
    EXPECT_EQ(words, "Gedruckter Text ");
}

} // namespace
