// Whole installations under Wine, as a user runs them: the product from two
// disks into typed-in directories with time stamps and attributes kept and
// the Program Manager group made by the shell's DDE server; a missing
// source file, a damaged store and a full target disk reported, with
// nothing half-copied left behind.
#include "tests/install/ui/InstallFixture.h"

using namespace install_test;

namespace {

// MakeDisks leaves disk 1 in the drive. The first two files install from it, KLXEDIT.EXE is then
// missing, and the installer's prompt calls the second lambda, which swaps in disk 2. Run returns
// only after the dialog has closed, so whatever is to be checked about the screen is captured
// inside the lambdas.
TEST_F(Installation, FromTwoDisksIntoChosenDirectories)
{
    MakeDisks({std::begin(Product), std::end(Product)}, "Kartolix Test");
    std::string data = Dir.Path("ziel\\daten"), programs = Dir.Path("ziel\\programm");
    std::string statusAtPrompt;
    COLORREF barStart = 0, barEnd = 0;
    Run(
        [&](HWND dialog) {
            // The slots show the categories' descriptions, not their names, in name order: Daten
            // first, then Programm.
            EXPECT_EQ(DialogText(dialog, IDC_CATEGORY_FIRST), "Beispieldaten");
            EXPECT_EQ(DialogText(dialog, IDC_CATEGORY_FIRST + 1), "Programmdateien");
            EXPECT_EQ(DialogText(dialog, IDC_TARGET_FIRST), "C:\\KARTOLIX");
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_CATEGORY_FIRST + 2))) << "two slots";
            DialogAnswers::TypeText(GetDlgItem(dialog, IDC_TARGET_FIRST), data);
            DialogAnswers::TypeText(GetDlgItem(dialog, IDC_TARGET_FIRST + 1), programs);
            RedrawWindow(dialog, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            SaveWindowShot(dialog, "install-dialog");
            return IDOK;
        },
        [&](const std::string& text, const std::string&) {
            // The message box is in front at this moment, so the dialog is looked up by the
            // caption MakeDisks gave it.
            HWND dialog = FindWindowA("#32770", "Installation von Kartolix");
            statusAtPrompt = DialogText(dialog, IDC_STATUS_LINE);
            HWND bar = GetDlgItem(dialog, IDC_PERCENT_BAR);
            RECT r;
            GetClientRect(bar, &r);
            // Sampling 8 pixels in from either end avoids the border and tells a partly filled bar
            // from an empty or a full one.
            barStart = PixelAt(bar, 8, 8);
            barEnd = PixelAt(bar, r.right - 8, 8);
            SaveWindowShot(dialog, "install-dialog-copying");
            // The disk has to be swapped before OK is returned, because OK makes the installer
            // look for the file again.
            InsertDisk(2);
            return IDOK;
        });

    // The compressed file's last letter is an underscore on the disk, and the installer shows the
    // whole source path in lower case, temporary directory included.
    std::string source = Drive() + "klxedit.ex_";
    for (char& c : source)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(Seen.size(), 1u) << Seen.back();
    EXPECT_EQ(Seen[0], "Bitte legen Sie Diskette #2 ein!\nDatei: " + source);
    EXPECT_NE(statusAtPrompt.find("Kopiere Datei " + source + " nach "), std::string::npos) << statusAtPrompt;
    EXPECT_EQ(barStart, RGB(0, 255, 0)) << "two of four files done: the bar has moved";
    EXPECT_EQ(barEnd, RGB(192, 192, 192)) << "but not to the end";

    // MakeDisks stamped the files with days 1, 2, 3 and so on in Product order, so this loop must
    // walk the same order and advance once for each file.
    int day = 1;
    for (const ProductFile& f : Product) {
        std::string installed = (std::string(f.category) == "Daten" ? data : programs) + "\\" + f.name;
        EXPECT_EQ(Dir.Read(fs::relative(installed, Dir.Path()).string()), Originals[f.name]) << f.name;
        FILETIME expected = Stamp(day++), stamp = StampOf(installed);
        EXPECT_EQ(CompareFileTime(&stamp, &expected), 0) << f.name << ": its time stamp";
        // The sources were made read-only and hidden, yet the installed files must carry the
        // archive attribute alone.
        EXPECT_EQ(GetFileAttributesA(installed.c_str()), DWORD(FILE_ATTRIBUTE_ARCHIVE)) << f.name;
    }
    EXPECT_EQ(TemporaryFiles(Dir.Path("ziel")), 0);

    // Wine's shell keeps Program Manager groups as start-menu folders.
    std::string group = StartMenuGroup("Kartolix Test");
    EXPECT_TRUE(fs::exists(group + "\\Kartolix.lnk")) << group;
    EXPECT_TRUE(fs::exists(group + "\\Editor.lnk")) << group;
    // Four files were installed but only two have an item title, so exactly two links may exist.
    EXPECT_EQ(std::distance(fs::directory_iterator(group), fs::directory_iterator()), 2);
    // The start menu lies outside the temporary directory and would keep the group after the test.
    RemoveGroup("Kartolix Test");
}

