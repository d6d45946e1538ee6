// The editor link of the running program: the commands start a stand-in
// editor beside the test, which records its command line, the words its
// run-time library splits it into and the hand-over file it was given.
#include "ViewFixture.h"

#include "exchange/mergefile/KLXMergeFile.h"

#include <fstream>
#include <sstream>

using namespace replace_view;

namespace {

std::string TestDirectory()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string dir = path;
    return dir.substr(0, dir.find_last_of('\\') + 1);
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class EditorLink : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        dir = ScratchDir();
        log = dir + "editor.log";
        DeleteFileA(log.c_str());
        DeleteFileA((log + ".file").c_str());
        SetEnvironmentVariableA("KX_EDITOR_LOG", log.c_str());
        path = MakeDocument("Editor.klx", People());
        std::ofstream(dir + "brief.hed") << "HED";
        letter = dir + "Serienbrief.hed";
        std::ofstream(letter) << "HED";
        // A temporary directory with a blank in its name.
        temp = dir + "Temp mit Leerzeichen\\";
        CreateDirectoryA(temp.c_str(), nullptr);
        for (const char* name : {"TMP", "TEMP"}) {
            char value[MAX_PATH] = "";
            savedTemp.push_back(GetEnvironmentVariableA(name, value, sizeof value) ? value : "");
            SetEnvironmentVariableA(name, temp.c_str());
        }
        Start(path.c_str());
        ASSERT_NE(View(), nullptr);
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        DeleteFileA((dir + "brief.hed").c_str());
        SetEnvironmentVariableA("TMP", savedTemp[0].empty() ? nullptr : savedTemp[0].c_str());
        SetEnvironmentVariableA("TEMP", savedTemp[1].empty() ? nullptr : savedTemp[1].c_str());
    }
    // The lines the stand-in wrote: its command line, then each word after
    // the program's; empty when it did not run within some seconds.
    std::vector<std::string> Started()
    {
        for (int i = 0; i < 500 && GetFileAttributesA(log.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
            PumpFor(20);
        return Lines(ReadFileText(log));
    }
    // The form-letter file dialog is answered with the letter's path.
    void ChooseLetter()
    {
        answers.OnMessageBox([this](const std::string& text, const std::string&) {
            HWND dialog = GetActiveWindow();
            if (GetDlgItem(dialog, 0x47c) || GetDlgItem(dialog, 0x480)) {
                SetDlgItemTextA(dialog, 0x480, letter.c_str());
                SetDlgItemTextA(dialog, 0x47c, letter.c_str());
                return IDOK;
            }
            shown.push_back(text);
            return IDOK;
        });
    }
    std::string Editor() const { return TestDirectory() + "KLXEDIT.EXE"; }

    std::string dir, log, temp, path, letter;
    std::vector<std::string> savedTemp;
    std::vector<std::string> shown;
};

TEST_F(EditorLink, FieldNamesGoToTheFormLetter)
{
    ChooseLetter();
    Pick(144);
    std::vector<std::string> words = Started();
    ASSERT_EQ(words.size(), 3u);
    // The hand-over file lies in the directory with the blank: quoted, it
    // stays one word.
    EXPECT_EQ(words[1].rfind(temp, 0), 0u) << words[1];
    EXPECT_EQ(words[0], Editor() + " \"" + words[1] + "\" 9");
    EXPECT_EQ(words[2], "9");

    KLXMergeReader reader;
    ASSERT_TRUE(reader.Open((log + ".file").c_str()));
    string templatePath;
    std::vector<KLXMergeEntry> fields;
    ASSERT_TRUE(reader.ReadTemplatePath(templatePath));
    EXPECT_EQ(Lower(templatePath.c_str()), Lower(letter));
    ASSERT_TRUE(reader.ReadFields(fields));
    const std::vector<KLXMergeEntry> expected = {{"Name", 0}, {"Brief", 1}, {"Geboren", 2},
                                                 {"Aktiv", 3}, {"Foto", 4}, {"Betrag", 5}};
    EXPECT_EQ(fields, expected);
    std::uint32_t count = 0;
    EXPECT_FALSE(reader.ReadRecordCount(count));  // a file of names ends here
}

TEST_F(EditorLink, MarkedRecordsGoToTheFormLetterRun)
{
    ASSERT_TRUE(Data().SetSelected(0, 1));
    ASSERT_TRUE(Data().SetSelected(2, 1));
    ChooseLetter();
    Pick(143);
    std::vector<std::string> words = Started();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[2], "10");
    KLXMergeReader reader;
    ASSERT_TRUE(reader.Open((log + ".file").c_str()));
    string templatePath;
    std::vector<KLXMergeEntry> fields, values;
    std::uint32_t count = 0;
    ASSERT_TRUE(reader.ReadTemplatePath(templatePath) && reader.ReadFields(fields) && reader.ReadRecordCount(count));
    ASSERT_EQ(count, 2u);
    ASSERT_TRUE(reader.ReadRecord(values));
    EXPECT_EQ(values, (std::vector<KLXMergeEntry>{{"Albers", 0}, {"", 1}, {"1.1.2000", 2}, {"Nein", 3},
                                                  {"", 4}, {"12.00", 5}}));
    ASSERT_TRUE(reader.ReadRecord(values));
    EXPECT_EQ(values, (std::vector<KLXMergeEntry>{{"Meier", 0}, {"brief.hed", 1}, {"7.3.1996", 2}, {"Ja", 3},
                                                  {"meier.bmp", 4}, {"3.50", 5}}));
    // The view shows its record again.
    EXPECT_EQ(ControlText(FieldWindow(Name)), "Albers");
}

