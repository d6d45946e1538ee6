/*
 * Holds the project as categories sorted by name, each with its files sorted by path, and converts
 * it to and from the bytes of INSTALL.DAT. The constructor reads the file and ReadInstallDat
 * checks it into a local list, then passes the categories through AddCategory, so order and unique
 * keys hold whatever order the file had. Save goes the other way: backup, WriteInstallDat, then
 * the write of the whole file. Positions are plain indices, so an insertion or removal shifts
 * those behind it.
 */
#include "install/store/ProjectStore.h"

#include "install/utils/InstallUtils.h"
#include "storage/utils/FileUtilsPlatform.h"
#include "support/ByteOrder.h"
#include "support/Collate.h"

#include <algorithm>

namespace {

constexpr std::size_t BlockHead = CategoryRecord::Size + 2;  // the record and M
// A project beyond this size is no project the authoring mode writes.
constexpr std::size_t MaxStoreSize = 64u << 20;

int ComparePaths(const TDataSetClass1& a, const TDataSetClass1& b)
{
    return CollateCompare(a.Record.SourcePath, b.Record.SourcePath);
}

int CompareNames(const TDataSetClass2& a, const TDataSetClass2& b)
{
    return CollateCompare(a.Record.Name, b.Record.Name);
}

// The first item that does not order before the probe; compare gives an
// item's order against the probe.
template <class Items, class Compare>
auto FindPlace(Items& items, Compare compare)
{
    // A binary search, right only while the items stay sorted by the same comparison; an item
    // whose key is changed in place can hide others from it.
    return std::ranges::partition_point(items, [&](const auto& held) { return compare(held) < 0; });
}

}  // namespace

int TDataSetClass2::AddFile(const TDataSetClass1& file)
{
    auto order = [&](const TDataSetClass1& held) { return ComparePaths(held, file); };
    auto at = FindPlace(files_, order);
    // The place found is the first item not ordered before the new one, so only that item can be
    // its equal. With A and C held, B lands at position 1.
    if (at != files_.end() && order(*at) == 0)
        return -1;
    int position = int(at - files_.begin());
    files_.insert(at, file);
    return position;
}

bool TDataSetClass2::HasFile(const TDataSetClass1& file) const
{
    // Compares path by path instead of searching, so the answer does not depend on the order of
    // the files.
    return std::ranges::any_of(files_, [&](const TDataSetClass1& held) { return ComparePaths(held, file) == 0; });
}

bool TDataSetClass2::RemoveFileAt(int position)
{
    if (position < 0 || position >= FileCount())
        return false;
    files_.erase(files_.begin() + position);
    return true;
}

TProjectStore::TProjectStore(const string& directory, StoreProgress* progress)
    : path_(directory + "INSTALL.DAT")
{
    static constexpr std::uint8_t emptyProject[2] = {0, 0};
    if (!PathExists(path_))
        WriteFileWhole(path_.c_str(), emptyProject, sizeof emptyProject);
    std::vector<std::uint8_t> bytes;
    // Asks for one byte beyond the limit, so that an oversized file shows itself by its length
    // without being read whole.
    if (!ReadFileStart(path_, MaxStoreSize + 1, bytes))
        loadResult_ = StoreResult::Unreadable;
    else if (bytes.size() > MaxStoreSize)
        loadResult_ = StoreResult::Damaged;
    else
        loadResult_ = ReadInstallDat(bytes, *this, progress);
}

int TProjectStore::AddCategory(std::unique_ptr<TDataSetClass2> category)
{
    auto order = [&](const std::unique_ptr<TDataSetClass2>& held) { return CompareNames(*held, *category); };
    auto at = FindPlace(categories_, order);
    if (at != categories_.end() && order(*at) == 0)
        return -1;
    // Taken before the insertion, which may invalidate the iterator.
    int position = int(at - categories_.begin());
    categories_.insert(at, std::move(category));
    return position;
}

bool TProjectStore::RemoveCategoryAt(int position)
{
    if (position < 0 || position >= CategoryCount())
        return false;
    categories_.erase(categories_.begin() + position);
    return true;
}

bool TProjectStore::HasCategory(const TDataSetClass2& category) const
{
    return std::ranges::any_of(categories_, [&](const auto& held) { return CompareNames(*held, category) == 0; });
}

