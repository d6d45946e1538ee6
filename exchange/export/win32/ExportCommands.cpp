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

namespace {

constexpr std::uint16_t SKlxFilter = 2683, SDbaseFilter = 2684, SRtfFilter = 2685, STextFilter = 2686,
                        SSeparatorPrompt = 2687, SAlreadyOpen = 2771, SCannotOpen = 2787, SUntitled = 2626;
constexpr DWORD SaveFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

HWND HandleOf(TWindow* window)
{
    return window ? window->GetHandle() : nullptr;
}

void Tell(TWindow* parent, std::uint16_t text)
{
    MessageBoxA(HandleOf(parent), LoadResString(text).c_str(), AppName, MB_OK | MB_ICONINFORMATION);
}

const TPrintData* LayoutOf(TKLXFileDataManager& dm, int list)
{
    return dm.Lists[list] ? dm.Lists[list]->WorkEntry.Layout() : nullptr;
}

// The file name, starting from and kept in remembered where there is one.
bool ChooseFile(TWindow* parent, string* remembered, std::uint16_t filter, const char* extension, string& path)
{
    path = remembered ? *remembered : string();
    if (!SelectFileName(parent, path, false, LoadResString(filter).c_str(), extension, SaveFlags))
        return false;
    if (remembered)
        *remembered = path;
    return true;
}

}  // namespace

void ExportDbaseAction(TWindow* parent, TKLXFileDataManager& dm, TSearchValues* values)
{
    const TPrintData* layout = LayoutOf(dm, TKLXFileDataManager::ExportList);
    string path;
    if (!layout || !ChooseFile(parent, values ? &values->DbfExpName : nullptr, SDbaseFilter, "*.DBF", path))
        return;
    if (ExportDbaseFile(dm, *layout, path.c_str()) == DbaseExportResult::CannotWrite)
        Tell(parent, SCannotOpen);
}

void ExportRtfAction(TWindow* parent, TKLXFileDataManager& dm, TSearchValues* values)
{
    const TPrintData* layout = LayoutOf(dm, TKLXFileDataManager::ExportList);
    string path;
    if (!layout || !ChooseFile(parent, values ? &values->RtfExpName : nullptr, SRtfFilter, "*.RTF", path))
        return;
    if (!ExportRtfFile(dm, *layout, path.c_str()))
        Tell(parent, SCannotOpen);
}

void ExportTextAction(TWindow* parent, TKLXFileDataManager& dm, TSearchValues* values)
{
    const TPrintData* layout = LayoutOf(dm, TKLXFileDataManager::ExportList);
    string path;
    if (!layout || !ChooseFile(parent, values ? &values->TxtExpName : nullptr, STextFilter, "*.TXT", path))
        return;
    // An empty answer keeps "," as Cancel does: no zero byte in a text file.
    string answer(",");
    char separator = ',';
    if (TheHost().InputText(AppName, LoadResString(SSeparatorPrompt).c_str(), answer, 2, false) && !answer.is_null())
        separator = answer[0];
    if (!ExportTextFile(dm, *layout, path.c_str(), separator))
        Tell(parent, SCannotOpen);
}

void ExportKlxAction(TWindow* parent, TKLXFileDataManager& dm)
{
    const TPrintData* layout = LayoutOf(dm, TKLXFileDataManager::ExportList);
    string path;
    if (!layout)
        return;
    MakeUniqueName(path, LoadResString(SUntitled), ".KLX");
    if (!SelectFileName(parent, path, false, LoadResString(SKlxFilter).c_str(), "*.KLX", SaveFlags))
        return;
    switch (ExportKlxDocument(dm, *layout, path.c_str())) {
    case KlxExportResult::AlreadyOpen: Tell(parent, SAlreadyOpen); break;
    case KlxExportResult::Failed: Tell(parent, SCannotOpen); break;
    default: break;
    }
}

void ExportClipboardAction(TWindow* parent, TKLXFileDataManager& dm)
{
    const TPrintData* layout = LayoutOf(dm, TKLXFileDataManager::ClipboardList);
    if (!layout)
        return;
    std::string text = ExportClipboardText(dm, *layout);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, text.size() + 1);
    void* bytes = block ? GlobalLock(block) : nullptr;
    if (!bytes) {
        if (block)
            GlobalFree(block);
        MessageBeep(0);
        return;
    }
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(HandleOf(parent))) {
        GlobalFree(block);
        MessageBeep(0);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block))
        GlobalFree(block);
    CloseClipboard();
    // The viewer where the system has one; nothing is said when it has not.
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    char command[] = "CLIPBRD.EXE";
    if (CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}
