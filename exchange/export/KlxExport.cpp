/*
 * Builds a new document under an unused side name in the target's directory, using a second data
 * manager: the layout is copied first, then the marked records are appended, then the set is
 * saved. Only after that data manager is gone are the files moved to the target's names, one
 * extension at a time. If saving or moving fails, what is left under the side name is deleted.
 */
#include "exchange/export/KlxExport.h"

#include "exchange/export/ExportValues.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"
#include "storage/lists/PrintData.h"
#include "storage/utils/FileUtils.h"

#include <string>
#include <cstdio>

namespace {

// The extensions of the files Save writes, the index before the data file
// (a new index beside an old data file is rebuilt on open, never trusted).
const char* const SetExtensions[] = {".KLI", ".CLC", ".RPT", ".PRN", ".CLP", ".FIL", ".DSK", ".KLX"};

string Companion(const string& path, const char* extension)
{
    string out;
    ReplaceExtension(path, out, extension);
    return out;
}

// A document name beside target that names no file of any set.
bool MakeSideName(const string& target, string& out)
{
    PathParts parts = SplitPath(target);
    for (int n = 0; n < 10000; ++n) {
        out = parts.drive + parts.directory + ("~KX" + std::to_string(n) + ".KLX").c_str();
        bool free = true;
        // The name counts as free only if none of the eight files exists, because RemoveSet later
        // deletes all eight names and must not hit files that belong to something else.
        for (const char* extension : SetExtensions)
            free = free && !FileExists(Companion(out, extension).c_str());
        if (free)
            return true;
    }
    return false;
}

// Copies the header and all layouts, then narrows InUse to the exported fields, so titles, types
// and decimals stay under their old field numbers.
void CopyLayout(TKLXFileDataManager& target, const TKLXFileDataManager& source, const std::vector<int>& fields)
{
    target.Head.Header = source.Head.Header;
    target.Head.Layouts = source.Head.Layouts;
    for (KLXFieldInfoStruct& layout : target.Head.Layouts)
        layout.InUse = 0;
    for (int f : fields)
        target.Head.Layouts[std::size_t(f)].InUse = 1;
    const KLXFieldInfoStruct* layouts[KLXFieldCount];
    for (std::size_t i = 0; i < KLXFieldCount; ++i)
        layouts[i] = &target.Head.Layouts[i];
    std::int16_t first = FindFirstUsedField(layouts, KLXFieldCount);
    // A sort key may name a field that is not exported; it is moved to the first used one. With
    // fields 3 and 5 exported, key 2 becomes 3 and key 5 stays. Without any used field the key
    // becomes 0.
    for (std::uint16_t& key : target.Head.Header.SortOrder.field) {
        std::uint16_t field = key < KLXFieldCount ? key : 0;
        if (!target.Head.Layouts[field].IsUsed())
            key = std::uint16_t(first < 0 ? 0 : first);
    }
    // Comes last, after the InUse flags have their final state.
    target.CollectUsedFields();
}

bool PutSetInPlace(const string& side, const string& target)
{
    bool placed = true;
    for (const char* extension : SetExtensions) {
        string made = Companion(side, extension);
        // Save need not have made all eight files. ReplaceWith stands left of the &&, so the
        // remaining files are still tried after one has failed.
        if (FileExists(made.c_str()))
            placed = ReplaceWith(made.c_str(), Companion(target, extension).c_str()) && placed;
    }
    return placed;
}

void RemoveSet(const string& side)
{
    for (const char* extension : SetExtensions)
        std::remove(Companion(side, extension).c_str());
}

}  // namespace

KlxExportResult ExportKlxDocument(TKLXFileDataManager& source, const TPrintData& layout, const char* path)
{
    string target(path);
    if (TKLXFileDataManager::IsPathOpen(target))
        return KlxExportResult::AlreadyOpen;
    std::vector<int> fields = ActiveFieldsOf(layout);
    string side;
    if (!MakeSideName(target, side))
        return KlxExportResult::Failed;
    ExchangeBusy busy;
    std::int32_t appended = 0;
    bool saved = false;
    {
        // The inner block destroys the copy before its files are moved or removed below.
        TPlainDocumentOwner owner(side);
        TKLXFileDataManager copy(&owner);
        if (!copy.Open(side.c_str()))
            return KlxExportResult::Failed;
        CopyLayout(copy, source, fields);
        ForEachMarkedRecord(source, [&] {
            // All values are copied, active or not; which fields the copy uses was settled by
            // CopyLayout.
            for (std::size_t i = 0; i < KLXFieldCount; ++i)
                copy.Values[i] = source.Values[i];
            std::int32_t position = 0;
            if (copy.AppendRecord(position, false))
                ++appended;
        });
        // Also reached when records were marked but none could be read or appended. The copy is
        // closed before its files are deleted.
        if (copy.RecordCount() == 0 || fields.empty()) {
            copy.Close();
            RemoveSet(side);
            return KlxExportResult::Nothing;
        }
        saved = copy.Save();
    }
    if (saved && PutSetInPlace(side, target))
        return KlxExportResult::Written;
    RemoveSet(side);
    return KlxExportResult::Failed;
}
