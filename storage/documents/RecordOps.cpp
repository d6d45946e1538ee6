// The record operations of the data manager: appending, reading, updating
// and deleting records, their selection marks, and reorganising the file.
#include "storage/documents/DataManager.h"

#include "storage/text/StoredForms.h"
#include "support/ByteOrder.h"
#include "storage/utils/FileLookup.h"
#include "storage/utils/FileUtilsPlatform.h"
#include "storage/utils/Host.h"
#include "storage/utils/RadixSort.h"
#include "storage/utils/ResString.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>
#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif


namespace {

constexpr std::uint16_t DuplicateRecordId = 2723;  // "Doppelter Datensatz!"
constexpr std::uint16_t DamagedRecordsId = 5300;   // how many records a reorganisation could not carry whole
constexpr std::size_t TableSize = 4 * (KLXFieldCount + 1);
constexpr std::size_t RecordHeadSize = KLXTagSize + 2 + TableSize;
// Every stored value takes at least this much: two empty counted strings
// and the picture flag. An emptied value fits any old one.
constexpr std::int32_t EmptyValueSize = 5;
// Most values are empty: a run of them goes out as one piece of zeros.
constexpr std::uint8_t Empties[EmptyValueSize * KLXFieldCount] = {};
// The blocks of the batches and of a reorganisation hold 16 times
// the record buffer's size, at most 1 MB unless the record buffer is
// larger: the system takes a write of many pages in large pieces of
// memory, far faster per byte than writes of a few pages.
std::int32_t BatchBlockSize(std::int32_t recordBuffer)
{
    const std::int64_t size = recordBuffer;
    return std::int32_t(std::max(size, std::min(size * 16, std::int64_t(1) << 20)));
}

// The fields 0 .. count - 1 as a set.
constexpr std::uint64_t FieldsBelow(int count) { return count >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << count) - 1; }

// The sort order's key fields as a set.
std::uint64_t KeyFields(const KLXSortOrder& order)
{
    std::uint64_t keys = 0;
    for (const std::uint16_t field : order.field)
        keys |= field < KLXFieldCount ? std::uint64_t(1) << field : 0;
    return keys;
}

// The index, empty, built in bulk of every element the runs hold.
bool BuildOfRuns(KLXSortIndex& index, KLXSortRuns& runs)
{
    return index.BeginBulk() && runs.Merge([&index](const KLXSortStruct& e) { return index.AppendInOrder(e); }) &&
           index.EndBulk();
}

} // namespace

// Takes back a record that was not written whole: the file ends at length
// again. Shortening a file needs no free space; the view goes first, as no
// mapped part may lie past the end.
bool TKLXFileDataManager::CutFile(TFile& file, std::int64_t length)
{
    view_.Reset();
#ifdef _WIN32
    int fd = _open(file.Path().c_str(), _O_RDWR | _O_BINARY);
    bool cut = fd >= 0 && _chsize_s(fd, length) == 0;
    if (fd >= 0)
        _close(fd);
#else
    bool cut = truncate(file.Path().c_str(), off_t(length)) == 0;
#endif
    file.ClearError();
    return file.Seek(length) && cut;
}

// ---- elements

KLXSortStruct TKLXFileDataManager::MakeElement() const
{
    return MakeSortStruct(Head.Header.SortOrder, [this](int field) {
        return KLXSortField{std::int16_t(Head.Layouts[field].Type), Values[field].Text.c_str(),
                            Values[field].Name.c_str()};
    });
}

bool TKLXFileDataManager::ElementAt(std::int32_t position, KLXSortStruct& element)
{
    SettleAppends();
    return index_ && position >= 0 && index_->Read(position, element) && element.filePos != -1;
}

bool TKLXFileDataManager::OffsetOf(std::int32_t positionOrOffset, bool byOffset, std::int64_t& offset)
{
    // A record of the batch is read as it went out; an offset may be one
    // of a version the batch replaces.
    SettleAppends();
    if (byOffset)
        SettleUpdates();
    else if (IsHeld(positionOrOffset))
        CompleteWaiting();
    if (byOffset) {
        offset = positionOrOffset;
        return positionOrOffset >= 0;
    }
    std::int32_t filePos = -1;
    if (!index_ || !index_->ReadFilePos(positionOrOffset, filePos) || filePos == -1)
        return false;
    offset = filePos;
    return true;
}

// ---- writing

// The whole record goes through the buffer, the table filled in there
// before it goes out, so that a record that fits the block costs one write.
// A record that outgrew the block has its start in the file already: its
// table is written there, and the file positioned at its end again.
bool TKLXFileDataManager::PutRecord(TReadWriteCache& buffer, TFile& file, std::int64_t offset,
                                    const KeptValues* kept)
{
    // Records are reached by 32-bit file offsets: the file ends below 2 GB.
    if (offset < 0 || offset > INT32_MAX - std::int64_t(RecordHeadSize))
        return false;
    const std::uint8_t* old =
        kept ? view_.At(paths_[DataWorkPath], kept->head->ValueStart, kept->head->ValueLength()) : nullptr;
    if (kept && !old)
        return false;
    const std::int64_t valueStart = offset + std::int64_t(RecordHeadSize);
    // Where the record starts in the block; the writes before went in order.
    const std::int32_t inBlock = buffer.PassThrough() ? -1 : buffer.Pending();
    // Marker, deleted flag 0 and the table as a placeholder.
    std::uint8_t head[RecordHeadSize] = {};
    std::memcpy(head, KLXTag, KLXTagSize);
    bool ok = buffer.Write(head, RecordHeadSize) == std::int32_t(RecordHeadSize);
    std::int32_t table[KLXFieldCount + 1];
    for (int i = 0; ok && i < KLXFieldCount;) {
        const std::int32_t at = std::int32_t(buffer.Offset() - valueStart);
        int run = 0;
        // Kept values that lie together in the old version go as one piece.
        if (kept && (kept->fields >> i & 1)) {
            const std::int32_t start = kept->head->Table[i];
            std::int32_t length = 0;
            for (; i + run < KLXFieldCount && (kept->fields >> (i + run) & 1) &&
                   kept->head->Table[i + run] == start + length;
                 ++run) {
                table[i + run] = at + length;
                length += kept->length[i + run];
            }
            ok = buffer.Write(old + start, length) == length;
            i += run;
            continue;
        }
        while (i + run < KLXFieldCount && Values[i + run].IsEmpty()) {
            table[i + run] = at + run * EmptyValueSize;
            ++run;
        }
        if (run > 0) {
            ok = buffer.Write(Empties, run * EmptyValueSize) == run * EmptyValueSize;
            i += run;
            continue;
        }
        table[i] = at;
        ok = Values[i].WriteValue(buffer, Head.Layouts[i]);
        ++i;
    }
    const std::int64_t end = buffer.Offset();
    if (!ok || end < valueStart || end > INT32_MAX)
        return false;
    table[KLXFieldCount] = std::int32_t(end - valueStart);
    std::uint8_t* const tableBytes = head + KLXTagSize + 2;
    for (int i = 0; i <= KLXFieldCount; ++i)
        PutU32(tableBytes + 4 * i, std::uint32_t(table[i]));
    return (inBlock >= 0 && buffer.Overwrite(inBlock + KLXTagSize + 2, tableBytes, std::int32_t(TableSize))) ||
           (file.Seek(offset + KLXTagSize + 2) && file.Write(tableBytes, TableSize) == TableSize &&
            file.Seek(end));
}

