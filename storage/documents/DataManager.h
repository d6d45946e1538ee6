// The data of one open document: its file set, header, field layouts, the
// values of the current record, the sort index, the five definition lists,
// the background and the record buffer.
//
// A document never works on its files. Opening copies the data file, the
// index file and the five list files to work copies under temporary names;
// every change goes to those; saving copies them back (each copy is made
// beside its target and replaces it only when whole, the old index out of
// the way before the data file changes) and gives the data and index file
// one time stamp; closing deletes the work copies. The .DSK
// background file alone is read and written at its own name.
//
// The file set (paths in the file system's code page):
//   0 data work copy        1 data file, the document's path
//   2 index work copy       3 index file, the data file's name with .KLI
//   4 background file .DSK  5 shared mask file: data path + KARTOLIX.MSK
//   6..10 list files .CLC .RPT .PRN .CLP .FIL
//   11..15 their work copies, in the same order
//
// Records are reached by index position, the 0-based place of a record in
// the sort order. A record is never changed in place: its new version is
// appended and the old one marked deleted, where it stays until
// Reorganize. Rules the record operations keep:
//  1. A record is written whole and checked before anything points at it:
//     the index learns of it only after its last byte went through, and an
//     update marks the old version deleted only then.
//  2. A write that fails leaves the file as it was before it (the record is
//     cut off again), and the operation reports false.
//  3. Reorganize builds the new data and index files beside the old ones
//     and takes them over only when every record went across. Until then
//     nothing reads them, so the new index may learn of a record whose
//     block of records has not gone out yet: a failure discards both.
//  4. Updates gathered in a batch (BeginUpdates) go out with one write
//     per half block, on a thread of its own while the next block fills
//     (TBackgroundWriter); only then do they wait for their elements, which are
//     pointed at the new versions in one walk over the index in position
//     order, as rule 1 asks. The old versions' deleted marks wait too; the
//     batch settles (completes what waits, then sets the marks in file
//     order) before anything reads by offset, before any other change, and
//     when it ends, and completes what it holds of a record before anything
//     reads that record by position. A block that fails to go out is cut
//     off again; from the first update whose element cannot be changed on,
//     the new versions that went out are marked deleted instead: every
//     update not complete keeps its old version. A batch may also take back
//     its updates from a position on in that way (a calculation whose
//     statement failed at that record). Waiting marks close together go out
//     as one write through the file of the bytes from the first flag to the
//     last, those between as the view holds them: only flags of records
//     (each offset checked to start one first; one that does not is left
//     alone and the batch fails) change, and a write stopping part-way
//     leaves every byte old or new. The marks of a write that fails, and
//     those the view does not hold, are then put one by one, through the
//     view where it takes them. A mark can fail only where the view cannot
//     take it and the write through the file fails: nothing is lost, the
//     element points at the whole new version, but the batch reports the
//     failure and the old version stays live on disk, where a
//     reorganisation carries it as a record of its own.
//  5. Appends gathered in a batch (BeginAppends) go out with one write per
//     half block; only then, in the order they were made, does the index
//     learn of each record, as rule 1 asks. A batch begun on an empty index
//     of a document that allows duplicates keeps the elements of what went
//     out in sorted runs instead, and the index is built of them in bulk
//     when the batch settles. A duplicate is refused at once, against the
//     index and the batch's own records. A batch goes out, and settles,
//     before anything reads a record or the index, before any other change,
//     and when it ends; a failure cuts the file back at the first record the
//     index did not take and takes back that append and every one after it:
//     a bulk build that fails leaves the index empty and takes back every
//     record it was to hold.
//  6. A new version may take a value from its old version's bytes as they
//     are stored (UpdateRecordKeeping) only where writing what a whole read
//     gives of that value repeats them: the file holds exactly the bytes a
//     whole read and UpdateRecord would have given it. Reorganize carries
//     a record so only when that holds of every value, its keys read.
#pragma once

#include "storage/documents/Background.h"
#include "storage/datafile/BackgroundWriter.h"
#include "storage/datafile/DataFile.h"
#include "storage/documents/DocumentHost.h"
#include "storage/datafile/FieldData.h"
#include "storage/utils/MappedView.h"
#include "storage/lists/KLXMapFile.h"
#include "storage/datafile/ReadWriteCache.h"
#include "storage/index/SortIndex.h"
#include "storage/index/SortRuns.h"
#include "support/TFile.h"
#include "support/string.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