TEST_F(Installation, AMissingSourceFileIsAskedForUntilCancelled)
{
    std::vector<ProductFile> files(std::begin(Product), std::end(Product));
    // With disk 0 the file is still listed in INSTALL.DAT, but MakeDisks puts it on neither disk.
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
            // The first answer inserts the right disk, which still lacks the file, so the same
            // prompt returns; cancelling the second one ends the copy.
            if (++prompts == 1) {
                InsertDisk(2);
                return IDOK;
            }
            return IDCANCEL;
        });
    ASSERT_EQ(Seen.size(), 2u);
    EXPECT_EQ(Seen[0], Seen[1]) << "the same disk is asked for again";
    EXPECT_NE(Seen[0].find("Diskette #2"), std::string::npos);
    // Files finished before the cancel stay installed. README was on the inserted disk, but its
    // turn came after KLXEDIT.EXE.
    EXPECT_EQ(Dir.Read("ziel\\BEISPIEL.KLX"), Originals["BEISPIEL.KLX"]);
    EXPECT_EQ(Dir.Read("ziel\\KARTOLIX.EXE"), Originals["KARTOLIX.EXE"]);
    EXPECT_FALSE(fs::exists(target + "\\KLXEDIT.EXE"));
    EXPECT_FALSE(fs::exists(target + "\\README")) << "the copy stopped";
    EXPECT_EQ(TemporaryFiles(target), 0);
    EXPECT_FALSE(fs::exists(StartMenuGroup("Kartolix Fehlt"))) << "a stopped copy makes no group";
}

// MakeDisks stores C:\KARTOLIX as this category's path, so seeing the system directory in the
// field shows that the name "System" overrides the stored path. The dialog is cancelled so that
// nothing is written there.
TEST_F(Installation, TheSystemCategoryGoesIntoTheSystemDirectory)
{
    MakeDisks({{"System", "CTL3DV2.DLL", 1, true, nullptr, 100}}, "Kartolix System");
    std::string target;
    LONG style = 0;
    Run(
        [&](HWND dialog) {
            target = DialogText(dialog, IDC_TARGET_FIRST);
            style = GetWindowLongA(GetDlgItem(dialog, IDC_TARGET_FIRST), GWL_STYLE);
            return IDCANCEL;
        },
        [&](const std::string&, const std::string&) { return IDOK; });
    char system[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    EXPECT_EQ(target, system);
    EXPECT_TRUE(style & ES_READONLY) << "its directory cannot be changed";
    EXPECT_TRUE(Seen.empty());
}

TEST_F(Installation, ADamagedStoreIsRefused)
{
    MakeDisks({std::begin(Product), std::end(Product)}, "Kartolix Defekt");
    std::string dat = Drive() + "INSTALL.DAT";
    // Only the copy in the drive is shortened. One missing byte cuts the last file record, which
    // makes the store refuse the whole file and leaves the dialog without categories.
    fs::resize_file(dat, fs::file_size(dat) - 1);
    bool slotsHidden = false;
    Run(
        [&](HWND dialog) {
            slotsHidden = !IsWindowVisible(GetDlgItem(dialog, IDC_CATEGORY_FIRST));
            return IDCANCEL;
        },
        [&](const std::string&, const std::string&) { return IDOK; });
    ASSERT_EQ(Seen.size(), 1u);
    // The literal is split after \xE4 because the "d" that follows is a hexadecimal digit and
    // would be read as part of the escape.
    EXPECT_EQ(Seen[0], "Die Installationsdatei ist besch\xE4" "digt und wird nicht benutzt:\n" + dat);
    EXPECT_TRUE(slotsHidden) << "nothing to install";
}


// Its own program runs it on the small disk; elsewhere it is skipped.
class InstallFullDisk : public Installation {
protected:
    // This hides the base class's function, so a run without the small disk does not wait for, or
    // fail on, the Program Manager.
    static void SetUpTestSuite()
    {
        if (std::getenv("KX_SMALL_DISK"))
            Installation::SetUpTestSuite();
    }
};

TEST_F(InstallFullDisk, IsReportedAndLeavesNoHalfFile)
{
    const char* small = std::getenv("KX_SMALL_DISK");
    if (!small)
        GTEST_SKIP() << "runs on the small disk of small-disk.sh";
    // Wine maps drive Z: to the Unix root, so the Unix path from the environment becomes a Windows
    // path once its slashes are turned.
    std::string disk = std::string("Z:") + small;
    std::replace(disk.begin(), disk.end(), '/', '\\');
    // 300 KB that do not compress do not fit on 256 KB.
    std::vector<ProductFile> files = {{"Programm", "GROSS.DAT", 1, true, "Gross", 300000},
                                      {"Programm", "KLEIN.DAT", 1, false, "Klein", 1000}};
    // SetUp fills Originals for the Product files only. Every byte here is random, unlike those of
    // Bytes(), which draw six out of seven from three letters and would shrink.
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
    // One message means that answering No gave up the whole copy: KLEIN.DAT, next in path order,
    // was not tried.
    ASSERT_EQ(Seen.size(), 1u);
    // rfind with position 0 can match only at the very start, so this tests the message's
    // beginning.
    EXPECT_EQ(Seen[0].rfind("Kann Datei nicht installieren:\n", 0), 0u) << Seen[0];
    EXPECT_NE(Seen[0].find("gross.da_\n-->\n"), std::string::npos) << Seen[0];
    EXPECT_FALSE(fs::exists(disk + "\\ziel\\GROSS.DAT"));
    EXPECT_FALSE(fs::exists(disk + "\\ziel\\KLEIN.DAT")) << "the user stopped";
    EXPECT_EQ(TemporaryFiles(disk), 0);
    EXPECT_FALSE(fs::exists(StartMenuGroup("Kartolix Voll")));
}

}  // namespace
