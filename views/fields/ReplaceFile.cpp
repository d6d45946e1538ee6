/*
 * Writes path plus "~" through the caller's function and moves it over path only when each step
 * succeeded.
 */
#include "views/fields/ReplaceFile.h"
#include "storage/utils/FileUtilsPlatform.h"
#include "support/string.h"

namespace {

bool WriteNew(const char* path, const std::function<bool(TFile&)>& write)
{
    TFile file;
    if (!file.Open(path, TFile::Create))
        return false;
    bool ok = write(file);
    // Flush stands first so that it runs even after a failed write; Close must come before the
    // move.
    ok = file.Flush() && ok;
    return file.Close() && ok && !file.Error();
}

} // namespace

bool ReplaceFileWhole(const char* path, const std::function<bool(TFile&)>& write)
{
    if (!path || !*path)
        return false;
    const string temp = string(path) + "~";
    if (!WriteNew(temp.c_str(), write) || !platform::MoveOver(temp.c_str(), path)) {
        platform::RemoveFile(temp.c_str());
        return false;
    }
    return true;
}
