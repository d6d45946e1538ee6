// The editor started in the test's own process, as WinMain starts it, with
// its resources linked into the test; driven through its frame as a user
// drives it: menu commands, keys through the editor's own translation,
// text typed into the control, dialogs answered through their controls.
#pragma once

#include "common/DialogAnswers.h"
#include "editor/win32/Editor.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class EditorTest : public ::testing::Test {
protected:
    void TearDown() override;

    // Starts the editor with these command-line words (after the program).
    void Start(const std::vector<std::string>& words = {});

    // A menu command or key of the frame, as the menu sends it.
    static void Command(int id);
    // Dispatches the waiting messages as the editor's loop does, for ms.
    static void Pump(int ms = 50);
    // Presses the key (with Ctrl or Shift) and lets the editor handle it.
    static void Key(WORD vk, WORD modifier = 0);
    // Types the text into the active document's control.
    static void Type(const std::string& text);
    // The text of the active document, or of that window's.
    static std::string Text(HWND docWindow = nullptr);
    static std::string Title(HWND docWindow = nullptr);
    static HWND Control() { return Editor.ActiveEditControl; }

    // Answers the kit's file dialog resourceId with the path and file type.
    void AnswerFile(int resourceId, const std::string& path, int fileType);
    // Cancels the dialog resourceId.
    void Cancel(int resourceId);
    // Answers each message box with answer, keeping its text.
    void AnswerMessages(int answer);

    DialogAnswers answers;
    TempDir dir;
    std::vector<std::string> messages; // the message boxes' texts, in order
};

std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