bool TKLXFileDataManager::WriteRecordAtEnd(TFile& file, std::int64_t& offset, const KeptValues* kept)
{
    file.ClearError();
    offset = file.SeekTo(0, TFile::End);
    if (offset < 0)
        return false;
    RecordBuffer.BeginWrite(&file);
    bool ok = PutRecord(RecordBuffer, file, offset, kept);
    ok = RecordBuffer.EndWrite() && ok && !file.Error();
    if (!ok)
        CutFile(file, offset);
    return ok;
}

bool TKLXFileDataManager::AppendTo(TFile& file, KLXSortIndex& index, std::int32_t& position)
{
    KLXSortStruct element = MakeElement();
    std::int64_t offset = 0;
    if (!WriteRecordAtEnd(file, offset))
        return false;
    element.filePos = std::int32_t(offset);
    if (index.Insert(element, position))
        return true;
    CutFile(file, offset);
    return false;
}

bool TKLXFileDataManager::WouldRefuseDuplicate(std::int32_t ignore)
{
    if (Head.Header.AllowDuplicates || !index_)
        return false;
    // Records waiting for a bulk build are looked for in the index.
    if (runs_)
        SettleAppends();
    KLXSortStruct element = MakeElement();
    // The records of a batch of appends have no position to ignore.
    if (std::any_of(appended_.begin(), appended_.end(),
                    [&element](const KLXSortStruct& held) { return KeysEqual(element, held); }))
        return true;
    KLXSortStruct found;
    std::int32_t position = -1;
    if (!index_->Find(element, found, position))
        return false;
    if (position != ignore)
        return true;
    // Equal keys stand together: another one is next to the ignored one.
    KLXSortStruct next;
    return (position > 0 && index_->Read(position - 1, next) && KeysEqual(element, next)) ||
           (index_->Read(position + 1, next) && KeysEqual(element, next));
}

TKLXFileDataManager::AppendResult TKLXFileDataManager::AppendRecordEx(std::int32_t& position, bool normalise)
{
    if (!data_ || !index_ || (appends_ && appendsFailed_))
        return AppendResult::Failed;
    SettleUpdates();
    if (normalise) {
        for (int i = 0; i < KLXFieldCount; ++i) {
            string unused;
            Values[i].Normalize(unused, true, Head.Layouts[i]);
        }
    }
    if (WouldRefuseDuplicate()) {
        TheHost().SetStatusText(LoadResString(DuplicateRecordId).c_str());
        return AppendResult::Duplicate;
    }
    position = -1;
    const bool appended = appends_ ? QueueAppend() : AppendTo(*data_, *index_, position);
    return appended ? AppendResult::Appended : AppendResult::Failed;
}

// ---- batches of appends and of updates

std::unique_ptr<TReadWriteCache> TKLXFileDataManager::NewBatchBlock() const
{
    auto block = std::make_unique<TReadWriteCache>(BatchBlockSize(RecordBuffer.Size()));
    block->SetWriteBehind(RecordBuffer.WriteBehind());
    return block;
}

bool TKLXFileDataManager::StartBatchWrite(TReadWriteCache& block)
{
    data_->ClearError();
    if (data_->SeekTo(0, TFile::End) < 0)
        return false;
    block.BeginWrite(data_.get());
    return true;
}

bool TKLXFileDataManager::PutInBatch(TReadWriteCache& block, std::int64_t first, const KeptValues* kept,
                                     std::int64_t& offset)
{
    offset = block.Offset();
    TFile& file = *block.GetFile();
    if (offset >= 0 && PutRecord(block, file, offset, kept) && !block.Failed() && !file.Error())
        return true;
    if (const std::int64_t from = first >= 0 ? first : offset; from >= 0)
        CutFile(*data_, from);
    return false;
}

// ---- the batch of appends

void TKLXFileDataManager::BeginAppends()
{
    if (appends_)
        return;
    appends_ = NewBatchBlock();
    appendsFailed_ = false;
    string scratch;
    if (index_ && index_->Count() == 0 && !index_->NeedsRebuild() && Head.Header.AllowDuplicates &&
        MakeTempFileName(scratch))
        runs_ = std::make_unique<KLXSortRuns>(scratch);
}

bool TKLXFileDataManager::EndAppends()
{
    SettleAppends();
    const bool ok = !appendsFailed_;
    appends_.reset();
    appendsFailed_ = false;
    return ok;
}

void TKLXFileDataManager::SettleAppends()
{
    if (!appended_.empty())
        FlushAppends();
    if (runs_)
        BuildIndexOfRuns();
}

// The new record goes into the batch's block; a write is under way there
// exactly while the batch holds appends. A record that cannot be put there
// takes the whole batch back with it.
bool TKLXFileDataManager::QueueAppend()
{
    if (appends_->Pending() > appends_->Size() / 2 && !FlushAppends())
        return false;
    if (appended_.empty() && !StartBatchWrite(*appends_))
        return false;
    KLXSortStruct element = MakeElement();
    std::int64_t offset = -1;
    if (!PutInBatch(*appends_, appended_.empty() ? -1 : appended_.front().filePos, nullptr, offset)) {
        appended_.clear();
        appendsFailed_ = true;
        return false;
    }
    element.filePos = std::int32_t(offset);
    appended_.push_back(element);
    // A record that outgrew the block went to the file itself: nothing is
    // gained by waiting.
    return !appends_->PassThrough() || FlushAppends();
}

