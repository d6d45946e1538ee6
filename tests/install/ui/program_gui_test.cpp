// INSTALL.EXE itself, started from its first disk as a user starts it: the
// caption and title from INSTALL.CFG or their defaults, one running copy at
// a time, the authoring argument starting the authoring mode, and a
// configuration file that the installation mode leaves as it was.
#include "install/ui/InstallIds.h"
#include "tests/install/store/StoreBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace store_bytes;

namespace {

// The program as built, seen from Wine.
std::string ProgramPath()
{
    std::string path = std::string("Z:") + KX_INSTALL_EXE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

struct Started {
    PROCESS_INFORMATION process{};
    bool ok = false;
};

Started Start(const std::string& exe, const std::string& arguments)
{
    Started s;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    std::string command = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    s.ok = CreateProcessA(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &s.process);
    return s;
}

// The dialog of that caption once it shows, or null after 20 seconds.
HWND WaitForDialog(const char* caption)
{
    for (int i = 0; i < 200; ++i) {
        if (HWND dialog = FindWindowA("#32770", caption); dialog && IsWindowVisible(dialog))
            return dialog;
        Sleep(100);
    }
    return nullptr;
}

DWORD WaitForEnd(const Started& s)
{
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(s.process.hProcess, 20000) == WAIT_OBJECT_0)
        GetExitCodeProcess(s.process.hProcess, &code);
    CloseHandle(s.process.hThread);
    CloseHandle(s.process.hProcess);
    return code;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        exe_ = dir_.Path("INSTALL.EXE");
        ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), exe_.c_str(), FALSE)) << ProgramPath();
    }
    TempDir dir_;
    std::string exe_;
};

TEST_F(Program, ShortParametersKeepTheOtherDefaultsAndStayUnwritten)
{
    Bytes cfg;
    Text(cfg, "Gruppe", 32);
    Text(cfg, "Mein Titel", 32);
    std::string cfgText(cfg.begin(), cfg.end());
    dir_.Write("INSTALL.CFG", cfgText);
    Started s = Start(exe_, "");
    ASSERT_TRUE(s.ok);
    HWND dialog = WaitForDialog("Installation");
    ASSERT_TRUE(dialog) << "the caption is the default WindowTitle";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_CATEGORY_FIRST))) << "an empty project";
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
    EXPECT_EQ(WaitForEnd(s), 0u);
    EXPECT_EQ(dir_.Read("INSTALL.CFG"), cfgText) << "the installation mode never writes it";
    EXPECT_EQ(dir_.Read("INSTALL.DAT"), std::string(2, '\0')) << "a missing store becomes an empty project";
}

TEST_F(Program, ASecondCopyEndsAtOnce)
{
    Started first = Start(exe_, "");
    ASSERT_TRUE(first.ok);
    HWND dialog = WaitForDialog("Installation");
    ASSERT_TRUE(dialog);
    Started second = Start(exe_, "");
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(WaitForEnd(second), 0u) << "while the first one runs";
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL)));
    EXPECT_EQ(WaitForEnd(first), 0u);
}

// The authoring dialog has the application's name as caption and the
// category list; closing it saves the project, keeping the old one.
TEST_F(Program, TheAuthoringArgumentInAnyCaseStartsTheAuthoringMode)
{
    for (const char* argument : {"install", "INSTALL", "Install"}) {
        Started s = Start(exe_, argument);
        ASSERT_TRUE(s.ok);
        HWND dialog = WaitForDialog("RA-Rizuzir O1.1");
        ASSERT_TRUE(dialog) << argument;
        EXPECT_TRUE(GetDlgItem(dialog, 1000)) << argument;
        EXPECT_FALSE(FindWindowA("#32770", "Installation")) << argument;
        PostMessageA(dialog, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForEnd(s), 0u) << argument;
        EXPECT_EQ(dir_.Read("INSTALL.DAT"), std::string(2, '\0')) << argument;
        EXPECT_EQ(dir_.Read("INSTALL.bak"), std::string(2, '\0')) << argument;
    }
}

}  // namespace
