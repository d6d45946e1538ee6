// The common dialogs' data and wrappers, and the input dialog with its
// password mode, each answered from the test hook as a user would.
#include <gtest/gtest.h>

#include "common/DialogAnswers.h"
#include "framework/Application.h"
#include "framework/ChooseColorDialog.h"
#include "framework/ChooseFontDialog.h"
#include "framework/InputDialog.h"
#include "framework/OpenSaveDialog.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The application is declared before the answers, so it exists before them and is destroyed after
// them. The tests below that work on plain data use TEST and need neither.
class CommonDialogs : public ::testing::Test {
protected:
    TApplication app{"Kartolix Version 3.21"};
    DialogAnswers answers;
};

// What an answer read from the dialog while its window was still there. The password character
// starts at -1, because 0 is a real reading and means that the field shows its text plainly.
struct InputSeen {
    std::string title, prompt;
    LRESULT passwordChar = -1;
};

// Types the text into the input dialog's field and confirms.
DialogAnswers::Answer TypeAndConfirm(const std::string& text, InputSeen& seen, int button = IDOK)
{
    // The text and the button are copied into the answer, but seen is held by reference and has to
    // outlive the run of the dialog.
    return [text, &seen, button](HWND dialog) {
        char buffer[256] = "";
        GetWindowTextA(dialog, buffer, sizeof buffer);
        seen.title = buffer;
        GetDlgItemTextA(dialog, TInputDialog::PromptId, buffer, sizeof buffer);
        seen.prompt = buffer;
        HWND edit = GetDlgItem(dialog, TInputDialog::EditId);
        // EM_GETPASSWORDCHAR gives 0 for an ordinary edit control, otherwise the character shown
        // in place of each letter. It is read before typing, so it shows how the dialog set up the
        // field.
        seen.passwordChar = SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0);
        DialogAnswers::TypeText(edit, text);
        DialogAnswers::Click(dialog, button);
    };
}

TEST_F(CommonDialogs, TheInputDialogTakesAtMostBufferSizeLessOneCharacters)
{
    InputSeen seen;
    answers.On(TInputDialog::TemplateId, TypeAndConfirm("Zwanzig Felder bitte", seen));
    // Eleven bytes leave room for ten characters and the terminator, so "Zwanzig Felder bitte"
    // ends as "Zwanzig Fe", the blank counted. The 4 that stood in the buffer is gone afterwards,
    // so the typed text replaces the old one.
    char buffer[11] = "4";
    TInputDialog dialog(nullptr, "Neues Dokument", "Anzahl der Felder:", buffer, sizeof buffer);
    EXPECT_FALSE(dialog.IsPassword());
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_STREQ(buffer, "Zwanzig Fe");
    EXPECT_EQ(seen.title, "Neues Dokument");
    EXPECT_EQ(seen.prompt, "Anzahl der Felder:");
    EXPECT_EQ(seen.passwordChar, 0);
}

TEST_F(CommonDialogs, CancelLeavesTheBufferAsItWas)
{
    InputSeen seen;
    // The new text is typed before Cancel is clicked. The field and the buffer therefore differ
    // when the dialog ends, and a copy made in spite of Cancel would show.
    answers.On(TInputDialog::TemplateId, TypeAndConfirm("neu", seen, IDCANCEL));
    char buffer[11] = "alt";
    TInputDialog dialog(nullptr, "Titel", "Text:", buffer, sizeof buffer);
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_STREQ(buffer, "alt");
}

TEST_F(CommonDialogs, PasswordModeTakesLettersAndDigitsOnlyShownAsStars)
{
    InputSeen seen;
    // The literal is broken after \xE4 because a hexadecimal escape takes in every hex digit that
    // follows, and the 9 would become part of it. Six characters pass the filter, fewer than the
    // ten that fit, so it is the filter and not the length that shortens the text.
    answers.On(TInputDialog::TemplateId, TypeAndConfirm("ab c,\xE4" "9Z!\xDF" "x", seen));
    char password[11] = "";
    // The mode is a static switch that has to be set before the dialog is constructed. The
    // constructor moves it into the object and resets it to 0, which is why IsPassword still holds
    // after the switch is off.
    TInputDialog::PasswordMode = 1;
    TInputDialog dialog(nullptr, "Kennwort", "Kennwort eingeben:", password, sizeof password);
    EXPECT_EQ(TInputDialog::PasswordMode, 0) << "taken by the dialog at once";
    EXPECT_TRUE(dialog.IsPassword());
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_STREQ(password, "abc9Zx") << "no blank, umlaut, sharp s or punctuation";
    EXPECT_EQ(seen.passwordChar, '*');

    // The next input dialog is an ordinary one again.
    char count[11] = "";
    // The typed blank is the proof here: the password filter would have dropped it and left "ab".
    // As seen is used again, its old star has to be overwritten by 0.
    answers.On(TInputDialog::TemplateId, TypeAndConfirm("a b", seen));
    TInputDialog next(nullptr, "Neues Dokument", "Anzahl der Felder:", count, sizeof count);
    EXPECT_EQ(next.Execute(), IDOK);
    EXPECT_STREQ(count, "a b");
    EXPECT_EQ(seen.passwordChar, 0);
}

