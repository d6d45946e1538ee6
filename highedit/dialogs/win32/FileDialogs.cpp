// Choosing a document or a picture: a name typed or picked from the files
// of a directory, and its type.
#include "highedit/dialogs/HEDialogIds.h"
#include "highedit/dialogs/HEDialogs.h"
#include "highedit/dialogs/win32/KitDialog.h"

#include <cstring>
#include <vector>

namespace {

// One entry of the type list: the text shown and the wildcard that filters the files. Confirm also
// takes the extension for saving from the wildcard.
struct TFileType {
    const char* Name;
    const char* Pattern;
};
// The position is the HEFT_ value that goes into the block's FileType, so the order must follow
// that enum. Both text types share a wildcard and differ only by position.
const std::vector<TFileType> DocumentTypes = {
    {"HighEdit-Dokument (*.hed)", "*.hed"},
    {"ANSI-Text (*.txt)", "*.txt"},
    {"OEM-Text (*.txt)", "*.txt"},
    {"RTF-Dokument (*.rtf)", "*.rtf"},
};
// In the order of the HEPT_ values, for the same reason.
const std::vector<TFileType> PictureTypes = {
    {"Windows-Bitmap (*.bmp)", "*.bmp"}, {"PC Paintbrush (*.pcx)", "*.pcx"}, {"GIF (*.gif)", "*.gif"},
    {"TIFF (*.tif)", "*.tif"},           {"Targa (*.tga)", "*.tga"},         {"Windows-Metafile (*.wmf)", "*.wmf"},
};
constexpr char ParentFolder[] = "[..]";

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A drive letter with its colon or a leading double backslash; any other name is taken as relative
// to the dialog's folder.
bool IsAbsolute(const std::string& path)
{
    return (path.size() > 1 && path[1] == ':') || path.rfind("\\\\", 0) == 0;
}

std::string WithBackslash(std::string folder)
{
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

// Folder and Pattern decide what the two lists show; whatever changes either calls Refresh
// afterwards. The caller's block is read in Init and written only at the end of a successful
// Confirm.
class TFileDialog : public TKitDialog {
public:
    TFileDialog(HEFILEBLOCK& file, const std::vector<TFileType>& types, bool mustExist)
        : File(file), Types(types), MustExist(mustExist)
    {
    }

protected:
    void Init() override
    {
        // The length is bounded by the buffer, so a directory that fills it without a closing null
        // is still read correctly.
        Folder = WithBackslash(std::string(File.Directory, strnlen(File.Directory, MAX_PATH)));
        // An empty or vanished directory falls back to the process's current one.
        if (Folder.empty() || !IsFolder(Folder)) {
            char current[MAX_PATH] = "";
            GetCurrentDirectoryA(MAX_PATH, current);
            Folder = WithBackslash(current);
        }
        for (const TFileType& type : Types)
            SendMessageA(Item(HEID_FILETYPE), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.Name));
        SendMessageA(Item(HEID_FILETYPE), CB_SETCURSEL, File.FileType < Types.size() ? File.FileType : 0, 0);
        SetText(HEID_FILENAME, std::string(File.FileName, strnlen(File.FileName, MAX_PATH)));
        // Type reads the combo box, so this must follow the selection made above, and Refresh
        // needs the result.
        Pattern = Type().Pattern;
        Refresh();
    }
    bool Command(int id, int code) override;
    bool Confirm() override;

private:
    const TFileType& Type() const
    {
        // No selection comes back as -1, which turns into a huge unsigned number and so falls to
        // the first type.
        const auto chosen = size_t(SendMessageA(Item(HEID_FILETYPE), CB_GETCURSEL, 0, 0));
        return Types[chosen < Types.size() ? chosen : 0];
    }
    void Refresh();
    void EnterFolder(const std::string& name);

    HEFILEBLOCK& File;
    const std::vector<TFileType>& Types;
    const bool MustExist;
    std::string Folder; // ends in a backslash
    std::string Pattern;
};

// Searches twice: once with "*" for the folders, so that they stay listed whatever the pattern,
// and once with Pattern for the files. A folder that can't be read leaves both lists empty.
void TFileDialog::Refresh()
{
    SetText(HEID_DIRECTORY, Folder);
    HWND files = Item(HEID_FILES);
    HWND folders = Item(HEID_FOLDERS);
    SendMessageA(files, LB_RESETCONTENT, 0, 0);
    SendMessageA(folders, LB_RESETCONTENT, 0, 0);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((Folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::string name = found.cFileName;
        // The folder itself is left out, but ".." stays as the way up and appears as ParentFolder
        // once it is in brackets.
        if (name == ".")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            const std::string shown = "[" + name + "]";
            SendMessageA(folders, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    search = FindFirstFileA((Folder + Pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            SendMessageA(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(found.cFileName));
    while (FindNextFileA(search, &found));
    FindClose(search);
}

void TFileDialog::EnterFolder(const std::string& name)
{
    if (name == "..") {
        // The search starts before the closing backslash, so "C:\Daten\Briefe\" becomes
        // "C:\Daten\". In "C:\" no earlier backslash is found and the folder stays.
        const size_t last = Folder.find_last_of('\\', Folder.size() - 2);
        if (last != std::string::npos)
            Folder.erase(last + 1);
    } else {
        Folder = WithBackslash(IsAbsolute(name) ? name : Folder + name);
    }
    Refresh();
}

// Answers whether the notification was one of its own. A type change refilters the files, a click
// takes over a file's name, and a double click confirms a file or enters a folder.
bool TFileDialog::Command(int id, int code)
{
    if (id == HEID_FILETYPE && code == CBN_SELCHANGE) {
        Pattern = Type().Pattern;
        Refresh();
    } else if (id == HEID_FILES && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        char name[MAX_PATH] = "";
        const auto chosen = SendMessageA(Item(id), LB_GETCURSEL, 0, 0);
        // LB_GETTEXT copies without knowing the buffer's size, so the length is checked
        // beforehand, leaving room for the closing null.
        if (chosen < 0 || SendMessageA(Item(id), LB_GETTEXTLEN, chosen, 0) >= MAX_PATH)
            return true;
        SendMessageA(Item(id), LB_GETTEXT, chosen, reinterpret_cast<LPARAM>(name));
        SetText(HEID_FILENAME, name);
        // Confirm only checks the name and fills the block; closing the dialog with the answer 1
        // is done here.
        if (code == LBN_DBLCLK && Confirm())
            End(1);
    } else if (id == HEID_FOLDERS && code == LBN_DBLCLK) {
        // Two more than MAX_PATH, as the listed name carries brackets.
        char name[MAX_PATH + 2] = "";
        const auto chosen = SendMessageA(Item(id), LB_GETCURSEL, 0, 0);
        if (chosen < 0 || SendMessageA(Item(id), LB_GETTEXTLEN, chosen, 0) > MAX_PATH)
            return true;
        SendMessageA(Item(id), LB_GETTEXT, chosen, reinterpret_cast<LPARAM>(name));
        const std::string shown = name;
        // Takes off the brackets that Refresh put on: "[Briefe]" has 8 characters, and the 6 from
        // position 1 are the name.
        EnterFolder(shown == ParentFolder ? ".." : shown.substr(1, shown.size() - 2));
    } else {
        return false;
    }
    return true;
}

// A name with wildcards lists its files; a folder is entered.
bool TFileDialog::Confirm()
{
    // Spaces round the name are dropped; a name of spaces alone ends up empty and is refused
    // below.
    std::string name = Text(HEID_FILENAME);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    name.erase(0, name.find_first_not_of(' '));
    if (name.empty()) {
        Refuse(HEID_FILENAME, "Bitte einen Dateinamen eingeben.");
        return false;
    }
    if (name.find_first_of("*?") != std::string::npos) {
        // The typed wildcard replaces the type's own until another type is selected. The dialog
        // stays open, as false means not confirmed.
        Pattern = name;
        SetText(HEID_FILENAME, "");
        Refresh();
        return false;
    }
    const std::string path = IsAbsolute(name) ? name : Folder + name;
    if (IsFolder(path)) {
        EnterFolder(path);
        SetText(HEID_FILENAME, "");
        return false;
    }
    // The separator stays with the folder: "C:\Daten\a.txt" gives "C:\Daten\" and "a.txt". With no
    // separator at all, npos + 1 is 0, so the folder is empty and the whole path is the file.
    const size_t split = path.find_last_of("\\:");
    const std::string folder = path.substr(0, split + 1);
    std::string file = path.substr(split + 1);
    // Only for saving, and only for a name without any point: "brief" with the pattern "*.rtf"
    // becomes "brief.rtf", the star being cut off.
    if (!MustExist && file.find('.') == std::string::npos)
        file += std::string(Type().Pattern).substr(1);
    // Checked after the extension is added. Both parts must fit their MAX_PATH buffers with a
    // closing null, which the strcpy calls below rely on, and so must the joined path.
    if (folder.size() >= MAX_PATH || file.size() >= MAX_PATH || folder.size() + file.size() >= MAX_PATH) {
        Refuse(HEID_FILENAME, "Der Dateiname ist zu lang.");
        return false;
    }
    if (MustExist && GetFileAttributesA((folder + file).c_str()) == INVALID_FILE_ATTRIBUTES) {
        Refuse(HEID_FILENAME, "Diese Datei gibt es nicht.");
        return false;
    }
    // Reached only once every check has passed, so a refused name leaves the caller's block as it
    // was.
    std::strcpy(File.Directory, folder.c_str());
    std::strcpy(File.FileName, file.c_str());
    File.FileType = std::uint16_t(SendMessageA(Item(HEID_FILETYPE), CB_GETCURSEL, 0, 0));
    return true;
}

// Shared by the four entry points, which differ in template, types and mustExist. Only saving
// passes false: it accepts a new name and completes its extension. A null block answers 0, like a
// cancel.
int RunFileDialog(HWND owner, HEFILEBLOCK* file, int resourceId, const std::vector<TFileType>& types, bool mustExist)
{
    return file ? TFileDialog(*file, types, mustExist).Run(owner, resourceId) : 0;
}

} // namespace

int WINAPI FILEOPENDIALOGBOX(HWND owner, HEFILEBLOCK* file)
{
    return RunFileDialog(owner, file, HEDLG_FILEOPEN, DocumentTypes, true);
}

int WINAPI FILEAPPENDDIALOGBOX(HWND owner, HEFILEBLOCK* file)
{
    return RunFileDialog(owner, file, HEDLG_FILEAPPEND, DocumentTypes, true);
}

int WINAPI FILESAVEDIALOGBOX(HWND owner, HEFILEBLOCK* file)
{
    return RunFileDialog(owner, file, HEDLG_FILESAVE, DocumentTypes, false);
}

int WINAPI PICTUREOPENDIALOGBOX(HWND owner, HEFILEBLOCK* picture)
{
    return RunFileDialog(owner, picture, HEDLG_PICTUREOPEN, PictureTypes, true);
}
