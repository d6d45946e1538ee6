/*
 * Lets the user put together a list of files and copies them to a target directory. SetupWindow
 * loads Options from the profile and shows them; the buttons change Options.Files and the target
 * path, while the check boxes are read back only by StoreOptions. CmStart stores the options
 * first, because CopyOne works from Options and not from the controls, then copies line by line.
 * The TStep that CopyOne returns decides whether the run goes on, tries the same file again or
 * ends with the dialog still open.
 */
#include "app/BackupDialog.h"
#include "app/BackupRules.h"
#include "app/CommonDialogs.h"
#include "app/UserAbort.h"
#include "framework/OpenSaveDialog.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/ResString.h"
#include "storage/utils/win32/WindowUtils.h"

#include <string>

namespace {

// Several of these are pieces joined around a path, as in SFileExists + target + SOverwrite, so
// the blanks at their ends matter.
enum : std::uint16_t {
    SFileExists = 3001,      // "Die Datei "
    SOverwrite = 3002,       // " existiert bereits! Überschreiben?"
    SCopying = 3003,         // "Kopiere Datei "
    STo = 3004,              // " nach "
    SDiskFull = 3005,        // "Nicht genug Platz auf dem Zieldatenträger\n..."
    SCopyFailed = 3006,      // "Kopiervorgang gescheitert:\n"
    SCopyTo = 3007,          // "\nnach\n"
    SStopped = 3008,         // "Vorgang abgebrochen!"
    SNoDirectory = 3009,     // "Verzeichniserzeugung gescheitert!"
    SSameFile = 3010,        // "Quelle und Ziel sind dieselbe Datei:\n"
};

constexpr std::int32_t SingleBlockLimit = 1000000;

// The file's size and last write time; false when it cannot be read.
bool FileStamp(const string& path, std::int64_t& size, std::int64_t& time)
{
    // A directory counts as unreadable. Size and time come in 32-bit halves: a high half of 1 and
    // a low half of 0 make 4294967296 bytes.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    size = std::int64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    time = std::int64_t(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

string FullPath(const string& path)
{
    char full[MAX_PATH * 4] = "";
    const DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // A length of 0 means failure, and one not below the buffer size is the room that would be
    // needed; in both cases the path is returned as given.
    return length && length < sizeof full ? string(full) : path;
}

// 64 bits: large disks have more free bytes than 32 bits hold.
std::int64_t SystemFreeSpace(const string& directory)
{
    ULARGE_INTEGER available;
    // Asks for the bytes available to this user, which a quota can make fewer than the disk has
    // free. The -1 makes CopyOne leave out its space test.
    if (!GetDiskFreeSpaceExA(directory.c_str(), &available, nullptr, nullptr))
        return -1;
    return std::int64_t(available.QuadPart);
}

} // namespace

KX_DEFINE_RESPONSE_TABLE(TBackupDialog, TDialog,
    KX_CHILD_NOTIFY(AddId, BN_CLICKED, CmAddFiles),
    KX_CHILD_NOTIFY(RemoveId, BN_CLICKED, CmRemoveFiles),
    KX_CHILD_NOTIFY(StartId, BN_CLICKED, CmStart),
    KX_CHILD_NOTIFY(TargetId, BN_CLICKED, CmTargetPath))

TBackupDialog::TBackupDialog(TWindow* parent, const char* dataDirectory, const char* filter,
                             std::int16_t helpContext)
    : TDialog(parent, ResourceName), List(this, ListId), Totals(this, TotalsId), Status(this, StatusId),
      Selected(this, SelectedId), All(this, AllId), Overwrite(this, OverwriteId), Newer(this, NewerId),
      SubDir(this, SubDirId), Help(this, helpContext), DataDirectory(dataDirectory ? dataDirectory : ""),
      Filter(filter ? filter : ""), FreeSpace(SystemFreeSpace)
{
}

void TBackupDialog::SetupWindow()
{
    TDialog::SetupWindow();
    TWaitCursor wait(GetHandle());
    if (HDC dc = GetDC(List.GetHandle())) {
        // Measured in the list's own font, and the old font goes back before the context is
        // released.
        HGDIOBJ old = SelectObject(dc, HGDIOBJ(List.SendMessage(WM_GETFONT)));
        SIZE m{};
        GetTextExtentPoint32A(dc, "M", 1, &m);
        SelectObject(dc, old);
        ReleaseDC(List.GetHandle(), dc);
        // A list box does not work out its scroll width itself. An M of 10 pixels gives 10 * 80 *
        // 1.5 = 1200.
        List.SendMessage(LB_SETHORIZONTALEXTENT, WPARAM(m.cx * 80 * 1.5));
    }
    Options.Load(DataDirectory.c_str());
    FillList();
    Status.SetText("");
    (Options.OnlySelFiles ? Selected : All).SetCheck(true);
    Overwrite.SetCheck(Options.OverwritePrompt);
    Newer.SetCheck(Options.OnlyNewerFiles);
    SubDir.SetCheck(Options.CreateSubDir);
}

void TBackupDialog::FillList()
{
    List.ClearList();
    std::int64_t total = 0;
    for (const string& path : Options.Files) {
        std::int64_t size = 0, time = 0;
        // A file that cannot be read now gets no line and adds no bytes but stays in
        // Options.Files. A line number is therefore no index into Files, and files are removed by
        // their text.
        if (!FileStamp(path, size, time))
            continue;
        total += size;
        List.AddString(path.c_str());
    }
    Totals.SetText(BackupTotalsText(Options.Files.size(), total).c_str());
}

void TBackupDialog::StoreOptions()
{
    Options.OnlySelFiles = Selected.GetCheck();
    Options.OverwritePrompt = Overwrite.GetCheck();
    Options.OnlyNewerFiles = Newer.GetCheck();
    Options.CreateSubDir = SubDir.GetCheck();
    Options.Save(DataDirectory.c_str());
}

void TBackupDialog::CmOk()
{
    StoreOptions();
    CloseWindow(IDOK);
}

// The Explorer-style dialog gives every chosen name whole, blanks and long
// paths included.
void TBackupDialog::CmAddFiles()
{
    TOpenSaveDialog::TData data(OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                                Filter.c_str());
    if (TFileOpenDialog(this, data).Execute() != IDOK)
        return;
    TWaitCursor wait(GetHandle());
    for (const std::string& path : data.GetFileNames())
        Options.AddFile(path.c_str());
    FillList();
}

std::vector<int> TBackupDialog::SelectedLines() const
{
    // The count is -1 when the box allows only one selection; that gives an empty result, as no
    // selection does.
    const int count = int(List.SendMessage(LB_GETSELCOUNT));
    std::vector<int> lines(count > 0 ? count : 0);
    if (count > 0)
        List.SendMessage(LB_GETSELITEMS, count, LPARAM(lines.data()));
    return lines;
}

void TBackupDialog::CmRemoveFiles()
{
    const std::vector<int> lines = SelectedLines();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const int line = lines[k] - int(k);
        Options.RemoveFile(List.GetString(line));
        List.DeleteString(line);
    }
    if (!lines.empty())
        FillList();
}