// The block goes out; then the index, or the runs it is to be built of,
// learns of each record, in the order appended. From the first it cannot
// take, the file is cut back: that record and those after it are taken
// back.
bool TKLXFileDataManager::FlushAppends()
{
    std::size_t done = 0;
    std::int32_t position = -1;
    if (runs_ && runs_->Count() == 0)
        runsFirst_ = appended_.front().filePos;
    const auto take = [&](const KLXSortStruct& element) {
        return runs_ ? runs_->Add(element) : index_->Insert(element, position);
    };
    if (appends_->EndWrite() && !data_->Error())
        while (done < appended_.size() && take(appended_[done]))
            ++done;
    const bool all = done == appended_.size();
    if (!all) {
        CutFile(*data_, appended_[done].filePos);
        appendsFailed_ = true;
    }
    appended_.clear();
    return all;
}

// The index, empty since the batch began, is built of the runs at once;
// when it cannot be, it is empty again and every record it was to hold is
// taken back.
void TKLXFileDataManager::BuildIndexOfRuns()
{
    const std::unique_ptr<KLXSortRuns> runs = std::move(runs_);
    if (runs->Count() == 0 || BuildOfRuns(*index_, *runs))
        return;
    StartIndexAnew(*index_, paths_[IndexWorkPath]);
    CutFile(*data_, runsFirst_);
    appendsFailed_ = true;
}

bool TKLXFileDataManager::StartIndexAnew(KLXSortIndex& index, const string& path)
{
    index.Close();
    if (!index.Open(path.c_str(), 2))
        return false;
    index.SetBudget(Head.Header.IndexBudget);
    return true;
}

bool TKLXFileDataManager::AppendRecord(std::int32_t& position, bool normalise)
{
    return AppendRecordEx(position, normalise) != AppendResult::Failed;
}

// Only a record's own flag is ever written: the offset must start one.
bool TKLXFileDataManager::StartsRecord(std::int64_t offset)
{
    std::uint8_t read[KLXTagSize];
    const std::uint8_t* marker = view_.At(paths_[DataWorkPath], offset, KLXTagSize);
    data_->ClearError();
    if (!marker && (!data_->Seek(offset) || data_->Read(read, KLXTagSize) != KLXTagSize))
        return false;
    marker = marker ? marker : read;
    return IsCurrentTag(marker) || IsPreviousTag(marker);
}

// The flag is put in place through the view where it can: the record it
// belongs to went through the file whole before.
bool TKLXFileDataManager::PutDeletedFlag(std::int64_t offset, std::uint16_t deleted)
{
    if (std::uint8_t* mapped = view_.WritableAt(paths_[DataWorkPath], offset + KLXTagSize, 2)) {
        PutU16(mapped, deleted);
        return true;
    }
    data_->ClearError();
    return data_->Seek(offset + KLXTagSize) && WriteU16(deleted, *data_) && !data_->Error();
}

bool TKLXFileDataManager::MarkDeleted(std::int64_t offset, std::uint16_t deleted)
{
    return StartsRecord(offset) && PutDeletedFlag(offset, deleted);
}

bool TKLXFileDataManager::DeleteRecord(std::int32_t position)
{
    SettleUpdates();
    KLXSortStruct element;
    if (!ElementAt(position, element) || !MarkDeleted(element.filePos, 1))
        return false;
    RecordsRemoved = 1;
    return index_->Remove(position, nullptr);
}

bool TKLXFileDataManager::UpdateRecord(std::int32_t position)
{
    KLXSortStruct element;
    return StartUpdate(position, element) && WriteUpdate(position, element, nullptr);
}

// A batch takes the version the head was read from for the one at
// position, which saves reading the element: the batch checks that when it
// completes the update.
TKLXFileDataManager::KeepResult TKLXFileDataManager::UpdateRecordKeeping(std::int32_t position,
                                                                          const KLXRecordHead& head,
                                                                          std::uint64_t changed)
{
    KLXSortStruct element;
    if (updates_ && !updatesFailed_ && !IsHeld(position) && position >= 0 && index_ && position < index_->Count())
        element.filePos = std::int32_t(head.ValueStart - std::int64_t(RecordHeadSize));
    else if (!StartUpdate(position, element))
        return KeepResult::Failed;
    KeptValues kept;
    if (!FindKeptValues(element.filePos, head, changed, kept))
        return KeepResult::NotKept;
    return WriteUpdate(position, element, &kept) ? KeepResult::Written : KeepResult::Failed;
}

// A value is kept when writing what a whole read gives of it repeats its
// stored form; a field not in use is written emptied, so its stored form
// must be the empty one.
bool TKLXFileDataManager::FindKeptValues(std::int32_t old, const KLXRecordHead& head, std::uint64_t changed,
                                         KeptValues& kept)
{
    if (head.FieldCount != KLXFieldCount || head.ValueStart != std::int64_t(old) + std::int64_t(RecordHeadSize))
        return false;
    const std::uint8_t* bytes = view_.At(paths_[DataWorkPath], head.ValueStart, head.ValueLength());
    if (!bytes)
        return false;
    kept.head = &head;
    kept.fields = ~changed;
    const std::uint64_t unused = ~UsedFieldSet();
    for (int i = 0; i < KLXFieldCount; ++i) {
        const std::int32_t at = head.Table[i];
        const std::int32_t available = head.ValueLength() - at;
        if (changed >> i & 1)
            continue;
        if (!(unused >> i & 1)) {
            kept.length[i] = RewrittenAsStored(bytes + at, available, Head.Layouts[i]);
            if (kept.length[i] == 0)
                return false;
            continue;
        }
        // Empty values of fields not in use lie one after the other.
        int run = 1;
        while (i + run < KLXFieldCount && ((unused & ~changed) >> (i + run) & 1) &&
               head.Table[i + run] == at + run * EmptyValueSize)
            ++run;
        const std::int32_t length = run * EmptyValueSize;
        if (available < length || std::memcmp(bytes + at, Empties, std::size_t(length)) != 0)
            return false;
        std::fill_n(kept.length + i, run, EmptyValueSize);
        i += run - 1;
    }
    return true;
}

bool TKLXFileDataManager::StartUpdate(std::int32_t position, KLXSortStruct& element)
{
    // A second update of a record in the batch starts from the first.
    if (IsHeld(position))
        CompleteWaiting();
    return !(updates_ && updatesFailed_) && ElementAt(position, element);
}

