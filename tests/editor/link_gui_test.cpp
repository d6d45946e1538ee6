// The whole way of a form letter: the database program writes the hand-over
// file for its marked records and starts KLXEDIT.EXE beside it with the
// template in print mode; the editor prints the letters, deletes the file
// and closes itself.
#include "ViewFixture.h"

#include "common/PrintedPdf.h"
#include "highedit/control/HighEdit.h"

#include <chrono>
#include <set>
#include <thread>

using namespace replace_view;

namespace {

// A template "Brief an <Name>" whose input field is the document's field 0.
std::string MakeLetter(const std::string& path)
{
    HIGHEDITINIT(GetModuleHandleA(nullptr));
    HWND control = CreateWindowA(HighEditClassName, nullptr, WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, HEM_REPLACESEL, 0, reinterpret_cast<LPARAM>("Brief an "));
    SendMessageA(control, HEM_INSERTFIELD, 110 + 0x2C * 256, reinterpret_cast<LPARAM>("Name"));
    const bool saved = SendMessageA(control, HEM_SAVEHED, 0x1042, reinterpret_cast<LPARAM>(path.c_str())) != 0;
    DestroyWindow(control);
    return saved ? path : std::string();
}

// Answers the editor's dialogs from outside as a user would: its print
// dialog with OK, its closing question with No; true once it ended.
bool AnswerEditor()
{
    bool seen = false;
    for (int i = 0; i < 600; ++i) {
        HWND frame = FindWindowA("KartolixEditor", nullptr);
        HWND dialog = FindWindowA("#32770", nullptr);
        seen = seen || frame;
        if (seen && !frame)
            return true;
        if (dialog && IsWindowVisible(dialog) && frame) {
            DWORD editor = 0, owner = 0;
            GetWindowThreadProcessId(frame, &editor);
            GetWindowThreadProcessId(dialog, &owner);
            if (editor == owner) {
                const int button = GetDlgItem(dialog, IDNO) ? IDNO : IDOK;
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(dialog, button)));
            }
        }
        PumpFor(100);
    }
    return false;
}

// The hand-over files in the temporary directory.
std::set<std::string> HandOverFiles()
{
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((std::string(temp) + "KLX*.TMP").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.insert(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

using FormLetters = ViewTest;

TEST_F(FormLetters, TheMarkedRecordsPrintAsLettersInTheEditor)
{
    const std::string dir = ScratchDir();
    const std::string title = UniqueTitle("Brief");
    const std::string letter = MakeLetter(dir + title + ".hed");
    ASSERT_FALSE(letter.empty());
    Start(MakeDocument("Briefe.klx", People()).c_str());
    ASSERT_NE(View(), nullptr);
    for (int record : {0, 1, 2})
        ASSERT_TRUE(Data().SetSelected(record, 1));
    answers.OnMessageBox([&](const std::string&, const std::string&) {
        HWND dialog = GetActiveWindow();
        SetDlgItemTextA(dialog, 0x480, letter.c_str());
        SetDlgItemTextA(dialog, 0x47c, letter.c_str());
        return IDOK;
    });
    const std::set<std::string> before = HandOverFiles();
    Pick(143);
    ASSERT_TRUE(AnswerEditor()) << "the editor closed itself after printing";
    const std::string pdf = WaitForPdf(title);
    ASSERT_FALSE(pdf.empty());
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::string words;
    for (const Word& w : ReadPdfWords(pdf))
        words += w.text + " ";
    // Every letter is a job of the template's name, each written over the
    // one before: the last record in index order is the one left.
    EXPECT_EQ(words, "Brief an Meier ");
    std::set<std::string> left = HandOverFiles();
    for (const std::string& name : before)
        left.erase(name);
    EXPECT_TRUE(left.empty()) << "the hand-over file is deleted: " << (left.empty() ? "" : *left.begin());
}

} // namespace
