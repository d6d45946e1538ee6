// The form-letter run: the hand-over file of the database program gives a
// template with input fields and the records' values; one letter per
// record of the chosen range lands in the PDF queue, Esc stops after the
// current letter, and the file is deleted in every case.
#include "common/PrintedPdf.h"
#include "editor/CommandLine.h"
#include "editor/EditorFixture.h"
#include "editor/EditorIds.h"
#include "exchange/mergefile/KLXMergeFile.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// The print dialog's page-range controls.
constexpr int PagesChoice = 0x422, FromPage = 0x480, ToPage = 0x481;

// The number is the field's own and not its place in the list: Ort is second here but has number
// 3. MakeTemplate must insert the fields with the matching ids, 110 + 0 and 110 + 3.
const std::vector<KLXMergeEntry> FieldList = {{"Name", 0}, {"Ort", 3}};
// The values stand in the order of FieldList.
const std::vector<std::vector<string>> Records = {{"Meier", "Bonn"}, {"Schulz", "Kiel"}, {"Wagner", "Jena"}};

// A blank follows each word, the last one too, so expected texts need one at their end.
std::string Words(const std::string& pdf)
{
    std::string text;
    for (const Word& w : ReadPdfWords(pdf))
        text += w.text + " ";
    return text;
}

// The text of the control each time it is sent HEM_PRINT: the letters as
// they go to the printer.
std::vector<std::string> Printed;

// The text is taken before the message is passed on, while the control still holds the letter
// about to print. The message must go on to DefSubclassProc, or nothing would reach the printer.
LRESULT CALLBACK WatchPrint(HWND control, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR)
{
    if (msg == HEM_PRINT) {
        HWND editor = GetWindow(control, GW_CHILD);
        // One character more than the length for the terminating null that GetWindowTextA writes;
        // the resize after it cuts the string to the characters really copied.
        std::string text(size_t(GetWindowTextLengthA(editor)) + 1, '\0');
        text.resize(size_t(GetWindowTextA(editor, text.data(), int(text.size()))));
        Printed.push_back(text);
    }
    return DefSubclassProc(control, msg, wp, lp);
}

// A run has a fixed order: MakeTemplate, which also sets title, then WriteMergeFile, AnswerPrint,
// RunPrint and finally PrintedLetters. MakeTemplate runs an editor of its own and ends it, so the
// print run starts afresh.
class Letters : public EditorTest {
protected:
    // A template "Brief an <Name> in <Ort>" under a title no other run uses.
    std::string MakeTemplate()
    {
        // The template's file name becomes the name of the print job, and PrintedLetters finds the
        // PDF by it. A title used twice could pick up the result of another run.
        title = UniqueTitle("Serienbrief");
        const std::string path = dir.Path(title + ".hed");
        Start();
        Type("Brief an ");
        SendMessageA(Control(), HEM_INSERTFIELD, 110 + 0x2C * 256, reinterpret_cast<LPARAM>("Name"));
        Type(" in ");
        SendMessageA(Control(), HEM_INSERTFIELD, 113 + 0x2C * 256, reinterpret_cast<LPARAM>("Ort"));
        EXPECT_TRUE(SendMessageA(Control(), HEM_SAVEHED, 0x1042, reinterpret_cast<LPARAM>(path.c_str())));
        TearDown();
        return path;
    }
    // Without records the file carries the template path and the fields alone, as the edit mode
    // needs it. The path is the same for each call within a test, so a second file would replace
    // the first.
    std::string WriteMergeFile(const std::string& templatePath, bool withRecords,
                               const std::vector<std::vector<string>>& records = Records)
    {
        KLXMergeWriter writer(templatePath.c_str(), FieldList, withRecords);
        for (const auto& record : records)
            writer.AddRecord(record);
        const std::string path = dir.Path("KLX1.TMP");
        EXPECT_TRUE(writer.Save(path.c_str()));
        return path;
    }
    // Answers the print dialog with a page range (0: all), and leaves the
    // editor's closing question with No.
    void AnswerPrint(int from = 0, int to = 0, bool escape = false)
    {
        // The handler runs long after AnswerPrint has returned, so the range and the escape flag
        // are captured by value. It receives the print dialog as well as message boxes; the
        // closing question is told apart by its first word.
        answers.OnMessageBox([=, this](const std::string& text, const std::string& caption) {
            messages.push_back(text);
            if (text.rfind("\xC4nderungen", 0) == 0)
                return IDNO;
            HWND dialog = GetActiveWindow();
            if (from) {
                CheckRadioButton(dialog, 0x420, PagesChoice, PagesChoice);
                // CheckRadioButton changes the marks but sends no notification, so the click is
                // reported by hand for the dialog to take note of the choice.
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(PagesChoice, BN_CLICKED), LPARAM(GetDlgItem(dialog, PagesChoice)));
                SetDlgItemInt(dialog, FromPage, from, FALSE);
                SetDlgItemInt(dialog, ToPage, to, FALSE);
            }
            if (escape)
                PostMessageA(Editor.Frame, WM_KEYDOWN, VK_ESCAPE, 0);
            return IDOK;
        });
    }
    // The letters printed, in order; the queue's PDF of the title holds
    // the last of them (each letter's job has the same title and is written
    // over the one before).
    std::vector<std::string> PrintedLetters(std::size_t expected)
    {
        // The argument just tells whether a PDF is to be waited for; the number of letters is
        // checked by the caller against the returned list.
        if (expected) {
            const std::string pdf = WaitForPdf(title);
            EXPECT_FALSE(pdf.empty());
            // The PDF may still be that of an earlier letter, so the last job gets time to be
            // written over it.
            std::this_thread::sleep_for(std::chrono::seconds(2));
            if (!pdf.empty() && !Printed.empty()) {
                EXPECT_EQ(Words(pdf), Printed.back() + " ") << "the last letter in the queue";
            }
        }
        return Printed;
    }
    // The editor is started directly so that the subclass is in place before messages are pumped:
    // the run has to happen inside Pump, or its first letters would be missed. A failed ASSERT
    // leaves this function but not the test that called it.
    void RunPrint(const std::string& mergeFile)
    {
        Printed.clear();
        ASSERT_TRUE(StartEditor(GetModuleHandleA(nullptr), {mergeFile, "10"}, SW_SHOWNORMAL));
        SetWindowSubclass(Control(), WatchPrint, 1, 0);
        Pump(500);
    }
    std::string title;
};