TEST_F(CommonDialogs, APasswordDialogThatNeverRanLeavesTheNextOneOrdinary)
{
    char buffer[11] = "";
    // The dialog in the inner block is constructed and destroyed without Execute. If the switch
    // were reset when a dialog runs instead of when it is constructed, it would still be set for
    // the next one.
    TInputDialog::PasswordMode = 1;
    { TInputDialog unused(nullptr, "Kennwort", "Kennwort eingeben:", buffer, sizeof buffer); }
    TInputDialog next(nullptr, "Titel", "Text:", buffer, sizeof buffer);
    EXPECT_FALSE(next.IsPassword());
}

TEST(OpenSaveData, FiltersAreGivenWithBars)
{
    using namespace std::string_literals;
    // Each bar becomes a zero and one more zero ends the list, the form in which Windows expects
    // pairs of description and pattern. "Temp|~|" thus becomes Temp, zero, ~, zero, zero. A
    // missing last bar is made up for, as "Text|*.txt" shows, and a null filter is accepted.
    const struct {
        const char* given;
        // The expected value is a std::string made with the s suffix, since a plain C string would
        // end at the first zero inside it.
        std::string expected;
    } cases[] = {
        {"Kartolix-Dateien (*.KLX)|*.KLX|", "Kartolix-Dateien (*.KLX)\0*.KLX\0\0"s},
        {"Temp|~|", "Temp\0~\0\0"s},
        {"Bilder|*.bmp;*.pcx|Alle Dateien (*.*)|*.*|", "Bilder\0*.bmp;*.pcx\0Alle Dateien (*.*)\0*.*\0\0"s},
        {"Text|*.txt", "Text\0*.txt\0\0"s},
        {"", ""s},
        {nullptr, ""s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TOpenSaveDialog::ConvertFilter(c.given), c.expected) << (c.given ? c.given : "(null)");
}

TEST(OpenSaveData, AMultipleChoiceKeepsBlanksInNames)
{
    using namespace std::string_literals;
    using Names = std::vector<std::string>;
    // With a single string in the buffer, that string is the whole path. With several, the first
    // is the directory and is put before each of the others. A backslash is added only where the
    // directory lacks one: "C:\Daten" gets it, "C:\" does not.
    const struct {
        std::string buffer;
        Names expected;
    } cases[] = {
        {"C:\\Daten\\Adressen 1995.klx\0\0"s, {"C:\\Daten\\Adressen 1995.klx"}},
        {"C:\\Daten\0Adressen 1995.klx\0Kunden.klx\0\0"s,
         {"C:\\Daten\\Adressen 1995.klx", "C:\\Daten\\Kunden.klx"}},
        {"C:\\\0a.klx\0b c.klx\0\0"s, {"C:\\a.klx", "C:\\b c.klx"}},
        {"\0\0"s, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TOpenSaveDialog::SplitFileNames(c.buffer.data(), c.buffer.size()), c.expected);
    // A buffer that was filled to its end without terminators.
    const char full[4] = {'a', 'b', 'c', 'd'};
    // The size given is the limit here: the four characters come back as one name, and nothing
    // behind the array may be read.
    EXPECT_EQ(TOpenSaveDialog::SplitFileNames(full, sizeof full), (Names{"abcd"}));
}

TEST(OpenSaveData, TheNameBufferHoldsLongPathsAndRefusesWhatDoesNotFit)
{
    // This path has 109 characters, more than 80 but well below MAX_PATH.
    const std::string deep = "Z:\\home\\benutzer\\Dokumente\\Kartolix\\Datenbanken\\Adressen und Kunden\\1995\\"
                             "Adressen der Kunden im Jahr 1995.klx";
    ASSERT_GT(deep.size(), 80u);
    TOpenSaveDialog::TData data(0, "Kartolix-Dateien (*.KLX)|*.KLX|");
    EXPECT_TRUE(data.SetFileName(deep.c_str()));
    EXPECT_EQ(data.GetFileName(), deep);
    // The last argument sets the size of the name buffer. MAX_PATH characters need one byte more
    // for the terminator, so the name is refused as a whole and the buffer stays empty instead of
    // holding a shortened path.
    TOpenSaveDialog::TData small(0, nullptr, nullptr, nullptr, nullptr, MAX_PATH);
    EXPECT_FALSE(small.SetFileName(std::string(MAX_PATH, 'x').c_str()));
    EXPECT_STREQ(small.GetFileName(), "");
}

// The file name field of the file dialog: the edit control edt1, or the
// edit inside the combo box cmb13 of the newer style.
HWND FileNameField(HWND dialog)
{
    // GetDlgItem looks at direct children only, so it cannot find an edit nested in a combo box.
    // EnumChildWindows below goes through all descendants.
    if (HWND edit = GetDlgItem(dialog, 0x480))
        return edit;
    HWND found = nullptr;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM result) -> BOOL {
            char name[16] = "";
            GetClassNameA(child, name, sizeof name);
            // The combo box carries this id itself, so the class name has to match as well.
            // Returning TRUE goes on with the search, FALSE ends it at the first hit.
            if (GetDlgCtrlID(child) != 0x47c || lstrcmpiA(name, "Edit") != 0)
                return TRUE;
            *reinterpret_cast<HWND*>(result) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A directory deeper than 80 characters with files whose names hold blanks.
class FileDialogs : public CommonDialogs {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        // GetTempPathA ends its path with a backslash, so the directory name is appended without
        // one.
        GetTempPathA(sizeof temp, temp);
        // The two directory names and the file name with its backslash come to 53 + 25 + 18 = 96
        // characters, so the path is longer than 80 whatever the temporary directory is.
        outer = std::string(temp) + "Kartolix Testverzeichnis mit einem recht langen Namen";
        dir = outer + "\\noch eine Ebene darunter";
        // CreateDirectoryA makes one level at a time, so the outer directory comes first. The
        // results are not looked at: directories left by an earlier run serve as well.
        CreateDirectoryA(outer.c_str(), nullptr);
        CreateDirectoryA(dir.c_str(), nullptr);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before a dialog looks for them.
        for (const char* name : {"Adressen 1995.klx", "Kunden Nord.klx"})
            std::ofstream(dir + "\\" + name) << "x";
    }
    void TearDown() override
    {
        // RemoveDirectoryA takes only empty directories, hence files first, then the inner
        // directory, then the outer one.
        for (const char* name : {"Adressen 1995.klx", "Kunden Nord.klx"})
            DeleteFileA((dir + "\\" + name).c_str());
        RemoveDirectoryA(dir.c_str());
        RemoveDirectoryA(outer.c_str());
    }
    // Types into the dialog's file name field and presses the button.
    void Answer(const std::string& typed, int button = IDOK)
    {
        // The file dialog is answered through the message box hook, where the returned value names
        // the button. Without a name field the answer is Cancel and the count stays as it was, so
        // a test sees the failure in both.
        answers.OnMessageBox([this, typed, button](const std::string&, const std::string&) {
            HWND field = FileNameField(GetActiveWindow());
            if (!field)
                return IDCANCEL;
            SetWindowTextA(field, typed.c_str());
            ++answered;
            return button;
        });
    }

    std::string outer, dir;
    int answered = 0;
};

TEST_F(FileDialogs, TheOpenDialogGivesTheWholeDeepPath)
{
    const std::string file = dir + "\\Adressen 1995.klx";
    ASSERT_GT(file.size(), 80u);
    Answer("Adressen 1995.klx");
    // Only the bare name is typed, so the directory in the result has to come from the initial
    // directory given here. OFN_FILEMUSTEXIST relies on the files made in SetUp.
    TOpenSaveDialog::TData data(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "Kartolix-Dateien (*.KLX)|*.KLX|", nullptr,
                                dir.c_str());
    ASSERT_EQ(TFileOpenDialog(nullptr, data).Execute(), IDOK) << "error " << data.Error;
    EXPECT_EQ(answered, 1);
    EXPECT_STRCASEEQ(data.GetFileName(), file.c_str());

    // Cancel keeps the name.
    Answer("Kunden Nord.klx", IDCANCEL);
    // The second dialog works on the same data, which still holds the first result. A Cancel also
    // leaves Error at 0, which tells it apart from a dialog that failed.
    EXPECT_EQ(TFileOpenDialog(nullptr, data).Execute(), IDCANCEL);
    EXPECT_EQ(data.Error, 0u);
    EXPECT_STRCASEEQ(data.GetFileName(), file.c_str());
}

TEST_F(FileDialogs, AMultipleChoiceGivesEveryNameWithItsBlanks)
{
    // The quotes keep each name together. Without them the blanks inside the names could not be
    // told from the blank between them.
    Answer("\"Adressen 1995.klx\" \"Kunden Nord.klx\"");
    TOpenSaveDialog::TData data(OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, "Alle|*.*|", nullptr,
                                dir.c_str());
    ASSERT_EQ(TFileOpenDialog(nullptr, data).Execute(), IDOK) << "error " << data.Error;
    std::vector<std::string> names = data.GetFileNames();
    // This has to be an ASSERT, because the lines after it index both names.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_STRCASEEQ(names[0].c_str(), (dir + "\\Adressen 1995.klx").c_str());
    EXPECT_STRCASEEQ(names[1].c_str(), (dir + "\\Kunden Nord.klx").c_str());
}

TEST_F(CommonDialogs, TheColourDialogChangesTheColourOnlyOnOk)
{
    // ChooseColor needs room for sixteen custom colours. The entries not given here are zero,
    // which is black.
    COLORREF custom[16] = {RGB(1, 1, 1)};
    TChooseColorDialog::TData data;
    // CC_RGBINIT makes the dialog start at Color, so an OK without any choice gives the same blue
    // back.
    data.Flags = CC_RGBINIT;
    data.Color = RGB(0, 0, 255);
    data.CustColors = custom;
    answers.OnMessageBox([](const std::string&, const std::string&) { return IDOK; });
    EXPECT_EQ(TChooseColorDialog(nullptr, data).Execute(), IDOK);
    EXPECT_EQ(data.Color, RGB(0, 0, 255)) << "started at the given colour";
    answers.OnMessageBox([](const std::string&, const std::string&) { return IDCANCEL; });
    data.Color = RGB(1, 2, 3);
    EXPECT_EQ(TChooseColorDialog(nullptr, data).Execute(), IDCANCEL);
    EXPECT_EQ(data.Color, RGB(1, 2, 3));
}

// The program's font record goes through the font dialog and back. (Wine's
// dialog starts at the first face of its list, whatever the record says.)
TEST_F(CommonDialogs, TheFontDialogFillsInTheFontRecord)
{
    TChooseFontDialog::TData font;
    // CF_INITTOLOGFONTSTRUCT tells the dialog to start from LogFont. The flags are compared again
    // after the run, as the caller's record has to keep them.
    font.Flags = 0x00052103 | CF_INITTOLOGFONTSTRUCT;
    // A negative lfHeight asks for a character height, a positive one for a cell height. The sign
    // is checked again in the result.
    font.LogFont.lfHeight = -13;
    std::strcpy(font.LogFont.lfFaceName, "Tahoma");
    font.PointSize = 100;
    font.FontType = 0x6000;
    font.SizeMin = 1;
    font.SizeMax = 36;
    font.Color = RGB(0, 0, 0);
    answers.OnMessageBox([](const std::string&, const std::string&) { return IDOK; });
    ASSERT_EQ(TChooseFontDialog(nullptr, font).Execute(), IDOK) << "error " << font.Error;
    EXPECT_STRNE(font.LogFont.lfFaceName, "");
    EXPECT_GT(font.PointSize, 0);
    EXPECT_LT(font.LogFont.lfHeight, 0) << "a character height, as the dialog gives it";
    EXPECT_EQ(font.Flags, 0x00052103u | CF_INITTOLOGFONTSTRUCT);
    EXPECT_EQ(font.Error, 0u);

    answers.OnMessageBox([](const std::string&, const std::string&) { return IDCANCEL; });
    // A value set after the first run, so a Cancel that still wrote to the record would be
    // noticed.
    font.PointSize = 120;
    EXPECT_EQ(TChooseFontDialog(nullptr, font).Execute(), IDCANCEL);
    EXPECT_EQ(font.PointSize, 120);
}

} // namespace
