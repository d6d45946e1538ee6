// The program's host: portable code reaches the user through the window
// system's message boxes, the input dialog, the status bar's gauge and
// message area, and the stop test.
#pragma once

#include "storage/documents/DocumentHost.h"
#include "storage/utils/Host.h"
#include "storage/utils/win32/WindowUtils.h"

#include <memory>

class TWin32Host : public Host, public DocumentHost {
public:
    int ShowMessage(const char* text, const char* caption, unsigned style) override;
    bool InputText(const char* caption, const char* prompt, string& text, unsigned bufferSize,
                   bool password) override;
    // 0 starts and ends an operation: the display is reset.
    void SetProgress(int percent) override;
    void SetStatusText(const char* text) override;
    bool CheckUserAbort(bool& stop) override;

    // The save-as prompt of the documents: the save dialog.
    bool PromptSaveFileName(string& path, const char* filter) override;
    void BeginWait() override;
    void EndWait() override;

private:
    std::unique_ptr<TWaitCursor> Wait;
};

