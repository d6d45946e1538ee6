// The running program for the GUI tests: the real application with its
// frame, on a settings file that the test starts from and that is put back
// as it was afterwards.
#pragma once

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/RecordView.h"
#include "app/Frame.h"
#include "app/ProgramObjects.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "common/DialogAnswers.h"
#include "common/WindowShot.h"

#include <windows.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The first document's record view, null when there is none.
inline TKartolixSetView* FirstRecordView(const klx31App& app)
{
    const auto& documents = app.GetDocumentManager().GetDocuments();
    if (documents.empty() || documents[0]->GetViews().empty())
        return nullptr;
    return dynamic_cast<TKartolixSetView*>(documents[0]->GetViews()[0]);
}

// Pumps for the given time, so that timers fire.
inline void PumpFor(DWORD milliseconds)
{
    const DWORD end = GetTickCount() + milliseconds;
    while (GetTickCount() < end) {
        Pump();
        Sleep(10);
    }
}

// A-Z made a-z, as the recent-files list keeps paths.
inline std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

inline std::string ReadFileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string IniValue(const char* section, const char* key)
{
    char value[512] = "";
    GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, SettingsFileName().c_str());
    return value;
}

// A scratch directory of the test's documents.
inline std::string ScratchDir()
{
    char temp[MAX_PATH] = "";
    GetTempPathA(sizeof temp, temp);
    std::string dir = std::string(temp) + "kxapptest\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

// A saved, empty database document; other names get a plain file.
inline std::string MakeScratchFile(const char* name)
{
    const std::string path = ScratchDir() + name;
    DeleteFileA(path.c_str());
    const std::string extension = path.substr(path.size() - 4);
    if (lstrcmpiA(extension.c_str(), ".klx") != 0) {
        std::ofstream(path, std::ios::binary) << "Text";
        return path;
    }
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    if (manager.Open(nullptr)) {
        owner.SetDirty(true);
        manager.Save();
    }
    return path;
}

// Keeps the settings file of the Windows directory for the test's lifetime.
class SettingsFileGuard {
public:
    SettingsFileGuard() : Path(SettingsFileName().str())
    {
        if (GetFileAttributesA(Path.c_str()) != INVALID_FILE_ATTRIBUTES)
            Saved = ReadFileText(Path);
        DeleteFileA(Path.c_str());
    }
    ~SettingsFileGuard()
    {
        DeleteFileA(Path.c_str());
        if (Saved)
            std::ofstream(Path, std::ios::binary) << *Saved;
    }

private:
    std::string Path;
    std::optional<std::string> Saved;
};

class RunningApp : public ::testing::Test {
protected:
    void Start(const char* documentPath = nullptr)
    {
        app = std::make_unique<klx31App>(documentPath);
        app->InitInstance();
        ASSERT_EQ(app->Status, 0);
        frame = dynamic_cast<TNewDecoratedMDIFrame*>(app->GetMainWindow());
        ASSERT_NE(frame, nullptr);
        SetForegroundWindow(frame->GetHandle());
        Pump();
    }
    void TearDown() override
    {
        if (app && frame && frame->GetHandle())
            DestroyWindow(frame->GetHandle());
        Pump();
        app.reset();
    }
    HWND Main() const { return frame->GetHandle(); }
    void Command(UINT id) { SendMessageA(Main(), WM_COMMAND, id, 0); }
    // The first document's record view, null when there is none.
    TKartolixSetView* View() const { return FirstRecordView(*app); }
    bool Enabled(UINT id)
    {
        TCommandEnabler enabler(id);
        frame->EnableCommand(enabler);
        return enabler.IsEnabled();
    }
    // A menu command as the user picks it: only when its item is enabled.
    void Pick(UINT id)
    {
        ASSERT_TRUE(Enabled(id)) << id;
        Command(id);
        app->PumpWaitingMessages();
    }
    // Closes the main window as the user does, and lets it go.
    void CloseMain()
    {
        PostMessageA(Main(), WM_CLOSE, 0, 0);
        for (int i = 0; i < 100 && frame->GetHandle(); ++i)
            PumpFor(10);
    }
    HMENU FilePopup() const { return GetSubMenu(GetMenu(frame->GetHandle()), 0); }
    std::vector<HWND> DocumentWindows() const
    {
        std::vector<HWND> windows;
        HWND client = app->GetMDIClient()->GetHandle();
        for (HWND w = GetWindow(client, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_MDICHILD)
                windows.push_back(w);
        return windows;
    }

    SettingsFileGuard settingsFile;
    std::unique_ptr<klx31App> app;
    TNewDecoratedMDIFrame* frame = nullptr;
};
