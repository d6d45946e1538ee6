// The window-bound utilities, on real windows.
#include "storage/utils/FileUtils.h"
#include "storage/utils/InfoStruct.h"
#include "storage/utils/win32/WindowUtils.h"
#include "support/TempDir.h"
#include "tests/common/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

// Owns a top-level window for the length of one test. It uses the system's STATIC class, so no
// window class has to be registered, and lacks WS_VISIBLE, so nothing appears on screen.
// Destroying it also destroys its children and its menu, which is why the tests don't clean those
// up.
class Window {
public:
    explicit Window(HMENU menu = nullptr)
        : hwnd_(CreateWindowA("STATIC", "Kartolix", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                              menu, GetModuleHandleA(nullptr), nullptr))
    {
    }
    ~Window() { DestroyWindow(hwnd_); }
    HWND hwnd() const { return hwnd_; }

    // For a child window the menu argument carries the control id; the cast through INT_PTR widens
    // the int to pointer size first. The position counts from the parent's client area.
    HWND Child(const char* cls, DWORD style, int id, int x, int y, int w, int h) const
    {
        return CreateWindowA(cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, hwnd_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleA(nullptr), nullptr);
    }

private:
    HWND hwnd_;
};

TEST(WaitCursor, HourglassAndCaptureForItsLifetime)
{
    Window window;
    ASSERT_NE(window.hwnd(), nullptr);
    // SetCursor returns the cursor that was set before, so this holds the one to put back at the
    // end, not the arrow.
    HCURSOR arrow = SetCursor(LoadCursor(nullptr, IDC_ARROW));
    {
        // The inner block ends the object's lifetime, so that its destructor's work can be checked
        // right after it.
        TWaitCursor wait(window.hwnd());
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
        EXPECT_EQ(GetCapture(), window.hwnd());
    }
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_NE(GetCapture(), window.hwnd());
    {
        // Without a window the cursor still changes, but no window gets the capture.
        TWaitCursor wait;
        EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_WAIT));
        EXPECT_EQ(GetCapture(), nullptr);
    }
    SetCursor(arrow);
}

TEST(HelpButton, NothingWhileThereIsNoHelpFile)
{
    HelpFilePath = string();
    EXPECT_FALSE(OpenHelpAt(nullptr, 1200));
}

TEST(TakeStaticPlaceholder, OnlyStaticControls)
{
    Window dialog;
    ASSERT_NE(dialog.Child("STATIC", SS_LEFT, 200, 10, 20, 100, 30), nullptr);
    ASSERT_NE(dialog.Child("BUTTON", BS_PUSHBUTTON, 201, 10, 60, 100, 30), nullptr);
    RECT rect = {};
    // The rectangle comes back in the parent's client coordinates: left 10 + width 100 = 110, top
    // 20 + height 30 = 50. The placeholder itself is gone afterwards.
    EXPECT_TRUE(TakeStaticPlaceholder(dialog.hwnd(), 200, rect));
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 110);
    EXPECT_EQ(rect.bottom, 50);
    EXPECT_EQ(GetDlgItem(dialog.hwnd(), 200), nullptr);
    // A control of another class is refused and stays in the dialog; an id with no control, such
    // as 202 below, is refused as well.
    EXPECT_FALSE(TakeStaticPlaceholder(dialog.hwnd(), 201, rect));
    EXPECT_NE(GetDlgItem(dialog.hwnd(), 201), nullptr);
    EXPECT_FALSE(TakeStaticPlaceholder(dialog.hwnd(), 202, rect));
}

// Reads one key of the FILES section. A missing key gives "?", which can't be mistaken for an
// empty value.
std::string Profile(const std::string& ini, const char* key)
{
    char value[256];
    DWORD n = GetPrivateProfileStringA("FILES", key, "?", value, sizeof value, ini.c_str());
    return std::string(value, n);
}

