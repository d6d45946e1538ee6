// The recent-files list in the INI file and in the frame's File menu.
#include "storage/utils/RecentFiles.h"
#include "storage/utils/win32/WindowUtils.h"

#include <string>

namespace {

string KeyName(int i)
{
    return string("FILE") + std::to_string(i).c_str();
}

std::vector<string> ReadRecentFiles(const char* iniFile, const char* section)
{
    std::vector<string> values;
    for (int i = 0; i < RecentFileCount; ++i) {
        // A path longer than 255 characters must not come back cut short.
        char value[MAX_PATH + 1];
        // A missing key reads as an empty value, which RecentFilesFromValues drops; n does not
        // count the terminator.
        DWORD n = GetPrivateProfileStringA(section, KeyName(i).c_str(), "", value, sizeof value, iniFile);
        values.push_back(string(value, n));
    }
    return RecentFilesFromValues(values);
}

void WriteRecentFiles(const std::vector<string>& list, const char* iniFile, const char* section)
{
    for (int i = 0; i < RecentFileCount; ++i) {
        string key = KeyName(i);
        // Every key is emptied first, so that a shorter list leaves no old path behind: with three
        // entries, FILE3 and FILE4 end up empty.
        WritePrivateProfileStringA(section, key.c_str(), "", iniFile);
        if (i < static_cast<int>(list.size()))
            WritePrivateProfileStringA(section, key.c_str(), list[i].c_str(), iniFile);
    }
}

void InsertRecentFileItems(HMENU menu, const std::vector<string>& list, UINT firstId, UINT placeholderId)
{
    // Each insertion lands directly before the placeholder, so the separator comes first and the
    // entries follow in list order, oldest on top. MF_BYCOMMAND looks through the submenus too, so
    // the frame's menu bar is enough to find the placeholder.
    InsertMenuA(menu, placeholderId, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        InsertMenuA(menu, placeholderId, MF_BYCOMMAND | MF_STRING, firstId + i,
                    RecentFileMenuText(i, list[i]).c_str());
}

}  // namespace

void UpdateRecentFiles(HWND frame, UINT firstId, UINT placeholderId, const char* iniFile,
                       const char* section, const char* path)
{
    if (!frame || !iniFile || !section)
        return;
    std::vector<string> list = ReadRecentFiles(iniFile, section);
    // With a path only the INI file changes, not the menu items. Without one, items are added and
    // none removed, so the menu must not hold them yet.
    if (path) {
        AddRecentFile(list, path);
        WriteRecentFiles(list, iniFile, section);
    } else if (HMENU menu = GetMenu(frame)) {
        InsertRecentFileItems(menu, list, firstId, placeholderId);
    }
    DrawMenuBar(frame);
}