using KLXSortIndex = BTREE<KLXSortStruct>;

class TKLXFileDataManager {
public:
    enum PathIndex {
        DataWorkPath = 0,
        DataFilePath = 1,
        IndexWorkPath = 2,
        IndexFilePath = 3,
        DesktopFilePath = 4,
        MaskFilePath = 5,
        FirstListPath = 6,
        FirstListWorkPath = 11,
        PathCount = 16,
    };
    static constexpr int ListCount = 5;
    // The lists in path order: calculations, saved queries, print layouts,
    // clipboard layouts, file-export layouts.
    enum ListIndex { CalcList, QueryList, PrintList, ClipboardList, ExportList };

    // Why an open failed (OpenStatus).
    enum Status : std::uint16_t {
        StatusOk = 0,
        StatusNoFile = 1,            // a work copy or the index could not be made or opened
        StatusBadFormat = 2,         // no known tag, or an older file that could not be converted
        StatusReorganizeFailed = 3,  // a reorganisation failed: the document cannot be saved
        StatusNoPassword = 4,        // the password prompt was cancelled
        StatusAlreadyOpen = 6,       // the document is open in another window
    };

    // How an append ended.
    enum class AppendResult {
        Appended,
        Duplicate,  // an equal key exists and duplicates are not allowed: nothing written
        Failed,     // nothing written (or the write was taken back)
    };

    // The record buffer's size until the document's header gives its own.
    static constexpr std::int32_t InitialBufferSize = 32000;
    static constexpr std::uint16_t PasswordBufferSize = 11;
    static constexpr int UntitledNames = 9999;

    explicit TKLXFileDataManager(KLXDocumentOwner* owner);
    virtual ~TKLXFileDataManager();
    TKLXFileDataManager(const TKLXFileDataManager&) = delete;
    TKLXFileDataManager& operator=(const TKLXFileDataManager&) = delete;

    // Opens the file set of path (null: the owner's path; an owner without
    // one gets an untitled name). False with OpenStatus set, or false alone
    // when no untitled name is free.
    bool Open(const char* path);
    // Stores the record being edited, writes everything and copies it back.
    // False, after "Fehler beim Speichern!", when anything failed: the
    // document stays dirty on its work copies and can be saved again.
    bool Save();
    // Save when the owner is dirty and the document usable; the save's
    // result, true when there was nothing to save.
    bool SaveIfModified();
    // Asks for a new name and saves the whole set under it; the old set
    // stays as it was on disk. Refuses a name open in another window.
    bool SaveAs();
    // Closes the files and lists, deletes the work copies, leaves the open
    // list. Called by the destructor; a second call does nothing.
    void Close();

    static bool IsPathOpen(const string& path);
    // The data path that the shared mask file's path starts with; the
    // application sets it from its settings.
    static void SetDataPath(const string& path);

    void CollectUsedFields();
    bool ReadDesktop();
    // The background file, written beside and put in place when whole.
    bool WriteDesktop();
    bool StampFiles();
    bool CheckFormat();
    // Whether the data work copy starts with the tag of a version before 3.1.
    bool IsPreviousFormat();

    // ---- records (the current values are Values)

