/*
 * Runs the editor inside the test process and drives it through the global Editor: commands, keys
 * and text are sent and the messages pumped before the call returns, so a test can check the
 * result at once. Dialog and message box answers are only registered here and act later, so they
 * must be set before the command that opens the dialog. TearDown destroys the frame and resets
 * Editor, so that one test's state does not reach the next.
 */
#include "editor/EditorFixture.h"
#include "common/UserInput.h"
#include "highedit/dialogs/HEDialogIds.h"

#include <fstream>
#include <iterator>

void EditorTest::Start(const std::vector<std::string>& words)
{
    ASSERT_TRUE(StartEditor(GetModuleHandleA(nullptr), words, SW_SHOWNORMAL));
    Pump();
}

void EditorTest::TearDown()
{
    if (Editor.Frame && IsWindow(Editor.Frame))
        DestroyWindow(Editor.Frame);
    Pump(); // takes the quit message too
    Editor = TEditorProgram{};
}

void EditorTest::Command(int id)
{
    SendMessageA(Editor.Frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Pump();
}

void EditorTest::Pump(int ms)
{
    const DWORD end = GetTickCount() + DWORD(ms);
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A WM_QUIT left in the queue would end the next message loop on this thread, such as
            // that of a modal dialog in a later test.
            if (msg.message == WM_QUIT || TranslateEditorMessage(msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() < end);
}

void EditorTest::Key(WORD vk, WORD modifier)
{
    // Queued keys go to the focused window of the foreground thread, so both are set before the
    // key is sent.
    SetForegroundWindow(Editor.Frame);
    SetFocus(Control());
    PressKey(vk, modifier);
    Pump(200);
}

void EditorTest::Type(const std::string& text)
{
    HWND editor = GetWindow(Control(), GW_CHILD);
    for (unsigned char c : text) {
        if (c == '\n') {
            Key(VK_RETURN);
            continue;
        }
        SetFocus(editor);
        SendMessageA(editor, WM_CHAR, c, 1);
    }
    Pump();
}

std::string EditorTest::Text(HWND docWindow)
{
    HWND control = docWindow ? BlockOf(docWindow)->Control : Control();
    HWND editor = GetWindow(control, GW_CHILD);
    // One more for the terminating null that GetWindowTextA writes; the resize drops it again.
    std::string text(size_t(GetWindowTextLengthA(editor)) + 1, '\0');
    text.resize(size_t(GetWindowTextA(editor, text.data(), int(text.size()))));
    return text;
}

std::string EditorTest::Title(HWND docWindow)
{
    return WindowTitle(docWindow ? docWindow : Editor.ActiveDocWindow);
}

void EditorTest::AnswerFile(int resourceId, const std::string& path, int fileType)
{
    // Path and type are captured by value because the handler runs after this function has
    // returned.
    answers.On(resourceId, [path, fileType](HWND dialog) {
        HWND types = GetDlgItem(dialog, HEID_FILETYPE);
        SendMessageA(types, CB_SETCURSEL, fileType, 0);
        // CB_SETCURSEL sends no notification of its own, so the dialog is told of the new type by
        // hand.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(HEID_FILETYPE, CBN_SELCHANGE), LPARAM(types));
        HWND name = GetDlgItem(dialog, HEID_FILENAME);
        HWND edit = FindWindowExA(name, nullptr, "Edit", nullptr);
        DialogAnswers::TypeText(edit ? edit : name, path);
        DialogAnswers::Click(dialog, IDOK);
    });
}

void EditorTest::Cancel(int resourceId)
{
    answers.On(resourceId, [](HWND dialog) { DialogAnswers::Click(dialog, IDCANCEL); });
}

void EditorTest::AnswerMessages(int answer)
{
    answers.OnMessageBox([this, answer](const std::string& text, const std::string&) {
        messages.push_back(text);
        return answer;
    });
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}
