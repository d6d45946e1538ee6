/*
 * Turns the project's files into temporary copies and writes these onto a series of disks.
 * PrepareCopy fills a PreparedCopy in store order; MakeDiskPass gathers paths, capacity and
 * reserve; WriteDiskSet checks the copy against the store, plans the disks and only then writes.
 * The project must be saved before MakeDiskPass, which measures the project file on disk. Both
 * long steps ask the DiskSetUser about stopping before each file and report faults through it.
 */
#include "install/author/DiskSet.h"

#include "install/author/DiskPlan.h"
#include "install/lzss/LzssFiles.h"
#include "install/utils/InstallUtils.h"
#include "storage/utils/FileUtilsPlatform.h"
#include "support/TFile.h"

#include <algorithm>
#include <string>

namespace {

// Gives -1 for a file that cannot be opened, which PrepareOne takes as a failure and MakeDiskPass
// as length 0.
std::int64_t FileLength(const string& path)
{
    TFile file;
    if (!file.Open(path.c_str(), TFile::ReadOnly))
        return -1;
    return file.Length();
}

// Copies or codes the product file into a new temporary file; false (temp
// removed) when that failed.
bool PrepareOne(const FileRecord& record, string& temp, std::uint32_t& size)
{
    bool ok;
    std::int64_t length = 0;
    if (record.Compressed) {
        std::int32_t coded = 0;
        ok = CompressFile(record.SourcePath, temp, coded);
        length = coded;
    } else {
        ok = CopyFileWithTime(record.SourcePath, temp);
        length = ok ? FileLength(temp) : -1;
    }
    if (!ok || length < 0 || length > INT32_MAX) {
        platform::RemoveFile(temp.c_str());
        return false;
    }
    size = std::uint32_t(length);
    return true;
}

bool CreateEmptyFile(const string& path)
{
    TFile file;
    // The marker counts as made only when the file also closes without an error.
    return file.Open(path.c_str(), TFile::Create) && file.Close();
}

}  // namespace

void PreparedCopy::Clear()
{
    for (const PreparedFile& f : Files)
        if (PathExists(f.TempPath))
            platform::RemoveFile(f.TempPath.c_str());
    Files.clear();
}

// Walks the store in the order PrepareCopy used, with k running on across the categories. Name,
// path and compression are all that count, so a new title or description leaves the copies valid.
// The last test catches files removed from the end.
bool PreparedCopy::Matches(const TProjectStore& store) const
{
    std::size_t k = 0;
    for (int c = 0; c < store.CategoryCount(); ++c) {
        const TDataSetClass2& category = store.Category(c);
        for (int j = 0; j < category.FileCount(); ++j, ++k) {
            FileRecord record;
            category.GetFile(j, record);
            if (k >= Files.size() || Files[k].Category.str() != category.Record.Name ||
                Files[k].SourcePath.str() != record.SourcePath || Files[k].Compressed != (record.Compressed != 0))
                return false;
        }
    }
    return k == Files.size();
}

DiskSetResult PrepareCopy(TProjectStore& store, const string& drive, PreparedCopy& copy, DiskSetUser& user)
{
    copy.Clear();
    // Takes the file out of the project, so that no disk claims it.
    auto dropMissing = [&](TDataSetClass2& category, int& j, const FileRecord& record) {
        user.Report(DiskSetFault::Missing, record.SourcePath, string());
        // The next file moves into the freed position, so j steps back: after removal at 2 it
        // becomes 1, and the loop's increment returns to 2.
        category.RemoveFileAt(j--);
    };
    std::int32_t total = 0;
    for (int c = 0; c < store.CategoryCount(); ++c) {
        TDataSetClass2& category = store.Category(c);
        for (int j = 0; j < category.FileCount(); ++j) {
            FileRecord record;
            category.GetFile(j, record);
            if (!PathExists(record.SourcePath))
                dropMissing(category, j, record);
        }
        // Counted after the removals, so that the progress is measured against files that are
        // there.
        total += category.FileCount();
    }

    PercentStep(0, 0);
    std::int32_t done = 0;
    for (int c = 0; c < store.CategoryCount(); ++c) {
        TDataSetClass2& category = store.Category(c);
        for (int j = 0; j < category.FileCount(); ++j) {
            // Asked before a temporary name is made, so that Clear reaches every copy there is at
            // this moment.
            if (user.Escape()) {
                copy.Clear();
                return DiskSetResult::Stopped;
            }
            FileRecord record;
            category.GetFile(j, record);
            string temp;
            if (!MakeTempName(temp, "VXI")) {
                user.Report(DiskSetFault::NoTempFile, string(), string());
                copy.Clear();
                return DiskSetResult::Failed;
            }
            std::uint32_t size = 0;
            if (!PrepareOne(record, temp, size)) {
                // A source that has vanished since the first loop is no copy error: it leaves the
                // project and the work goes on with the next file.
                if (!PathExists(record.SourcePath)) {
                    dropMissing(category, j, record);
                    continue;
                }
                user.Report(DiskSetFault::CopyFailed, record.SourcePath, temp);
                copy.Clear();
                return DiskSetResult::Failed;
            }
            string name = InstalledFileName(record.SourcePath);
            // From here on the copy owns the temporary file; before, PrepareOne removes it when it
            // fails. The size is that of the prepared file, so coded files take only their coded
            // length in the plan.
            copy.Files.push_back({category.Record.Name, record.SourcePath, record.Compressed != 0, temp,
                                  drive + (record.Compressed ? CompressedName(name) : name), size});
            user.Step(PercentStep(++done, total));
        }
    }
    return DiskSetResult::Done;
}

