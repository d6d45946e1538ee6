/*
 * Gives the installer its file, name and progress helpers, the file work resting on shared
 * routines that report failure by false. PercentStep alone keeps state between calls, so its
 * results depend on the calls before. The others work only from their arguments and the file
 * system.
 */
#include "install/utils/InstallUtils.h"

#include "support/TFile.h"

#include "support/Collate.h"

#include <algorithm>

namespace {

// Files below this size are copied in one piece, larger ones in pieces.
constexpr std::int32_t OnePieceLimit = 1000000;

// The percentage at the last PercentStep call; two runs that overlap would disturb each other's
// growth.
std::int16_t lastPercent = 0;

}  // namespace

bool MakePathDirs(const string& path)
{
    return CreateDirectories(path.c_str());
}

bool PathExists(const string& path)
{
    return FileExists(path.c_str());
}

bool CopyFileWithTime(const string& source, const string& target)
{
    return CopyFileKeepTime(source.c_str(), target.c_str(), OnePieceLimit, true);
}

std::int16_t PercentStep(std::int32_t done, std::int32_t total)
{
    if (total == 0) {
        lastPercent = 0;
        return 0;
    }
    // Multiplied in 64 bits, since done * 100 passes the 32-bit range from about 21 million on.
    // With total 3, done 1 gives 33 and done 2 then gives 66 - 33 = 33.
    auto percent = std::int16_t(std::int64_t(done) * 100 / total);
    auto growth = std::int16_t(percent - lastPercent);
    lastPercent = percent;
    return growth;
}

string InstalledFileName(const string& path)
{
    PathParts parts = SplitPath(path);
    string name = parts.name + parts.extension;
    const std::string& n = name.str();
    if (n.empty() || n == "." || n == ".." || n.find_first_of("\\/:") != std::string::npos)
        return string();
    return name;
}

string LowerAnsi(const string& text)
{
    std::string t = text.str();
    for (char& c : t) {
        // Unsigned, because a plain char may be negative above 0x7F and miss the ranges: 0xC4
        // becomes 0xE4.
        auto u = static_cast<unsigned char>(c);
        // Windows-1252 capitals: A-Z, and 0xC0-0xDE except the multiplication sign.
        if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
            c = char(u + 0x20);
        else if (u == 0x8A || u == 0x8C || u == 0x8E)  // Š Œ Ž
            c = char(u + 0x10);
        else if (u == 0x9F)  // Ÿ
            c = char(0xFF);
    }
    return string(std::move(t));
}

bool ReadFileStart(const string& path, std::size_t limit, std::vector<std::uint8_t>& out)
{
    TFile file;
    if (!file.Open(path.c_str(), TFile::ReadOnly))
        return false;
    std::int64_t length = file.Length();
    if (length < 0)
        return false;
    out.resize(std::min<std::size_t>(std::size_t(length), limit));
    // A short read counts as failure; out has its new size by then, so its content is valid only
    // on true.
    return file.Read(out.data(), out.size()) == out.size();
}

bool SameIgnoringCase(const char* a, const char* b)
{
    for (; *a && FoldCase(*a) == FoldCase(*b); ++a, ++b) {
    }
    // The loop ends at the end of a or at a difference, so equal characters here mean that both
    // texts ended: "ab" against "ABC" compares 0 with 'C'.
    return *a == *b;
}
