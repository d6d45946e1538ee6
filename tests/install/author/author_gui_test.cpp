// The authoring mode under Wine, as an author uses it: a product of two
// categories and four files typed and picked into the dialog, the
// parameters set, the copy prepared and a disk set written onto the drive
// K: (a directory of its own, see drive.sh) with a small disk size, every
// full disk swapped for a blank one when asked, the endless mode's next
// pass cancelled. The set is then installed with the installation dialog:
// the installed files equal the originals byte for byte, with their time
// stamps.
#include "install/author/win32/AuthorIds.h"
#include "install/author/win32/HauptDialog.h"
#include "tests/install/ui/InstallFixture.h"

#include <regex>

using namespace install_test;

namespace {

struct AuthoredFile {
    // Must match the name of an entry in Categories, since the tests pair files with categories by
    // comparing these texts.
    const char* category;
    const char* name;
    std::size_t size;
    bool compressed;
    const char* itemTitle;  // null: no Program Manager item
};

// Daten sorts before Programm; within one the files go by path.
const AuthoredFile Authored[] = {
    {"Daten", "BEISPIEL.KLX", 5000, false, nullptr},
    {"Programm", "KARTOLIX.EXE", 16000, true, "Kartolix"},
    {"Programm", "KLXEDIT.EXE", 12000, true, "Editor"},
    {"Programm", "README", 3000, true, nullptr},
};

struct AuthoredCategory {
    const char* name;
    const char* path;
    const char* description;
};
const AuthoredCategory Categories[] = {
    {"Programm", "C:\\KARTOLIX", "Programmdateien"},
    {"Daten", "C:\\KARTOLIX\\DATEN", "Beispieldaten"},
};

HWND ComboEdit(HWND dialog, int id)
{
    // The text field of a combo box is a child window of its own, and typed or pasted text has to
    // go there and not to the combo box.
    return FindWindowExA(GetDlgItem(dialog, id), nullptr, "Edit", nullptr);
}

// Clicks the item of the file combo box's list as a person would.
void ClickFileItem(HWND dialog, const std::string& path)
{
    HWND combo = GetDlgItem(dialog, IDC_FILE_LIST);
    // Starting at -1 searches the list from its first entry. A missing path gives CB_ERR, which is
    // -1 and fails the check below. That check leaves just this helper, so the caller carries on
    // after the failure is recorded.
    int index = int(SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(path.c_str())));
    ASSERT_GE(index, 0) << path;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(combo, &info);
    // The entry is scrolled into view first, since otherwise its rectangle could lie outside the
    // list and the click would miss it.
    SendMessageA(info.hwndList, LB_SETTOPINDEX, index, 0);
    RECT r;
    SendMessageA(info.hwndList, LB_GETITEMRECT, index, LPARAM(&r));
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    // A click on the list itself makes the combo box notify the dialog of the selection. Setting
    // the selection with CB_SETCURSEL would send no such notification, and the dialog would not
    // follow.
    SendMessageA(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(info.hwndList, WM_LBUTTONUP, 0, at);
}

// Pastes text over the whole of the edit, as a person replaces a long path
// (typed letter by letter, the list of a simple combo box completes it).
void PasteText(HWND edit, const std::string& text)
{
    ASSERT_TRUE(OpenClipboard(edit));
    EmptyClipboard();
    // The clipboard takes movable memory, and CF_TEXT ends at a zero byte, hence the extra byte.
    // Once SetClipboardData has succeeded the block belongs to the system, so it is not freed
    // here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
    SetFocus(edit);
    // From 0 to -1 selects the whole text, so the paste replaces it and does not insert into it.
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, WM_PASTE, 0, 0);
}

