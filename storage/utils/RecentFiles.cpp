/*
 * Handles the recent-files list as plain values, without touching menus or INI files; entries pass
 * through LowerCaseAZ on their way in, so paths that differ only in A-Z case count as one.
 */
#include "storage/utils/RecentFiles.h"

#include "support/Collate.h"

#include <algorithm>
#include <string>

string LowerCaseAZ(const string& text)
{
    std::string lower = text.str();
    LowerCase(lower.data(), lower.size());
    return string(std::move(lower));
}

std::vector<string> RecentFilesFromValues(const std::vector<string>& values)
{
    std::vector<string> list;
    // Empty values leave no gap; later ones move up.
    for (const string& value : values)
        if (!value.is_null())
            list.push_back(LowerCaseAZ(value));
    return list;
}

void AddRecentFile(std::vector<string>& list, const char* path)
{
    string entry = LowerCaseAZ(path);
    if (entry.is_null() || std::find(list.begin(), list.end(), entry) != list.end())
        return;
    // Keeps the newest four, so the new entry makes five even if the list came in longer.
    if (list.size() >= RecentFileCount)
        list.erase(list.begin(), list.end() - (RecentFileCount - 1));
    list.push_back(entry);
}

string RecentFileMenuText(int index, const string& entry)
{
    std::string text = "&" + std::to_string(index + 1) + " ";
    for (char c : entry.str()) {
        text += c;
        if (c == '&')
            text += '&';
    }
    return string(std::move(text));
}
