// The installation project: categories of product files, loaded whole from
// INSTALL.DAT in the installer's directory and saved whole.
//
// INSTALL.DAT, little-endian, no header:
//   offset      size   content
//   0           2      N, the number of categories
//   2           4*N    offsets[i]: absolute file position of category i's block
//   2 + 4*N     ...    the N blocks, in ascending order of Name
// A block: its CategoryRecord (150 bytes), M (2 bytes, its number of files),
// then M FileRecords (130 bytes each) in ascending order of SourcePath; file
// j of the block at B lies at B + 152 + 130*j. Two zero bytes are an empty
// project.
//
// A file is refused as damaged when any of these fails (the reader checks
// each before it uses the value):
//   1. the table of N offsets lies inside the file;
//   2. every block lies inside the file, behind the table, with its M files;
//   3. every text ends with its terminator inside its field;
//   4. every SourcePath gives a plain file name (InstalledFileName), so an
//      installation never writes outside the chosen directory.
// Categories of a name already held, and files of a path already held in
// their category, are dropped silently: the first one stays.
//
// Keys compare in the program's text order (CollateCompare), which is the
// window system's language-sensitive, case-sensitive order.
#pragma once

#include "install/store/InstallRecords.h"
#include "support/string.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A file of a category: its record, keyed by SourcePath.
class TDataSetClass1 {
public:
    explicit TDataSetClass1(const FileRecord& record) : Record(record) {}
    FileRecord Record;
};

// A category: its record, keyed by Name, and its files in path order.
class TDataSetClass2 {
public:
    TDataSetClass2() = default;
    explicit TDataSetClass2(const CategoryRecord& record) : Record(record) {}

    // The file's position in path order, or -1 (nothing added) when a file of
    // that path is held.
    int AddFile(const TDataSetClass1& file);
    bool HasFile(const TDataSetClass1& file) const;
    // False when the position is past the last file.
    bool RemoveFileAt(int position);
    void GetFile(int position, FileRecord& out) const { out = files_.at(position).Record; }
    // The record's path must stay the same; a new path is a removal and an addition.
    void SetFile(int position, const FileRecord& record) { files_.at(position).Record = record; }
    int FileCount() const { return int(files_.size()); }

    CategoryRecord Record;

private:
    std::vector<TDataSetClass1> files_;
};

// What loading found; anything but Ok leaves the store empty.
enum class StoreResult {
    Ok,
    Unreadable,  // the file could not be opened or read
    Damaged,     // one of the rules above fails
};

// Told of the progress of a load, percent by percent.
class StoreProgress {
public:
    virtual ~StoreProgress() = default;
    virtual void Begin() {}
    virtual void Step(std::int16_t growth) {}
    virtual void End() {}
};

class TProjectStore {
public:
    // The project in directory (ending in a separator): INSTALL.DAT there,
    // made as an empty project when missing, and loaded.
    explicit TProjectStore(const string& directory, StoreProgress* progress = nullptr);

    StoreResult LoadResult() const { return loadResult_; }
    const string& Path() const { return path_; }

    // The category's position in name order, or -1 (nothing added, the
    // caller keeps the object) when one of that name is held.
    int AddCategory(std::unique_ptr<TDataSetClass2> category);
    bool RemoveCategoryAt(int position);
    TDataSetClass2& Category(int position) { return *categories_.at(position); }
    const TDataSetClass2& Category(int position) const { return *categories_.at(position); }
    bool HasCategory(const TDataSetClass2& category) const;
    int CategoryCount() const { return int(categories_.size()); }

    // Keeps the previous file as INSTALL.bak and writes the project beside
    // INSTALL.DAT, which it replaces only when complete; false when the new
    // file could not be written whole (the old one then stays).
    bool Save() const;

private:
    string path_;
    std::vector<std::unique_ptr<TDataSetClass2>> categories_;
    StoreResult loadResult_ = StoreResult::Ok;
};

// Fills the empty store from the bytes of an INSTALL.DAT.
StoreResult ReadInstallDat(std::span<const std::uint8_t> bytes, TProjectStore& store,
                           StoreProgress* progress = nullptr);
// The bytes of the store as INSTALL.DAT.
std::vector<std::uint8_t> WriteInstallDat(const TProjectStore& store);

// Keeps a copy of path as its backup (the extension replaced by ".bak"),
// deleting an older backup first; true when the file's contents now bear
// the backup name. The file itself stays, so that a save that fails after
// the backup still leaves the project in place.
bool BackupFile(const string& path);
