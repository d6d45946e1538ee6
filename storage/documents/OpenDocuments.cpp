/*
 * Turns each path into a normalised key and keeps the keys in one set shared by the whole process.
 * Contains, Add and Remove all go through OpenListKey, so different spellings of a path meet in
 * one entry. Only the current directory is asked of the system, so a relative path gives the same
 * key only while that directory stays the same.
 */
#include "storage/documents/OpenDocuments.h"

#include "support/Collate.h"

#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <direct.h>
#define kx_getcwd _getcwd
#else
#include <unistd.h>
#define kx_getcwd getcwd
#endif

namespace {

std::set<std::string>& OpenPaths()
{
    static std::set<std::string> paths;
    return paths;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

std::string CurrentDirectory()
{
    char buffer[4096];
    return kx_getcwd(buffer, sizeof buffer) ? buffer : "";
}

// The path from the current directory when it starts from none: a drive
// ("C:") or a separator starts it from the root.
std::string FullPath(const std::string& path)
{
    if (path.size() >= 2 && path[1] == ':')
        return path;
    std::string current = CurrentDirectory();
    // With the current directory "D:\work", "\x" becomes "D:\x"; without a drive there, the path
    // stays as it is.
    if (!path.empty() && IsSeparator(path[0]))
        return (current.size() >= 2 && current[1] == ':' ? current.substr(0, 2) : "") + path;
    return current + "\\" + path;
}

} // namespace

string OpenListKey(const string& path)
{
    // The parts between separators, "." dropped and ".." taking one back.
    std::string full = FullPath(path.str());
    std::vector<std::string> parts;
    std::string part;
    // The extra step at i == full.size() closes the last part, which no separator follows.
    for (std::size_t i = 0; i <= full.size(); ++i) {
        if (i < full.size() && !IsSeparator(full[i])) {
            part += full[i];
            continue;
        }
        // A leading drive is never taken back: "C:\..\a" gives "C:\a".
        bool driveOnly = parts.size() == 1 && parts[0].size() == 2 && parts[0][1] == ':';
        if (part == "..") {
            if (!parts.empty() && !driveOnly)
                parts.pop_back();
        } else if (part != "." && !part.empty()) {
            parts.push_back(part);
        }
        part.clear();
    }
    // FullPath never returns an empty text, so full[0] exists.
    std::string key = IsSeparator(full[0]) ? "\\" : "";
    for (std::size_t i = 0; i < parts.size(); ++i)
        key += (i ? "\\" : "") + parts[i];
    FoldCase(key.data(), key.size());
    return string(key);
}

bool TDocPathNameContainer::Contains(const string& path)
{
    return !path.is_null() && OpenPaths().count(OpenListKey(path).str()) != 0;
}

bool TDocPathNameContainer::Add(const string& path)
{
    // The insert itself detects a duplicate, through second.
    return !path.is_null() && OpenPaths().insert(OpenListKey(path).str()).second;
}

bool TDocPathNameContainer::Remove(const string& path)
{
    return !path.is_null() && OpenPaths().erase(OpenListKey(path).str()) != 0;
}

std::size_t TDocPathNameContainer::Count()
{
    return OpenPaths().size();
}
