/*
 * Splits paths, copies, writes and removes files so that a crash leaves no half-written target,
 * and offers small text and font helpers. A change to a target starts with CreateOwnFile, which
 * claims an unused name in the same directory; the bytes are finished and closed there before
 * ReplaceWith renames that file over the target and syncs the directory. Whoever holds the side
 * file's name deletes it on failure, and RemoveLeftovers collects what a killed process could not.
 * Shared state is the step hook and the record of directories already swept. The path routines
 * build on SplitPath.
 */
#include "storage/utils/FileUtils.h"

#include "storage/utils/FileUtilsPlatform.h"
#include "support/TFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <vector>

string HelpFilePath;

namespace {

// Copies made beside their targets.
constexpr const char* BesidePrefix = "~KX";

FileStepHook stepHook = nullptr;

// Returns true even without a hook, so it can end an && chain: the hook hears of a step only when
// everything before it succeeded.
bool Done(FileStep step, const char* path)
{
    if (stepHook)
        stepHook(step, path);
    return true;
}

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Length of the part of path that names a root and cannot be made: "C:\",
// "\\server\share\", "\" or nothing for a relative path.
std::size_t RootLength(const std::string& path)
{
    // "C:\x" gives 3 but "C:x" gives 2, since the latter has no root separator to protect.
    if (HasDriveLetter(path))
        return path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // In "\\server\share\dir" the separators after server and share are at 8 and 14, so the
        // root is 15 long. Without a separator after the share, the whole path is root and nothing
        // in it gets created.
        std::size_t server = path.find_first_of("\\/", 2);
        if (server == std::string::npos)
            return path.size();
        std::size_t share = path.find_first_of("\\/", server + 1);
        return share == std::string::npos ? path.size() : share + 1;
    }
    return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

// Our own temporary files are named prefix + the number of the process that
// made them + "-" + a counter + ".TMP". One whose process has ended is the
// leftover of a crash; one whose process still runs is in use and stays.
string OwnFileName(const string& dir, const char* prefix, int n)
{
    return dir + prefix + std::to_string(platform::ProcessId()).c_str() + "-" + std::to_string(n).c_str() +
           ".TMP";
}

// The process that made the file called name (prefix, a process number,
// "-", a counter, ".TMP"), 0 when name is none of ours.
unsigned long OwnerOf(const std::string& name, const char* prefix)
{
    const std::size_t start = std::strlen(prefix);
    // A name too short for ".TMP" gets end 0 and fails the next test, which also keeps the length
    // end - start from wrapping below zero.
    const std::size_t end = name.size() >= 4 ? name.size() - 4 : 0;
    if (end <= start || name.compare(0, start, prefix) != 0 || name.compare(end, 4, ".TMP") != 0)
        return 0;
    const std::string numbers = name.substr(start, end - start);
    const std::size_t dash = numbers.find('-');
    auto isNumber = [](const std::string& s) {
        // Nine digits at most keep the value within a 32-bit unsigned long, so std::stoul below
        // cannot throw.
        return !s.empty() && s.size() <= 9 &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash == std::string::npos || !isNumber(numbers.substr(0, dash)) || !isNumber(numbers.substr(dash + 1)))
        return 0;
    // For "~KX1234-0.TMP" start is 3 and end is 9, numbers is "1234-0", and the result is 1234.
    return std::stoul(numbers.substr(0, dash));
}

// Removes, once per run and directory, the files of ours in dir that no
// running program holds.
void RemoveLeftovers(const string& dir, const char* prefix)
{
    // A child process inherits the set, not the task.
    static std::set<std::string> swept;
    static unsigned long sweeper = 0;
    if (sweeper != platform::ProcessId()) {
        swept.clear();
        sweeper = platform::ProcessId();
    }
    // The prefix is part of the key, so a directory swept for one prefix is still swept for
    // another.
    if (!swept.insert(std::string(prefix) + "|" + dir.str()).second)
        return;
    // The names are collected before the first removal, so deleting does not disturb the listing.
    // An empty dir is listed as "." while the removal uses the bare name, which means the same
    // place.
    for (const std::string& name : platform::FileNames(dir.is_null() ? "." : dir.c_str(), prefix)) {
        const unsigned long owner = OwnerOf(name, prefix);
        // If a dead owner's number now belongs to another running process, the file merely stays
        // until a later run's sweep.
        if (owner != 0 && owner != platform::ProcessId() && !platform::ProcessRunning(owner))
            platform::RemoveFile((dir + name.c_str()).c_str());
    }
}

// A new file of ours in dir (empty or ending in a separator), made so that
// no file already there (another copy's, or a link to elsewhere) is ever
// written; first the leftovers there are cleared away.
bool CreateOwnFile(const string& dir, const char* prefix, TFile& file, string& name)
{
    RemoveLeftovers(dir, prefix);
    for (int n = 0; n < 32767; ++n) {
        name = OwnFileName(dir, prefix, n);
        // A successful call need not reset errno, so an old EEXIST could make a different failure
        // look like a taken name.
        errno = 0;
        if (file.Open(name.c_str(), TFile::CreateNew))
            return true;
        // Only a taken name is worth another number; a missing directory or denied access would
        // fail alike for all 32767.
        if (errno != EEXIST)
            break;
    }
    name = string();
    return false;
}

// "C:\data\a.dsk" gives "C:\data\" and "a.dsk" gives an empty string, the current directory. Side
// files go here because a rename cannot cross file systems.
string DirectoryOf(const char* path)
{
    PathParts parts = SplitPath(path);
    return parts.drive + parts.directory;
}

bool CopyBytes(TFile& from, TFile& to, std::int64_t size, std::int32_t sizeLimit)
{
    constexpr std::int64_t pieceSize = 65534;
    // With 100000 bytes and a limit of 200000 the file goes in one piece; with a limit of 50000 it
    // goes as 65534 and then 34466 bytes.
    std::int64_t chunk = size < sizeLimit ? size : pieceSize;
    std::vector<char> buffer(static_cast<std::size_t>(std::max<std::int64_t>(chunk, 1)));
    for (std::int64_t done = 0; done < size;) {
        std::size_t n = static_cast<std::size_t>(std::min(chunk, size - done));
        // A short read counts as failure, so a source that shrinks during the copy never passes as
        // complete.
        if (from.Read(buffer.data(), n) != n || to.Write(buffer.data(), n) != n)
            return false;
        done += static_cast<std::int64_t>(n);
    }
    return true;
}

// Copies the open source into the open copy and gives the copy the source's
// time stamp and attribute: by the system's whole-file copy where it can,
// else piece by piece.
bool CopyInto(TFile& from, const char* source, TFile& to, const char* copy, std::int32_t sizeLimit,
              bool setArchive)
{
    const std::int64_t size = from.Length();
    // The system copy opens the file by name, so our own handle is closed first.
    to.Close();
    bool copied = size >= 0 && platform::CopyContents(source, copy);
    if (copied) {
        // The length is compared with the one measured at the start; a mismatch sends the copy
        // through the piecewise path.
        copied = to.Open(copy, TFile::ReadOnly) && to.Length() == size;
        to.Close();
    }
    if (!copied && size >= 0 && to.Open(copy, TFile::Create)) {
        copied = CopyBytes(from, to, size, sizeLimit) && to.Flush();
        // Close comes first in the expression so that it runs even after a failed write, and its
        // own failure counts too.
        copied = to.Close() && copied;
    }
    from.Close();
    // The time stamp is set after the last write and close, because writing would replace it with
    // the present time.
    return copied && platform::CopyModificationTime(source, copy)
        && (!setArchive || platform::SetArchiveOnly(copy));
}

}  // namespace