bool Grey(HWND dialog, int command)
{
    return GetMenuState(GetMenu(dialog), command, MF_BYCOMMAND) & MF_GRAYED;
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Command(HWND dialog, int command)
{
    // The message is sent, not posted, so this returns when the command is done. A command that
    // opens a modal dialog therefore needs its answer registered beforehand, see AnswerSubDialogs.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

class Authoring : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        const char* drive = std::getenv("KX_AUTHOR_DRIVE");
        // Without the variable the drive stays empty, and the test that writes disks skips itself.
        AuthorDrive = drive ? drive : "";
        ProgramDir = Dir.Path("autor") + "\\";
        fs::create_directories(ProgramDir);
        ASSERT_TRUE(CopyFileA(KX_INSTALL_EXE, (ProgramDir + "INSTALL.EXE").c_str(), FALSE));
        // The stamps count up in the order of Authored. The check after the installation walks the
        // same table with the same count, so neither loop may leave a file out.
        int day = 1;
        fs::create_directories(Dir.Path("q"));
        for (const AuthoredFile& f : Authored) {
            Originals[f.name] = Bytes(f.size, unsigned(f.size));
            std::string source = Dir.Write("q\\" + std::string(f.name), Originals[f.name]);
            ASSERT_TRUE(SetStamp(source, Stamp(day++)));
        }
        // These settings are globals shared with the code under test, so they are given known
        // values before the dialog starts, and TearDown takes the authoring mode back for the
        // tests that follow.
        AuthoringMode = true;
        InstallParameters = InstallConfig();
        DiskPassNumber = 1;
    }
    void TearDown() override
    {
        AuthoringMode = false;
        InstallParameters = InstallConfig();
    }

    std::string Source(const char* name) const { return Dir.Path("q\\" + std::string(name)); }

    // The author takes the written disk out of the drive and puts in a blank one.
    void TakeDiskOut()
    {
        // The counter goes up first, so the first disk taken out becomes disk 1 and DisksWritten
        // is also the number of the last disk.
        std::string disk = DiskDir(++DisksWritten);
        std::error_code ignored;
        fs::create_directories(disk, ignored);
        for (const auto& entry : fs::directory_iterator(AuthorDrive + "\\", ignored)) {
            fs::copy_file(entry.path(), disk / entry.path().filename(), fs::copy_options::overwrite_existing, ignored);
            // The copy may have a new time stamp, so the one from the drive is carried over. The
            // comparison of stamps after the installation depends on it.
            SetFileTime(entry.path().string(), disk + "\\" + entry.path().filename().string());
            // Emptying the drive is what makes the next disk a blank one. File system errors are
            // passed over here, and a file lost this way shows up in the checks on the disks.
            fs::remove(entry.path(), ignored);
        }
    }
    static void SetFileTime(const std::string& from, const std::string& to) { SetStamp(to, StampOf(from)); }

    // Types and picks the product into the dialog, sets the parameters and
    // prepares the copy.
    void AuthorProduct(HWND dialog)
    {
        EXPECT_TRUE(Grey(dialog, CM_CREATE_DISKS)) << "nothing prepared yet";
        // Programm is entered before Daten although the dialog sorts them the other way round, so
        // the order seen later comes from the program and not from the typing.
        for (const AuthoredCategory& c : Categories) {
            DialogAnswers::TypeText(ComboEdit(dialog, IDC_CATEGORY_LIST), c.name);
            DialogAnswers::Click(dialog, IDC_ADD_CATEGORY);
            DialogAnswers::TypeText(GetDlgItem(dialog, IDC_DEFAULT_PATH), c.path);
            DialogAnswers::TypeText(GetDlgItem(dialog, IDC_DESCRIPTION), c.description);
            // Taking the focus away makes the description field send its focus-lost notification,
            // as when a person moves on to the next field.
            SetFocus(GetDlgItem(dialog, IDC_CATEGORY_LIST));

            // The paths are queued before the click because the file dialog opens during it. One
            // click serves all the files of the category: the dialog comes back after each OK
            // until the queue is empty and the answer is Cancel. For Programm that is three files
            // and then the Cancel.
            for (const AuthoredFile& f : Authored)
                if (std::string(f.category) == c.name)
                    FilesToPick.push_back(Source(f.name));
            DialogAnswers::Click(dialog, IDC_ADD_FILE);
            for (const AuthoredFile& f : Authored) {
                if (std::string(f.category) != c.name)
                    continue;
                // The author sets each option that is not as wanted yet.
                ClickFileItem(dialog, Source(f.name));
                // A click toggles the box, so it is made just where the present state differs from
                // the wanted one.
                if (Checked(dialog, IDC_COMPRESSED) != f.compressed)
                    DialogAnswers::Click(dialog, IDC_COMPRESSED);
                if (f.itemTitle) {
                    if (!Checked(dialog, IDC_CREATE_ITEM))
                        DialogAnswers::Click(dialog, IDC_CREATE_ITEM);
                    DialogAnswers::TypeText(GetDlgItem(dialog, IDC_ITEM_TITLE), f.itemTitle);
                    SetFocus(GetDlgItem(dialog, IDC_FILE_LIST));
                }
            }
        }
        EXPECT_EQ(DialogText(dialog, IDC_DESCRIPTION), "Beispieldaten") << "Daten is shown";
        Command(dialog, CM_PARAMETER);
        Command(dialog, CM_ABOUT);
        // Preparing is what enables the command to create disks, which was grey at the top of this
        // method.
        Command(dialog, CM_PREPARE_COPY);
        EXPECT_FALSE(Grey(dialog, CM_CREATE_DISKS)) << "prepared";
        ClickFileItem(dialog, Source("BEISPIEL.KLX"));
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SaveWindowShot(dialog, "install-author-dialog");
    }

    void AnswerSubDialogs(DialogAnswers& answers)
    {
        // The handlers are called while the authoring dialog waits for the sub-dialog. They put
        // what they see into members, and the test compares these once everything is closed.
        answers.On(FILE_DIALOG, [this](HWND files) {
            if (FilesToPick.empty()) {
                DialogAnswers::Click(files, IDCANCEL);
                return;
            }
            // The dialog opens many times in one test, but one picture of it is enough.
            if (!FileDialogShot) {
                FileDialogShot = true;
                RedrawWindow(files, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                SaveWindowShot(files, "install-author-add-file");
            }
            DialogAnswers::TypeText(GetDlgItem(files, IDC_FILE_NAME), FilesToPick.front());
            FilesToPick.erase(FilesToPick.begin());
            DialogAnswers::Click(files, IDOK);
        });
        answers.On("PARAMETER_DIALOG", [this](HWND parameters) {
            char caption[64] = "";
            GetWindowTextA(parameters, caption, sizeof caption);
            ParameterCaption = caption;
            // The default has to be read before the field is overwritten with 20 a few lines
            // below.
            DefaultDiskSize = DialogText(parameters, IDC_DISK_SIZE);
            DialogAnswers::TypeText(GetDlgItem(parameters, IDC_GROUP_NAME), "Kartolix Autor");
            DialogAnswers::TypeText(GetDlgItem(parameters, IDC_WINDOW_TITLE), "Installation von Kartolix");
            DialogAnswers::TypeText(GetDlgItem(parameters, IDC_INSTALL_DRIVE), AuthorDrive);
            // A size this small forces a change of disks: the four files alone come to 36000 bytes
            // before compression.
            DialogAnswers::TypeText(GetDlgItem(parameters, IDC_DISK_SIZE), "20");
            EndlessChecked = IsDlgButtonChecked(parameters, IDC_ENDLESS_MODE) == BST_CHECKED;
            RedrawWindow(parameters, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            SaveWindowShot(parameters, "install-author-parameters");
            DialogAnswers::Click(parameters, IDOK);
        });
        answers.On("UEBER_DIALOG", [](HWND about) {
            RedrawWindow(about, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            SaveWindowShot(about, "install-author-about");
            DialogAnswers::Click(about, IDOK);
        });
    }

    std::string AuthorDrive, ProgramDir;
    std::vector<std::string> FilesToPick;
    bool FileDialogShot = false, EndlessChecked = false;
    std::string ParameterCaption, DefaultDiskSize;
    int DisksWritten = 0;
    HWND Shown = nullptr;  // the authoring dialog once it is shown
};

HWND AuthoringDialogShown()
{
    HWND dialog = FindWindowA("#32770", "RA-Rizuzir O1.1");
    // A message box has the same window class and can have the same caption, so the category list
    // is looked for as well to tell the dialog from it.
    return dialog && IsWindowVisible(dialog) && GetDlgItem(dialog, IDC_CATEGORY_LIST) ? dialog : nullptr;
}

// Runs the authoring dialog on the program directory; edit gets it once it
// is shown, the message boxes go to onMessage.
void RunAuthoring(const std::string& programDir, std::function<void(HWND)> edit,
                  DialogAnswers::MessageBoxAnswer onMessage, DialogAnswers& answers)
{
    answers.OnMessageBox(std::move(onMessage));
    // A timer procedure is a plain function pointer, so the lambda below cannot capture anything
    // and finds the script through this static variable.
    static std::function<void(HWND)> script;
    script = std::move(edit);
    // The timer is started before Execute, which does not return until the dialog is closed. The
    // message loop of the dialog then delivers the ticks, and each looks for the window until it
    // is visible.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
        HWND dialog = AuthoringDialogShown();
        if (!dialog || !script)
            return;
        // The timer is stopped and the script taken out before it runs. The script opens further
        // dialogs with message loops of their own, and a tick arriving there would otherwise start
        // it a second time.
        KillTimer(nullptr, timer);
        auto run = std::move(script);
        script = nullptr;
        run(dialog);
    });
    THauptDialog dialog(nullptr, programDir);
    dialog.Execute();
    // Covers a dialog that ended before the script was started. If the timer is already gone the
    // call just fails.
    KillTimer(nullptr, timer);
}

// The names in the category combo box, in order.
std::vector<std::string> Items(HWND dialog, int id)
{
    std::vector<std::string> items;
    HWND combo = GetDlgItem(dialog, id);
    for (int i = 0; i < int(SendMessageA(combo, CB_GETCOUNT, 0, 0)); ++i) {
        // CB_GETLBTEXT is not told the size of the buffer, so an entry must stay below 128
        // characters. The project refuses paths of more than 79.
        char text[128] = "";
        SendMessageA(combo, CB_GETLBTEXT, i, LPARAM(text));
        items.push_back(text);
    }
    return items;
}

// Renaming, refusals of duplicate names and of a path too long for the
// project, a deletion, and the save with its backup when the dialog closes.
TEST_F(Authoring, EditsTheProjectAndSavesItOnClosing)
{
    {
        // The store lives in a block of its own, so it is closed before the dialog opens the
        // project in the same directory.
        TProjectStore store(ProgramDir);
        for (const char* name : {"Daten", "Programm"}) {
            auto category = std::make_unique<TDataSetClass2>();
            SetRecordText(category->Record.Name, name);
            SetRecordText(category->Record.Description, name);
            store.AddCategory(std::move(category));
        }
        for (const AuthoredFile& f : Authored) {
            FileRecord record;
            SetRecordText(record.SourcePath, Source(f.name).c_str());
            SetRecordText(record.ItemTitle, f.name);
            // The comparison serves as the index: false is 0 for Daten, true is 1 for Programm,
            // the order in which they were added above.
            store.Category(std::string(f.category) == "Programm").AddFile(TDataSetClass1(record));
        }
        // Daten gets a second file, so that one is left after the deletion. It exists as a record
        // alone, with no file of that name on the disk.
        FileRecord another;
        SetRecordText(another.SourcePath, Source("LIESMICH.TXT").c_str());
        store.Category(0).AddFile(TDataSetClass1(another));
        ASSERT_TRUE(store.Save());
    }
    std::string before = Dir.Read("autor\INSTALL.DAT");
    // Three characters of drive and 80 of name make 83, above the limit of 79.
    std::string tooLong = "C:\\" + std::string(80, 'x');
    std::vector<std::string> seen;
    bool greyAtStart = false;
    std::vector<std::string> categoriesAfterRename, filesAfterRename;
    DialogAnswers answers;
    FilesToPick = {tooLong};
    AnswerSubDialogs(answers);
    RunAuthoring(
        ProgramDir,
        [&](HWND dialog) {
            // What the script sees is stored and compared after the dialog has closed.
            greyAtStart = Grey(dialog, CM_CREATE_DISKS);
            HWND category = ComboEdit(dialog, IDC_CATEGORY_LIST);
            // A second Daten is refused.
            DialogAnswers::TypeText(category, "Daten");
            DialogAnswers::Click(dialog, IDC_ADD_CATEGORY);
            // Daten, shown at the start, becomes Zusatz, after Programm.
            DialogAnswers::TypeText(category, "Zusatz");
            DialogAnswers::Click(dialog, IDC_RENAME_CATEGORY);
            categoriesAfterRename = Items(dialog, IDC_CATEGORY_LIST);
            filesAfterRename = Items(dialog, IDC_FILE_LIST);
            // BEISPIEL.KLX cannot take the path of LIESMICH.TXT.
            ClickFileItem(dialog, Source("BEISPIEL.KLX"));
            PasteText(ComboEdit(dialog, IDC_FILE_LIST), Source("LIESMICH.TXT"));
            DialogAnswers::Click(dialog, IDC_RENAME_FILE);
            // The file dialog gets the path that is too long, which is refused with a message, and
            // is then cancelled because the queue is empty.
            DialogAnswers::Click(dialog, IDC_ADD_FILE);
            // The file is picked anew, so the deletion does not depend on what the refused
            // renaming and adding left selected.
            ClickFileItem(dialog, Source("BEISPIEL.KLX"));
            DialogAnswers::Click(dialog, IDC_DELETE_FILE);
            // Posted and not sent, so the script is finished before the dialog begins to close.
            PostMessageA(dialog, WM_CLOSE, 0, 0);
        },
        [&](const std::string& text, const std::string& caption) {
            seen.push_back(caption + ": " + text);
            return IDYES;
        },
        answers);

    EXPECT_TRUE(greyAtStart);
    EXPECT_EQ(categoriesAfterRename, (std::vector<std::string>{"Programm", "Zusatz"}));
    EXPECT_EQ(filesAfterRename, (std::vector<std::string>{Source("BEISPIEL.KLX"), Source("LIESMICH.TXT")}))
        << "its files went with it";
    // Four messages in the order of the script: the duplicate category, the duplicate path, the
    // path that is too long, and the question before deleting, which is answered with yes.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], "Daten: Diese Kategorie existiert bereits!");
    EXPECT_EQ(seen[1], Source("BEISPIEL.KLX") + " \xE4" "ndern in " + Source("LIESMICH.TXT") +
                           ": Dieser Programmname existiert bereits!");
    EXPECT_EQ(seen[2], "RA-Rizuzir O1.1: Der Pfad ist l\xE4" "nger als 79 Zeichen und wird nicht aufgenommen:\n" +
                           tooLong);
    EXPECT_EQ(seen[3], Source("BEISPIEL.KLX") + ": Soll ich diesen Programmnamen l\xF6" "schen?");

    EXPECT_EQ(Dir.Read("autor\INSTALL.bak"), before);
    TProjectStore saved(ProgramDir);
    ASSERT_EQ(saved.CategoryCount(), 2);
    EXPECT_STREQ(saved.Category(1).Record.Name, "Zusatz");
    EXPECT_STREQ(saved.Category(1).Record.Description, "Daten") << "renaming keeps the description";
    ASSERT_EQ(saved.Category(1).FileCount(), 1) << "one of its files was deleted";
    FileRecord kept;
    saved.Category(1).GetFile(0, kept);
    EXPECT_EQ(kept.SourcePath, Source("LIESMICH.TXT"));
    EXPECT_EQ(saved.Category(0).FileCount(), 3);
}

TEST_F(Authoring, ADiskSetMadeInTheDialogInstallsTheOriginals)
{
    if (AuthorDrive.empty())
        GTEST_SKIP() << "runs with the drive of drive.sh";
    std::vector<std::string> questions;
    {
        DialogAnswers answers;
        AnswerSubDialogs(answers);
        RunAuthoring(
            ProgramDir,
            [&](HWND dialog) {
                // The message box handler below posts its commands to this window, so it must be
                // known before anything can raise a message.
                Shown = dialog;
                AuthorProduct(dialog);
                // Posted, so the script returns first and the copying then runs from the dialog's
                // own message loop.
                PostMessageA(dialog, WM_COMMAND, CM_CREATE_DISKS, 0);
            },
            [&](const std::string& text, const std::string& caption) {
                questions.push_back(caption + ": " + text);
                if (text.rfind("Kopiervorgang: Durchgang #2", 0) == 0) {
                    // The box is still open inside the copying, so quitting is posted and takes
                    // effect once the cancelled copying has returned to the message loop.
                    PostMessageA(Shown, WM_COMMAND, CM_QUIT, 0);
                    return IDCANCEL;  // the endless mode's next pass
                }
                // The literal is split because a hex escape swallows all hex digits after it, and
                // the c of chste is one. The disk is swapped before OK is returned, so the program
                // finds an empty drive when it goes on.
                if (text == "Bitte legen Sie die n\xE4" "chste Diskette ein!")
                    TakeDiskOut();
                else if (text.rfind("Kopiervorgang: Durchgang #1", 0) != 0)
                    PostMessageA(Shown, WM_COMMAND, CM_QUIT, 0);  // a fault: the test ends
                return IDOK;
            },
            answers);
    }
    // The program asks for a change just between two disks, so no question has moved the last one
    // out of the drive.
    TakeDiskOut();  // the last disk

    EXPECT_EQ(ParameterCaption, "Programmparameter");
    EXPECT_EQ(DefaultDiskSize, "1440");
    EXPECT_TRUE(EndlessChecked) << "the endless mode is on by default";
    ASSERT_GE(questions.size(), 3u);
    EXPECT_EQ(questions.front(), "RA-Rizuzir O1.1: Kopiervorgang: Durchgang #1\nInstallationslaufwerk: K:\n"
                                 "Bitte legen Sie die leere Installations-Diskette #1 ein!");
    // rfind from position 0 tests whether the text begins with the given words.
    EXPECT_EQ(questions.back().rfind("RA-Rizuzir O1.1: Kopiervorgang: Durchgang #2\n", 0), 0u) << questions.back();
    // The next-disk question is captioned with the category name last read.
    EXPECT_EQ(questions[1], "Daten: Bitte legen Sie die n\xE4" "chste Diskette ein!");
    ASSERT_GE(DisksWritten, 3) << "20 KB disks";
    // One question opens the first pass, one comes between each two disks, and one opens the
    // second pass. Three disks give 1 + 2 + 1 = 4 questions.
    EXPECT_EQ(int(questions.size()), DisksWritten + 1);

    // Disk 1 carries the installer's own files; every disk but the last its marker.
    for (const char* own : {"INSTALL.DAT", "INSTALL.CFG", "Install.exe"})
        EXPECT_TRUE(fs::exists(DiskDir(1) + "\\" + own)) << own;
    EXPECT_EQ(fs::file_size(DiskDir(1) + "\\INSTALL.CFG"), 240u);
    // The project was saved again on closing, after the copy on disk 1 was made, so equality also
    // shows that this last save changed nothing.
    EXPECT_EQ(Dir.Read("disk1\\INSTALL.DAT"), Dir.Read("autor\\INSTALL.DAT"));
    EXPECT_TRUE(fs::exists(ProgramDir + "INSTALL.bak")) << "closing saved once more";
    for (int d = 1; d <= DisksWritten; ++d)
        EXPECT_EQ(fs::exists(DiskDir(d) + "\\DISK" + std::to_string(d)), d < DisksWritten) << "disk " << d;
    for (const AuthoredFile& f : Authored) {
        // A compressed file lies on the disk under its changed name, the uncompressed BEISPIEL.KLX
        // under its own.
        std::string name = f.compressed ? CompressedName(f.name).str() : std::string(f.name);
        int on = 0;
        for (int d = 1; d <= DisksWritten; ++d)
            on += fs::exists(DiskDir(d) + "\\" + name);
        EXPECT_EQ(on, 1) << name << " is on one disk";
    }

    // Installed from the disks as the end user does it.
    InstallParameters = InstallConfig();
    ReadInstallCfg(DiskDir(1) + "\\", InstallParameters);
    EXPECT_STREQ(InstallParameters.GroupName, "Kartolix Autor");
    AuthoringMode = false;
    InsertDisk(1);
    // A group left by an earlier run would let the checks for the shortcuts pass without the
    // installation having made them.
    RemoveGroup("Kartolix Autor");
    std::string data = Dir.Path("ziel\\daten"), programs = Dir.Path("ziel\\programm");
    Run(
        [&](HWND dialog) {
            EXPECT_EQ(DialogText(dialog, IDC_CATEGORY_FIRST), "Beispieldaten");
            // The second target is the path of Programm, as Daten sorts first. Both defaults are
            // then replaced, so the files land in the test's own directory and not under
            // C:\KARTOLIX.
            EXPECT_EQ(DialogText(dialog, IDC_TARGET_FIRST + 1), "C:\\KARTOLIX");
            DialogAnswers::TypeText(GetDlgItem(dialog, IDC_TARGET_FIRST), data);
            DialogAnswers::TypeText(GetDlgItem(dialog, IDC_TARGET_FIRST + 1), programs);
            return IDOK;
        },
        [&](const std::string& text, const std::string&) {
            // The number in the message decides which disk goes in, so the installer may ask in
            // any order. Any other message is cancelled, and the loop over Seen then reports it.
            std::smatch m;
            if (!std::regex_search(text, m, std::regex("^Bitte legen Sie Diskette #([0-9]+) ein!")))
                return IDCANCEL;
            InsertDisk(std::stoi(m[1]));
            return IDOK;
        });
    for (const std::string& seen : Seen)
        EXPECT_EQ(seen.rfind("Bitte legen Sie Diskette #", 0), 0u) << seen;
    // Counts from 1 as in SetUp, so each file meets the stamp its original was given.
    int day = 1;
    for (const AuthoredFile& f : Authored) {
        std::string installed = (std::string(f.category) == "Daten" ? data : programs) + "\\" + f.name;
        // Dir.Read takes a path relative to the test directory, so the full target path is cut
        // down first.
        EXPECT_EQ(Dir.Read(fs::relative(installed, Dir.Path()).string()), Originals[f.name]) << f.name;
        FILETIME expected = Stamp(day++), stamp = StampOf(installed);
        EXPECT_EQ(CompareFileTime(&stamp, &expected), 0) << f.name << ": its time stamp";
    }
    std::string group = StartMenuGroup("Kartolix Autor");
    // Two files were given an item title, and the shortcuts carry those titles, not the file
    // names.
    EXPECT_TRUE(fs::exists(group + "\\Kartolix.lnk")) << group;
    EXPECT_TRUE(fs::exists(group + "\\Editor.lnk")) << group;
    RemoveGroup("Kartolix Autor");
}

}  // namespace
