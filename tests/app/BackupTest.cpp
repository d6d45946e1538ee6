// The backup as the user runs it from the main menu: a list of files kept
// in Backup.Ini, copied into a target directory, newer ones only when
// asked; a full target asks for another disk and keeps what was copied; a
// target that is the source itself is refused.
#include "AppTestUtil.h"

#include "app/BackupDialog.h"

#include <fstream>

namespace {

std::string TextOf(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string Dir(const std::string& name)
{
    const std::string dir = ScratchDir() + name + "\\";
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

// Deletes depth first, because RemoveDirectoryA only takes an empty directory. The path must end
// in a backslash, since names are appended to it directly.
void RemoveTree(const std::string& dir)
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((dir + "*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // These two entries stand for the directory itself and its parent; following them
            // would recurse without end or delete outside the tree.
            if (name == "." || name == "..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(dir + name + "\\");
            else
                DeleteFileA((dir + name).c_str());
        } while (FindNextFileA(find, &found));
        // The search handle holds the directory open, so it is closed before the directory is
        // removed.
        FindClose(find);
    }
    RemoveDirectoryA(dir.c_str());
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

FILETIME WriteTime(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// Sets the last write time only; the null arguments leave the creation and access times as they
// are. The file must exist already.
void SetWriteTime(const std::string& path, FILETIME time)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    SetFileTime(file, nullptr, nullptr, &time);
    CloseHandle(file);
}

// The path below the target directory that a source gets with sub-directories.
std::string Below(const std::string& target, const std::string& source)
{
    return target + source.substr(3);
}

class Backup : public RunningApp {
protected:
    void SetUp() override
    {
        root = Dir("backup");
        // The tree is emptied and made anew so that copies left by an interrupted run cannot pass
        // for new ones. Parents come before children, because CreateDirectoryA makes only the last
        // level of a path.
        RemoveTree(root);
        root = Dir("backup");
        data = Dir("backup\\daten");
        sources = Dir("backup\\quelle");
        target = Dir("backup\\ziel");
        for (const char* name : {"Adressen.klx", "Adressen.kli", "Kunden.klx"}) {
            // The tests rely on this order: 0 is Adressen.klx, 1 is Adressen.kli, 2 is Kunden.klx.
            // Each file holds 125000 times its first letter plus its own name, so the sizes are
            // 125012, 125012 and 125010 bytes, and the two Adressen files still differ in content.
            files.push_back(sources + name);
            WriteFile(files.back(), std::string(125000, name[0]) + name);
        }
        answers.OnMessageBox([this](const std::string& text, const std::string&) {
            shown.push_back(text);
            // A test that sets no messageAnswer gets OK for each box; the text is recorded in
            // either case.
            return messageAnswer ? messageAnswer(text) : IDOK;
        });
    }
    void TearDown() override
    {
        // The program ends first, so that it no longer works on the files when the tree is
        // removed.
        RunningApp::TearDown();
        RemoveTree(root);
    }
    // Backup.Ini as an earlier run left it.
    void WriteIni(bool subDirectories, bool onlyNewer, const std::vector<std::string>& list)
    {
        // The target member is read here, so a test that changes it must do so before this call.
        // The keys count from FILE1 while the list counts from 0.
        const std::string ini = data + "Backup.Ini";
        WritePrivateProfileStringA("COMMON", "BACKUP_PATH", target.c_str(), ini.c_str());
        WritePrivateProfileStringA("COMMON", "CREATESUBDIR", subDirectories ? "1" : "0", ini.c_str());
        WritePrivateProfileStringA("COMMON", "ONLYNEWERFILES", onlyNewer ? "1" : "0", ini.c_str());
        WritePrivateProfileStringA("COMMON", "NUMFILES", std::to_string(list.size()).c_str(), ini.c_str());
        for (std::size_t i = 0; i < list.size(); ++i)
            WritePrivateProfileStringA("FILES", ("FILE" + std::to_string(i + 1)).c_str(), list[i].c_str(),
                                       ini.c_str());
    }
    std::string Ini(const char* section, const char* key)
    {
        char value[300] = "";
        GetPrivateProfileStringA(section, key, "<none>", value, sizeof value, (data + "Backup.Ini").c_str());
        return value;
    }
    std::vector<std::string> Listed(HWND dialog)
    {
        std::vector<std::string> lines;
        const int count = int(SendDlgItemMessageA(dialog, TBackupDialog::ListId, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[300] = "";
            SendDlgItemMessageA(dialog, TBackupDialog::ListId, LB_GETTEXT, i, LPARAM(text));
            lines.push_back(text);
        }
        return lines;
    }
    // The dialog run directly, on a target disk of limit free bytes less
    // what was copied into it.
    int RunLimited(std::int64_t& limit)
    {
        TBackupDialog dialog(frame, data.c_str(), "Alle Dateien (*.*)|*.*|", 930);
        // The limit is captured by reference, so a message answer can raise it while the dialog is
        // still running, and the next query sees the new room.
        dialog.SetFreeSpaceQuery([this, &limit](const string&) {
            std::int64_t used = 0;
            // The used space is measured from the copies really present in the target. A copy that
            // does not exist reads as empty text and counts 0.
            for (const std::string& file : files)
                used += std::int64_t(ReadFileText(target + file.substr(sources.size())).size());
            return limit - used;
        });
        return dialog.Execute();
    }

    std::string root, data, sources, target;
    std::vector<std::string> files;
    DialogAnswers answers;
    std::vector<std::string> shown;
    std::function<int(const std::string&)> messageAnswer;
};

TEST_F(Backup, CopiesTheListAndThenOnlyWhatChanged)
{
    // Geloescht.klx is never created by SetUp; it stands in the middle of the list so that
    // dropping it has to close the gap.
    WriteIni(true, true, {files[0], files[1], sources + "Geloescht.klx", files[2]});
    Start();
    ProgramSettings().DataPath = data.c_str();
    // The answer is registered before the command, because Command sends its message and does not
    // return before it has been handled.
    answers.On(TBackupDialog::ResourceName, [&](HWND dialog) {
        EXPECT_EQ(TextOf(dialog), "Backup-Dialog");
        EXPECT_EQ(Listed(dialog).size(), 3u) << "the missing file is dropped";
        // 125012 + 125012 + 125010 = 375034 bytes, shown as 375kB.
        EXPECT_EQ(TextOf(GetDlgItem(dialog, TBackupDialog::TotalsId)), "3 Dateien/375kB");
        EXPECT_TRUE(SendDlgItemMessageA(dialog, TBackupDialog::AllId, BM_GETCHECK, 0, 0));
        EXPECT_TRUE(SendDlgItemMessageA(dialog, TBackupDialog::SubDirId, BM_GETCHECK, 0, 0));
        SaveWindowShot(dialog, "test_app_backup");
        DialogAnswers::Click(dialog, TBackupDialog::StartId);
    });
    Command(130);
    app->PumpWaitingMessages();
    EXPECT_TRUE(shown.empty());
    for (const std::string& file : files) {
        EXPECT_EQ(ReadFileText(Below(target, file)), ReadFileText(file)) << file;
        // Copies carry the write time of their source, not the time of copying. The second run
        // below depends on this to tell which copies are current.
        const FILETIME copied = WriteTime(Below(target, file)), original = WriteTime(file);
        EXPECT_EQ(CompareFileTime(&copied, &original), 0) << file;
    }
    EXPECT_EQ(Ini("COMMON", "NUMFILES"), "3");

    // One source changed later; one copy altered behind the backup's back
    // but as new as its source: only the changed one is copied.
    WriteFile(files[0], "neu");
    // The time is set by hand, since the clock may hardly have moved since the first run. One step
    // of the high part is 2^32 units of 100 ns, about 7 minutes.
    FILETIME later = WriteTime(files[1]);
    later.dwHighDateTime += 1;
    SetWriteTime(files[0], later);
    // The time is read before the overwrite, which would stamp the copy anew, and is put back
    // afterwards.
    const FILETIME kept = WriteTime(Below(target, files[2]));
    WriteFile(Below(target, files[2]), "alt");
    SetWriteTime(Below(target, files[2]), kept);
    answers.On(TBackupDialog::ResourceName, [&](HWND dialog) { DialogAnswers::Click(dialog, TBackupDialog::StartId); });
    Command(130);
    app->PumpWaitingMessages();
    EXPECT_EQ(ReadFileText(Below(target, files[0])), "neu");
    EXPECT_EQ(ReadFileText(Below(target, files[2])), "alt") << "skipped as current";
}

TEST_F(Backup, AFullDiskAsksForAnotherAndLosesNothing)
{
    WriteIni(false, false, files);
    Start();
    const std::string full = "Nicht genug Platz auf dem Zieldatentr\xE4ger\nLegen Sie einen neuen Datentr\xE4ger ein!";
    std::int64_t limit = 300000;  // two of the three files
    std::string status;
    bool open = false;
    answers.On(TBackupDialog::ResourceName, [&](HWND dialog) {
        // Status and visibility are read between the two clicks, because Cancel then closes the
        // dialog and its controls are gone.
        DialogAnswers::Click(dialog, TBackupDialog::StartId);
        open = IsWindow(dialog) && IsWindowVisible(dialog);
        status = TextOf(GetDlgItem(dialog, TBackupDialog::StatusId));
        Pump();
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    messageAnswer = [](const std::string&) { return IDCANCEL; };
    EXPECT_EQ(RunLimited(limit), IDCANCEL);
    EXPECT_EQ(shown, std::vector<std::string>{full});
    EXPECT_TRUE(open) << "the dialog stays open";
    EXPECT_EQ(status, "Vorgang abgebrochen!");
    // The list is sorted: the two Adressen files went first.
    EXPECT_EQ(ReadFileText(target + "Adressen.kli"), ReadFileText(files[1]));
    EXPECT_EQ(ReadFileText(target + "Adressen.klx"), ReadFileText(files[0]));
    // The third file needs 125010 bytes but only 300000 - 250024 = 49976 are left; not even a
    // partial copy may remain.
    EXPECT_EQ(GetFileAttributesA((target + "Kunden.klx").c_str()), INVALID_FILE_ATTRIBUTES);

    // Another disk with room: the same file again, then done.
    shown.clear();
    answers.On(TBackupDialog::ResourceName, [&](HWND dialog) { DialogAnswers::Click(dialog, TBackupDialog::StartId); });
    limit = 250000 + 125000 - 1;
    // The two copies of the first run still count as used, so 374999 - 250024 = 124975 bytes are
    // free at first, less than any of the files needs. The answer adds room before OK lets the
    // copying go on, and one message in total shows that it is not asked again.
    messageAnswer = [&](const std::string&) {
        limit += 1000000;
        return IDOK;
    };
    EXPECT_EQ(RunLimited(limit), IDOK);
    EXPECT_EQ(shown, std::vector<std::string>{full});
    for (const std::string& file : files)
        EXPECT_EQ(ReadFileText(target + file.substr(sources.size())), ReadFileText(file)) << file;
}

TEST_F(Backup, ACopyOntoItselfIsRefused)
{
    // Set before WriteIni, which stores it as the backup path. Without sub-directories the copy's
    // path is then exactly the source's.
    target = sources;
    WriteIni(false, false, {files[2]});
    Start();
    ProgramSettings().DataPath = data.c_str();
    const std::string before = ReadFileText(files[2]);
    answers.On(TBackupDialog::ResourceName, [&](HWND dialog) { DialogAnswers::Click(dialog, TBackupDialog::StartId); });
    Command(130);
    app->PumpWaitingMessages();
    ASSERT_EQ(shown.size(), 1u);
    // A search from position 0 that yields 0 tests the beginning only; the rest of the message is
    // left open.
    EXPECT_EQ(shown[0].rfind("Quelle und Ziel sind dieselbe Datei:\n", 0), 0u) << shown[0];
    EXPECT_EQ(ReadFileText(files[2]), before);
}

TEST_F(Backup, RemovedNamesAreGoneAfterOk)
{
    WriteIni(true, true, files);
    Start();
    ProgramSettings().DataPath = data.c_str();
    answers.On(TBackupDialog::ResourceName, [&](HWND dialog) {
        // The list box is sorted, so rows 0 and 2 are Adressen.kli and Kunden.klx, unlike the
        // order in files. What stays is Adressen.klx, files[0].
        SendDlgItemMessageA(dialog, TBackupDialog::ListId, LB_SETSEL, TRUE, 0);
        SendDlgItemMessageA(dialog, TBackupDialog::ListId, LB_SETSEL, TRUE, 2);
        DialogAnswers::Click(dialog, TBackupDialog::RemoveId);
        EXPECT_EQ(Listed(dialog), std::vector<std::string>{files[0]});
        EXPECT_EQ(TextOf(GetDlgItem(dialog, TBackupDialog::TotalsId)), "1 Dateien/125kB");
        DialogAnswers::Click(dialog, TBackupDialog::SelectedId);
        DialogAnswers::Click(dialog, IDOK);
    });
    Command(130);
    app->PumpWaitingMessages();
    // OK alone stores the shortened list and the check box; Start is never pressed. The remaining
    // name moves up to FILE1.
    EXPECT_EQ(Ini("COMMON", "NUMFILES"), "1");
    EXPECT_EQ(Ini("COMMON", "ONLYSELFILES"), "1");
    EXPECT_EQ(Ini("FILES", "FILE1"), files[0]);
}

} // namespace
