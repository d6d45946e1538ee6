// Whole installations under Wine, as a user runs them: the product on two
// "disks" (the drive is a directory whose contents the test swaps when the
// installer asks for the next disk), installed into typed-in directories
// with time stamps and attributes kept, the Program Manager group made by
// the shell's DDE server; a missing source file and a full target disk
// reported, with nothing half-copied left behind.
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

namespace fs = std::filesystem;

namespace {

// One product file: where it lies on the author's machine and on which disk.
struct ProductFile {
    const char* category;
    const char* name;
    int disk;
    bool compressed;
    const char* itemTitle;  // null: no Program Manager item
    std::size_t size;
};

const char* const CategoryDescription[] = {"Beispieldaten", "Programmdateien"};

// Daten installs before Programm (name order); within one, files by path.
const ProductFile Product[] = {
    {"Daten", "BEISPIEL.KLX", 1, false, nullptr, 5000},
    {"Programm", "KARTOLIX.EXE", 1, true, "Kartolix", 120000},
    {"Programm", "KLXEDIT.EXE", 2, true, "Editor", 80000},
    {"Programm", "README", 2, true, nullptr, 3000},
};

std::string Bytes(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string b(n, ' ');
    for (std::size_t i = 0; i < n; ++i)
        b[i] = char(i % 7 == 0 ? rng() : 'a' + rng() % 3);
    return b;
}

FILETIME Stamp(int day)
{
    SYSTEMTIME t{2001, 2, 0, WORD(day), 10, 20, 30, 0};
    FILETIME f;
    SystemTimeToFileTime(&t, &f);
    return f;
}

bool SetStamp(const std::string& path, FILETIME stamp)
{
    HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    bool ok = SetFileTime(h, nullptr, nullptr, &stamp);
    CloseHandle(h);
    return ok;
}

FILETIME StampOf(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

std::string StartMenuGroup(const std::string& group)
{
    char programs[MAX_PATH];
    SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, 0, programs);
    return std::string(programs) + "\\" + group;
}

std::string DialogText(HWND dialog, int id)
{
    char text[512] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

COLORREF PixelAt(HWND window, int x, int y)
{
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return c;
}

class Installation : public ::testing::Test {
protected:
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

    // Runs the dialog; fillIn fills it in on screen and gives the button to
    // press, then the message boxes go to onMessage.
    void Run(std::function<int(HWND)> fillIn, DialogAnswers::MessageBoxAnswer onMessage)
    {
        DialogAnswers answers;
        answers.OnMessageBox([&](const std::string& text, const std::string& caption) {
            // The installation dialog itself has no message text: its caption names it.
            if (caption == "Installation von Kartolix")
                return fillIn(FindWindowA("#32770", caption.c_str()));
            Seen.push_back(text);
            return onMessage(text, caption);
        });
        TInstallDialog dialog(nullptr, Drive());
        dialog.Execute();
    }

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

TEST_F(Installation, FromTwoDisksIntoChosenDirectories)
{
    MakeDisks({std::begin(Product), std::end(Product)}, "Kartolix Test");
    std::string data = Dir.Path("ziel\\daten"), programs = Dir.Path("ziel\\programm");
    std::string statusAtPrompt;
    COLORREF barStart = 0, barEnd = 0;
    Run(
        [&](HWND dialog) {
            EXPECT_EQ(DialogText(dialog, IDC_CATEGORY_FIRST), "Beispieldaten");
            EXPECT_EQ(DialogText(dialog, IDC_CATEGORY_FIRST + 1), "Programmdateien");
            EXPECT_EQ(DialogText(dialog, IDC_TARGET_FIRST), "C:\\KARTOLIX");
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_CATEGORY_FIRST + 2))) << "two slots";
            DialogAnswers::TypeText(GetDlgItem(dialog, IDC_TARGET_FIRST), data);
            DialogAnswers::TypeText(GetDlgItem(dialog, IDC_TARGET_FIRST + 1), programs);
            SaveWindowShot(dialog, "install-dialog");
            return IDOK;
        },
        [&](const std::string& text, const std::string&) {
            HWND dialog = FindWindowA("#32770", "Installation von Kartolix");
            statusAtPrompt = DialogText(dialog, IDC_STATUS_LINE);
            HWND bar = GetDlgItem(dialog, IDC_PERCENT_BAR);
            RECT r;
            GetClientRect(bar, &r);
            barStart = PixelAt(bar, 8, 8);
            barEnd = PixelAt(bar, r.right - 8, 8);
            SaveWindowShot(dialog, "install-dialog-copying");
            InsertDisk(2);
            return IDOK;
        });