bool TKLXFileDataManager::WriteUpdate(std::int32_t position, KLXSortStruct& element, const KeptValues* kept)
{
    if (updates_)
        return QueueUpdate(position, element.filePos, kept);
    std::int64_t offset = 0;
    if (!WriteRecordAtEnd(*data_, offset, kept))
        return false;
    const std::int32_t old = element.filePos;
    if (!MarkDeleted(old, 1)) {
        CutFile(*data_, offset);
        return false;
    }
    element.filePos = std::int32_t(offset);
    if (index_->Replace(position, element))
        return true;
    MarkDeleted(old, 0);
    CutFile(*data_, offset);
    return false;
}

// ---- the batch of updates

void TKLXFileDataManager::BeginUpdates()
{
    if (updates_)
        return;
    updates_ = std::make_unique<TBackgroundWriter>(paths_[DataWorkPath], BatchBlockSize(RecordBuffer.Size()),
                                                   RecordBuffer.WriteBehind());
    // Without handles of its own on the file the batch refuses every update.
    updatesFailed_ = !updates_->IsValid();
}

bool TKLXFileDataManager::EndUpdates()
{
    SettleUpdates();
    const bool ok = !updatesFailed_;
    updates_.reset();
    updatesFailed_ = false;
    std::vector<PendingUpdate>().swap(waiting_);
    std::vector<bool>().swap(held_);
    return ok;
}

bool TKLXFileDataManager::IsHeld(std::int32_t position) const
{
    return position >= 0 && std::size_t(position) < held_.size() && held_[std::size_t(position)];
}

void TKLXFileDataManager::Release(Updates first, Updates last)
{
    for (; first != last; ++first)
        held_[std::size_t(first->position)] = false;
}

void TKLXFileDataManager::Drop(std::vector<PendingUpdate>& updates)
{
    Release(updates.begin(), updates.end());
    updates.clear();
}

void TKLXFileDataManager::SettleUpdates()
{
    CompleteWaiting();
    SetWaitingMarks();
}

void TKLXFileDataManager::CompleteWaiting()
{
    FlushUpdates();
    if (!CompleteUpdates(waiting_))
        updatesFailed_ = true;
    waiting_.clear();
}

// The old versions lie all over the file; the first write to each page of
// the view is costly, and a write through the file far less so: marks in
// file order, those within MarkSpan bytes of the first going out as one
// write (rule 4).
void TKLXFileDataManager::SetWaitingMarks()
{
    if (marks_.empty())
        return;
    SortByKey(marks_, [](std::int32_t offset) { return std::uint32_t(offset); });
    // In file order, the check that each offset starts a record reads the
    // file from front to back.
    const auto records = std::remove_if(marks_.begin(), marks_.end(), [this](std::int32_t at) { return !StartsRecord(at); });
    bool all = records == marks_.end();
    marks_.erase(records, marks_.end());
    std::vector<std::uint8_t> span;
    for (auto first = marks_.begin(); first != marks_.end();) {
        auto last = first + 1;
        while (last != marks_.end() && std::int64_t(*last) - *first <= MarkSpan - 2)
            ++last;
        all = PutDeletedFlags(&*first, std::size_t(last - first), span) && all;
        first = last;
    }
    marks_.clear();
    marks_.shrink_to_fit();
    updatesFailed_ = updatesFailed_ || !all;
}

// The bytes from the first flag to the last as the view holds them, the
// flags set, written through the file; where the view does not hold them
// or that write fails, each flag as PutDeletedFlag puts it. Every byte is
// old or new whenever a write stops.
bool TKLXFileDataManager::PutDeletedFlags(const std::int32_t* offsets, std::size_t count,
                                          std::vector<std::uint8_t>& span)
{
    const std::int64_t first = std::int64_t(offsets[0]) + KLXTagSize;
    const std::int64_t length = std::int64_t(offsets[count - 1]) + KLXTagSize + 2 - first;
    const std::uint8_t* held = count > 1 ? view_.At(paths_[DataWorkPath], first, length) : nullptr;
    if (held) {
        span.assign(held, held + length);
        for (std::size_t k = 0; k < count; ++k)
            PutU16(span.data() + (std::int64_t(offsets[k]) + KLXTagSize - first), 1);
        data_->ClearError();
        if (data_->Seek(first) && data_->Write(span.data(), span.size()) == span.size() && !data_->Error())
            return true;
    }
    bool all = true;
    for (std::size_t k = 0; k < count; ++k)
        all = PutDeletedFlag(offsets[k], 1) && all;
    return all;
}