TEST(RecentFiles, KeptInTheIniFileAndShownInTheMenu)
{
    TempDir temp;
    std::string ini = temp.Write("KLX16.INI", "");
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    // The menu starts with two items, one plain entry and the one with id 155. The list goes
    // between them with ids from 150, so its five entries end at 154, just below 155.
    AppendMenuA(file, MF_STRING, 24331, "&Neu");
    AppendMenuA(file, MF_STRING, 155, "");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&Datei");
    Window frame(bar);

    // Six paths for a list of five: the oldest, A, drops out and the newest stands last. The paths
    // are kept in lower case.
    for (const char* path : {"C:\\A.KLX", "C:\\B.KLX", "C:\\C.KLX", "C:\\D.KLX", "C:\\E.KLX", "C:\\F.KLX"})
        UpdateRecentFiles(frame.hwnd(), 150, 155, ini.c_str(), "FILES", path);
    // Already in the list, so it is neither added twice nor moved: D stays at index 2.
    UpdateRecentFiles(frame.hwnd(), 150, 155, ini.c_str(), "FILES", "c:\\d.klx");
    const char* expected[] = {"c:\\b.klx", "c:\\c.klx", "c:\\d.klx", "c:\\e.klx", "c:\\f.klx"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Profile(ini, ("FILE" + std::to_string(i)).c_str()), expected[i]) << i;

    // A null path adds nothing, and the menu has to show the stored list afterwards. The count is
    // the first entry, a separator, five files and item 155, which makes 8.
    UpdateRecentFiles(frame.hwnd(), 150, 155, ini.c_str(), "FILES", nullptr);
    ASSERT_EQ(GetMenuItemCount(file), 8);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    for (int i = 0; i < 5; ++i) {
        char text[300];
        GetMenuStringA(file, 2 + i, text, sizeof text, MF_BYPOSITION);
        // The number counts from 1 and is the access key: the first entry reads "&1 c:\b.klx" and
        // has id 150.
        EXPECT_EQ(std::string(text), "&" + std::to_string(i + 1) + " " + expected[i]);
        EXPECT_EQ(GetMenuItemID(file, 2 + i), static_cast<UINT>(150 + i));
    }
    EXPECT_EQ(GetMenuItemID(file, 7), 155u);

    // With the window, the ini file or the section missing, the call changes nothing, so the last
    // stored path is still F.
    UpdateRecentFiles(nullptr, 150, 155, ini.c_str(), "FILES", "c:\\g.klx");
    UpdateRecentFiles(frame.hwnd(), 150, 155, nullptr, "FILES", "c:\\g.klx");
    UpdateRecentFiles(frame.hwnd(), 150, 155, ini.c_str(), nullptr, "c:\\g.klx");
    EXPECT_EQ(Profile(ini, "FILE4"), "c:\\f.klx");
    // Without a section there is no list: the section names are not taken for one.
    UpdateRecentFiles(frame.hwnd(), 150, 155, ini.c_str(), nullptr, nullptr);
    EXPECT_EQ(GetMenuItemCount(file), 8);
}

TEST(KeyState, ShiftAndCtrl)
{
    // The key state belongs to the whole thread, so it is saved here and put back at the end for
    // the tests that follow.
    BYTE saved[256], keys[256] = {};
    GetKeyboardState(saved);
    SetKeyboardState(keys);
    EXPECT_FALSE(IsShiftDown());
    EXPECT_FALSE(IsCtrlDown());
    // The high bit of a key's byte means that it is down.
    keys[VK_SHIFT] = 0x80;
    SetKeyboardState(keys);
    EXPECT_TRUE(IsShiftDown());
    EXPECT_FALSE(IsCtrlDown());
    keys[VK_SHIFT] = 0;
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    EXPECT_FALSE(IsShiftDown());
    EXPECT_TRUE(IsCtrlDown());
    SetKeyboardState(saved);
}

TEST(AddItemWithData, ListBoxAndComboBox)
{
    Window dialog;
    HWND list = dialog.Child("LISTBOX", LBS_SORT, 300, 0, 0, 100, 100);
    HWND combo = dialog.Child("COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT, 301, 0, 120, 100, 100);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(combo, nullptr);
    AddItemWithData(list, "Zahl", 3);
    AddItemWithData(list, "Datum", 5);
    AddItemWithData(combo, "Zahl", 3);
    AddItemWithData(combo, "Datum", 5);
    // "Zahl" went in first but "Datum" sorts before it, so the value must be attached at the index
    // the box gave the new item, not at the end.
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 0, 0), 5);  // sorted: "Datum" first
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 1, 0), 3);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 0, 0), 5);
    EXPECT_EQ(SendMessageA(combo, CB_GETITEMDATA, 1, 0), 3);
}

TEST(InitFontData, FontDialogValues)
{
    TFontData data;
    // Not black beforehand, so the check for 0 below shows that the colour is reset.
    data.Color = 0xFFFFFF;
    InitFontData(data, 12, true, "Times New Roman");
    EXPECT_EQ(data.Flags, static_cast<std::uint32_t>(CF_BOTH | CF_EFFECTS | CF_FORCEFONTEXIST | CF_TTONLY));
    EXPECT_EQ(data.FontType, SCREEN_FONTTYPE | PRINTER_FONTTYPE);
    EXPECT_EQ(data.LogFont.lfOutPrecision, OUT_TT_ONLY_PRECIS);
    EXPECT_EQ(data.LogFont.lfHeight, 12);
    // Tenths of a point: 12 * 10 = 120.
    EXPECT_EQ(data.PointSize, 120);
    EXPECT_EQ(data.Color, 0u);
    EXPECT_STREQ(data.LogFont.lfFaceName, "Times New Roman");

    // The same structure is filled again: the TrueType flag and precision of the first call must
    // be gone, and a null name gives Arial.
    InitFontData(data, 10, false, nullptr);
    EXPECT_EQ(data.Flags, static_cast<std::uint32_t>(CF_BOTH | CF_EFFECTS | CF_FORCEFONTEXIST));
    EXPECT_EQ(data.LogFont.lfOutPrecision, 0);
    EXPECT_STREQ(data.LogFont.lfFaceName, "Arial");
    InitFontData(data, 10, false, "Ein sehr langer Schriftname, der nicht passt");
    // The face name field holds 32 characters with the terminator, so a longer name is cut to 31.
    EXPECT_EQ(std::strlen(data.LogFont.lfFaceName), 31u);
}