    // Appends the current values (normalised first when asked) and inserts
    // the record's element; position becomes its index position, or -1
    // within a batch of appends, whose records get theirs only when it goes
    // out. A refused duplicate shows "Doppelter Datensatz!" in the status
    // bar, leaves position unchanged and gives true, as callers expect;
    // AppendRecordEx tells it apart.
    bool AppendRecord(std::int32_t& position, bool normalise);
    AppendResult AppendRecordEx(std::int32_t& position, bool normalise);
    // A run of appends (an import): from here on AppendRecordEx gathers the
    // new records in a block of 16 times the record buffer's size, at most
    // 1 MB (rule 5); after a failure of the batch it refuses every further
    // append. Into an empty index of a document that allows duplicates the
    // batch also holds the sorted runs of its elements (KLXSortRuns) until
    // it settles.
    void BeginAppends();
    // Writes out what the batch holds, lets the index learn of it and ends
    // the batch; false when an append of it failed (that record and those
    // after it were taken back).
    bool EndAppends();
    // Whether AppendRecord would refuse the current values as a duplicate,
    // not counting the record at ignore (the one an edit replaces; -1 none).
    // The records of a batch of appends count.
    bool WouldRefuseDuplicate(std::int32_t ignore = -1);
    bool DeleteRecord(std::int32_t position);
    // Writes the current values as the record's new version; the element
    // keeps its keys and selection mark until the next Reorganize.
    bool UpdateRecord(std::int32_t position);
    // A run of updates over many records (a calculation): from here on
    // UpdateRecord gathers the new versions in two blocks of 16 times the
    // record buffer's size, at most 1 MB (rule 4), and reports a failure of
    // the batch so far.
    void BeginUpdates();
    // Writes out what the batch holds, sets the deleted marks that wait and
    // ends it; false when an update of the batch failed (its record kept the
    // old version) or a mark could not be set (rule 4).
    bool EndUpdates();
    // Takes back every update of the open batch at position or after:
    // those records keep their old versions (rule 4).
    void TakeBackUpdatesFrom(std::int32_t position);
    // How UpdateRecordKeeping ended.
    enum class KeepResult { Written, Failed, NotKept };
    // As UpdateRecord for the record at position whose head LocateRecord
    // gave, when the current values hold only the fields in changed of it:
    // every other value goes into the new version as the old one stores
    // it, the bytes a whole read and UpdateRecord would write. NotKept,
    // nothing done, when that cannot be said of every value or the head is
    // not the version at position: the caller then reads the others.
    KeepResult UpdateRecordKeeping(std::int32_t position, const KLXRecordHead& head, std::uint64_t changed);
    // Reads a record into the current values; on failure they are unchanged.
    bool ReadRecord(std::int32_t positionOrOffset, bool byOffset);
    // As ReadRecord and LocateRecord by offset, for the record at position
    // whose element gave offset (PlacesInFileOrder): an open batch of
    // updates settles first only when it holds that record.
    bool ReadRecordAt(std::int32_t position, std::int32_t offset);
    bool LocateRecordAt(std::int32_t position, std::int32_t offset, std::uint64_t used, KLXRecordHead& head);
    // Every record as its file offset << 32 | its index position, in the
    // order of the offsets, from one walk over the index that also gives
    // visit each element (an unreadable one with offset -1). False when a
    // node cannot be read.
    bool PlacesInFileOrder(std::vector<std::uint64_t>& places, const KLXSortIndex::PlaceVisit& visit);
    // The fields whose layouts are in use, bit n for field n.
    std::uint64_t UsedFieldSet() const;
    // For reading a record's values a few at a time (ReadRecordValues): its
    // head, when the record is valid and each value in used (UsedFieldSet)
    // lies in the view where a read finds it whole. False, nothing read,
    // when it is not so: ReadRecord then reads it, or finds it unreadable.
    bool LocateRecord(std::int32_t positionOrOffset, bool byOffset, std::uint64_t used, KLXRecordHead& head);
    // As LocateRecord by offset, from what the view holds now alone: it
    // changes nothing, so that several threads may call it, with
    // StoredFieldText and PrefetchRecord, while nothing else touches the
    // data manager. False also where LocateRecord would map or read more.
    bool LocateHeldRecord(std::int32_t offset, std::uint64_t used, KLXRecordHead& head) const;
    // Has the view hold the data work copy as it is now, for the above,
    // an open batch of updates settled first; false when it cannot.
    bool HoldRecords();
    // Reads the fields in the set (bit n: field n) of the record LocateRecord
    // gave the head of into the current values, as ReadRecord would; the
    // others stay as they are, and on failure all do.
    static_assert(KLXFieldCount <= 64, "a set of fields is one 64-bit word");
    static constexpr std::uint64_t AllFields = ~std::uint64_t(0);
    bool ReadRecordValues(const KLXRecordHead& head, std::uint64_t fields);
    // The text of one field of that record as ReadRecordValues would read
    // it, straight from the view and leaving the current values as they
    // are: for a field in the record whose layout gives the text as stored
    // (KLXFieldData::TextAsStored). False otherwise, or when the view does
    // not hold the value whole; valid until the view changes.
    bool StoredFieldText(const KLXRecordHead& head, int field, std::string_view& text) const;
    // Asks the processor to fetch the record at offset from memory, for a
    // caller that reads it ReadAheadDistance records later: the wait for it
    // then overlaps the work on those before it.
    static constexpr std::int32_t ReadAheadDistance = 8;
    void PrefetchRecord(std::int64_t offset);
    bool ReadField(std::int32_t positionOrOffset, int field, KLXFieldData* value, bool byOffset);
    // The length of every field's value as text (0 for fields not in use),
    // read without touching the current values.
    bool GetFieldTextLengths(std::int32_t positionOrOffset, bool byOffset,
                             std::int32_t (&lengths)[KLXFieldCount]);
    bool SetSelected(std::int32_t position, std::uint16_t mark);
    bool IsSelected(std::int32_t position);
    std::int32_t CountSelected();
    // Empties one field in every valid record, in place.
    bool ClearFieldInAllRecords(int field);
    // A new data file without deleted records and a new index, every key
    // rebuilt and every mark cleared. The current values hold what was read
    // last of the records carried (of one carried as stored, its keys):
    // callers read their record again. Damaged records (a deleted flag
    // other than 0 and 1, values that cannot be read) stay behind and a
    // record whose embedded picture cannot be read goes without it; the
    // user is told how many, and when no record at all could be carried
    // over, the old files stay.
    bool Reorganize();