bool TProjectStore::Save() const
{
    // The previous file is copied to the backup and stays in place until the
    // new one replaces it whole; a failed backup does not stop the save.
    BackupFile(path_);
    std::vector<std::uint8_t> bytes = WriteInstallDat(*this);
    return WriteFileWhole(path_.c_str(), bytes.data(), bytes.size());
}

StoreResult ReadInstallDat(std::span<const std::uint8_t> bytes, TProjectStore& store, StoreProgress* progress)
{
    if (bytes.size() < 2)
        return StoreResult::Damaged;
    std::size_t n = GetU16(&bytes[0]);
    // N is at most 65535, so the table end cannot overflow. For an empty project it is 2 and the
    // loop below does not run.
    std::size_t tableEnd = 2 + 4 * n;
    if (tableEnd > bytes.size())  // rule 1
        return StoreResult::Damaged;

    // Everything is checked before anything is kept, so a damaged file
    // leaves the store empty.
    std::vector<std::unique_ptr<TDataSetClass2>> categories;
    PercentStep(0, 0);
    if (progress)
        progress->Begin();
    for (std::size_t i = 0; i < n; ++i) {
        if (progress)
            progress->Step(PercentStep(std::int32_t(i), std::int32_t(n)));
        std::size_t block = GetU32(&bytes[2 + 4 * i]);
        // The comparison with the size comes before the subtraction, which would otherwise wrap
        // around for an offset past the end.
        if (block < tableEnd || block > bytes.size() || bytes.size() - block < BlockHead)  // rule 2
            return StoreResult::Damaged;
        auto category = std::make_unique<TDataSetClass2>();
        if (!category->Record.Decode(bytes.subspan(block).first<CategoryRecord::Size>()))  // rule 3
            return StoreResult::Damaged;
        std::size_t m = GetU16(&bytes[block + CategoryRecord::Size]);
        // Counts the whole records that fit in the rest instead of multiplying M: with 300 bytes
        // left, 300 / 130 = 2, so an M of 3 is refused. This is what keeps each subspan below
        // inside the bytes.
        if ((bytes.size() - block - BlockHead) / FileRecord::Size < m)  // rule 2
            return StoreResult::Damaged;
        for (std::size_t j = 0; j < m; ++j) {
            FileRecord record;
            if (!record.Decode(bytes.subspan(block + BlockHead + FileRecord::Size * j).first<FileRecord::Size>())
                || InstalledFileName(record.SourcePath).is_null())  // rules 3 and 4
                return StoreResult::Damaged;
            category->AddFile(TDataSetClass1(record));
        }
        categories.push_back(std::move(category));
    }
    // Reached only when every block has passed. AddCategory sorts here, so the store can end up
    // with fewer than N categories when names repeat.
    for (auto& category : categories)
        store.AddCategory(std::move(category));
    if (progress)
        progress->End();
    return StoreResult::Ok;
}

std::vector<std::uint8_t> WriteInstallDat(const TProjectStore& store)
{
    std::size_t n = std::size_t(store.CategoryCount());
    // The table gets its full size first, and each block is appended behind it. With two
    // categories, the first holding 3 files, the blocks start at 10 and at 10 + 152 + 390 = 552.
    std::vector<std::uint8_t> out(2 + 4 * n);
    PutU16(&out[0], std::uint16_t(n));
    for (std::size_t i = 0; i < n; ++i) {
        const TDataSetClass2& category = store.Category(int(i));
        std::size_t block = out.size();
        PutU32(&out[2 + 4 * i], std::uint32_t(block));
        // Growing the vector may move its bytes, so the block is kept as an offset and the spans
        // are made anew from the vector after this line.
        out.resize(block + BlockHead + FileRecord::Size * std::size_t(category.FileCount()));
        category.Record.Encode(std::span(out).subspan(block).first<CategoryRecord::Size>());
        PutU16(&out[block + CategoryRecord::Size], std::uint16_t(category.FileCount()));
        for (int j = 0; j < category.FileCount(); ++j) {
            FileRecord record;
            category.GetFile(j, record);
            record.Encode(std::span(out).subspan(block + BlockHead + FileRecord::Size * j).first<FileRecord::Size>());
        }
    }
    return out;
}

bool BackupFile(const string& path)
{
    PathParts parts = SplitPath(path);
    string backup = parts.drive + parts.directory + parts.name + ".bak";
    // An older backup that cannot be deleted ends the attempt before anything is copied.
    if (PathExists(backup) && !platform::RemoveFile(backup.c_str()))
        return false;
    return PathExists(path) && CopyFileWithTime(path, backup);
}
