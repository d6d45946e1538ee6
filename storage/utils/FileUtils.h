// Path, file and text routines shared by the whole program. Paths are held
// in the file system's code page (ANSI) and may be as long as the system
// allows; "\" and "/" both separate directories.
#pragma once

#include "support/FontData.h"
#include "support/string.h"

#include <cstdint>

class TFile;

// The help file's path, empty until the program sets it.
extern string HelpFilePath;

bool FileExists(const char* name);
// Whether path starts with a drive: a letter and ":".
bool HasDriveLetter(const string& path);

// out becomes path with its extension (".DSK", with the dot) in place of
// the old one, or added; nothing happens when path or extension is empty.
void ReplaceExtension(const string& path, string& out, const string& extension);
// The name and extension of path; false when it has none.
bool GetFileName(const string& path, string& out);
// The drive and directory of path, ending in a backslash; false without a drive.
bool GetDirectory(const string& path, string& out);
// The directory of the program file, with its trailing separator.
string& GetProgramDir(string& out);
// Ends path in a backslash and takes one off its start; false when empty.
bool NormalizeDirectory(string& path);

// The first program directory + prefix + n + extension, n = 0, 1, ...
// 32766, that names no file; empty when every one is taken.
string& MakeUniqueName(string& out, const string& prefix, const string& extension);

// Makes every missing directory of path; the last part only when path ends
// in a separator. False at the first one that cannot be made.
bool CreateDirectories(const char* path);

// Copies source over target and gives target the source's time stamp (and,
// with setArchive, the archive attribute alone). The copy is made beside the
// target and replaces it only when complete, so a failed copy leaves the old
// target as it was. Files below sizeLimit go in one piece, others in pieces
// of 65534 bytes.
bool CopyFileKeepTime(const char* source, const char* target, std::int32_t sizeLimit,
                      bool setArchive);

// A new file beside target (in its directory) for a copy under way, made so
// that no file already there (another copy's, or a link to elsewhere) is
// ever written; false (name empty) when none could be made.
bool CreateFileBeside(const char* target, TFile& file, string& name);

// A new empty file in the system's temporary directory, named with prefix;
// false (out empty) when none could be made.
bool MakeTempName(string& out, const string& prefix);

// The text up to its first carriage return.
string& TruncateAtCR(const char* text, string& out);
// The text without every occurrence of c.
string& RemoveChar(const string& text, string& out, char c);
std::int16_t CountCR(const char* text);

// A font record for the font dialog: screen and printer fonts with effects,
// only existing ones (TrueType only when asked), black, the face ("Arial"
// when none is given) and its size; lfHeight holds the point size as given.
void InitFontData(TFontData& data, std::int16_t pointSize, bool trueTypeOnly, const char* face);

// Makes the drive and directory of a path current for the object's lifetime,
// then returns to the given directory (null: the one current before).
class TChangeToPath {
public:
    TChangeToPath(const char* returnTo, const char* path);
    ~TChangeToPath();
    TChangeToPath(const TChangeToPath&) = delete;
    TChangeToPath& operator=(const TChangeToPath&) = delete;

private:
    string returnTo_;
};

// Parts of a path as the file system names them: "C:", "\dir\", "name", ".ext".
struct PathParts {
    string drive;
    string directory;
    string name;
    string extension;
};
PathParts SplitPath(const string& path);