TEST_F(Letters, OneLetterPerRecordThenTheFileIsDeletedAndTheEditorCloses)
{
    const std::string file = WriteMergeFile(MakeTemplate(), true);
    AnswerPrint();
    RunPrint(file);
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(IsWindow(Editor.Frame)) << "print mode closes the editor";
    EXPECT_EQ(PrintedLetters(3),
              (std::vector<std::string>{"Brief an Meier in Bonn", "Brief an Schulz in Kiel", "Brief an Wagner in Jena"}));
}

// The range counts from 1, so Meier, the first record, is left out.
TEST_F(Letters, TheRangeTwoToThreePrintsTheSecondAndThirdRecords)
{
    const std::string file = WriteMergeFile(MakeTemplate(), true);
    AnswerPrint(2, 3);
    RunPrint(file);
    EXPECT_EQ(PrintedLetters(2), (std::vector<std::string>{"Brief an Schulz in Kiel", "Brief an Wagner in Jena"}));
}

// The key is already queued when the print dialog closes. The letter in hand is still completed,
// so one letter comes out and not none.
TEST_F(Letters, EscStopsAfterTheCurrentLetter)
{
    const std::string file = WriteMergeFile(MakeTemplate(), true);
    AnswerPrint(0, 0, true);
    RunPrint(file);
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(IsWindow(Editor.Frame));
    EXPECT_EQ(PrintedLetters(1), (std::vector<std::string>{"Brief an Meier in Bonn"}));
}

// The handler records each dialog it answers, the print dialog included. The notice must therefore
// not be the first entry in messages.
TEST_F(Letters, NoRecordsIsToldAfterThePrintDialog)
{
    const std::string file = WriteMergeFile(MakeTemplate(), true, {});
    AnswerPrint();
    RunPrint(file);
    const auto told = std::find(messages.begin(), messages.end(),
                                "Es wurden noch keine Datens\xE4tze zum Drucken ausgew\xE4hlt!");
    ASSERT_NE(told, messages.end());
    EXPECT_NE(told, messages.begin()) << "the print dialog comes first";
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(IsWindow(Editor.Frame));
}

TEST_F(Letters, AFileThatEndsEarlyStopsTheRunAsIfTheDataEnded)
{
    const std::string templatePath = MakeTemplate();
    KLXMergeWriter writer(templatePath.c_str(), FieldList, true);
    for (const auto& record : Records)
        writer.AddRecord(record);
    const std::vector<std::uint8_t> bytes = writer.Bytes();
    // A value is stored as a two-byte length, its characters and a two-byte field number. The
    // third record takes 10 bytes for Wagner and 8 for Jena; without the last 12 it ends after the
    // length and "Wagn", although the record count still says three.
    const std::string cut(bytes.begin(), bytes.end() - 12); // inside the third record
    const std::string file = dir.Write("KLX2.TMP", cut);
    AnswerPrint();
    RunPrint(file);
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(IsWindow(Editor.Frame));
    EXPECT_EQ(PrintedLetters(2), (std::vector<std::string>{"Brief an Meier in Bonn", "Brief an Schulz in Kiel"}));
}

