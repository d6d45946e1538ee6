/*
 * Two dialogs that hand their result back through a reference given by the caller and write to it
 * only on OK. The parameter dialog moves texts between a table of edit controls and the fixed-size
 * fields of the record. The file dialog goes round in circles through CmOk: a pattern or a
 * directory refills the lists by ShowDirectory, and a file name ends it. It relies on the
 * process's current directory, which ShowDirectory changes.
 */
#include "install/author/win32/AuthorDialogs.h"

#include "install/author/win32/AuthorIds.h"
#include "storage/utils/FileUtils.h"

#include <cstring>

TParameterDialog::TParameterDialog(TWindow* parent, InstallConfig& config)
    : TDialog(parent, "PARAMETER_DIALOG"), Config(config),
      Fields{{IDC_GROUP_NAME, config.GroupName, sizeof config.GroupName, nullptr},
             {IDC_PROGRAM_TITLE, config.ProgramTitle, sizeof config.ProgramTitle, nullptr},
             {IDC_WINDOW_TITLE, config.WindowTitle, sizeof config.WindowTitle, nullptr},
             {IDC_PICTURE_FILE, config.PictureFile, sizeof config.PictureFile, nullptr},
             {IDC_PICTURE_X, config.PictureX, sizeof config.PictureX, nullptr},
             {IDC_PICTURE_Y, config.PictureY, sizeof config.PictureY, nullptr},
             {IDC_DISK_SIZE, config.DiskSizeKB, sizeof config.DiskSizeKB, nullptr},
             {IDC_INSTALL_DRIVE, config.InstallDrive, sizeof config.InstallDrive, nullptr}},
      EndlessMode(new TCheckBox(this, IDC_ENDLESS_MODE))
{
    // Each edit gets the size of its record field as its width, the same number CmOk later copies
    // by.
    for (Field& f : Fields)
        f.edit = new TEdit(this, f.id, f.width);
}

void TParameterDialog::SetupWindow()
{
    TDialog::SetupWindow();
    for (const Field& f : Fields)
        f.edit->SetText(f.text);
    EndlessMode->SetCheck(Config.EndlessMode != 0);
}

void TParameterDialog::CmOk()
{
    for (const Field& f : Fields) {
        // Cleared first and filled up to width - 1, so the field stays terminated and keeps no old
        // characters: 720 written over 1440 leaves no 0 behind it.
        std::memset(f.text, 0, f.width);
        std::string text = f.edit->GetText().str();
        std::memcpy(f.text, text.data(), std::min<std::size_t>(text.size(), f.width - 1));
    }
    Config.EndlessMode = EndlessMode->GetCheck();
    CloseWindow(IDOK);
}

TFileDialog::TFileDialog(TWindow* parent, string& path) : TDialog(parent, FILE_DIALOG), Path(path) {}

void TFileDialog::SetupWindow()
{
    TDialog::SetupWindow();
    const std::string& last = Path.str();
    if (last.find_first_of("*?") != std::string::npos) {
        ShowDirectory(last);
        return;
    }
    // Reopened after a choice: its directory, and its name to start from.
    PathParts parts = SplitPath(Path);
    ShowDirectory((parts.drive + parts.directory).str() + Pattern);
    // Must follow ShowDirectory, which puts the pattern into this same control.
    SetDlgItemTextA(GetHandle(), IDC_FILE_NAME, (parts.name + parts.extension).c_str());
}

void TFileDialog::ShowDirectory(const std::string& pattern)
{
    char buffer[MAX_PATH] = "";
    pattern.copy(buffer, sizeof buffer - 1);
    if (!DlgDirListA(GetHandle(), buffer, IDC_FILE_NAMES, IDC_PATH, DDL_READWRITE)) {
        MessageBeep(0);
        return;
    }
    // DlgDirList has made the directory current and cut it from the buffer: C:\DATA\*.TXT leaves
    // *.TXT. A failed call returns above and keeps the old pattern.
    Pattern = buffer;
    char all[] = "*.*";
    DlgDirListA(GetHandle(), all, IDC_DIR_LIST, 0, DDL_DIRECTORY | DDL_DRIVES | DDL_EXCLUSIVE);
    SetDlgItemTextA(GetHandle(), IDC_FILE_NAME, Pattern.c_str());
}

std::string TFileDialog::Selected(int listId)
{
    char buffer[MAX_PATH] = "";
    DlgDirSelectExA(GetHandle(), buffer, sizeof buffer, listId);
    return buffer;
}

void TFileDialog::CmOk()
{
    char text[MAX_PATH] = "";
    GetDlgItemTextA(GetHandle(), IDC_FILE_NAME, text, sizeof text);
    if (!*text) {
        MessageBeep(0);
        return;
    }
    if (std::strpbrk(text, "*?")) {
        ShowDirectory(text);
        return;
    }
    char full[MAX_PATH];
    // A relative name is completed from the directory now listed. A result as large as the buffer
    // or larger means that the path did not fit.
    DWORD n = GetFullPathNameA(text, sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) {
        MessageBeep(0);
        return;
    }
    DWORD attributes = GetFileAttributesA(full);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        std::string dir = full;
        if (dir.back() != '\\')
            dir += '\\';
        ShowDirectory(dir + Pattern);
        return;
    }
    Path = full;
    CloseWindow(IDOK);
}

LRESULT TFileDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_COMMAND && (LOWORD(wp) == IDC_FILE_NAMES || LOWORD(wp) == IDC_DIR_LIST)) {
        bool files = LOWORD(wp) == IDC_FILE_NAMES;
        if (HIWORD(wp) == LBN_SELCHANGE) {
            std::string name = Selected(LOWORD(wp));
            // Windows returns a directory with its backslash and a drive with its colon, so the
            // pattern can follow directly, as in SUB\*.*, and CmOk then opens it.
            SetDlgItemTextA(GetHandle(), IDC_FILE_NAME, (files ? name : name + Pattern).c_str());
        } else if (HIWORD(wp) == LBN_DBLCLK) {
            // CmOk reads the name control, which the selection made by the first click has filled.
            CmOk();
        }
        return 0;
    }
    return TDialog::WindowProc(msg, wp, lp);
}
