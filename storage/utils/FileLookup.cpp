/*
 * Looks for files that are not where their path says: first the path as given, then the same path
 * on another drive or the same file name in another directory. A caller's name changes only once a
 * file is found under the new one. ReadTextFile goes through LocateFile, so it also reaches files
 * on the program's drive. The rest makes file names and identifiers and scrambles a fixed-size
 * password field, whose last byte carries the key from scrambling to unscrambling.
 */
#include "storage/utils/FileLookup.h"

#include "storage/utils/FileUtils.h"
#include "storage/utils/ResString.h"
#include "support/TFile.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

namespace {

// Replaces only the first character, so both strings must be non-empty; callers check
// HasDriveLetter on both first. C:\a.txt with D:\prog gives D:\a.txt.
string WithDriveOf(const string& name, const string& other)
{
    string result = name;
    result[0] = other[0];
    return result;
}

// The file name and extension of name in the drive and directory of reference.
string BesideReference(const string& name, const string& reference)
{
    PathParts ref = SplitPath(reference);
    PathParts file = SplitPath(name);
    return ref.drive + ref.directory + file.name + file.extension;
}

// The password text ends at its terminator, at the latest before the key byte.
std::size_t PasswordLength(const std::uint8_t (&field)[PasswordFieldSize])
{
    const void* end = std::memchr(field, 0, PasswordFieldSize - 1);
    return end ? static_cast<const std::uint8_t*>(end) - field : PasswordFieldSize - 1;
}

std::uint8_t ScrambleByte(std::uint8_t c, std::uint8_t key)
{
    // With key 0x23, 0x41 becomes 0x41 ^ 0x20 = 0x61, plus 3 = 0x64; the sum wraps at 256.
    return static_cast<std::uint8_t>((c ^ (key & 0xF0)) + (key & 0x0F));
}

// Key 0 stores every character as it is: the password would lie in the
// file in the clear.
bool KeyKeepsText(const std::uint8_t* text, std::size_t n, std::uint8_t key)
{
    if (key == 0)
        return false;
    // For example, 0x41 under key 0xBF gives 0xF1 + 0x0F = 0x100, stored as 0, so that key is
    // refused.
    for (std::size_t i = 0; i < n; ++i)
        if (ScrambleByte(text[i], key) == 0)
            return false;
    return true;
}

// Kept outside the function so that the pointer handed out outlives the call; the next search
// beside a reference overwrites it.
string besideDocument;  // the result of FindBesideDocument

}  // namespace

bool LocateFile(string& name)
{
    if (name.length() < 2)
        return false;
    if (FileExists(name.c_str()))
        return true;
    string programDir;
    GetProgramDir(programDir);
    if (!HasDriveLetter(name) || !HasDriveLetter(programDir))
        return false;
    string moved = WithDriveOf(name, programDir);
    if (!FileExists(moved.c_str()))
        return false;
    name = moved;
    return true;
}

const char* FindBesideDocument(const char* name, const char* reference)
{
    if (!name || std::strlen(name) <= 1)
        return nullptr;
    if (FileExists(name))
        return name;
    if (!reference)
        return nullptr;
    besideDocument = BesideReference(name, reference);
    return FileExists(besideDocument.c_str()) ? besideDocument.c_str() : nullptr;
}

bool ResolveFilePath(string& name, const char* reference)
{
    if (!reference || name.length() < 2)
        return false;
    if (FileExists(name.c_str()))
        return true;
    string ref = reference;
    // The drive change comes first because it keeps the directory; when it fails, name is still
    // the original for the next attempt.
    if (HasDriveLetter(name) && HasDriveLetter(ref)) {
        string moved = WithDriveOf(name, ref);
        if (FileExists(moved.c_str())) {
            name = moved;
            return true;
        }
    }
    string beside = BesideReference(name, ref);
    if (!FileExists(beside.c_str()))
        return false;
    name = beside;
    return true;
}

string& UntitledFileName(string& out, const string& extension)
{
    return MakeUniqueName(out, LoadResString(UntitledPrefixId), extension);
}

bool MakeTempFileName(string& out)
{
    return MakeTempName(out, "KLX");
}

bool ReadTextFile(string& out, const char* path)
{
    // Cleared before anything can fail, so each false return leaves out empty.
    out = string();
    string name = path;
    TFile file;
    if (!LocateFile(name) || !file.Open(name.c_str(), TFile::ReadOnly))
        return false;
    std::int64_t length = file.Length();
    if (length < 0)
        return false;
    std::size_t n = length < static_cast<std::int64_t>(MaxTextFileSize)
        ? static_cast<std::size_t>(length) : MaxTextFileSize;
    std::string text(n, '\0');
    // A short read counts as failure, not as a shorter text.
    if (file.Read(text.data(), n) != n)
        return false;
    // A text ends at its first zero byte.
    text.resize(std::min(text.find('\0'), n));
    out = string(std::move(text));
    return true;
}

void MakeIdentifier(const char* title, string& out)
{
    static constexpr char skipped[] = " @?:+-*/&<>=^#$(){}[],;.";
    std::string id;
    for (const char* p = title ? title : ""; *p; ++p) {
        if (std::strchr(skipped, *p))
            continue;
        // Tests id, not the position in title, so a digit after skipped characters also gets the
        // underscore: "(2) x" gives "_2x".
        if (id.empty() && *p >= '0' && *p <= '9')
            id += '_';
        id += *p;
    }
    out = string(std::move(id));
}

void ScramblePasswordWithKey(std::uint8_t (&field)[PasswordFieldSize], std::uint8_t key)
{
    // Measured before any byte changes, and the key is settled before the first write, since the
    // test needs the plain characters. Incrementing 255 wraps to 0, which is refused, and the
    // search goes on from 1.
    std::size_t n = PasswordLength(field);
    // At most 16 keys turn one character into 0, so of the 255 keys other
    // than 0 at least 95 keep a text of ten characters whole.
    while (!KeyKeepsText(field, n, key))
        ++key;
    for (std::size_t i = 0; i < n; ++i)
        field[i] = ScrambleByte(field[i], key);
    field[PasswordFieldSize - 1] = key;
}

void ScramblePassword(std::uint8_t (&field)[PasswordFieldSize])
{
    // Seeded once, on the first call; later calls continue the same sequence.
    static std::minstd_rand random(static_cast<unsigned>(std::time(nullptr)));
    ScramblePasswordWithKey(field, static_cast<std::uint8_t>(random() % 256));
}

void UnscramblePassword(std::uint8_t (&field)[PasswordFieldSize])
{
    std::uint8_t key = field[PasswordFieldSize - 1];
    // Finds the original length because scrambling leaves no character 0 and does not touch the
    // terminator.
    std::size_t n = PasswordLength(field);
    // Undoes the steps in reverse order, subtraction before xor: 0x64 with key 0x23 gives 0x61,
    // then 0x41.
    for (std::size_t i = 0; i < n; ++i)
        field[i] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(field[i] - (key & 0x0F)) ^ (key & 0xF0));
}
