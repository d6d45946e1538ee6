/*
 * Runs the imports from the user's side: asks for a file where one is needed, starts the import
 * with a function that opens the link dialog over the parent window, and reduces the result to
 * true or false. Only an unreadable file gets a message here; a cancelled or empty import just
 * returns false.
 */
#include "exchange/import/win32/ImportCommands.h"

#include "app/CommonDialogs.h"
#include "app/ProgramObjects.h"
#include "exchange/import/Import.h"
#include "exchange/import/win32/LinkDialog.h"
#include "storage/utils/ResString.h"

namespace {

constexpr std::uint16_t SDbaseFilter = 2611, STextFilter = 2613, SNoTable = 2950, SUnreadable = 2951;
constexpr DWORD OpenFlags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;  // 0x1004

// The returned function holds the bare parent pointer, so the window must live until the import
// has returned.
LinkDialogRun LinksFor(TWindow* parent)
{
    return [parent](int mode, TDBASE::TConnectList& source, TDBASE::TConnectList& target) {
        return RunLinkDialog(parent, mode, source, target);
    };
}

bool Finished(TWindow* parent, ImportResult result, std::uint16_t unreadable)
{
    if (result == ImportResult::Unreadable)
        MessageBoxA(parent ? parent->GetHandle() : nullptr, LoadResString(unreadable).c_str(), AppName,
                    MB_OK | MB_ICONINFORMATION);
    return result == ImportResult::Done;
}

}  // namespace

bool ImportDbase(TWindow* parent, TKLXFileDataManager& dm)
{
    string path;
    if (!SelectFileName(parent, path, true, LoadResString(SDbaseFilter).c_str(), nullptr, OpenFlags))
        return false;
    return Finished(parent, ImportDbaseFile(dm, path.c_str(), LinksFor(parent)), SNoTable);
}

bool ImportText(TWindow* parent, TKLXFileDataManager& dm)
{
    string path;
    if (!SelectFileName(parent, path, true, LoadResString(STextFilter).c_str(), nullptr, OpenFlags))
        return false;
    return Finished(parent, ImportTextFile(dm, path.c_str(), LinksFor(parent)), SUnreadable);
}

bool ImportKlxRecords(TWindow* parent, TKLXFileDataManager& dm, TKLXFileDataManager& other)
{
    // Three arguments ending in a LinkDialogRun select the import itself, not this function again.
    return ImportKlxRecords(dm, other, LinksFor(parent)) == ImportResult::Done;
}
