// Path, file and text routines shared by the whole program. Paths are held
// in the file system's code page (ANSI) and may be as long as the system
// allows; "\" and "/" both separate directories.
#pragma once

#include "support/FontData.h"
#include "support/string.h"

#include <cstddef>
#include <cstdint>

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
// target as it was. The system's own whole-file copy does the work where it
// has one; otherwise files below sizeLimit go in one piece, others in
// pieces of 65534 bytes. CopyBeside and ReplaceWith are its two halves.
bool CopyFileKeepTime(const char* source, const char* target, std::int32_t sizeLimit,
                      bool setArchive);
// A whole copy of source, on disk, beside target under a new name of ours
// (given in copy); the target is not touched. False (copy empty) when it
// could not be made.
bool CopyBeside(const char* source, const char* target, std::int32_t sizeLimit, bool setArchive,
                string& copy);
// Puts the copy in the place of target; once it returns true, the change
// survives a crash or a power cut.
bool ReplaceWith(const char* copy, const char* target);
// Removes the file so that, once it returns true, it stays gone after a
// crash or a power cut.
bool RemoveDurably(const char* path);

// The steps of a replacement, told to the hook when each is done (and, for
// ReplaceWith and RemoveDurably, durable), with the path it concerns: the
// target of a copy or replacement, the file removed. Tests stop the program
// there; no hook is set otherwise.
enum class FileStep { CopyMade, Replaced, Removed };
using FileStepHook = void (*)(FileStep step, const char* path);
void SetFileStepHook(FileStepHook hook);

// Makes target exactly these bytes: they are written beside it and replace
// it only when complete, so a failed write leaves the old target as it was.
bool WriteFileWhole(const char* target, const void* bytes, std::size_t length);

// A new empty file in the system's temporary directory, named with prefix;
// false (out empty) when none could be made.
//
// The temporary files and the copies beside a target carry the number of
// the process that made them. The first time a run makes one in a
// directory, the ones there whose process no longer runs (left by a crash)
// are removed; those of running programs are never touched.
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
