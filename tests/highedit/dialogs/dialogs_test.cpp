// The kit's dialogs on a real control: each is answered through its
// controls as a user would, and what it gives is read from the caller's
// block and from the control's own state (its text, selection, character
// and paragraph formats).
#include <gtest/gtest.h>
#include "common/UserInput.h"

#include "common/DialogAnswers.h"
#include "common/WindowShot.h"
#include "highedit/control/HighEdit.h"
#include "highedit/dialogs/HEDialogIds.h"
#include "highedit/dialogs/HEDialogs.h"
#include "support/TempDir.h"

#include <richedit.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the dialogs of the kit against a live control and checks what they hand back. A test
// registers a callback for a dialog id with answers.On and then calls the dialog function; during
// that call the callback types, chooses and clicks in the dialog window until it closes.
// Afterwards the test compares the result code, the caller's block and the rich edit inside the
// control. The base fixture supplies the parent window, the control and the answers, and a derived
// one adds a temporary folder for the file dialogs. The callback has to be registered before the
// dialog is opened.
constexpr int ControlId = 3232;


std::string ItemText(HWND dialog, int id)
{
    // The buffer starts out empty, so an item that is missing or has no text gives an empty
    // string. Text beyond 511 characters is cut.
    char text[512] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Into an edit, or into the edit of a combo box.
void Type(HWND dialog, int id, const std::string& text)
{
    HWND item = GetDlgItem(dialog, id);
    // A plain edit has no child window of class Edit, so the search finds nothing and the item
    // itself is typed into. An editable combo box holds its edit as a child, and the typing has to
    // go there.
    HWND edit = FindWindowExA(item, nullptr, "Edit", nullptr);
    DialogAnswers::TypeText(edit ? edit : item, text);
}

// Picks the list entry as a click would, with the owner told.
void Choose(HWND dialog, int id, const std::string& entry)
{
    HWND list = GetDlgItem(dialog, id);
    char name[16] = "";
    GetClassNameA(list, name, sizeof name);
    // Combo boxes and list boxes use different message numbers for the same steps, so the window
    // class decides which set is sent.
    const bool combo = std::string(name) == "ComboBox";
    // Starting at -1 searches the list from its first entry, and the exact variant keeps a longer
    // entry with the same beginning from matching.
    const auto found = SendMessageA(list, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, WPARAM(-1),
                                    reinterpret_cast<LPARAM>(entry.c_str()));
    // A failed assertion leaves Choose alone; the callback that called it carries on with its next
    // line.
    ASSERT_GE(found, 0) << entry;
    SendMessageA(list, combo ? CB_SETCURSEL : LB_SETCURSEL, found, 0);
    // CB_SETCURSEL and LB_SETCURSEL change the selection without a notification. The dialog is
    // therefore told by hand, or it would not react, for example by listing the files of a newly
    // chosen type.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, combo ? CBN_SELCHANGE : LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// Selects the entry before reporting the double click, because LBN_DBLCLK carries no index and the
// receiver has to look up the current selection. A real double click also reports the selection
// first.
void DoubleClick(HWND dialog, int id, const std::string& entry)
{
    Choose(dialog, id, entry);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// What the dialog shows now, after the changes of the answer so far.
void Shot(HWND dialog, const std::string& name)
{
    // RDW_UPDATENOW has the dialog and its child controls painted before the call returns, so
    // changes made by the callback are drawn before the waiting starts.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The display takes the drawing over while messages are handled.
    for (int round = 0; round < 10; ++round) {
        // Ten rounds with 20 ms each give the display about 200 ms, with messages handled in
        // between.
        DispatchWaitingMessages();
        Sleep(20);
    }
    SaveWindowShot(dialog, name);
}

// Returns the entries in the order the list box shows them, so a comparison with the result checks
// the sorting as well. An empty list gives an empty vector.
std::vector<std::string> ListEntries(HWND dialog, int id)
{
    HWND list = GetDlgItem(dialog, id);
    std::vector<std::string> entries;
    for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
        // LB_GETTEXT is given no buffer size, so an entry must fit into MAX_PATH characters with
        // its terminator.
        char text[MAX_PATH] = "";
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

// Builds a visible parent window with one control in it for each test. HEM_ messages go to
// control, while text, selection and format messages go to editor, the child window inside it.
class KitDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        // The control's class and the dialogs have to be initialised before a window of the class
        // is created or a dialog is opened.
        ASSERT_NE(HIGHEDITINIT(instance), 0);
        ASSERT_NE(HEDIALOGINIT(instance), 0);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = instance;
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = "HEDialogsTestParent";
        // The result is not looked at: for a later test in the same process the class is already
        // registered, the call fails, and CreateWindowExA finds the existing class.
        RegisterClassA(&windowClass);
        parent = CreateWindowExA(0, windowClass.lpszClassName, "unbenannt", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30,
                                 560, 360, nullptr, nullptr, instance, nullptr);
        control = CreateWindowExA(0, HighEditClassName, "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 10, 10,
                                  520, 300, parent, reinterpret_cast<HMENU>(ControlId), instance, nullptr);
        ASSERT_NE(control, nullptr);
        // The first child of the control is the rich edit that holds the text. The tests read
        // their results from it directly, independent of the control's own messages.
        editor = GetWindow(control, GW_CHILD);
        // Message boxes are answered with OK at once, so a refused entry does not stop the test.
        // Their texts can be read afterwards through MessageBoxTexts.
        answers.OnMessageBox([](const std::string&, const std::string&) { return IDOK; });
        DispatchWaitingMessages();
    }
    // Destroying the parent destroys the control and its editor with it.
    void TearDown() override { DestroyWindow(parent); }

    // Replaces the whole text and puts the caret at the start, so that a search that follows
    // begins before the first word.
    void SetText(const std::string& text)
    {
        SetWindowTextA(editor, text.c_str());
        SendMessageA(editor, EM_SETSEL, 0, 0);
    }
    std::string Text()
    {
        // One character more than the reported length leaves room for the terminator. Returning
        // data() as a string ends it at that terminator, even when the reported length was larger
        // than the text.
        std::vector<char> text(size_t(GetWindowTextLengthA(editor)) + 1);
        GetWindowTextA(editor, text.data(), int(text.size()));
        return text.data();
    }
    CHARRANGE Selection()
    {
        CHARRANGE range{};
        // EM_EXGETSEL fills a CHARRANGE with 32-bit positions: cpMin is the start of the selection
        // and cpMax its end.
        SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
        return range;
    }
    // Moves the caret to the given position to read the format there, so the selection held before
    // is lost. A test that still needs its selection must set it again.
    PARAFORMAT2 ParagraphAt(LONG at)
    {
        SendMessageA(editor, EM_SETSEL, at, at);
        PARAFORMAT2 format{};
        // The rich edit tells PARAFORMAT2 from the shorter PARAFORMAT by this size; without it the
        // spacing fields would not be filled.
        format.cbSize = sizeof format;
        SendMessageA(editor, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
        return format;
    }
    // Gives a block with zeroed options and the given texts, which must fit the block's arrays.
    // The control goes in as well, because the query-replace dialog works on it while it is open.
    HEFINDBLOCK FindBlock(const char* search = "", const char* replace = "")
    {
        HEFINDBLOCK find{};
        std::strcpy(find.Search, search);
        std::strcpy(find.Replace, replace);
        find.Control = control;
        return find;
    }

    HWND parent = nullptr, control = nullptr, editor = nullptr;
    DialogAnswers answers;
};

// Passes the dialog's result straight on to HEM_FIND, so the test fails when the dialog sets
// options the control reads differently.
TEST_F(KitDialogs, TheSearchDialogGivesTheTextAndOptionsThatFindTheTextInTheControl)
{
    SetText("Ein Apfel und ein apfel");
    struct Case {
        const char* Typed;
        bool MatchCase;
        LONG FoundAt; // -1 none
    };
    // In this text "Apfel" starts at 4 and "apfel" at 18. With the case matched the search passes
    // over 4 and finds 18; without it 4 is the first hit.
    const Case cases[] = {{"apfel", true, 18}, {"apfel", false, 4}, {"Birne", false, -1}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Typed);
        answers.On(HEDLG_SEARCH, [&](HWND dialog) {
            Type(dialog, HEID_SEARCH, each.Typed);
            // The box is ticked in both variants and cleared again by a second click for the one
            // that ignores case, so switching it off is tested too.
            DialogAnswers::Click(dialog, HEID_MATCHCASE);
            if (!each.MatchCase)
                DialogAnswers::Click(dialog, HEID_MATCHCASE);
            Shot(dialog, "highedit_dialog_search");
            DialogAnswers::Click(dialog, IDOK);
        });
        HEFINDBLOCK find = FindBlock();
        // The case before may have left its match selected, for example at 18. Back at 0, the next
        // search can reach the match at 4.
        SendMessageA(editor, EM_SETSEL, 0, 0);
        ASSERT_EQ(SEARCHDIALOGBOX(parent, &find), 1);
        EXPECT_STREQ(find.Search, each.Typed);
        EXPECT_EQ((find.Options & HEFIND_MATCHCASE) != 0, each.MatchCase);
        const LRESULT found = SendMessageA(control, HEM_FIND, find.Options, reinterpret_cast<LPARAM>(find.Search));
        EXPECT_EQ(found, each.FoundAt >= 0 ? 1 : 0);
        if (each.FoundAt >= 0)
            EXPECT_EQ(Selection().cpMin, each.FoundAt);
    }

    // Cancelled, and OK with nothing typed (refused, the dialog stays).
    answers.On(HEDLG_SEARCH, [&](HWND dialog) {
        // The empty OK brings the message box and leaves the dialog open, so the same callback can
        // go on typing and then cancel.
        Type(dialog, HEID_SEARCH, "");
        DialogAnswers::Click(dialog, IDOK);
        Type(dialog, HEID_SEARCH, "anders");
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    HEFINDBLOCK kept = FindBlock("Apfel");
    EXPECT_EQ(SEARCHDIALOGBOX(parent, &kept), 0);
    // "anders" was typed before the cancel, so the old text shows that a cancelled dialog does not
    // write to the block.
    EXPECT_STREQ(kept.Search, "Apfel");
    // The list covers the dialogs opened earlier in this test too. One single text means that the
    // three valid searches were accepted without a message.
    EXPECT_EQ(answers.MessageBoxTexts(), std::vector<std::string>{"Bitte einen Suchbegriff eingeben."});
}

// The result code names the button that closed the dialog, and 0 stands for a cancel. The same
// entries are made in the three cases, so the cancelled one also shows that texts and direction
// are dropped.
TEST_F(KitDialogs, TheReplaceDialogAnswersHowToReplace)
{
    struct Case {
        int Button;
        int Answer;
    };
    const Case cases[] = {{HEID_CONFIRM, HERD_CONFIRM}, {HEID_ALL, HERD_ALL}, {IDCANCEL, 0}};
    for (const Case& each : cases) {
        answers.On(HEDLG_REPLACE, [&](HWND dialog) {
            Type(dialog, HEID_SEARCH, "Apfel");
            Type(dialog, HEID_REPLACE, "Birne");
            // Searching backward comes back as HEFIND_UP in the options, which is checked after
            // the dialog has closed.
            DialogAnswers::Click(dialog, HEID_BACKWARD);
            Shot(dialog, "highedit_dialog_replace");
            DialogAnswers::Click(dialog, each.Button);
        });
        // A fresh block for each case keeps the texts of an accepted dialog from showing up in the
        // cancelled one.
        HEFINDBLOCK find = FindBlock();
        EXPECT_EQ(REPLACEDIALOGBOX(parent, &find), each.Answer);
        EXPECT_STREQ(find.Search, each.Answer ? "Apfel" : "");
        EXPECT_STREQ(find.Replace, each.Answer ? "Birne" : "");
        EXPECT_EQ((find.Options & HEFIND_UP) != 0, each.Answer != 0);
    }
}

// The dialog changes the text while it is open: a button deals with the selected place and moves
// on to the next match. It closes by itself once no match is left, so no closing click follows.
TEST_F(KitDialogs, TheQueryReplaceDialogReplacesInTheControlPlaceByPlace)
{
    struct Case {
        std::vector<int> Buttons;
        const char* Text;
        int Answer; // 0 when ended before the last place
    };
    // In the first case place 1 is replaced, place 2 skipped and place 3 replaced, which ends the
    // dialog with 1. In the second, place 1 is skipped and the remaining two are replaced
    // together. In the third the cancel gives 0, yet the replacement already made at place 1
    // stays.
    const Case cases[] = {
        {{HEID_CONFIRM, HEID_NEXT, HEID_CONFIRM}, "Birne, Apfel, Birne", 1},
        {{HEID_NEXT, HEID_ALL}, "Apfel, Birne, Birne", 1},
        {{HEID_CONFIRM, IDCANCEL}, "Birne, Apfel, Apfel", 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.Text);
        SetText("Apfel, Apfel, Apfel");
        HEFINDBLOCK find = FindBlock("Apfel", "Birne");
        // The first match has to be selected before the dialog opens, since the first button acts
        // on the current place.
        ASSERT_EQ(SendMessageA(control, HEM_FIND, 0, reinterpret_cast<LPARAM>(find.Search)), 1);
        answers.On(HEDLG_QUERYREPLACE, [&](HWND dialog) {
            Shot(dialog, "highedit_dialog_queryreplace");
            for (int button : each.Buttons)
                DialogAnswers::Click(dialog, button);
        });
        EXPECT_EQ(QUERYREPLACEDIALOGBOX(parent, &find), each.Answer);
        EXPECT_EQ(Text(), each.Text);
    }
}

// Takes a format from the dialog, applies it to a selection through the control, and then hands
// the same format back to a second dialog to see it displayed.
TEST_F(KitDialogs, TheFontDialogChangesTheSelectionsFormat)
{
    SetText("Kopfzeile und Text");
    std::string face;
    answers.On(HEDLG_FONT, [&](HWND dialog) {
        HWND faces = GetDlgItem(dialog, HEID_FACE);
        char first[LF_FACESIZE] = "";
        // The installed fonts differ between machines, so the test takes whichever face is listed
        // first and remembers its name for the comparisons.
        SendMessageA(faces, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
        face = first;
        Choose(dialog, HEID_FACE, face);
        // The trailing letter makes the size unreadable. The OK is refused with one message box,
        // which is counted below, and the dialog stays open for the corrected value.
        Type(dialog, HEID_SIZE, "1,5x");
        DialogAnswers::Click(dialog, IDOK); // refused: no size
        Type(dialog, HEID_SIZE, "14");
        DialogAnswers::Click(dialog, HEID_BOLD);
        DialogAnswers::Click(dialog, HEID_ITALIC);
        Choose(dialog, HEID_COLOR, "Rot");
        DispatchWaitingMessages();
        Shot(dialog, "highedit_dialog_font");
        DialogAnswers::Click(dialog, IDOK);
    });
    HECHARFORMAT format{};
    ASSERT_EQ(FONTDIALOGBOX(parent, &format), 1);
    ASSERT_FALSE(face.empty());
    EXPECT_EQ(answers.MessageBoxTexts().size(), 1u);
    // The block holds the size in quarter points: 14 points are 56.
    EXPECT_EQ(format.Size, 14 * 4);
    EXPECT_STREQ(format.Font.lfFaceName, face.c_str());
    // Weights from 600 up count as bold here, so the test does not depend on the exact weight the
    // dialog puts in.
    EXPECT_GE(format.Font.lfWeight, 600);
    EXPECT_TRUE(format.Font.lfItalic);
    EXPECT_FALSE(format.Font.lfUnderline);
    EXPECT_EQ(format.Color, RGB(255, 0, 0));

    // Characters 0 to 9 are the word "Kopfzeile".
    SendMessageA(editor, EM_SETSEL, 0, 9);
    ASSERT_TRUE(SendMessageA(control, HEM_SETCHARFORMAT, 0xF1, reinterpret_cast<LPARAM>(&format)));
    CHARFORMAT2A shown{};
    shown.cbSize = sizeof shown;
    SendMessageA(editor, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&shown));
    // The rich edit measures in twips, 20 to a point, so the 56 quarter points of the block must
    // arrive as 280.
    EXPECT_EQ(shown.yHeight, 14 * 20);
    EXPECT_STREQ(shown.szFaceName, face.c_str());
    EXPECT_TRUE(shown.dwEffects & CFE_BOLD);
    EXPECT_TRUE(shown.dwEffects & CFE_ITALIC);
    EXPECT_EQ(shown.crTextColor, RGB(255, 0, 0));

    // The dialog shows the format it is given; cancelled it leaves the block.
    HECHARFORMAT given = format;
    answers.On(HEDLG_FONT, [&](HWND dialog) {
        EXPECT_EQ(ItemText(dialog, HEID_FACE), face);
        EXPECT_EQ(ItemText(dialog, HEID_SIZE), "14");
        EXPECT_EQ(IsDlgButtonChecked(dialog, HEID_BOLD), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(dialog, HEID_UNDERLINE), BST_UNCHECKED);
        // This change is made only to be thrown away: after the cancel the block must still have
        // no underline.
        DialogAnswers::Click(dialog, HEID_UNDERLINE);
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    EXPECT_EQ(FONTDIALOGBOX(parent, &given), 0);
    // Comparing the whole block also covers the fields that are not checked one by one.
    EXPECT_EQ(std::memcmp(&given, &format, sizeof format), 0);
}

// Fills in the whole dialog, with two refused attempts on the way, and checks the result in the
// rich edit's own units. The second paragraph serves as the control sample that must stay
// unchanged.
TEST_F(KitDialogs, TheParagraphDialogChangesTheSelectedParagraphs)
{
    SetText("Erster Absatz\rZweiter Absatz");
    answers.On(HEDLG_PARAGRAPH, [&](HWND dialog) {
        EXPECT_EQ(ItemText(dialog, HEID_LEFTINDENT), "0");
        Type(dialog, HEID_LEFTINDENT, "1,5");
        Type(dialog, HEID_RIGHTINDENT, "1");
        // With the left indent at 1,5 cm a first line at -2 cm would begin at -0,5 cm, outside the
        // text area. The later -0,5 puts it at 1 cm and is accepted.
        Type(dialog, HEID_FIRSTINDENT, "-2");
        DialogAnswers::Click(dialog, IDOK); // refused: left of the margin
        Type(dialog, HEID_FIRSTINDENT, "-0,5");
        Type(dialog, HEID_SPACEBEFORE, "6");
        Type(dialog, HEID_SPACEAFTER, "zw\xF6lf");
        DialogAnswers::Click(dialog, IDOK); // refused: no number
        Type(dialog, HEID_SPACEAFTER, "12");
        Choose(dialog, HEID_ALIGNMENT, "Zentriert");
        Choose(dialog, HEID_LINESPACING, "1,5 Zeilig");
        // No kind has been chosen yet, so this stop becomes a left one. The choice of "Rechts"
        // made for the stop at 4 remains in force for the one at 9.
        Type(dialog, HEID_TABPOSITION, "7");
        DialogAnswers::Click(dialog, HEID_SETTAB);
        Type(dialog, HEID_TABPOSITION, "4");
        Choose(dialog, HEID_TABKIND, "Rechts");
        DialogAnswers::Click(dialog, HEID_SETTAB);
        Type(dialog, HEID_TABPOSITION, "9");
        DialogAnswers::Click(dialog, HEID_SETTAB);
        Choose(dialog, HEID_TABS, "9 Rechts");
        DialogAnswers::Click(dialog, HEID_DELETETAB);
        // The stops were entered as 7, 4, 9 and the last one deleted. The list is sorted by
        // position, not by the order of entry.
        EXPECT_EQ(ListEntries(dialog, HEID_TABS), (std::vector<std::string>{"4 Rechts", "7 Links"}));
        Shot(dialog, "highedit_dialog_paragraph");
        DialogAnswers::Click(dialog, IDOK);
    });
    // A caret without a selection is enough: the dialog's settings apply to the whole paragraph it
    // stands in.
    SendMessageA(editor, EM_SETSEL, 3, 3);
    HEPARAGRAPHBLOCK block{control};
    ASSERT_EQ(PARAGRAPHDIALOGBOX(parent, &block), 1);
    EXPECT_EQ(answers.MessageBoxTexts().size(), 2u);

    const PARAFORMAT2 first = ParagraphAt(3);
    // dxStartIndent is the indent of the first line and dxOffset the distance of the other lines
    // from it. 1,5 cm are 850 twips and 0,5 cm are 283, so the first line starts at 567 and the
    // sum is the left indent.
    EXPECT_EQ(first.dxStartIndent + first.dxOffset, 850);
    EXPECT_EQ(first.dxOffset, 283);
    EXPECT_EQ(first.dxRightIndent, 567);
    // Spacing is typed in points and stored in twips: 6 times 20 is 120, and 12 times 20 is 240.
    EXPECT_EQ(first.dySpaceBefore, 120);
    EXPECT_EQ(first.dySpaceAfter, 240);
    EXPECT_EQ(first.wAlignment, PFA_CENTER);
    EXPECT_EQ(first.bLineSpacingRule, 1);
    ASSERT_EQ(first.cTabCount, 2);
    // The low 24 bits of a tab entry are its position; the bits above hold alignment and leader
    // and are masked off. 4 cm are 2268 twips, 7 cm are 3969.
    EXPECT_EQ(first.rgxTabs[0] & 0x00FFFFFF, 2268);
    EXPECT_EQ(first.rgxTabs[1] & 0x00FFFFFF, 3969);
    HETABS tabs{};
    // HEM_GETTABS reads the paragraph at the caret, which ParagraphAt(3) left in the first one.
    // The call therefore has to come before ParagraphAt(20).
    SendMessageA(control, HEM_GETTABS, 0, reinterpret_cast<LPARAM>(&tabs));
    EXPECT_EQ(tabs.Kind[0], HETAB_RIGHT);
    EXPECT_EQ(tabs.Kind[1], HETAB_LEFT);

    // The first paragraph takes positions 0 to 12 and its break 13, so position 20 lies in the
    // second.
    const PARAFORMAT2 second = ParagraphAt(20);
    EXPECT_EQ(second.dxStartIndent, 0);
    EXPECT_EQ(second.cTabCount, 0);
    EXPECT_NE(second.wAlignment, PFA_CENTER);
}

// Covers choosing a named colour, keeping an unnamed one and cancelling, then the dialog with two
// colours at once.
TEST_F(KitDialogs, TheColourDialogsGiveTheChosenColours)
{
    answers.On(HEDLG_COLOR, [&](HWND dialog) {
        Choose(dialog, HEID_COLOR, "Dunkelblau");
        Shot(dialog, "highedit_dialog_color");
        DialogAnswers::Click(dialog, IDOK);
    });
    COLORREF color = RGB(1, 2, 3);
    EXPECT_EQ(COLORDIALOGBOX(parent, &color), 1);
    EXPECT_EQ(color, RGB(0, 0, 128));

    // A colour of no name is offered as the own colour and kept.
    answers.On(HEDLG_COLOR, [&](HWND dialog) {
        EXPECT_EQ(ItemText(dialog, HEID_COLOR), "Eigene Farbe");
        DialogAnswers::Click(dialog, IDOK);
    });
    color = RGB(1, 2, 3);
    EXPECT_EQ(COLORDIALOGBOX(parent, &color), 1);
    EXPECT_EQ(color, RGB(1, 2, 3));

    answers.On(HEDLG_COLOR, [&](HWND dialog) {
        Choose(dialog, HEID_COLOR, "Rot");
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    // A cancelled colour dialog answers -1, unlike the other dialogs here, which answer 0.
    EXPECT_EQ(COLORDIALOGBOX(parent, &color), -1);
    EXPECT_EQ(color, RGB(1, 2, 3));

    answers.On(HEDLG_BACKCOLOR, [&](HWND dialog) {
        // The byte DF is the sharp s in the Western Windows code page, so the name reads as the
        // German word for white.
        EXPECT_EQ(ItemText(dialog, HEID_WINDOWCOLOR), "Wei\xDF");
        EXPECT_EQ(ItemText(dialog, HEID_TEXTCOLOR), "Hellgrau");
        Choose(dialog, HEID_WINDOWCOLOR, "Gelb");
        Shot(dialog, "highedit_dialog_backcolor");
        DialogAnswers::Click(dialog, IDOK);
    });
    HEBACKCOLORS colors{RGB(255, 255, 255), RGB(192, 192, 192)};
    EXPECT_EQ(BACKCOLORDIALOGBOX(parent, &colors), 1);
    EXPECT_EQ(colors.Window, RGB(255, 255, 0));
    // The text area's colour was not touched in the dialog and has to come back as it was given.
    EXPECT_EQ(colors.TextArea, RGB(192, 192, 192));
}

// Adds a temporary folder with one file for each of several types and a subfolder, and a block
// that points at it. The tests copy the block, so the original stays available for comparison.
class FileDialogs : public KitDialogs {
protected:
    void SetUp() override
    {
        KitDialogs::SetUp();
        folder.Write("brief.hed", "x");
        folder.Write("notiz.txt", "x");
        folder.Write("bild.bmp", "x");
        // The subfolder has to exist before the file inside it is written.
        CreateDirectoryA(folder.Path("alt").c_str(), nullptr);
        folder.Write("alt/alt.rtf", "x");
        // Clearing the bytes, padding included, gives the later memcmp of two blocks a defined
        // content to compare.
        std::memset(&block, 0, sizeof block);
        std::strcpy(block.Directory, (folder.Path() + "\\").c_str());
    }
    // Ends in a backslash, the form in which the dialogs take and return a directory.
    std::string Folder() const { return folder.Path() + "\\"; }

    TempDir folder;
    HEFILEBLOCK block{};
};

TEST_F(FileDialogs, EachFileDialogGivesTheChosenFileAndType)
{
    using Box = int(WINAPI*)(HWND, HEFILEBLOCK*);
    struct Case {
        Box Dialog;
        int Id;
        const char* Type;         // chosen in the list of types
        std::vector<std::string> Listed;
        const char* Pick;         // from the list, or typed when not listed
        std::string Directory;    // given back, below the folder
        const char* FileName;
        std::uint16_t FileType;
    };
    // The third case types a path into the subfolder: the directory moves down to it, while the
    // file type stays the one chosen in the list, whatever the extension. In the fourth "neu" does
    // not exist, which saving permits, and it receives the extension of the chosen type.
    const Case cases[] = {
        {FILEOPENDIALOGBOX, HEDLG_FILEOPEN, "HighEdit-Dokument (*.hed)", {"brief.hed"}, "brief.hed", "", "brief.hed", HEFT_HED},
        {FILEAPPENDDIALOGBOX, HEDLG_FILEAPPEND, "ANSI-Text (*.txt)", {"notiz.txt"}, "notiz.txt", "", "notiz.txt", HEFT_ANSITEXT},
        {FILEOPENDIALOGBOX, HEDLG_FILEOPEN, "OEM-Text (*.txt)", {"notiz.txt"}, "alt\\alt.rtf", "alt\\", "alt.rtf", HEFT_OEMTEXT},
        {FILESAVEDIALOGBOX, HEDLG_FILESAVE, "RTF-Dokument (*.rtf)", {}, "neu", "", "neu.rtf", HEFT_RTF},
        {PICTUREOPENDIALOGBOX, HEDLG_PICTUREOPEN, "Windows-Bitmap (*.bmp)", {"bild.bmp"}, "bild.bmp", "", "bild.bmp", HEPT_BMP},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.FileName);
        answers.On(each.Id, [&](HWND dialog) {
            Choose(dialog, HEID_FILETYPE, each.Type);
            EXPECT_EQ(ListEntries(dialog, HEID_FILES), each.Listed);
            // The file type filters the files and leaves the folders alone, so this list is the
            // same in the five cases.
            EXPECT_EQ(ListEntries(dialog, HEID_FOLDERS), (std::vector<std::string>{"[..]", "[alt]"}));
            Shot(dialog, "highedit_dialog_file_" + std::to_string(each.Id));
            // A listed file is double-clicked, which also closes the dialog, so no OK follows. A
            // name that is not listed has to be typed and confirmed.
            if (std::find(each.Listed.begin(), each.Listed.end(), each.Pick) != each.Listed.end())
                DoubleClick(dialog, HEID_FILES, each.Pick);
            else {
                Type(dialog, HEID_FILENAME, each.Pick);
                DialogAnswers::Click(dialog, IDOK);
            }
        });
        // Each case starts from a copy, because the dialog writes the directory it ended in. The
        // third case would otherwise leave the next one in the subfolder.
        HEFILEBLOCK file = block;
        ASSERT_EQ(each.Dialog(parent, &file), 1);
        EXPECT_EQ(std::string(file.Directory), Folder() + each.Directory);
        EXPECT_STREQ(file.FileName, each.FileName);
        EXPECT_EQ(file.FileType, each.FileType);
    }
}

TEST_F(FileDialogs, AFolderIsEnteredAndAMissingFileRefused)
{
    answers.On(HEDLG_FILEOPEN, [&](HWND dialog) {
        DoubleClick(dialog, HEID_FOLDERS, "[alt]");
        EXPECT_EQ(ItemText(dialog, HEID_DIRECTORY), Folder() + "alt\\");
        Choose(dialog, HEID_FILETYPE, "RTF-Dokument (*.rtf)");
        EXPECT_EQ(ListEntries(dialog, HEID_FILES), std::vector<std::string>{"alt.rtf"});
        // The refusal leaves the dialog open in the subfolder, from where the callback goes back
        // up before it cancels.
        Type(dialog, HEID_FILENAME, "fehlt.rtf");
        DialogAnswers::Click(dialog, IDOK);
        DoubleClick(dialog, HEID_FOLDERS, "[..]");
        EXPECT_EQ(ItemText(dialog, HEID_DIRECTORY), Folder());
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    HEFILEBLOCK file = block;
    EXPECT_EQ(FILEOPENDIALOGBOX(parent, &file), 0);
    EXPECT_EQ(answers.MessageBoxTexts(), std::vector<std::string>{"Diese Datei gibt es nicht."});
    // The directory was changed and changed back, and a type was chosen; after the cancel none of
    // this may show in the block.
    EXPECT_EQ(std::memcmp(&file, &block, sizeof file), 0);
}

TEST_F(KitDialogs, TheDocumentFormatDialogGivesPaperAndMargins)
{
    HEPAGEFORMAT page{};
    SendMessageA(control, HEM_GETPAGEFORMAT, 0, reinterpret_cast<LPARAM>(&page));
    // 1134 twips are 2 cm. The dialog must show this value, which proves that it reads the
    // control's page and not fixed defaults.
    page.TopMargin = 1134;
    ASSERT_EQ(SendMessageA(control, HEM_SETPAGEFORMAT, 0, reinterpret_cast<LPARAM>(&page)), TRUE);
    answers.On(HEDLG_FORMATDOC, [&](HWND dialog) {
        EXPECT_EQ(ItemText(dialog, HEID_PAPERWIDTH), "21");
        EXPECT_EQ(ItemText(dialog, HEID_PAPERHEIGHT), "29,7");
        EXPECT_EQ(ItemText(dialog, HEID_LEFTMARGIN), "2,5");
        EXPECT_EQ(ItemText(dialog, HEID_TOPMARGIN), "2") << "the control's page";
        // Margins of 11 cm on both sides add up to 22 cm on paper 21 cm wide, so the OK is
        // refused.
        Type(dialog, HEID_LEFTMARGIN, "11");
        Type(dialog, HEID_RIGHTMARGIN, "11");
        DialogAnswers::Click(dialog, IDOK); // refused: no room left
        Type(dialog, HEID_LEFTMARGIN, "3");
        Type(dialog, HEID_RIGHTMARGIN, "2");
        Shot(dialog, "highedit_dialog_formatdoc");
        DialogAnswers::Click(dialog, IDOK);
    });
    HEFORMATBLOCK format{control};
    EXPECT_EQ(FORMATDOCDIALOGBOX(parent, &format), 1);
    EXPECT_EQ(answers.MessageBoxTexts().size(), 1u);
    // Centimetres become rounded twips: 21 cm are 11906, 29,7 cm are 16838, 3 cm are 1701 and 2 cm
    // are 1134.
    EXPECT_EQ(format.PaperWidth, 11906);
    EXPECT_EQ(format.PaperHeight, 16838);
    EXPECT_EQ(format.LeftMargin, 1701);
    EXPECT_EQ(format.RightMargin, 1134);
    EXPECT_EQ(format.TopMargin, 1134);
    // The page is read from the control again, because on OK the dialog sets it there as well as
    // filling the block.
    HEPAGEFORMAT set{};
    SendMessageA(control, HEM_GETPAGEFORMAT, 0, reinterpret_cast<LPARAM>(&set));
    EXPECT_EQ(set.LeftMargin, 1701) << "the control has the new page";
    EXPECT_EQ(set.RightMargin, 1134);
}

TEST_F(KitDialogs, TheDocumentInfoShowsTheDocumentsFigures)
{
    SetText("Zwei\rAbs\xE4tze");
    std::vector<std::string> shown;
    answers.On(HEDLG_DOCINFO, [&](HWND dialog) {
        // The texts are copied out while the dialog is open; its controls are gone once the call
        // returns.
        shown = {ItemText(dialog, HEID_CHARACTERS), ItemText(dialog, HEID_PARAGRAPHS), ItemText(dialog, HEID_LINES)};
        Shot(dialog, "highedit_dialog_docinfo");
        DialogAnswers::Click(dialog, IDOK);
    });
    HEINFOBLOCK info{control};
    EXPECT_EQ(DOCINFODIALOGBOX(parent, &info), 1);
    // "Zwei" has 4 characters and the second word 7, together 11, so the paragraph break is not
    // counted.
    EXPECT_EQ(shown, (std::vector<std::string>{"11", "2", "2"}));
}

} // namespace