DiskPass MakeDiskPass(const TProjectStore& store, const string& programDir, const string& drive, const string& root,
                      std::int64_t capacity)
{
    string program = programDir + "Install.exe";
    std::int64_t datLength = FileLength(store.Path()), programLength = FileLength(program);
    // A project file of 1500 bytes and an installer of 60000 reserve 3000 + 60000 + 240 + 2000 =
    // 65240 bytes on disk 1.
    return {drive, root, {store.Path(), programDir + "INSTALL.CFG", program}, capacity,
            FirstDiskReserve(std::max<std::int64_t>(datLength, 0), std::max<std::int64_t>(programLength, 0))};
}

DiskSetResult WriteDiskSet(const PreparedCopy& copy, const TProjectStore& store, const DiskPass& pass,
                           DiskSetUser& user)
{
    // This test, the one for the temporary copies and the one for oversized files all come before
    // the first write, so a refusal leaves the disk untouched.
    if (!copy.Matches(store)) {
        user.Report(DiskSetFault::ProjectChanged, string(), string());
        return DiskSetResult::Failed;
    }
    std::vector<std::uint32_t> sizes;
    for (const PreparedFile& f : copy.Files) {
        if (!PathExists(f.TempPath)) {
            user.Report(DiskSetFault::Missing, f.TempPath, string());
            return DiskSetResult::Failed;
        }
        sizes.push_back(f.Size);
    }
    DiskPlan plan = PlanDisks(sizes, pass.Capacity, pass.FirstDiskReserve);
    if (plan.TooLarge >= 0) {
        user.Report(DiskSetFault::TooLarge, copy.Files[plan.TooLarge].SourcePath, string());
        return DiskSetResult::Failed;
    }

    for (const string& source : pass.FirstDiskFiles) {
        string target = pass.Root + SplitPath(source).name + SplitPath(source).extension;
        // When the program directory is itself the target root, source and target are one file,
        // which must not be copied onto itself.
        if (SameIgnoringCase(source.c_str(), target.c_str()))
            continue;
        if (!CopyFileWithTime(source, target)) {
            user.Report(DiskSetFault::CopyFailed, source, target);
            return DiskSetResult::Failed;
        }
    }

    PercentStep(0, 0);
    int disk = 1;
    const auto count = std::int32_t(copy.Files.size());
    for (std::int32_t i = 0; i < count; ++i) {
        if (user.Escape())
            return DiskSetResult::Stopped;
        // The plan's numbers rise by at most one from file to file, so a single disk change is
        // enough. Even the first file can ask for it, when it does not fit beside the reserve of
        // disk 1. With the drive A: the first marker is A:DISK1.
        if (plan.DiskOf[i] != disk) {
            string marker = pass.Drive + "DISK" + std::to_string(disk);
            if (!CreateEmptyFile(marker)) {
                user.Report(DiskSetFault::MarkerFailed, marker, string());
                return DiskSetResult::Failed;
            }
            // The same disk still in the drive still holds the marker.
            do {
                if (!user.NextDisk())
                    return DiskSetResult::Stopped;
            } while (PathExists(marker));
            ++disk;
        }
        const PreparedFile& f = copy.Files[i];
        if (!CopyFileWithTime(f.TempPath, f.DiskName)) {
            user.Report(DiskSetFault::CopyFailed, f.TempPath, f.DiskName);
            return DiskSetResult::Failed;
        }
        user.Step(PercentStep(i, count));
    }
    return DiskSetResult::Done;
}