    // The records of the document, those a batch of appends holds counted.
    std::int32_t RecordCount() const;
    // The index as it stands: it does not know of what a batch of appends
    // holds until that goes out (EndAppends or any read of a record).
    KLXSortIndex* Index() const { return index_.get(); }
    TFile* DataFile() const { return data_.get(); }
    KLXDocumentOwner* Owner() const { return owner_; }
    const string& Path(int i) const { return paths_[i]; }

    // ---- the document's data, read and changed by the views and commands
    KLXDataFileHead Head;
    std::array<KLXFieldData, KLXFieldCount> Values;
    std::unique_ptr<TKLXMapFile> Lists[ListCount];
    TBackground Background;
    std::uint16_t UsedFields[KLXFieldCount] = {};
    std::uint16_t UsedFieldCount = 0;
    std::uint16_t NewDocument = 0;     // Open gave the document an untitled name
    std::uint16_t OpenStatus = StatusOk;
    std::uint16_t RecordsRemoved = 0;  // records deleted or reorganised away; the search dialog recounts
    TReadWriteCache RecordBuffer{InitialBufferSize};

private:
    friend bool ConvertOldFile(TKLXFileDataManager& manager);

    bool Fail(std::uint16_t status);
    bool ChooseUntitledName();
    void MakePaths(const string& documentPath);
    bool OpenLists();
    bool OpenDataWorkCopy(bool& existed);
    bool OpenIndex(bool dataExisted, bool& rebuild);
    bool AskPassword();
    void TakeBufferSettings();
    bool WriteBack();
    bool RebuildDamagedIndex();
    bool PutInPlace(bool withIndex);
    bool StampCopies(const string& data, const string& index);
    bool Reopen();

