// The real clipboard: the collected text as CF_TEXT, then the clipboard
// viewer of the Windows directory.
#include "calc/ClipboardHost.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// A movable block holding the text and its terminator; 0 when none.
HGLOBAL CopyToBlock(const char* text, std::size_t length)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length + 1);
    if (!block)
        return nullptr;
    char* bytes = static_cast<char*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(bytes, text, length);
    bytes[length] = '\0';
    GlobalUnlock(block);
    return block;
}

void StartViewer()
{
    char directory[MAX_PATH];
    const UINT n = GetWindowsDirectoryA(directory, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    std::string command = "\"" + std::string(directory);
    if (command.back() != '\\')
        command += '\\';
    command += "CLIPBRD.EXE\"";
    WinExec(command.c_str(), SW_SHOWNORMAL);
}

class Win32Clipboard : public QX_ClipboardHost {
public:
    bool PutText(const char* text, std::size_t length) override
    {
        HGLOBAL block = CopyToBlock(text, length);
        if (!block)
            return false;
        if (!OpenClipboard(GetActiveWindow())) {
            GlobalFree(block);
            return false;
        }
        EmptyClipboard();
        // The clipboard owns the block once it took it.
        const bool taken = SetClipboardData(CF_TEXT, block) != nullptr;
        if (!taken)
            GlobalFree(block);
        CloseClipboard();
        if (taken)
            StartViewer();
        return taken;
    }

    void Beep() override { MessageBeep(UINT(-1)); }
};

}  // namespace

QX_ClipboardHost& PlatformClipboardHost()
{
    static Win32Clipboard host;
    return host;
}
