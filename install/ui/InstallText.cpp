/*
 * Loads the installer's string-table texts into cStrings and builds from them the message box for
 * a store that failed to load.
 */
#include "install/ui/InstallText.h"

#include "install/store/InstallConfig.h"
#include "install/ui/InstallIds.h"

cString InstallText(UINT id)
{
    char text[512];
    int n = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    // An id without a text gives n = 0 and so an empty string.
    text[n > 0 ? n : 0] = '\0';
    return cString(text, 10);
}

void ReportStoreLoad(HWND owner, const TProjectStore& store)
{
    if (store.LoadResult() == StoreResult::Ok)
        return;
    cString text = InstallText(store.LoadResult() == StoreResult::Damaged ? IDS_STORE_DAMAGED : IDS_STORE_UNREADABLE);
    text.Append(store.Path().c_str());
    MessageBoxA(owner, text.Text(), InstallAppName, MB_OK | MB_ICONSTOP);
}