    std::string source = Drive() + "klxedit.ex_";
    for (char& c : source)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0], "Bitte legen Sie Diskette #2 ein!\nDatei: " + source);
    EXPECT_NE(statusAtPrompt.find("Kopiere Datei " + source + " nach "), std::string::npos) << statusAtPrompt;
    EXPECT_EQ(barStart, RGB(0, 255, 0)) << "two of four files done: the bar has moved";
    EXPECT_EQ(barEnd, RGB(192, 192, 192)) << "but not to the end";

    int day = 1;
    for (const ProductFile& f : Product) {
        std::string installed = (std::string(f.category) == "Daten" ? data : programs) + "\\" + f.name;
        EXPECT_EQ(Dir.Read(fs::relative(installed, Dir.Path()).string()), Originals[f.name]) << f.name;
        FILETIME expected = Stamp(day++), stamp = StampOf(installed);
        EXPECT_EQ(CompareFileTime(&stamp, &expected), 0) << f.name << ": its time stamp";
        EXPECT_EQ(GetFileAttributesA(installed.c_str()), DWORD(FILE_ATTRIBUTE_ARCHIVE)) << f.name;
    }
    EXPECT_EQ(TemporaryFiles(Dir.Path("ziel")), 0);

    // Wine's shell keeps Program Manager groups as start-menu folders.
    std::string group = StartMenuGroup("Kartolix Test");
    EXPECT_TRUE(fs::exists(group + "\\Kartolix.lnk")) << group;
    EXPECT_TRUE(fs::exists(group + "\\Editor.lnk")) << group;
    EXPECT_EQ(std::distance(fs::directory_iterator(group), fs::directory_iterator()), 2);
    RemoveGroup("Kartolix Test");
}

TEST_F(Installation, AMissingSourceFileIsAskedForUntilCancelled)
{
    std::vector<ProductFile> files(std::begin(Product), std::end(Product));
    files[2].disk = 0;  // KLXEDIT.EXE is on no disk
    MakeDisks(files, "Kartolix Fehlt");
    std::string target = Dir.Path("ziel");
    int prompts = 0;
    Run(
        [&](HWND dialog) {
            DialogAnswers::TypeText(GetDlgItem(dialog, IDC_TARGET_FIRST), target);
            DialogAnswers::TypeText(GetDlgItem(dialog, IDC_TARGET_FIRST + 1), target);
            return IDOK;
        },
        [&](const std::string& text, const std::string&) {
            if (++prompts == 1) {
                InsertDisk(2);
                return IDOK;
            }
            return IDCANCEL;
        });
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[0], Seen[1]) << "the same disk is asked for again";
    EXPECT_NE(Seen[0].find("Diskette #2"), std::string::npos);
    EXPECT_EQ(Dir.Read("ziel\\BEISPIEL.KLX"), Originals["BEISPIEL.KLX"]);
    EXPECT_EQ(Dir.Read("ziel\\KARTOLIX.EXE"), Originals["KARTOLIX.EXE"]);
    EXPECT_FALSE(fs::exists(target + "\\KLXEDIT.EXE"));
    EXPECT_FALSE(fs::exists(target + "\\README")) << "the copy stopped";
    EXPECT_EQ(TemporaryFiles(target), 0);
    EXPECT_FALSE(fs::exists(StartMenuGroup("Kartolix Fehlt"))) << "a stopped copy makes no group";
}

TEST_F(Installation, ADamagedStoreIsRefused)
{
    MakeDisks({std::begin(Product), std::end(Product)}, "Kartolix Defekt");
    std::string dat = Drive() + "INSTALL.DAT";
    fs::resize_file(dat, fs::file_size(dat) - 1);
    bool slotsHidden = false;
    Run(
        [&](HWND dialog) {
            slotsHidden = !IsWindowVisible(GetDlgItem(dialog, IDC_CATEGORY_FIRST));
            return IDCANCEL;
        },
        [&](const std::string&, const std::string&) { return IDOK; });
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0], "Die Installationsdatei ist besch\xE4" "digt und wird nicht benutzt:\n" + dat);
    EXPECT_TRUE(slotsHidden) << "nothing to install";
}


class InstallFullDisk : public Installation {};

TEST_F(InstallFullDisk, IsReportedAndLeavesNoHalfFile)
{
    const char* small = std::getenv("KX_SMALL_DISK");
    if (!small)
        GTEST_SKIP() << "runs on the small disk of small-disk.sh";
    std::string disk = std::string("Z:") + small;
    std::replace(disk.begin(), disk.end(), '/', '\\');
    // 300 KB that do not compress do not fit on 256 KB.
    std::vector<ProductFile> files = {{"Programm", "GROSS.DAT", 1, true, "Gross", 300000},
                                      {"Programm", "KLEIN.DAT", 1, false, "Klein", 1000}};
    std::mt19937 rng(5);
    Originals["GROSS.DAT"] = std::string(300000, ' ');
    for (char& c : Originals["GROSS.DAT"])
        c = char(rng());
    Originals["KLEIN.DAT"] = "klein";
    MakeDisks(files, "Kartolix Voll");
    Run(
        [&](HWND dialog) {
            DialogAnswers::TypeText(GetDlgItem(dialog, IDC_TARGET_FIRST), disk + "\\ziel");
            return IDOK;
        },
        [&](const std::string&, const std::string&) { return IDNO; });
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].rfind("Kann Datei nicht installieren:\n", 0), 0u) << Seen[0];
    EXPECT_NE(Seen[0].find("gross.da_\n-->\n"), std::string::npos) << Seen[0];
    EXPECT_FALSE(fs::exists(disk + "\\ziel\\GROSS.DAT"));
    EXPECT_FALSE(fs::exists(disk + "\\ziel\\KLEIN.DAT")) << "the user stopped";
    EXPECT_EQ(TemporaryFiles(disk), 0);
    EXPECT_FALSE(fs::exists(StartMenuGroup("Kartolix Voll")));
}

}  // namespace