    void ReadAhead(std::int32_t position);
    KLXSortStruct MakeElement() const;
    bool ElementAt(std::int32_t position, KLXSortStruct& element);
    bool OffsetOf(std::int32_t positionOrOffset, bool byOffset, std::int64_t& offset);
    bool CutFile(TFile& file, std::int64_t length);
    // The values of an old version that go into its new one as stored.
    struct KeptValues {
        const KLXRecordHead* head;  // the old version's
        std::uint64_t fields;       // bit n: value n
        std::int32_t length[KLXFieldCount];  // their stored forms' lengths
    };
    // Every value of the record whose version at old head describes, but
    // those in changed, when each can be kept (UpdateRecordKeeping).
    bool FindKeptValues(std::int32_t old, const KLXRecordHead& head, std::uint64_t changed, KeptValues& kept);
    // Writes the current values as a record at offset, the kept ones from
    // their old version.
    bool PutRecord(TReadWriteCache& buffer, TFile& file, std::int64_t offset, const KeptValues* kept = nullptr);
    bool WriteRecordAtEnd(TFile& file, std::int64_t& offset, const KeptValues* kept = nullptr);
    bool AppendTo(TFile& file, KLXSortIndex& index, std::int32_t& position);
    bool StartsRecord(std::int64_t offset);
    bool PutDeletedFlag(std::int64_t offset, std::uint16_t deleted);
    bool MarkDeleted(std::int64_t offset, std::uint16_t deleted);
    bool ReadRecordFrom(std::int64_t offset);
    bool LocateFrom(std::int64_t offset, std::uint64_t used, KLXRecordHead& head);
    bool SettleFor(std::int32_t position);
    // The batch of updates (rule 4).
    // Its position, the file offsets of the version it replaces (old) and
    // of the new one (offset).
    using PendingUpdate = KLXPlaceChange;
    // Whether the batch holds an update of the record at position, in its
    // block or waiting for its element.
    bool IsHeld(std::int32_t position) const;
    using Updates = std::vector<PendingUpdate>::iterator;
    void Release(Updates first, Updates last);
    // Releases the updates and forgets them.
    void Drop(std::vector<PendingUpdate>& updates);
    // The element an update of position replaces, once the batch no
    // longer holds that record.
    bool StartUpdate(std::int32_t position, KLXSortStruct& element);
    bool WriteUpdate(std::int32_t position, KLXSortStruct& element, const KeptValues* kept);
    bool QueueUpdate(std::int32_t position, std::int32_t old, const KeptValues* kept);
    bool BeginUpdateBlock();
    bool SendUpdates();
    bool ReceiveUpdates();
    // Writes out both blocks; their updates then wait.
    bool FlushUpdates();
    bool WaitForElements(std::vector<PendingUpdate>& batch);
    // Completes updates that went out (sorting them by position); false
    // when some were taken back.
    bool CompleteUpdates(std::vector<PendingUpdate>& updates);
    void TakeBack(Updates first, Updates last);
    bool RoomForMarks(std::size_t count);
    // Writes out an open batch and completes what waits, before a read by
    // position of a record it holds; settling also sets the deleted marks
    // that wait, before a read or change that must see them.
    void CompleteWaiting();
    void SettleUpdates();
    void SetWaitingMarks();
    // Marks within this many bytes go out as one write.
    static constexpr std::int64_t MarkSpan = 128 * 1024;
    bool PutDeletedFlags(const std::int32_t* offsets, std::size_t count, std::vector<std::uint8_t>& span);
    // A block for a batch of appends (rule 5): 16 times the record
    // buffer's size (at most 1 MB, unless the record buffer is larger),
    // writing behind when it does; a batch's write starts at the end of the
    // data file.
    std::unique_ptr<TReadWriteCache> NewBatchBlock() const;
    bool StartBatchWrite(TReadWriteCache& block);
    // Puts the current values into a batch's block; offset becomes the
    // record's. One that cannot be put there is cut off with every record
    // of the batch from first on (first -1: the batch held none).
    bool PutInBatch(TReadWriteCache& block, std::int64_t first, const KeptValues* kept, std::int64_t& offset);
    // The batch of appends (rule 5), in the same way.
    bool QueueAppend();
    bool FlushAppends();
    void SettleAppends();
    void BuildIndexOfRuns();
    // Closes index and opens it at path anew, empty.
    bool StartIndexAnew(KLXSortIndex& index, const string& path);
    // The head of the record at offset through the view, and its value
    // area there; null when the view cannot give them.
    const std::uint8_t* MappedRecord(std::int64_t offset, KLXRecordHead& head);
    // What LocateRecord checks of a valid record whose values are at bytes.
    bool ValuesFit(const KLXRecordHead& head, const std::uint8_t* bytes, std::uint64_t used) const;
    // The head of the record at offset, deleted or not (HeadAt) or valid
    // (ReadHead). values: its value area in the view, or null when it came
    // from the file.
    bool HeadAt(std::int64_t offset, KLXRecordHead& head, const std::uint8_t*& values);
    bool ReadHead(std::int64_t offset, KLXRecordHead& head, const std::uint8_t*& values);
    // Starts the record buffer reading count bytes at file offset at: from
    // bytes (the view's copy) when given and the read is buffered, else
    // from the file.
    bool BeginValueRead(TFile& file, const std::uint8_t* bytes, std::int64_t at, std::int32_t count);
    // Reads the values of the fields in use in the set; the others stay as
    // they are. ReadValue reads one of them within a read under way.
    bool ReadValues(TFile& file, const KLXRecordHead& head, const std::uint8_t* bytes,
                    std::array<KLXFieldData, KLXFieldCount>& values, std::uint64_t fields = AllFields);
    bool ReadValue(const KLXRecordHead& head, int i, KLXFieldData& value);
    void TakeValues(const KLXRecordHead& head, std::uint64_t fields);
    struct ReorganizeCounts {
        std::int32_t carried = 0;  // records in the new file
        std::int32_t damaged = 0;  // records left behind, or carried without their picture
    };
    bool LostPicture(const KLXRecordHead& head, int i);
    // The record at at of the records before end: as HeadAt, with where
    // the next one starts; false too when it does not end after at and by
    // end.
    bool RecordAt(std::int64_t at, std::int64_t end, KLXRecordHead& head, const std::uint8_t*& bytes,
                  std::int64_t& next);
    // The new data file and index of a reorganisation: the records go to
    // the file through writer from offset from on; their elements into
    // runs for the index's bulk build, or without runs into index by Insert.
    struct NewFiles {
        TBackgroundWriter& writer;
        std::int64_t from;
        KLXSortIndex& index;
        KLXSortRuns* runs;
    };
    bool CarryRecord(std::int64_t at, const KLXRecordHead& head, const std::uint8_t* bytes, NewFiles& to,
                     ReorganizeCounts& counts);
    bool CopyInFileOrder(std::int64_t start, std::int64_t end, NewFiles& to, ReorganizeCounts& counts);
    bool CopyOnce(std::int64_t start, std::int64_t end, bool bulk, NewFiles& to, ReorganizeCounts& counts);
    bool CopyRecords(TFile& file, KLXSortIndex& index, const string& indexPath, std::int64_t start,
                     std::int64_t end, ReorganizeCounts& counts);
    // Appends the current values to the new files, the kept ones from
    // their old version.
    bool AppendToBatch(NewFiles& to, const KeptValues* kept);

