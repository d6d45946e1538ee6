// Installation disk sets, in two steps. The preparation makes a temporary
// copy of every product file of the project (LZSS-coded where the file is
// marked so) and notes its size and its name on the disks. A pass then
// writes one set: disk 1 gets INSTALL.DAT, INSTALL.CFG and the installer in
// the drive's root, every disk gets prepared files in project order
// (categories by name, files by path), and each disk that another follows
// gets the empty marker DISK<n>; the author changes the disk when asked.
//
// Invariants the two steps keep, so that the set always matches the
// INSTALL.DAT written onto disk 1:
//  - a product file that is missing, or vanishes while it is prepared, is
//    reported and taken out of the project;
//  - a prepared copy is whole or not there: a failed or stopped
//    preparation leaves nothing prepared;
//  - a pass writes nothing when the project changed since the preparation,
//    a temporary copy is gone, or a file fits on no disk.
#pragma once

#include "install/store/ProjectStore.h"
#include "support/string.h"

#include <cstdint>
#include <vector>

// What can go wrong, told to the author with the paths concerned.
enum class DiskSetFault {
    Missing,         // a: the file that is not there
    CopyFailed,      // a: the file copied, b: the copy
    NoTempFile,      // no temporary file could be made
    TooLarge,        // a: the product file, larger than one disk
    ProjectChanged,  // the files of the project are no longer the prepared ones
    MarkerFailed,    // a: the marker file that could not be made
};

// The author's side of the two steps.
class DiskSetUser {
public:
    virtual ~DiskSetUser() = default;
    // Asked once per file: whether the author wants to stop.
    virtual bool Escape() { return false; }
    virtual void Step(std::int16_t growth) {}
    virtual void Report(DiskSetFault fault, const string& a, const string& b) = 0;
    // The next blank disk is wanted; false when the author cancels.
    virtual bool NextDisk() = 0;
};

enum class DiskSetResult { Done, Stopped, Failed };

struct PreparedFile {
    string Category;    // the category's name
    string SourcePath;  // the product file
    bool Compressed;
    string TempPath;    // the prepared copy
    string DiskName;    // where it goes: the drive, then its name on the disks
    std::uint32_t Size;
};

// The prepared copies; they are deleted with it.
class PreparedCopy {
public:
    PreparedCopy() = default;
    ~PreparedCopy() { Clear(); }
    PreparedCopy(const PreparedCopy&) = delete;
    PreparedCopy& operator=(const PreparedCopy&) = delete;

    // Deletes every temporary copy that still exists and forgets them all.
    void Clear();
    bool Empty() const { return Files.empty(); }
    // Whether the project's files are, in order, the prepared ones.
    bool Matches(const TProjectStore& store) const;

    std::vector<PreparedFile> Files;
};

// Prepares every file of the store for the drive (its files are named
// drive + name); missing files are taken out of the store.
DiskSetResult PrepareCopy(TProjectStore& store, const string& drive, PreparedCopy& copy, DiskSetUser& user);

struct DiskPass {
    string Drive;                         // prefix of product files and markers
    string Root;                          // prefix of the files of disk 1's root
    std::vector<string> FirstDiskFiles;   // copied to Root + their name
    std::int64_t Capacity = 0;            // bytes of one disk
    std::int64_t FirstDiskReserve = 0;    // room disk 1 keeps (FirstDiskReserve)
};

// The pass onto drive of the project saved in programDir, beside
// INSTALL.CFG and the installer Install.exe there; root names the drive's
// root directory. Disk 1 keeps room for those three files.
DiskPass MakeDiskPass(const TProjectStore& store, const string& programDir, const string& drive, const string& root,
                      std::int64_t capacity);

// Writes one disk set of the prepared copy.
DiskSetResult WriteDiskSet(const PreparedCopy& copy, const TProjectStore& store, const DiskPass& pass,
                           DiskSetUser& user);
