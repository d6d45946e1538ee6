/*
 * Works out backup paths, totals and progress as plain text, without touching the disk.
 * BackupTarget turns the slashes of the source into backslashes, and IsSamePath folds both of its
 * arguments on copies, so a target can be matched with its source whichever slash or ASCII letter
 * case either was written with.
 */
#include "app/BackupRules.h"
#include "storage/utils/ResString.h"

#include <string>

namespace {

enum : std::uint16_t { SFilesSlash = 3000 };  // " Dateien/"

std::string Folded(const string& path)
{
    std::string text = path.c_str();
    // Only A-Z are folded; other letters, umlauts among them, must match exactly.
    for (char& c : text) {
        if (c == '/')
            c = '\\';
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

} // namespace

string BackupTarget(const string& backupPath, const string& source, bool subDirectories)
{
    std::string target = backupPath.c_str();
    std::string path = source.c_str();
    for (char& c : path)
        if (c == '/')
            c = '\\';
    if (path.size() >= 2 && path[1] == ':')
        path.erase(0, 2);
    const std::size_t slash = path.rfind('\\');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!subDirectories) {
        if (!target.empty() && target.back() != '\\')
            target += '\\';
        return (target + name).c_str();
    }
    if (!target.empty() && target.back() == '\\')
        target.pop_back();
    // The target has lost its closing backslash because the directory brings its own: "A:\" and
    // "C:\Daten\a.txt" give "A:" + "\Daten\" + "a.txt". A source without a directory gets a single
    // backslash.
    std::string directory = slash == std::string::npos ? "\\" : path.substr(0, slash + 1);
    if (directory.front() != '\\')
        directory.insert(0, "\\");
    return (target + directory + name).c_str();
}

string BackupTotalsText(std::size_t count, std::int64_t totalBytes)
{
    if (totalBytes == 0)
        return "";
    return (std::to_string(count) + LoadResString(SFilesSlash).c_str() + std::to_string(totalBytes / 1000) + "kB")
        .c_str();
}

string BackupPercent(std::size_t i, std::size_t n)
{
    // File i counts as done, so i = 1 of n = 5 gives 40; an empty run gives 100 instead of
    // dividing by zero.
    return (" [" + std::to_string(n ? (i + 1) * 100 / n : 100) + "%]").c_str();
}

bool IsSamePath(const string& a, const string& b)
{
    return Folded(a) == Folded(b);
}