    std::unique_ptr<KLXSortIndex> index_;
    std::unique_ptr<TFile> data_;
    // Records are read, and their deleted flags set, through a view of the
    // data work copy. Invariant: it is dropped (Reset) before anything
    // shortens, replaces, closes or deletes that file.
    TMappedView view_;
    std::int32_t lastPosition_ = -2;  // the position ReadRecord read last
    string paths_[PathCount];
    KLXDocumentOwner* owner_;  // not owned
    bool inOpenList_ = false;  // this manager put its path into the open list
    // The data work copy still has the previous version's layout: records
    // start at KLXRecordStart31 until Reorganize rewrites it.
    bool previousLayout_ = false;
    // The open batch of updates: its blocks (null when none is open), the
    // updates the filling block holds in the order made, those of the block
    // on its way, those that went out and wait for their elements, and
    // whether one of it failed. Invariant: held_[p] is set exactly while one
    // of those three lists holds position p.
    std::unique_ptr<TBackgroundWriter> updates_;
    std::vector<PendingUpdate> pending_;
    std::vector<PendingUpdate> sent_;
    std::vector<PendingUpdate> waiting_;
    std::vector<bool> held_;
    // The versions whose deleted marks wait: old versions of completed
    // updates, new versions of updates taken back.
    std::vector<std::int32_t> marks_;
    bool updatesFailed_ = false;
    // The open batch of appends: its block (null when none is open), the
    // elements of the records it holds, their file offsets set, in the
    // order appended, and whether one of it failed.
    std::unique_ptr<TReadWriteCache> appends_;
    std::vector<KLXSortStruct> appended_;
    bool appendsFailed_ = false;
    // While the index is to be built in bulk: the elements of the records
    // that went out, and the offset of the first of them.
    std::unique_ptr<KLXSortRuns> runs_;
    std::int64_t runsFirst_ = -1;
    // The values a record is read into before they become the current ones.
    std::array<KLXFieldData, KLXFieldCount> scratch_;
};
