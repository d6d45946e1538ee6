/*
 * Runs the exports as user commands. The dBase, RTF and text actions go through RunFileExport,
 * which finds the export layout, asks for the file name and calls the export passed in as a
 * function; the export into the program's own format has its own sequence because it tells more
 * than one kind of failure. The clipboard action asks for no file: it moves the text into a global
 * memory block, gives that to the clipboard and starts the viewer. Without a layout an action ends
 * silently.
 */
#include "exchange/export/win32/ExportCommands.h"

#include "app/CommonDialogs.h"
#include "app/ProgramObjects.h"
#include "app/SearchValues.h"
#include "exchange/export/DbaseExport.h"
#include "exchange/export/Exports.h"
#include "exchange/export/KlxExport.h"
#include "framework/Window.h"
#include "storage/documents/DataManager.h"
#include "storage/lists/PrintData.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"

#include <cstring>
#include <functional>

namespace {

constexpr std::uint16_t SKlxFilter = 2683, SDbaseFilter = 2684, SRtfFilter = 2685, STextFilter = 2686,
                        SSeparatorPrompt = 2687, SAlreadyOpen = 2771, SCannotOpen = 2787, SUntitled = 2626;
// The dialog itself asks before an existing file is chosen, so the exports don't ask again.
constexpr DWORD SaveFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

HWND HandleOf(TWindow* window)
{
    return window ? window->GetHandle() : nullptr;
}

void Tell(TWindow* parent, std::uint16_t text)
{
    MessageBoxA(HandleOf(parent), LoadResString(text).c_str(), AppName, MB_OK | MB_ICONINFORMATION);
}

// The list may be absent, so callers have to test for null before using the layout.
const TPrintData* LayoutOf(TKLXFileDataManager& dm, int list)
{
    return dm.Lists[list] ? dm.Lists[list]->WorkEntry.Layout() : nullptr;
}

using FileExport = std::function<bool(TKLXFileDataManager& dm, const TPrintData& layout, const char* path)>;

// The file-export layout, the file name (starting from and kept in
// remembered where there is one), the export; its failure told.
void RunFileExport(TWindow* parent, TKLXFileDataManager& dm, string* remembered, std::uint16_t filter,
                   const char* extension, const FileExport& write)
{
    const TPrintData* layout = LayoutOf(dm, TKLXFileDataManager::ExportList);
    if (!layout)
        return;
    string path = remembered ? *remembered : string();
    // Cancelling leaves the remembered name as it was.
    if (!SelectFileName(parent, path, false, LoadResString(filter).c_str(), extension, SaveFlags))
        return;
    // Stored before the export runs, so the name is offered again even after a failed attempt.
    if (remembered)
        *remembered = path;
    if (!write(dm, *layout, path.c_str()))
        Tell(parent, SCannotOpen);
}

}  // namespace

void ExportDbaseAction(TWindow* parent, TKLXFileDataManager& dm, TSearchValues* values)
{
    RunFileExport(parent, dm, values ? &values->DbfExpName : nullptr, SDbaseFilter, "*.DBF",
                  [](TKLXFileDataManager& data, const TPrintData& layout, const char* path) {
                      // NoRecords counts as success here: no message appears, and the export has
                      // returned before creating a table.
                      return ExportDbaseFile(data, layout, path) != DbaseExportResult::CannotWrite;
                  });
}

void ExportRtfAction(TWindow* parent, TKLXFileDataManager& dm, TSearchValues* values)
{
    RunFileExport(parent, dm, values ? &values->RtfExpName : nullptr, SRtfFilter, "*.RTF", ExportRtfFile);
}

void ExportTextAction(TWindow* parent, TKLXFileDataManager& dm, TSearchValues* values)
{
    RunFileExport(parent, dm, values ? &values->TxtExpName : nullptr, STextFilter, "*.TXT",
                  [](TKLXFileDataManager& data, const TPrintData& layout, const char* path) {
                      // An empty answer keeps "," as Cancel does: no zero byte in a text file.
                      string answer(",");
                      char separator = ',';
                      // Asked from inside the callback, so the question comes only after a file
                      // name was chosen.
                      if (TheHost().InputText(AppName, LoadResString(SSeparatorPrompt).c_str(), answer, 2, false) &&
                          !answer.is_null())
                          separator = answer[0];
                      return ExportTextFile(data, layout, path, separator);
                  });
}

void ExportKlxAction(TWindow* parent, TKLXFileDataManager& dm)
{
    const TPrintData* layout = LayoutOf(dm, TKLXFileDataManager::ExportList);
    string path;
    if (!layout)
        return;
    // No name is remembered for this export; a fresh unused one is proposed each time.
    MakeUniqueName(path, LoadResString(SUntitled), ".KLX");
    if (!SelectFileName(parent, path, false, LoadResString(SKlxFilter).c_str(), "*.KLX", SaveFlags))
        return;
    switch (ExportKlxDocument(dm, *layout, path.c_str())) {
    case KlxExportResult::AlreadyOpen: Tell(parent, SAlreadyOpen); break;
    case KlxExportResult::Failed: Tell(parent, SCannotOpen); break;
    // Written and Nothing both end without a message.
    default: break;
    }
}

void ExportClipboardAction(TWindow* parent, TKLXFileDataManager& dm)
{
    const TPrintData* layout = LayoutOf(dm, TKLXFileDataManager::ClipboardList);
    if (!layout)
        return;
    std::string text = ExportClipboardText(dm, *layout);
    // SetClipboardData needs a movable block, and CF_TEXT ends at a zero byte, hence the one extra
    // byte.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes) {
        // The block may have been allocated and only the lock have failed; then it still has to be
        // freed.
        if (block)
            GlobalFree(block);
        MessageBeep(0);
        return;
    }
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    // The block must be unlocked before it is given to the clipboard.
    GlobalUnlock(block);
    if (!OpenClipboard(HandleOf(parent))) {
        // The block belongs to this function until SetClipboardData succeeds, so each failure
        // before that frees it.
        GlobalFree(block);
        MessageBeep(0);
        return;
    }
    // Must come between opening and setting: it frees the old content and makes the opening window
    // the clipboard's owner.
    EmptyClipboard();
    // On success the system owns the block, and freeing it here would destroy the clipboard's
    // content.
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    CloseClipboard();
    // The viewer where the system has one; nothing is said when it has not.
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    // CreateProcessA takes a non-const command line, hence an array and not a pointer to a
    // literal.
    char command[] = "CLIPBRD.EXE";
    if (CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        // Closing the two handles does not end the viewer; it only gives up this program's hold on
        // the process and its thread.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}