TEST_F(EditorLink, ADocumentFieldOpensInTheEditorByItsExtension)
{
    // Meier's letter brief.hed lies beside the document.
    Pick(116);
    EXPECT_FALSE(Enabled(142));
    SetFocus(FieldWindow(Letter));
    Pump();
    Pick(142);
    std::vector<std::string> words = Started();
    ASSERT_EQ(words.size(), 3u);
    std::string upper = dir + "BRIEF.HED";
    CharUpperA(upper.data());
    EXPECT_EQ(words[1], upper);
    EXPECT_EQ(words[2], "4");
}

TEST_F(EditorLink, APlainStartAndTheRunningEditor)
{
    Pick(141);
    std::vector<std::string> words = Started();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0], Editor());

    // While a window of the editor's class exists the command is greyed.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "KartolixEditor";
    RegisterClassA(&windowClass);
    HWND running = CreateWindowA("KartolixEditor", "", 0, 0, 0, 10, 10, nullptr, nullptr, windowClass.hInstance, nullptr);
    EXPECT_FALSE(Enabled(141));
    DestroyWindow(running);
    EXPECT_TRUE(Enabled(141));
}

TEST_F(EditorLink, AMissingEditorIsReportedAndNothingStarts)
{
    const std::string away = Editor() + ".weg";
    ASSERT_TRUE(MoveFileA(Editor().c_str(), away.c_str()));
    ChooseLetter();
    Command(143);
    app->PumpWaitingMessages();
    MoveFileA(away.c_str(), Editor().c_str());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Kann Editor nicht finden:\n" + Editor());
    EXPECT_EQ(GetFileAttributesA(log.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(EditorLink, ThePictureCommandNeedsAFileAndAnEditor)
{
    ChooseLetter();
    // Albers has no picture.
    SetFocus(FieldWindow(Photo));
    Pump();
    Pick(147);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "W\xE4hlen Sie zuerst einen Bildpfad aus!");

    // Meier's picture, no bitmap editor set, then the stand-in as one.
    Pick(116);
    SetFocus(FieldWindow(Photo));
    Pump();
    ProgramSettings().BitmapEditor = "";
    Pick(147);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "W\xE4hlen Sie zuerst einen Editor aus!");
    ProgramSettings().BitmapEditor = Editor().c_str();
    SetFocus(FieldWindow(Photo));
    Pump();
    Pick(147);
    std::vector<std::string> words = Started();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], Editor() + " meier.bmp");
    EXPECT_EQ(words[1], "meier.bmp");
    ProgramSettings().BitmapEditor = "";
}

} // namespace
