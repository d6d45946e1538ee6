// The fixture of the installation tests under Wine: the product on two
// "disks" (the drive is a directory whose contents the test swaps when the
// installer asks for the next disk), and the installation dialog run as a
// user runs it. Wine's DDE server answers one Program Manager conversation
// per process reliably: each test program makes at most one group.
#pragma once

#include "common/DialogAnswers.h"
#include "common/WindowShot.h"
#include "framework/Application.h"
#include "install/lzss/LzssFiles.h"
#include "install/store/InstallConfig.h"
#include "install/store/ProjectStore.h"
#include "install/ui/InstallDialog.h"
#include "install/ui/InstallIds.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>

namespace install_test {

namespace fs = std::filesystem;


// One product file: where it lies on the author's machine and on which disk.
struct ProductFile {
    const char* category;
    const char* name;
    int disk;
    bool compressed;
    const char* itemTitle;  // null: no Program Manager item
    std::size_t size;
    bool askOverwrite = false;
};

inline const char* const CategoryDescription[] = {"Beispieldaten", "Programmdateien"};

// Daten installs before Programm (name order); within one, files by path.
inline const ProductFile Product[] = {
    {"Daten", "BEISPIEL.KLX", 1, false, nullptr, 5000},
    {"Programm", "KARTOLIX.EXE", 1, true, "Kartolix", 120000},
    {"Programm", "KLXEDIT.EXE", 2, true, "Editor", 80000},
    {"Programm", "README", 2, true, nullptr, 3000},
};

inline std::string Bytes(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string b(n, ' ');
    for (std::size_t i = 0; i < n; ++i)
        b[i] = char(i % 7 == 0 ? rng() : 'a' + rng() % 3);
    return b;
}

inline FILETIME Stamp(int day)
{
    SYSTEMTIME t{2001, 2, 0, WORD(day), 10, 20, 30, 0};
    FILETIME f;
    SystemTimeToFileTime(&t, &f);
    return f;
}

inline bool SetStamp(const std::string& path, FILETIME stamp)
{
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    bool ok = SetFileTime(h, nullptr, nullptr, &stamp);
    CloseHandle(h);
    return ok;
}

inline FILETIME StampOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

inline std::string StartMenuGroup(const std::string& group)
{
    char programs[MAX_PATH];
    SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, 0, programs);
    return std::string(programs) + "\\" + group;
}