TEST(InfoStruct, WindowSystemDirectoriesAndScreen)
{
    TInfoStruct info;
    char windows[MAX_PATH], system[MAX_PATH];
    GetWindowsDirectoryA(windows, sizeof windows);
    GetSystemDirectoryA(system, sizeof system);
    // The Windows directory is kept with a trailing backslash, the system directory without one.
    EXPECT_EQ(info.WindowsDir, string(windows) + "\\");
    EXPECT_EQ(info.SystemDir, system);
    EXPECT_TRUE(info.HasSystemDir);
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(info.ScreenWidth, GetDeviceCaps(dc, HORZRES));
    EXPECT_EQ(info.ScreenHeight, GetDeviceCaps(dc, VERTRES));
    // Colour depth is bits per pixel times planes, for example 32 * 1 = 32.
    EXPECT_EQ(info.ColorBits, GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES));
    ReleaseDC(nullptr, dc);
    EXPECT_GT(info.ScreenWidth, 0);
    EXPECT_EQ(info.ProgramDir.str().back(), '\\');
}

}  // namespace

namespace {

TEST(CopyFileKeepTime, TargetGetsTheArchiveAttributeAlone)
{
    TempDir temp;
    std::string source = temp.Write("quelle.klx", "Inhalt");
    SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    std::string target = temp.Path("ziel.klx");
    ASSERT_TRUE(CopyFileKeepTime(source.c_str(), target.c_str(), 1000000, true));
    EXPECT_EQ(GetFileAttributesA(target.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    // Windows refuses to delete a read-only file, so the attribute goes before TempDir removes the
    // directory.
    SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A read-only target cannot be replaced: the copy fails, nothing is left
// beside the target, and the target stays as it was.
TEST(CopyFileKeepTime, ReadOnlyTargetIsNotOverwritten)
{
    TempDir temp;
    std::string source = temp.Write("quelle.klx", "neu");
    std::string target = temp.Write("ziel.klx", "gesch\xFCtzt");
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(CopyFileKeepTime(source.c_str(), target.c_str(), 1000000, true));
    EXPECT_TRUE(temp.Read("ziel.klx") == "gesch\xFCtzt");
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(temp.Path("~KX*").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace

namespace {

// A process of the system's command interpreter: ended, or still waiting.
PROCESS_INFORMATION StartInterpreter(const char* arguments)
{
    char command[MAX_PATH + 64];
    // The directory may fill MAX_PATH characters; the 64 beyond them are for the program name and
    // the arguments, which therefore have to stay short.
    GetSystemDirectoryA(command, MAX_PATH);
    std::strcat(command, "\\cmd.exe ");
    std::strcat(command, arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // Zeroed, so a failed start leaves a null hProcess for the caller to check. After a good start
    // the caller has to close both handles.
    PROCESS_INFORMATION process = {};
    CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                   &process);
    return process;
}

// Our temporary files whose process has ended go; those of a running
// process stay.
TEST(TempName, RemovesOnlyTheLeftoversOfEndedRuns)
{
    kx_test::ScratchDirectory scratch;
    PROCESS_INFORMATION ended = StartInterpreter("/c exit 0");
    ASSERT_NE(ended.hProcess, nullptr);
    // The process must have ended before its file is judged. Its handle stays open until the end
    // of the test, which keeps Windows from giving the id to a new process meanwhile.
    WaitForSingleObject(ended.hProcess, INFINITE);
    // Waits for a key, so it is still running when the names are checked.
    PROCESS_INFORMATION running = StartInterpreter("/c pause");
    ASSERT_NE(running.hProcess, nullptr);
    const std::string work = scratch.Path("work") + "\\";
    // The owner is told from the process id in the name: id 4711 gives "KLX4711-0.TMP".
    const std::string gone = "KLX" + std::to_string(ended.dwProcessId) + "-0.TMP";
    const std::string kept = "KLX" + std::to_string(running.dwProcessId) + "-0.TMP";
    // Closed at once, so no open handle stands in the way of deleting the file.
    for (const std::string& name : {gone, kept})
        CloseHandle(CreateFileA((work + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    string made;
    // Making a new name is what clears out the leftovers, so the checks have to follow it.
    EXPECT_TRUE(MakeTempName(made, "KLX"));
    EXPECT_EQ(GetFileAttributesA((work + gone).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA((work + kept).c_str()), INVALID_FILE_ATTRIBUTES);
    TerminateProcess(running.hProcess, 0);
    for (HANDLE h : {ended.hProcess, ended.hThread, running.hProcess, running.hThread})
        CloseHandle(h);
    DeleteFileA(made.c_str());
}

}  // namespace