// The new version goes into the filling block; a write is under way there
// exactly while the batch holds updates there. A record that cannot be put
// there takes the whole block back with it.
bool TKLXFileDataManager::QueueUpdate(std::int32_t position, std::int32_t old, const KeptValues* kept)
{
    if (updates_->Filling().Pending() > updates_->Filling().Size() / 2 && !SendUpdates())
        return false;
    try {
        if (held_.size() <= std::size_t(position))
            held_.resize(std::max(std::size_t(position) + 1, std::size_t(RecordCount())));
        pending_.reserve(pending_.size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (pending_.empty() && !BeginUpdateBlock())
        return false;
    TReadWriteCache& block = updates_->Filling();
    std::int64_t offset = -1;
    if (!PutInBatch(block, pending_.empty() ? -1 : pending_.front().offset, kept, offset)) {
        Drop(pending_);
        updatesFailed_ = true;
        return false;
    }
    pending_.push_back({position, old, std::int32_t(offset)});
    held_[std::size_t(position)] = true;
    return !block.PassThrough() || FlushUpdates();
}

// The filling block's write begins at the end of the file, or where the
// block on its way will end it.
bool TKLXFileDataManager::BeginUpdateBlock()
{
    data_->ClearError();
    const std::int64_t at = updates_->Sending() ? updates_->SentEnd() : data_->SeekTo(0, TFile::End);
    return at >= 0 && updates_->Begin(at);
}

// The filling block goes on its way once the one before it arrived.
bool TKLXFileDataManager::SendUpdates()
{
    if (!ReceiveUpdates())
        return false;
    if (pending_.empty())
        return true;
    sent_.swap(pending_);
    return updates_->Send();
}

// The block on its way arrives, and its updates wait for their elements.
// One that did not go out whole is cut off again with the filling block
// after it: their updates keep their old versions.
bool TKLXFileDataManager::ReceiveUpdates()
{
    if (!updates_ || !updates_->Sending())
        return true;
    if (updates_->Wait()) {
        const bool waiting = WaitForElements(sent_);
        sent_.clear();
        return waiting;
    }
    CutFile(*data_, sent_.front().offset);
    Drop(sent_);
    Drop(pending_);
    updatesFailed_ = true;
    return false;
}

bool TKLXFileDataManager::FlushUpdates()
{
    return SendUpdates() && ReceiveUpdates();
}

bool TKLXFileDataManager::WaitForElements(std::vector<PendingUpdate>& batch)
{
    try {
        waiting_.insert(waiting_.end(), batch.begin(), batch.end());
        return true;
    } catch (const std::bad_alloc&) {
        // Without room to wait, what waits is completed now, and the batch.
        const bool waited = CompleteUpdates(waiting_);
        waiting_.clear();
        return CompleteUpdates(batch) && waited;
    }
}

// In position order, one walk over the index points every element at its
// new version (a calculation in file order makes its updates all over the
// index). From the first that cannot be, each update is taken back: its
// new version is marked deleted and its element keeps the old one.
bool TKLXFileDataManager::CompleteUpdates(std::vector<PendingUpdate>& updates)
{
    if (updates.empty())
        return true;
    const auto before = [](const PendingUpdate& a, const PendingUpdate& b) { return a.position < b.position; };
    if (!std::is_sorted(updates.begin(), updates.end(), before))
        SortByKey(updates, [](const PendingUpdate& update) { return std::uint32_t(update.position); });
    // Each old version is checked to start a record when its mark goes out.
    const std::size_t waiting = marks_.size();
    std::size_t done = 0;
    if (RoomForMarks(updates.size()))
        done = index_->MovePlacesInOrder(updates, [&](std::size_t k) {
            marks_.push_back(updates[k].old);
            return true;
        });
    // Old versions whose elements could not be changed stay live.
    marks_.resize(waiting + done);
    const Updates completed = updates.begin() + std::ptrdiff_t(done);
    Release(updates.begin(), completed);
    TakeBack(completed, updates.end());
    return done == updates.size();
}

// The new versions of updates that went out but are not to be completed
// wait to be marked deleted with the old versions, or are marked now.
void TKLXFileDataManager::TakeBack(Updates first, Updates last)
{
    Release(first, last);
    const bool room = RoomForMarks(std::size_t(last - first));
    for (; first != last; ++first) {
        if (room)
            marks_.push_back(first->offset);
        else if (!MarkDeleted(first->offset, 1))
            updatesFailed_ = true;
    }
}

bool TKLXFileDataManager::RoomForMarks(std::size_t count)
{
    try {
        if (marks_.capacity() < marks_.size() + count)
            marks_.reserve(std::max(2 * marks_.capacity(), marks_.size() + count));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void TKLXFileDataManager::TakeBackUpdatesFrom(std::int32_t position)
{
    if (!updates_)
        return;
    FlushUpdates();
    const auto kept = std::partition(waiting_.begin(), waiting_.end(),
                                     [position](const PendingUpdate& update) { return update.position < position; });
    TakeBack(kept, waiting_.end());
    waiting_.erase(kept, waiting_.end());
}

// ---- reading

namespace {

// The head of the record at offset from a view and where its values start
// there, or null: bytes are its first bytes, extend(bytes, count) gives
// its first count (null when the view cannot), length() what the view
// holds.
template <class Extend, class Length>
const std::uint8_t* RecordInView(const std::uint8_t* bytes, std::int64_t offset, Extend extend, Length length,
                                 KLXRecordHead& head)
{
    const std::size_t size = bytes ? RecordHeadSizeFor(bytes) : 0;
    bytes = size ? extend(bytes, std::int64_t(size)) : nullptr;
    if (!bytes)
        return nullptr;
    const std::int32_t values = std::int32_t(GetU32(bytes + size - 4));
    bytes = values >= 0 ? extend(bytes, std::int64_t(size) + values) : nullptr;
    if (!bytes || !DecodeRecordHead(bytes, offset, length() - offset - std::int64_t(size), head))
        return nullptr;
    return bytes + size;
}

} // namespace

const std::uint8_t* TKLXFileDataManager::MappedRecord(std::int64_t offset, KLXRecordHead& head)
{
    const string& path = paths_[DataWorkPath];
    // What the view holds already needs no further call.
    const auto extend = [&](const std::uint8_t* bytes, std::int64_t count) {
        return offset + count <= view_.Length() ? bytes : view_.At(path, offset, count);
    };
    return RecordInView(view_.At(path, offset, KLXTagSize), offset, extend, [this] { return view_.Length(); }, head);
}

bool TKLXFileDataManager::HeadAt(std::int64_t offset, KLXRecordHead& head, const std::uint8_t*& values)
{
    values = data_ ? MappedRecord(offset, head) : nullptr;
    if (values)
        return true;
    if (!data_)
        return false;
    data_->ClearError();
    return data_->Seek(offset) && ReadRecordHead(*data_, head);
}

bool TKLXFileDataManager::ReadHead(std::int64_t offset, KLXRecordHead& head, const std::uint8_t*& values)
{
    return HeadAt(offset, head, values) && head.Deleted == 0;
}

bool TKLXFileDataManager::BeginValueRead(TFile& file, const std::uint8_t* bytes, std::int64_t at,
                                         std::int32_t count)
{
    if (bytes && RecordBuffer.BeginReadFrom(bytes, count, &file, at))
        return true;
    file.ClearError();
    RecordBuffer.BeginRead(count, file.Seek(at) ? &file : nullptr);
    return !RecordBuffer.Failed();
}

bool TKLXFileDataManager::ReadValue(const KLXRecordHead& head, int i, KLXFieldData& value)
{
    return RecordBuffer.Seek(std::int32_t(head.ValueStart), head.Table[i]) >= 0 &&
           value.ReadValue(RecordBuffer, Head.Layouts[i], true, paths_[DataFilePath].c_str());
}

bool TKLXFileDataManager::ReadValues(TFile& file, const KLXRecordHead& head, const std::uint8_t* bytes,
                                     std::array<KLXFieldData, KLXFieldCount>& values, std::uint64_t fields)
{
    bool ok = BeginValueRead(file, bytes, head.ValueStart, head.ValueLength());
    for (std::uint64_t rest = fields & FieldsBelow(head.FieldCount); ok && rest; rest &= rest - 1) {
        const int i = std::countr_zero(rest);
        if (Head.Layouts[i].IsUsed())
            ok = ReadValue(head, i, values[i]);
    }
    RecordBuffer.EndRead();
    return ok && !RecordBuffer.Failed();
}

// The values just read into scratch_ become the current ones; a value not
// in use is emptied. A record of the previous version leaves values 32 ..
// 63 as they were.
void TKLXFileDataManager::TakeValues(const KLXRecordHead& head, std::uint64_t fields)
{
    for (std::uint64_t rest = fields & FieldsBelow(head.FieldCount); rest; rest &= rest - 1) {
        const int i = std::countr_zero(rest);
        if (Head.Layouts[i].IsUsed())
            swap(Values[i], scratch_[i]);
        else if (!Values[i].IsEmpty())
            Values[i].Clear();
    }
}

// Records read one position after the other (a search, a calculation, a
// list) are fetched from memory some positions ahead, so that the wait for
// one overlaps the work on those before it.
void TKLXFileDataManager::ReadAhead(std::int32_t position)
{
    const bool inOrder = position == lastPosition_ + 1;
    lastPosition_ = position;
    std::int32_t filePos = -1;
    if (inOrder && index_->ReadFilePos(position + ReadAheadDistance, filePos))
        PrefetchRecord(filePos);
}

void TKLXFileDataManager::PrefetchRecord(std::int64_t offset)
{
    constexpr std::int64_t Bytes = 640;
    if (offset >= 0)
        view_.Prefetch(offset, Bytes);
}

bool TKLXFileDataManager::ReadRecord(std::int32_t positionOrOffset, bool byOffset)
{
    std::int64_t offset = 0;
    if (!OffsetOf(positionOrOffset, byOffset, offset) || !ReadRecordFrom(offset))
        return false;
    if (!byOffset)
        ReadAhead(positionOrOffset);
    return true;
}

bool TKLXFileDataManager::ReadRecordAt(std::int32_t position, std::int32_t offset)
{
    return SettleFor(position) && offset >= 0 && ReadRecordFrom(offset);
}

bool TKLXFileDataManager::ReadRecordFrom(std::int64_t offset)
{
    KLXRecordHead head;
    const std::uint8_t* bytes = nullptr;
    if (!ReadHead(offset, head, bytes) || !ReadValues(*data_, head, bytes, scratch_))
        return false;
    TakeValues(head, AllFields);
    return true;
}

// The element's offset is the record's current version unless the batch of
// updates holds the record; no other update's old version waits there.
bool TKLXFileDataManager::SettleFor(std::int32_t position)
{
    SettleAppends();
    if (IsHeld(position))
        SettleUpdates();
    return data_ != nullptr;
}

std::uint64_t TKLXFileDataManager::UsedFieldSet() const
{
    std::uint64_t used = 0;
    for (int i = 0; i < KLXFieldCount; ++i)
        used |= std::uint64_t(Head.Layouts[i].IsUsed()) << i;
    return used;
}

bool TKLXFileDataManager::LocateRecord(std::int32_t positionOrOffset, bool byOffset, std::uint64_t used,
                                       KLXRecordHead& head)
{
    std::int64_t offset = 0;
    if (!OffsetOf(positionOrOffset, byOffset, offset) || !LocateFrom(offset, used, head))
        return false;
    if (!byOffset)
        ReadAhead(positionOrOffset);
    return true;
}

bool TKLXFileDataManager::LocateRecordAt(std::int32_t position, std::int32_t offset, std::uint64_t used,
                                         KLXRecordHead& head)
{
    return SettleFor(position) && offset >= 0 && LocateFrom(offset, used, head);
}

bool TKLXFileDataManager::LocateFrom(std::int64_t offset, std::uint64_t used, KLXRecordHead& head)
{
    const std::uint8_t* bytes = nullptr;
    return ReadHead(offset, head, bytes) && bytes && ValuesFit(head, bytes, used);
}

bool TKLXFileDataManager::PlacesInFileOrder(std::vector<std::uint64_t>& places, const KLXSortIndex::PlaceVisit& visit)
{
    SettleAppends();
    SettleUpdates();
    places.clear();
    if (!index_)
        return false;
    places.reserve(std::size_t(index_->Count()));
    const bool walked = index_->ReadPlaces([&](std::int32_t p, std::int32_t filePos, std::uint8_t selected) {
        if (filePos >= 0)
            places.push_back(std::uint64_t(std::uint32_t(filePos)) << 32 | std::uint32_t(p));
        visit(p, filePos, selected);
    });
    if (!walked)
        return false;
    SortByKey(places, [](std::uint64_t place) { return std::uint32_t(place >> 32); });
    return true;
}

bool TKLXFileDataManager::ValuesFit(const KLXRecordHead& head, const std::uint8_t* bytes, std::uint64_t used) const
{
    if (!RecordBuffer.BuffersRead(head.ValueLength()))
        return false;
    for (std::uint64_t rest = used & FieldsBelow(head.FieldCount); rest; rest &= rest - 1) {
        const std::int32_t at = head.Table[std::countr_zero(rest)];
        if (!StoredFormFits(bytes + at, head.ValueLength() - at))
            return false;
    }
    return true;
}

bool TKLXFileDataManager::HoldRecords()
{
    // Reads by offset follow: they see every old version deleted.
    SettleUpdates();
    return data_ && view_.At(paths_[DataWorkPath], 0, data_->Length());
}

bool TKLXFileDataManager::LocateHeldRecord(std::int32_t offset, std::uint64_t used, KLXRecordHead& head) const
{
    if (!pending_.empty() || !sent_.empty() || !waiting_.empty() || !marks_.empty() || !data_)
        return false;
    const auto held = [&](const std::uint8_t*, std::int64_t count) { return view_.HeldAt(offset, count); };
    const std::uint8_t* bytes =
        RecordInView(view_.HeldAt(offset, KLXTagSize), offset, held, [this] { return view_.Length(); }, head);
    return bytes && head.Deleted == 0 && ValuesFit(head, bytes, used);
}

bool TKLXFileDataManager::ReadRecordValues(const KLXRecordHead& head, std::uint64_t fields)
{
    const std::uint8_t* bytes = view_.At(paths_[DataWorkPath], head.ValueStart, head.ValueLength());
    if (!ReadValues(*data_, head, bytes, scratch_, fields))
        return false;
    TakeValues(head, fields);
    return true;
}

bool TKLXFileDataManager::StoredFieldText(const KLXRecordHead& head, int field, std::string_view& text) const
{
    if (field < 0 || field >= head.FieldCount || !KLXFieldData::TextAsStored(Head.Layouts[field]))
        return false;
    const std::int32_t at = head.Table[field];
    const std::int32_t available = head.ValueLength() - at;
    const std::uint8_t* bytes = view_.HeldAt(head.ValueStart + at, available);
    if (!bytes || !StoredFormFits(bytes, available))
        return false;
    text = StoredText(bytes);
    return true;
}

bool TKLXFileDataManager::ReadField(std::int32_t positionOrOffset, int field, KLXFieldData* value,
                                    bool byOffset)
{
    if (!value || field < 0 || field >= KLXFieldCount || !Head.Layouts[field].IsUsed())
        return false;
    std::int64_t offset = 0;
    KLXRecordHead head;
    const std::uint8_t* bytes = nullptr;
    if (!OffsetOf(positionOrOffset, byOffset, offset) || !ReadHead(offset, head, bytes) ||
        head.FieldCount != KLXFieldCount)
        return false;
    const std::int32_t start = head.Table[field];
    KLXFieldData read;
    bool ok = BeginValueRead(*data_, bytes ? bytes + start : nullptr, head.ValueStart + start,
                             head.Table[field + 1] - start) &&
              read.ReadValue(RecordBuffer, Head.Layouts[field], true, paths_[DataFilePath].c_str());
    RecordBuffer.EndRead();
    if (!ok || RecordBuffer.Failed())
        return false;
    *value = std::move(read);
    return true;
}

bool TKLXFileDataManager::GetFieldTextLengths(std::int32_t positionOrOffset, bool byOffset,
                                              std::int32_t (&lengths)[KLXFieldCount])
{
    std::int64_t offset = 0;
    KLXRecordHead head;
    const std::uint8_t* bytes = nullptr;
    if (!OffsetOf(positionOrOffset, byOffset, offset) || !ReadHead(offset, head, bytes) ||
        !ReadValues(*data_, head, bytes, scratch_))
        return false;
    for (int i = 0; i < KLXFieldCount; ++i) {
        string text;
        bool held = i < head.FieldCount && Head.Layouts[i].IsUsed() &&
                    scratch_[i].GetText(text, Head.Layouts[i]) == nullptr;
        lengths[i] = held ? std::int32_t(text.length()) : 0;
    }
    return true;
}

// ---- selection marks

bool TKLXFileDataManager::SetSelected(std::int32_t position, std::uint16_t mark)
{
    SettleUpdates();
    SettleAppends();
    KLXSortStruct element;
    if (!index_ || position < 0 || !index_->Read(position, element) ||
        element.selected == std::uint8_t(mark))
        return false;
    element.selected = std::uint8_t(mark);
    return index_->Replace(position, element);
}

bool TKLXFileDataManager::IsSelected(std::int32_t position)
{
    SettleAppends();
    KLXSortStruct element;
    return index_ && position >= 0 && index_->Read(position, element) && element.selected != 0;
}

std::int32_t TKLXFileDataManager::CountSelected()
{
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < RecordCount(); ++i)
        count += IsSelected(i);
    return count;
}

// ---- whole-file operations

bool TKLXFileDataManager::ClearFieldInAllRecords(int field)
{
    if (field < 0 || field >= KLXFieldCount || !data_)
        return false;
    SettleUpdates();
    SettleAppends();
    Values[field].Clear();
    const KLXFieldInfoStruct& layout = Head.Layouts[field];
    const KLXFieldData empty;
    TProgressSteps progress;
    const std::int32_t count = RecordCount();
    for (std::int32_t position = 0; position < count; ++position) {
        KLXSortStruct element;
        if (!index_->Read(position, element))
            return false;
        if (element.filePos == -1)
            continue;
        KLXRecordHead head;
        const std::uint8_t* unused = nullptr;
        if (!ReadHead(element.filePos, head, unused) || head.FieldCount != KLXFieldCount ||
            head.Table[field + 1] - head.Table[field] < EmptyValueSize)
            return false;
        if (!data_->Seek(head.ValueStart + head.Table[field]) || !empty.WriteValueDirect(*data_, layout))
            return false;
        progress.Show(position, count);
    }
    return true;
}

// Whether value i of the record just read held an embedded picture (its
// stored flag is 1) that could not be read.
bool TKLXFileDataManager::LostPicture(const KLXRecordHead& head, int i)
{
    const KLXFieldInfoStruct& layout = Head.Layouts[i];
    if (!layout.IsUsed() || layout.Type != FieldPicture || layout.Has(FieldFlag::Linked) || Values[i].Picture)
        return false;
    std::int64_t at = head.ValueStart + head.Table[i];
    for (int counted = 0; counted < 2; ++counted) {
        std::uint16_t length = 0;
        if (!data_->Seek(at) || !ReadU16(length, *data_))
            return false;
        at += 2 + length;
    }
    std::uint8_t flag = 0;
    return data_->Seek(at) && data_->Read(&flag, 1) == 1 && flag == 1;
}

bool TKLXFileDataManager::RecordAt(std::int64_t at, std::int64_t end, KLXRecordHead& head, const std::uint8_t*& bytes,
                                   std::int64_t& next)
{
    if (!HeadAt(at, head, bytes))
        return false;
    // A record must end after it starts and inside the old file.
    next = head.ValueStart + head.ValueLength();
    return next > at && next <= end;
}

// Carries the live record at at, just read, across to the new file; one
// whose values cannot be read is counted as damaged and stays behind. A
// record whose every value a whole read gives back as stored goes across
// as stored (rule 6): only its keys are read, for its element; it holds no
// picture to lose. False when the new file could not take it.
bool TKLXFileDataManager::CarryRecord(std::int64_t at, const KLXRecordHead& head, const std::uint8_t* bytes,
                                      NewFiles& to, ReorganizeCounts& counts)
{
    KeptValues kept;
    const bool keeping = FindKeptValues(std::int32_t(at), head, 0, kept);
    const std::uint64_t fields = keeping ? KeyFields(Head.Header.SortOrder) : AllFields;
    if (!ReadValues(*data_, head, bytes, Values, fields)) {
        ++counts.damaged;
        return true;
    }
    bool whole = true;
    for (int i = 0; !keeping && i < head.FieldCount; ++i)
        whole = !LostPicture(head, i) && whole;
    counts.damaged += whole ? 0 : 1;
    // A record of the previous version brings 32 values; the rest are empty.
    for (std::uint64_t rest = fields; rest; rest &= rest - 1) {
        const int i = std::countr_zero(rest);
        if ((i >= head.FieldCount || !Head.Layouts[i].IsUsed()) && !Values[i].IsEmpty())
            Values[i].Clear();
    }
    if (!AppendToBatch(to, keeping ? &kept : nullptr))
        return false;
    ++counts.carried;
    return true;
}

// The records from start to end in the order of the file, the live ones
// carried, those with a deleted flag other than 0 and 1 counted as damaged.
bool TKLXFileDataManager::CopyInFileOrder(std::int64_t start, std::int64_t end, NewFiles& to,
                                          ReorganizeCounts& counts)
{
    TProgressSteps progress;
    for (std::int64_t at = start, next = 0; at < end; at = next) {
        KLXRecordHead head;
        const std::uint8_t* bytes = nullptr;
        if (!RecordAt(at, end, head, bytes, next))
            return false;
        // A deleted flag other than 0 and 1, or values that cannot be read:
        // the record is damaged and stays behind.
        if (head.Deleted > 1)
            ++counts.damaged;
        else if (head.Deleted == 0 && !CarryRecord(at, head, bytes, to, counts))
            return false;
        progress.Show(next - start, end - start);
    }
    return true;
}

// One pass over the old records into the new files, which hold only their
// header part. When bulk is asked, the new index is built in bulk from the
// sorted runs of the elements; equal keys keep the order of the file, as
// inserting them one by one would.
bool TKLXFileDataManager::CopyOnce(std::int64_t start, std::int64_t end, bool bulk, NewFiles& to,
                                   ReorganizeCounts& counts)
{
    std::unique_ptr<KLXSortRuns> runs;
    string scratch;
    if (bulk && MakeTempFileName(scratch))
        runs = std::make_unique<KLXSortRuns>(scratch);
    to.runs = runs.get();
    if (!to.writer.Begin(to.from))
        return false;
    bool copied = CopyInFileOrder(start, end, to, counts);
    copied = to.writer.Send() && to.writer.Wait() && copied;
    return copied && (!runs || BuildOfRuns(to.index, *runs));
}

// The new file is no one's until Reorganize takes it over whole, so its
// records go out in blocks of many: through two more blocks of 16 times the
// record buffer's size (BatchBlockSize), each sent on its way whenever it is
// half full while the other fills. Which records go across is decided by
// the file alone. A bulk build that fails starts the copy over, with every
// element inserted.
bool TKLXFileDataManager::CopyRecords(TFile& file, KLXSortIndex& index, const string& indexPath, std::int64_t start,
                                      std::int64_t end, ReorganizeCounts& counts)
{
    TBackgroundWriter writer(file.Path(), BatchBlockSize(RecordBuffer.Size()), RecordBuffer.WriteBehind());
    const std::int64_t headerEnd = file.Length();
    if (!writer.IsValid() || headerEnd < 0)
        return false;
    for (const bool bulk : {true, false}) {
        NewFiles to{writer, headerEnd, index, nullptr};
        ReorganizeCounts pass = counts;
        if (CopyOnce(start, end, bulk, to, pass)) {
            counts = pass;
            return true;
        }
        if (!bulk)
            return false;
        if (!StartIndexAnew(index, indexPath) || !CutFile(file, headerEnd))
            return false;
    }
    return false;
}

bool TKLXFileDataManager::AppendToBatch(NewFiles& to, const KeptValues* kept)
{
    const TReadWriteCache& filled = to.writer.Filling();
    if ((filled.PassThrough() || filled.Pending() > filled.Size() / 2) &&
        !(to.writer.Send() && to.writer.Begin(to.writer.SentEnd())))
        return false;
    TReadWriteCache& batch = to.writer.Filling();
    KLXSortStruct element = MakeElement();
    const std::int64_t offset = batch.Offset();
    std::int32_t position = -1;
    element.filePos = std::int32_t(offset);
    return PutRecord(batch, *batch.GetFile(), offset, kept) && !batch.Failed() &&
           (to.runs ? to.runs->Add(element) : to.index.Insert(element, position));
}

bool TKLXFileDataManager::Reorganize()
{
    if (!data_ || !index_)
        return false;
    SettleUpdates();
    SettleAppends();
    TDocumentWait wait;
    const std::int64_t end = data_->Length();
    string dataPath, indexPath;
    if (!MakeTempFileName(dataPath))
        return false;
    if (!MakeTempFileName(indexPath)) {
        std::remove(dataPath.c_str());
        return false;
    }
    auto file = std::make_unique<TFile>(dataPath.c_str(), TFile::Create);
    auto index = std::make_unique<KLXSortIndex>(indexPath.c_str(), 2);
    index->SetBudget(Head.Header.IndexBudget);
    std::int32_t start = 0;
    ReorganizeCounts counts;
    bool ok = file->IsOpen() && index->IsOpen() && Head.WriteHeaderAndLayouts(*file, start);
    ok = ok && CopyRecords(*file, *index, indexPath, previousLayout_ ? KLXRecordStart31 : start, end, counts);
    ok = ok && !index->NeedsRebuild() && index->Flush() && !file->Error();
    if (ok && counts.damaged > 0) {
        char text[256];
        std::snprintf(text, sizeof text, LoadResString(DamagedRecordsId).c_str(), int(counts.damaged));
        TheHost().ShowMessage(text, nullptr, MsgBox::Ok | MsgBox::IconExclamation);
        // With nothing carried over the old files are all there is.
        ok = counts.carried > 0;
    }
    if (!ok) {
        file.reset();
        index.reset();
        std::remove(dataPath.c_str());
        std::remove(indexPath.c_str());
        return false;
    }
    view_.Reset();
    data_.reset();
    index_.reset();
    // The old copies are large, their pages given back while work goes on.
    platform::RemoveFileAside(paths_[DataWorkPath].c_str());
    platform::RemoveFileAside(paths_[IndexWorkPath].c_str());
    paths_[DataWorkPath] = dataPath;
    paths_[IndexWorkPath] = indexPath;
    data_ = std::move(file);
    index_ = std::move(index);
    previousLayout_ = false;
    if (owner_)
        owner_->SetDirty(true);
    RecordsRemoved = 1;
    return true;
}