inline std::string DialogText(HWND dialog, int id)
{
    char text[512] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

inline COLORREF PixelAt(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

// Waits until the shell answers as Program Manager: Wine starts its DDE
// server with the desktop, which may come up after the test does.
inline bool ProgramManagerAnswers()
{
    DWORD instance = 0;
    if (DdeInitializeA(&instance, [](UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) -> HDDEDATA {
            return nullptr;
        }, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
        return false;
    HSZ name = DdeCreateStringHandleA(instance, "PROGMAN", CP_WINANSI);
    HCONV conversation = nullptr;
    for (int i = 0; i < 100 && !conversation; ++i) {
        conversation = DdeConnect(instance, name, name, nullptr);
        if (!conversation)
            Sleep(100);
    }
    if (conversation)
        DdeDisconnect(conversation);
    DdeFreeStringHandle(instance, name);
    DdeUninitialize(instance);
    return conversation != nullptr;
}

class Installation : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(ProgramManagerAnswers()) << "no Program Manager DDE server"; }

    void SetUp() override
    {
        for (const ProductFile& f : Product)
            Originals[f.name] = Bytes(f.size, unsigned(f.size));
        fs::create_directories(Dir.Path("source"));
        fs::create_directories(Dir.Path("drive"));
        for (int disk : {1, 2})
            fs::create_directories(DiskDir(disk));
    }

    std::string DiskDir(int disk) const { return Dir.Path("disk" + std::to_string(disk)); }
    std::string Drive() const { return Dir.Path("drive") + "\\"; }

    // The product's files and the disk set the authoring mode would write:
    // INSTALL.DAT and the files of disk 1 in the drive, disk 2 aside.
    void MakeDisks(const std::vector<ProductFile>& files, const std::string& group)
    {
        std::map<std::string, std::unique_ptr<TDataSetClass2>> categories;
        int day = 1;
        for (const ProductFile& f : files) {
            std::string source = Dir.Write("source\\" + std::string(f.name), Originals[f.name]);
            ASSERT_TRUE(SetStamp(source, Stamp(day++)));
            SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
            auto& category = categories[f.category];
            if (!category) {
                category = std::make_unique<TDataSetClass2>();
                SetRecordText(category->Record.Name, f.category);
                SetRecordText(category->Record.Description,
                              CategoryDescription[std::string(f.category) == "Programm"]);
                SetRecordText(category->Record.DefaultPath, "C:\\KARTOLIX");
            }
            FileRecord record;
            SetRecordText(record.SourcePath, ("C:\\PRODUKT\\" + std::string(f.name)).c_str());
            record.Compressed = f.compressed;
            record.CreateItem = f.itemTitle != nullptr;
            record.AskOverwrite = f.askOverwrite;
            SetRecordText(record.ItemTitle, f.itemTitle ? f.itemTitle : "");
            category->AddFile(TDataSetClass1(record));
            if (f.disk == 0)
                continue;  // a file the disks lack
            std::string onDisk = DiskDir(f.disk) + "\\" + (f.compressed ? CompressedName(f.name) : string(f.name)).str();
            if (f.compressed) {
                std::int32_t size;
                ASSERT_TRUE(CompressFile(source.c_str(), onDisk.c_str(), size));
            } else {
                ASSERT_TRUE(CopyFileA(source.c_str(), onDisk.c_str(), FALSE));
            }
        }
        {
            TProjectStore store(DiskDir(1) + "\\");
            for (auto& [name, category] : categories)
                store.AddCategory(std::move(category));
            ASSERT_TRUE(store.Save());
        }
        InsertDisk(1);
        std::strcpy(InstallParameters.GroupName, group.c_str());
        std::strcpy(InstallParameters.WindowTitle, "Installation von Kartolix");
        RemoveGroup(group);
    }

    void InsertDisk(int disk)
    {
        // Files of a disk may be read-only; this runs inside the dialog's
        // message loop, where nothing may throw.
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(Dir.Path("drive"))) {
            SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
            fs::remove(entry.path(), ignored);
        }
        for (const auto& entry : fs::directory_iterator(DiskDir(disk)))
            CopyFileA(entry.path().string().c_str(), (Dir.Path("drive") / entry.path().filename()).string().c_str(),
                      FALSE);
    }

    static void RemoveGroup(const std::string& group)
    {
        std::error_code ignored;
        fs::remove_all(StartMenuGroup(group), ignored);
    }

    // Runs the dialog; fillIn fills it in on screen once it is set up (its
    // caption is the last thing set up) and gives the button to press;
    // the installer's message boxes go to onMessage.
    void Run(std::function<int(HWND)> fillIn, DialogAnswers::MessageBoxAnswer onMessage)
    {
        DialogAnswers answers;
        answers.OnMessageBox([&](const std::string& text, const std::string& caption) {
            if (GetDlgItem(GetActiveWindow(), IDC_PERCENT_BAR))
                return 0;  // the installation dialog: filled in below
            Seen.push_back(text);
            return onMessage(text, caption);
        });
        FillIn = std::move(fillIn);
        UINT_PTR timer = SetTimer(nullptr, 0, 50, WhenSetUp);
        TInstallDialog dialog(nullptr, Drive());
        dialog.Execute();
        KillTimer(nullptr, timer);
    }

    static void CALLBACK WhenSetUp(HWND, UINT, UINT_PTR timer, DWORD)
    {
        HWND dialog = FindWindowA("#32770", "Installation von Kartolix");
        if (!dialog || !IsWindowVisible(dialog) || !FillIn)
            return;
        KillTimer(nullptr, timer);
        auto fillIn = std::move(FillIn);
        FillIn = nullptr;
        DialogAnswers::Click(dialog, fillIn(dialog));
    }
    static inline std::function<int(HWND)> FillIn;

    // Leftovers of an unfinished copy beside the targets.
    static int TemporaryFiles(const std::string& dir)
    {
        int n = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            n += entry.path().filename().string().starts_with("~KX");
        return n;
    }

    TApplication App{"RA-Rizuzir O1.1"};
    TempDir Dir;
    std::map<std::string, std::string> Originals;
    std::vector<std::string> Seen;
};

}  // namespace install_test
