#include "storage/utils/FileUtils.h"

#include "storage/utils/FileUtilsPlatform.h"
#include "support/TFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

string HelpFilePath;

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Length of the part of path that names a root and cannot be made: "C:\",
// "\\server\share\", "\" or nothing for a relative path.
std::size_t RootLength(const std::string& path)
{
    if (HasDriveLetter(path))
        return path.size() > 2 && IsSeparator(path[2]) ? 3 : 2;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        std::size_t server = path.find_first_of("\\/", 2);
        if (server == std::string::npos)
            return path.size();
        std::size_t share = path.find_first_of("\\/", server + 1);
        return share == std::string::npos ? path.size() : share + 1;
    }
    return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}


bool CopyBytes(TFile& from, TFile& to, std::int64_t size, std::int32_t sizeLimit)
{
    constexpr std::int64_t pieceSize = 65534;
    std::int64_t chunk = size < sizeLimit ? size : pieceSize;
    std::vector<char> buffer(static_cast<std::size_t>(std::max<std::int64_t>(chunk, 1)));
    for (std::int64_t done = 0; done < size;) {
        std::size_t n = static_cast<std::size_t>(std::min(chunk, size - done));
        if (from.Read(buffer.data(), n) != n || to.Write(buffer.data(), n) != n)
            return false;
        done += static_cast<std::int64_t>(n);
    }
    return true;
}

// Copies the open source into the open copy and gives the copy the source's
// time stamp and attribute.
bool CopyInto(TFile& from, const char* source, TFile& to, const char* copy, std::int32_t sizeLimit,
              bool setArchive)
{
    std::int64_t size = from.Length();
    bool copied = size >= 0 && CopyBytes(from, to, size, sizeLimit) && to.Flush();
    copied = to.Close() && copied;
    from.Close();
    return copied && platform::CopyModificationTime(source, copy)
        && (!setArchive || platform::SetArchiveOnly(copy));
}

}  // namespace

bool CreateFileBeside(const char* target, TFile& file, string& name)
{
    PathParts parts = SplitPath(target);
    string dir = parts.drive + parts.directory;
    for (int n = 0; n < 32767; ++n) {
        name = dir + "~KX" + std::to_string(n).c_str() + ".TMP";
        errno = 0;
        if (file.Open(name.c_str(), TFile::CreateNew))
            return true;
        if (errno != EEXIST)
            break;
    }
    name = string();
    return false;
}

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
    for (std::size_t i = RootLength(p); i < p.size(); ++i) {
        if (!IsSeparator(p[i]))
            continue;
        std::string part = p.substr(0, i);
        if (!platform::PathExists(part.c_str()) && !platform::MakeDirectory(part.c_str()))
            return false;
    }
    return true;
}

bool CopyFileKeepTime(const char* source, const char* target, std::int32_t sizeLimit,
                      bool setArchive)
{
    if (!source || !target)
        return false;
    TFile from, to;
    string copy;
    if (!from.Open(source, TFile::ReadOnly) || !CreateFileBeside(target, to, copy))
        return false;
    if (CopyInto(from, source, to, copy.c_str(), sizeLimit, setArchive)
        && platform::MoveOver(copy.c_str(), target))
        return true;
    platform::RemoveFile(copy.c_str());
    return false;
}

bool MakeTempName(string& out, const string& prefix)
{
    out = string();
    return platform::MakeTempFile(prefix.c_str(), out);
}

string& TruncateAtCR(const char* text, string& out)
{
    const char* t = text ? text : "";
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
    std::size_t n = std::min(std::strlen(name), sizeof data.LogFont.lfFaceName - 1);
    std::memcpy(data.LogFont.lfFaceName, name, n);
    data.PointSize = static_cast<std::int16_t>(10 * pointSize);
}

TChangeToPath::TChangeToPath(const char* returnTo, const char* path)
    : returnTo_(returnTo ? string(returnTo) : platform::CurrentDirectory())
{
    PathParts parts = SplitPath(path);
    std::string dir = (parts.drive + parts.directory).str();
    // A directory keeps its trailing separator only at a root ("C:\", "/").
    if (dir.size() > RootLength(dir) && IsSeparator(dir.back()))
        dir.pop_back();
    if (!dir.empty())
        platform::ChangeDirectory(dir.c_str());
}

TChangeToPath::~TChangeToPath()
{
    if (!returnTo_.is_null())
        platform::ChangeDirectory(returnTo_.c_str());
}