// The four parts joined in order give the path back unchanged, which ReplaceExtension and
// GetFileName rely on.
PathParts SplitPath(const string& path)
{
    const std::string& p = path.str();
    PathParts parts;
    std::size_t start = 0;
    if (HasDriveLetter(path)) {
        parts.drive = string(p.substr(0, 2));
        start = 2;
    }
    std::size_t lastSeparator = p.find_last_of("\\/");
    std::size_t nameStart = start;
    if (lastSeparator != std::string::npos && lastSeparator >= start) {
        parts.directory = string(p.substr(start, lastSeparator + 1 - start));
        nameStart = lastSeparator + 1;
    }
    std::size_t dot = p.find_last_of('.');
    // A dot before nameStart belongs to a directory: in "C:\a.b\file" it is at 4 and the name
    // starts at 7, so there is no extension. "a.b.DSK" splits at its last dot, and ".cfg" has an
    // empty name.
    if (dot != std::string::npos && dot >= nameStart) {
        parts.name = string(p.substr(nameStart, dot - nameStart));
        parts.extension = string(p.substr(dot));
    } else {
        parts.name = string(p.substr(nameStart));
    }
    return parts;
}

bool HasDriveLetter(const string& path)
{
    char c = path.length() >= 2 && path[1] == ':' ? path[0] : '\0';
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool FileExists(const char* name)
{
    return name && platform::PathExists(name);
}

void ReplaceExtension(const string& path, string& out, const string& extension)
{
    if (path.is_null() || extension.is_null())
        return;
    // The parts are separate strings, so path and out may be the same object.
    PathParts parts = SplitPath(path);
    out = parts.drive + parts.directory + parts.name + extension;
}

bool GetFileName(const string& path, string& out)
{
    PathParts parts = SplitPath(path);
    if (parts.name.is_null() && parts.extension.is_null())
        return false;
    out = parts.name + parts.extension;
    return true;
}

bool GetDirectory(const string& path, string& out)
{
    PathParts parts = SplitPath(path);
    if (parts.drive.is_null())
        return false;
    // The drive is not empty here, so out has a last character for back() to read.
    out = parts.drive + parts.directory;
    if (out.str().back() != '\\' && out.str().back() != '/')
        out += '\\';
    return true;
}

string& GetProgramDir(string& out)
{
    std::string path = platform::ProgramPath().str();
    std::size_t last = path.find_last_of("\\/");
    out = last == std::string::npos ? string() : string(path.substr(0, last + 1));
    return out;
}

bool NormalizeDirectory(string& path)
{
    if (path.is_null())
        return false;
    std::string& p = path.str();
    // "\data" becomes "data\", and a lone "\" becomes empty although the result is true.
    if (p.back() != '\\')
        p += '\\';
    if (p.front() == '\\')
        p.erase(0, 1);
    return true;
}

string& MakeUniqueName(string& out, const string& prefix, const string& extension)
{
    string dir;
    GetProgramDir(dir);
    for (int n = 0; n <= 32766; ++n) {
        string name = dir + prefix + std::to_string(n).c_str() + extension;
        if (!FileExists(name.c_str())) {
            out = name;
            return out;
        }
    }
    out = string();
    return out;
}

bool CreateDirectories(const char* path)
{
    if (!path)
        return false;
    std::string p = path;
    // Starting after the root avoids trying to make "C:" or a share. "C:\a\b\" makes "C:\a" and
    // then "C:\a\b"; without the final separator only "C:\a" is made. Directories made before a
    // failure stay.
    for (std::size_t i = RootLength(p); i < p.size(); ++i) {
        if (!IsSeparator(p[i]))
            continue;
        std::string part = p.substr(0, i);
        if (!platform::PathExists(part.c_str()) && !platform::MakeDirectory(part.c_str()))
            return false;
    }
    return true;
}

bool CopyBeside(const char* source, const char* target, std::int32_t sizeLimit, bool setArchive,
                string& copy)
{
    copy = string();
    if (!source || !target)
        return false;
    TFile from, to;
    string made;
    // The source is opened first, so a missing one leaves no file beside the target.
    if (!from.Open(source, TFile::ReadOnly) || !CreateOwnFile(DirectoryOf(target), BesidePrefix, to, made))
        return false;
    if (!CopyInto(from, source, to, made.c_str(), sizeLimit, setArchive)) {
        platform::RemoveFile(made.c_str());
        return false;
    }
    // The name is handed over only on success; from then on the caller must move or remove the
    // file.
    copy = made;
    return Done(FileStep::CopyMade, target);
}

bool ReplaceWith(const char* copy, const char* target)
{
    // The rename must precede the sync that makes it durable. False can also mean that the rename
    // took place but the sync failed; the copy's name is then gone already.
    return copy && target && platform::MoveOver(copy, target) && platform::SyncDirectoryOf(target) &&
           Done(FileStep::Replaced, target);
}

bool RemoveDurably(const char* path)
{
    if (!path)
        return false;
    // Moved aside first where a delete alone may not reach the disk; a kill
    // then leaves one of our leftovers, cleared away later.
    TFile aside;
    string name;
    if (!CreateOwnFile(DirectoryOf(path), BesidePrefix, aside, name))
        return false;
    // The empty file only claimed a name; it is closed so that path can be renamed over it.
    aside.Close();
    bool moved = platform::MoveOver(path, name.c_str()) && platform::SyncDirectoryOf(path);
    platform::SetArchiveOnly(name.c_str());  // a read-only file can be moved, not deleted
    // This runs after a failed move too, when name is still the empty placeholder. Its result is
    // not counted: once moved, the file is gone from path, and a remainder is swept later.
    platform::RemoveFile(name.c_str());
    return moved && Done(FileStep::Removed, path);
}

void SetFileStepHook(FileStepHook hook)
{
    stepHook = hook;
}

bool CopyFileKeepTime(const char* source, const char* target, std::int32_t sizeLimit,
                      bool setArchive)
{
    string copy;
    if (!CopyBeside(source, target, sizeLimit, setArchive, copy))
        return false;
    if (ReplaceWith(copy.c_str(), target))
        return true;
    platform::RemoveFile(copy.c_str());
    return false;
}

bool WriteFileWhole(const char* target, const void* bytes, std::size_t length)
{
    if (!target)
        return false;
    TFile file;
    string side;
    if (!CreateOwnFile(DirectoryOf(target), BesidePrefix, file, side))
        return false;
    // The bytes are flushed before the rename, or a power cut could leave the target's name on
    // unfinished content.
    bool written = file.Write(bytes, length) == length && file.Flush();
    written = file.Close() && written;
    if (written && ReplaceWith(side.c_str(), target))
        return true;
    platform::RemoveFile(side.c_str());
    return false;
}

bool MakeTempName(string& out, const string& prefix)
{
    out = string();
    const string dir = platform::TempDirectory();
    TFile file;
    string name;
    // An empty directory has to be refused here, since CreateOwnFile would take it as the current
    // one.
    if (dir.is_null() || !CreateOwnFile(dir, prefix.c_str(), file, name))
        return false;
    // The file stays on disk to keep its name taken, so the caller has to remove it.
    file.Close();
    out = name;
    return true;
}

string& TruncateAtCR(const char* text, string& out)
{
    const char* t = text ? text : "";
    // Without a carriage return strcspn gives the full length; "ab\rcd" gives "ab".
    out = string(t, std::strcspn(t, "\r"));
    return out;
}

string& RemoveChar(const string& text, string& out, char c)
{
    std::string result = text.str();
    std::erase(result, c);
    out = string(std::move(result));
    return out;
}

std::int16_t CountCR(const char* text)
{
    return text ? static_cast<std::int16_t>(std::count(text, text + std::strlen(text), '\r')) : 0;
}

void InitFontData(TFontData& data, std::int16_t pointSize, bool trueTypeOnly, const char* face)
{
    // The font dialog's flag and type values.
    constexpr std::uint32_t CfBoth = 0x3, CfEffects = 0x100, CfForceFontExist = 0x10000, CfTTOnly = 0x40000;
    constexpr std::uint16_t ScreenFontType = 0x2000, PrinterFontType = 0x4000;
    constexpr std::uint8_t OutTTOnlyPrecis = 7;

    data = TFontData();
    data.Flags = CfBoth | CfEffects | CfForceFontExist | (trueTypeOnly ? CfTTOnly : 0);
    data.FontType = ScreenFontType | PrinterFontType;
    data.LogFont.lfHeight = pointSize;
    if (trueTypeOnly)
        data.LogFont.lfOutPrecision = OutTTOnlyPrecis;
    const char* name = face ? face : "Arial";
    // One byte of the array is held back, so a long face name is cut and cannot overwrite the end.
    std::size_t n = std::min(std::strlen(name), sizeof data.LogFont.lfFaceName - 1);
    std::memcpy(data.LogFont.lfFaceName, name, n);
    // Counted in tenths of a point: 12 becomes 120.
    data.PointSize = static_cast<std::int16_t>(10 * pointSize);
}

// The member is initialised before the body runs, so a null returnTo records the directory that
// was current before the change.
TChangeToPath::TChangeToPath(const char* returnTo, const char* path)
    : returnTo_(returnTo ? string(returnTo) : platform::CurrentDirectory())
{
    PathParts parts = SplitPath(path);
    std::string dir = (parts.drive + parts.directory).str();
    // A directory keeps its trailing separator only at a root ("C:\", "/").
    if (dir.size() > RootLength(dir) && IsSeparator(dir.back()))
        dir.pop_back();
    // A bare file name has no directory part and leaves the current directory alone.
    if (!dir.empty())
        platform::ChangeDirectory(dir.c_str());
}

TChangeToPath::~TChangeToPath()
{
    // Empty when the current directory could not be read; then there is nowhere to return to.
    if (!returnTo_.is_null())
        platform::ChangeDirectory(returnTo_.c_str());
}