// The writer makes a correct file with one record; the test then raises the record count and
// appends a second record by hand. The first letter must print before the overlong value ends the
// run.
TEST_F(Letters, AStringOverTheBufferStopsTheRunThere)
{
    const std::string templatePath = MakeTemplate();
    KLXMergeWriter writer(templatePath.c_str(), FieldList, true);
    writer.AddRecord(Records[0]);
    std::string bytes(writer.Bytes().begin(), writer.Bytes().end());
    // Low byte first, as the file stores its numbers: 40000 is 0x9C40 and becomes 0x40, 0x9C.
    auto u16 = [](std::size_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    // R = 2: the second record's name is 40000 bytes long. R stands after
    // the path and the two fields' titles and numbers.
    const std::size_t countAt = 2 + templatePath.size() + 2 + (2 + 4 + 2) + (2 + 3 + 2);
    // Makes sure that the offset really hits the count before it is changed. The length 4 is given
    // because the string would otherwise end at the first zero byte.
    ASSERT_EQ(bytes.substr(countAt, 4), std::string("\x01\x00\x00\x00", 4));
    bytes[countAt] = 2;
    bytes += u16(40000) + std::string(40000, 'x') + u16(0) + u16(4) + "Kiel" + u16(3);
    const std::string file = dir.Write("KLX3.TMP", bytes);
    AnswerPrint();
    RunPrint(file);
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(PrintedLetters(1), (std::vector<std::string>{"Brief an Meier in Bonn"}));
}

// Mode 9 opens the template itself under its own file name, and the hand-over file is gone as soon
// as it has been read. Without records the fields show their titles, so the text reads "Brief an
// Name in Ort".
TEST_F(Letters, TheEditModeDefinesTheFieldsAndKeepsTheTemplateOpenUnderItsName)
{
    const std::string templatePath = MakeTemplate();
    const std::string file = WriteMergeFile(templatePath, false);
    Start({file, "9"});
    Pump(300);
    EXPECT_FALSE(FileExists(file));
    ASSERT_TRUE(IsWindow(Editor.Frame)) << "the editor stays open";
    EXPECT_EQ(Title(), title + ".hed");
    EXPECT_EQ(Text(), "Brief an Name in Ort");
    ASSERT_EQ(Editor.Fields.GetFieldCount(), 2u);
    EXPECT_EQ(Editor.Fields.GetFieldName(0), "Name");
    EXPECT_EQ(Editor.Fields.GetFieldId(1), 113);
    // The caret stands at the start of the loaded document, so the mark lands before "Brief". No
    // file dialog is answered here: Save has to know the name and type already.
    Type("!");
    Command(CM_FILESAVE);
    TearDown();
    Start({templatePath});
    EXPECT_EQ(Text(), "!Brief an Name in Ort") << "a plain Save wrote the template back as HED";
}

// Without a readable hand-over file there is no print run, so the editor is not closed either and
// keeps its untitled window.
TEST_F(Letters, AMissingFileLeavesTheEditorOpen)
{
    Start({dir.Path("fehlt.tmp"), "10"});
    Pump(300);
    EXPECT_TRUE(IsWindow(Editor.Frame));
    EXPECT_EQ(Title(), "unbenannt");
}

// KLXEDIT.EXE itself, started as the database program starts it.
TEST_F(Letters, TheProgramPrintsTheLettersOfItsCommandLine)
{
    const std::string file = WriteMergeFile(MakeTemplate(), true);
    // The path of the program is given with forward slashes; it gets a drive and backslashes to be
    // a Windows path for the command line.
    std::string exe = std::string("Z:") + KX_EDITOR_EXE;
    std::replace(exe.begin(), exe.end(), '/', '\\');
    string command;
    ASSERT_TRUE(EditorCommandLine(exe.c_str(), file.c_str(), KLXEDIT_MODE_MERGEPRINT, command));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(exe.c_str(), command.str().data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    // Its print dialog, then its closing question.
    for (int i = 0; i < 600 && WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT; ++i) {
        HWND dialog = FindWindowA("#32770", nullptr);
        if (!dialog || !IsWindowVisible(dialog))
            continue;
        DWORD owner = 0;
        GetWindowThreadProcessId(dialog, &owner);
        // "#32770" is the class of all standard dialogs, so one belonging to another process is
        // passed over.
        if (owner != process.dwProcessId)
            continue;
        // The closing question has a No button and the print dialog has none. The answer is
        // posted, so this loop does not wait for the other process to finish handling it.
        const bool question = GetDlgItem(dialog, IDNO) != nullptr;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(question ? IDNO : IDOK, BN_CLICKED),
                     LPARAM(GetDlgItem(dialog, question ? IDNO : IDOK)));
        // Gives the dialog time to close, so that the next round does not answer it again.
        Sleep(500);
    }
    // If the program is still running when the loop gives up, the code stays STILL_ACTIVE, which
    // is not 0, and the check below fails.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u) << "it closed itself";
    EXPECT_FALSE(FileExists(file));
    const std::string pdf = WaitForPdf(title);
    ASSERT_FALSE(pdf.empty());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    // The control of another process cannot be watched with WatchPrint, so the PDF left in the
    // queue is the evidence: the third record's letter, written over the two before it.
    EXPECT_EQ(Words(pdf), "Brief an Wagner in Jena ") << "the last letter";
}

} // namespace