void TBackupDialog::CmTargetPath()
{
    // Works on a copy, so a cancelled choice leaves the path alone. The new path reaches the
    // profile with the next StoreOptions.
    string path = Options.BackupPath;
    if (SelectDirectory(this, path))
        Options.BackupPath = path;
}

int TBackupDialog::Ask(const string& text, const char* caption, UINT style)
{
    return MessageBoxA(GetHandle(), text.c_str(), caption, style);
}

void TBackupDialog::ShowStopped()
{
    Status.SetText(LoadResString(SStopped).c_str());
}

void TBackupDialog::CmStart()
{
    StoreOptions();
    std::vector<int> lines;
    if (Options.OnlySelFiles) {
        lines = SelectedLines();
    } else {
        for (int i = 0; i < List.GetCount(); ++i)
            lines.push_back(i);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Retry runs CopyOne again from its start, with the file stamps and the free space read
        // anew, since the user may have changed the disk.
        TStep step;
        do
            step = CopyOne(List.GetString(lines[i]), i, lines.size());
        while (step == TStep::Retry);
        if (step == TStep::Stop)
            return;
    }
    CloseWindow(IDOK);
}

TBackupDialog::TStep TBackupDialog::CopyOne(const string& source, std::size_t i, std::size_t n)
{
    const string target = BackupTarget(Options.BackupPath, source, Options.CreateSubDir);
    // A targetSize of -1 stands for a target that is missing or cannot be read.
    std::int64_t sourceSize = 0, sourceTime = 0, targetSize = -1, targetTime = 0;
    const bool sourceRead = FileStamp(source, sourceSize, sourceTime);
    const bool targetExists = FileExists(target.c_str());
    if (targetExists && !FileStamp(target, targetSize, targetTime))
        targetSize = -1;
    // A copy onto the file itself would leave nothing of it.
    if (IsSamePath(FullPath(source), FullPath(target))) {
        Ask(LoadResString(SSameFile) + source, "", MB_OK | MB_ICONINFORMATION);
        return TStep::Skipped;
    }
    // Needs both stamps; when either is missing, the file is copied rather than skipped.
    if (Options.OnlyNewerFiles && sourceRead && targetSize >= 0 && IsCopyCurrent(sourceTime, targetTime))
        return TStep::Skipped;
    if (Options.OverwritePrompt && targetExists) {
        const int answer =
            Ask(LoadResString(SFileExists) + target + LoadResString(SOverwrite), "", MB_YESNOCANCEL);
        if (answer == IDNO)
            return TStep::Skipped;
        if (answer == IDCANCEL) {
            ShowStopped();
            return TStep::Stop;
        }
    }
    Status.SetText((LoadResString(SCopying) + source + LoadResString(STo) + target + BackupPercent(i, n)).c_str());
    // Comes before the space query, which needs a directory that exists.
    if (Options.CreateSubDir && !CreateDirectories(target.c_str())) {
        Ask(target, LoadResString(SNoDirectory).c_str(), MB_OK | MB_ICONINFORMATION);
        ShowStopped();
        return TStep::Stop;
    }
    string directory;
    GetDirectory(FullPath(target), directory);
    const std::int64_t free = FreeSpace(directory);
    // A target at least as large as the source gives up enough room when it is overwritten. With
    // 500 bytes to copy and 100 free, an old target of 600 lets the copy go ahead, while no target
    // (-1) brings up the prompt.
    if (sourceRead && free >= 0 && sourceSize > free && targetSize < sourceSize) {
        if (Ask(LoadResString(SDiskFull), "", MB_OKCANCEL) == IDOK)
            return TStep::Retry;
        ShowStopped();
        return TStep::Stop;
    }
    if (!CopyFileKeepTime(source.c_str(), target.c_str(), SingleBlockLimit, true)) {
        Ask(LoadResString(SCopyFailed) + source + LoadResString(SCopyTo) + target, "", MB_OK | MB_ICONINFORMATION);
        return TStep::Stop;
    }
    // Asked only between files, so a stop never cuts a copy short; the file just copied stays.
    std::uint16_t stop = 0;
    CheckUserAbort(stop);
    if (stop) {
        ShowStopped();
        return TStep::Stop;
    }
    return TStep::Copied;
}
