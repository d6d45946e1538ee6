#include "storage/documents/DataManager.h"

#include "storage/utils/FileLookup.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/Host.h"
#include "storage/utils/InfoStruct.h"
#include "storage/documents/OldFormats.h"
#include "storage/documents/OpenDocuments.h"
#include "storage/utils/ResString.h"
#include "support/TTime.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Texts of the string table.
constexpr std::uint16_t IndexMismatchId = 2718;
constexpr std::uint16_t PasswordPromptId = 2719;
constexpr std::uint16_t FormatChangedId = 2769;
constexpr std::uint16_t AlreadyOpenId = 2771;
constexpr std::uint16_t SaveFailedId = 2785;
constexpr std::uint16_t SaveFilterId = 2683;

// Every copy of the file set: whole files up to this size in one piece.
constexpr std::int32_t CopyBlockLimit = 1000000;

const char* const ListExtensions[TKLXFileDataManager::ListCount] = {".CLC", ".RPT", ".PRN", ".CLP", ".FIL"};
const std::int16_t ListTypes[TKLXFileDataManager::ListCount] = {0, 0, 1, 4, 3};

string& DataPathSetting()
{
    static string path = TInfoStruct().DataPath;
    return path;
}

void ShowText(std::uint16_t id, unsigned style)
{
    TheHost().ShowMessage(LoadResString(id).c_str(), nullptr, style);
}

// A copy that went through whole: the copy has the source's length.
bool CopyWhole(const string& from, const string& to)
{
    if (!CopyFileKeepTime(from.c_str(), to.c_str(), CopyBlockLimit, true))
        return false;
    TFile source(from.c_str(), TFile::ReadOnly);
    TFile copy(to.c_str(), TFile::ReadOnly);
    return source.IsOpen() && copy.IsOpen() && source.Length() == copy.Length();
}

void DeleteFile(const string& path)
{
    if (!path.is_null())
        std::remove(path.c_str());
}

// Data and index belong together when their stamps agree in the seconds,
// minutes, day, month and year; the hour is not compared.
bool SameStamp(const TTime& a, const TTime& b)
{
    constexpr std::uint16_t SecondsAndMinutes = 0x07FF;
    return (a.DosTime() & SecondsAndMinutes) == (b.DosTime() & SecondsAndMinutes) &&
           a.DosDate() == b.DosDate();
}

} // namespace

TKLXFileDataManager::TKLXFileDataManager(KLXDocumentOwner* owner) : owner_(owner)
{
    view_.SetAccess(TMappedView::ReadWrite);
}

TKLXFileDataManager::~TKLXFileDataManager()
{
    Close();
}

void TKLXFileDataManager::SetDataPath(const string& path)
{
    DataPathSetting() = path;
}

bool TKLXFileDataManager::IsPathOpen(const string& path)
{
    return TDocPathNameContainer::Contains(path);
}

bool TKLXFileDataManager::Fail(std::uint16_t status)
{
    OpenStatus = status;
    return false;
}

// ---- opening

bool TKLXFileDataManager::Open(const char* path)
{
    if (!owner_)
        return false;
    // Open already: a second call must not take the set for another
    // window's and make it unsavable.
    if (inOpenList_)
        return true;
    Close();  // what a failed open before left
    if (path && *path)
        owner_->SetDocPath(path);
    if (owner_->GetDocPath().is_null() && !ChooseUntitledName())
        return false;
    string documentPath = owner_->GetDocPath();
    if (IsPathOpen(documentPath))
        return Fail(StatusAlreadyOpen);
    MakePaths(documentPath);

    bool dataExisted = false;
    bool rebuild = false;
    if (!OpenLists() || !OpenDataWorkCopy(dataExisted) || !OpenIndex(dataExisted, rebuild))
        return Fail(StatusNoFile);
    if (!CheckFormat())
        return false;
    if (dataExisted && !Head.ReadHeaderAndLayouts(*data_, paths_[DataFilePath].c_str()))
        return Fail(StatusBadFormat);
    // Decided once, before a reorganisation rewrites the header.
    previousLayout_ = Head.Header.HasPreviousTag();
    bool wasPrevious = previousLayout_;
    if (!AskPassword())
        return Fail(StatusNoPassword);
    ReadDesktop();
    index_->SetBudget(Head.Header.IndexBudget);

    bool formatAsksRebuild = Head.Header.Format[0] == 3 && Head.Header.Format[1] < 2;
    if ((rebuild && dataExisted) || wasPrevious || formatAsksRebuild || index_->NeedsRebuild()) {
        if (!Reorganize())
            return Fail(StatusReorganizeFailed);
    }
    if (wasPrevious) {
        for (auto& list : Lists) {
            list->Changed = 1;
            list->Write();
        }
        ShowText(FormatChangedId, MsgBox::Ok | MsgBox::IconInformation);
    }
    TakeBufferSettings();
    inOpenList_ = TDocPathNameContainer::Add(documentPath);
    return true;
}

bool TKLXFileDataManager::ChooseUntitledName()
{
    string directory;
    GetProgramDir(directory);
    string prefix = directory + LoadResString(UntitledPrefixId);
    for (int n = 0; n < UntitledNames; ++n) {
        string name = prefix + std::to_string(n).c_str() + ".KLX";
        if (!FileExists(name.c_str()) && !IsPathOpen(name)) {
            owner_->SetDocPath(name);
            NewDocument = 1;
            return true;
        }
    }
    return false;
}

void TKLXFileDataManager::MakePaths(const string& documentPath)
{
    static const char* const Extensions[] = {".KLI", ".DSK"};
    paths_[DataFilePath] = documentPath;
    ReplaceExtension(documentPath, paths_[IndexFilePath], Extensions[0]);
    ReplaceExtension(documentPath, paths_[DesktopFilePath], Extensions[1]);
    for (int i = 0; i < ListCount; ++i)
        ReplaceExtension(documentPath, paths_[FirstListPath + i], ListExtensions[i]);
    string dataPath = DataPathSetting();
    if (!dataPath.is_null() && dataPath[dataPath.length() - 1] != '\\' &&
        dataPath[dataPath.length() - 1] != '/')
        dataPath += '\\';
    paths_[MaskFilePath] = dataPath + "KARTOLIX.MSK";
}

bool TKLXFileDataManager::OpenLists()
{
    for (int i = 0; i < ListCount; ++i) {
        const string& file = paths_[FirstListPath + i];
        string& work = paths_[FirstListWorkPath + i];
        if (!MakeTempFileName(work))
            return false;
        if (FileExists(file.c_str()) && !CopyWhole(file, work))
            return false;
        Lists[i] = std::make_unique<TKLXMapFile>(work, ListTypes[i]);
        Lists[i]->Read();
    }
    return true;
}

bool TKLXFileDataManager::OpenDataWorkCopy(bool& existed)
{
    if (!MakeTempFileName(paths_[IndexWorkPath]) || !MakeTempFileName(paths_[DataWorkPath]))
        return false;
    existed = FileExists(paths_[DataFilePath].c_str());
    if (existed && !CopyWhole(paths_[DataFilePath], paths_[DataWorkPath]))
        return false;
    data_ = std::make_unique<TFile>(paths_[DataWorkPath].c_str(), existed ? TFile::ReadWrite : TFile::Create);
    if (!data_->IsOpen())
        return false;
    std::int32_t end = 0;
    return existed || Head.WriteHeaderAndLayouts(*data_, end);
}

bool TKLXFileDataManager::OpenIndex(bool dataExisted, bool& rebuild)
{
    const string& indexFile = paths_[IndexFilePath];
    // An index without its data file belongs to no records of this document.
    bool indexExists = dataExisted && FileExists(indexFile.c_str());
    if (indexExists && IsPreviousFormat()) {
        DeleteFile(indexFile);
        indexExists = false;
    }
    if (indexExists) {
        TTime dataTime, indexTime;
        // A stamp that cannot be read proves nothing: rebuild, keep the file.
        if (!TTime::OfFile(paths_[DataFilePath].c_str(), dataTime) ||
            !TTime::OfFile(indexFile.c_str(), indexTime)) {
            indexExists = false;
        } else if (!SameStamp(dataTime, indexTime)) {
            ShowText(IndexMismatchId, MsgBox::Ok | MsgBox::IconInformation);
            DeleteFile(indexFile);
            indexExists = false;
        }
    }
    // A copy that fails counts as a missing index: it is rebuilt.
    if (indexExists && !CopyWhole(indexFile, paths_[IndexWorkPath]))
        indexExists = false;
    index_ = std::make_unique<KLXSortIndex>(paths_[IndexWorkPath].c_str(), indexExists ? 0 : 2);
    // An index that cannot be read is built again from the records.
    if (indexExists && !index_->IsOpen()) {
        index_ = std::make_unique<KLXSortIndex>(paths_[IndexWorkPath].c_str(), 2);
        indexExists = false;
    }
    rebuild = !indexExists;
    return index_->IsOpen();
}

bool TKLXFileDataManager::IsPreviousFormat()
{
    std::uint8_t tag[KLXTagSize] = {};
    bool read = data_ && data_->Seek(0) && data_->Read(tag, sizeof tag) == sizeof tag;
    if (data_)
        data_->Seek(0);
    return read && KLXOldHeader::IsOldTag(tag);
}

bool TKLXFileDataManager::CheckFormat()
{
    std::uint8_t tag[KLXTagSize] = {};
    if (!data_->Seek(0) || data_->Read(tag, sizeof tag) != sizeof tag)
        return Fail(StatusBadFormat);
    if (KLXOldHeader::IsOldTag(tag))
        return ConvertOldFile(*this) || Fail(StatusBadFormat);
    return IsCurrentTag(tag) || IsPreviousTag(tag) || Fail(StatusBadFormat);
}

bool TKLXFileDataManager::AskPassword()
{
    const auto* stored = reinterpret_cast<const char*>(Head.Header.Password);
    string password(stored, strnlen(stored, PasswordBufferSize - 1));
    if (!Head.Header.PasswordActive || password.is_null())
        return true;
    string prompt = LoadResString(PasswordPromptId);
    for (;;) {
        string typed;
        if (!TheHost().InputText(nullptr, prompt.c_str(), typed, PasswordBufferSize, true))
            return false;
        if (typed == password)
            return true;
    }
}

void TKLXFileDataManager::TakeBufferSettings()
{
    RecordBuffer.SetReadAhead(Head.Header.BufferFlags & BufferFlag::ReadAhead);
    RecordBuffer.SetWriteBehind(Head.Header.BufferFlags & BufferFlag::WriteBehind);
    RecordBuffer.SetSize(Head.Header.BufferSize);
}

// ---- the background file

bool TKLXFileDataManager::ReadDesktop()
{
    const string& path = paths_[DesktopFilePath];
    if (!FileExists(path.c_str()))
        return false;
    TFile file(path.c_str(), TFile::ReadOnly);
    return file.IsOpen() && Background.Read(file);
}

bool TKLXFileDataManager::WriteDesktop()
{
    string temp;
    if (!MakeTempFileName(temp))
        return false;
    TFile file(temp.c_str(), TFile::Create);
    bool ok = file.IsOpen() && Background.Write(file);
    ok = file.Close() && ok;
    ok = ok && CopyFileKeepTime(temp.c_str(), paths_[DesktopFilePath].c_str(), CopyBlockLimit, true);
    DeleteFile(temp);
    return ok;
}

// ---- saving

bool TKLXFileDataManager::StampFiles()
{
    return StampCopies(paths_[DataFilePath], paths_[IndexFilePath]);
}

// Data and index get one time stamp.
bool TKLXFileDataManager::StampCopies(const string& data, const string& index)
{
    TTime now;
    // File times hold even seconds: both files get the same one.
    TTime stamp(now.Date(), now.Hour(), now.Minute(), now.Second() & ~1u);
    bool ok = true;
    for (const string* path : {&data, &index})
        if (!path->is_null() && FileExists(path->c_str()))
            ok = stamp.StampFile(path->c_str()) && ok;
    return ok;
}

bool TKLXFileDataManager::Save()
{
    if (OpenStatus != StatusOk || !data_ || !index_)
        return false;
    if (owner_)
        owner_->StoreEditedRecord();
    bool ok = WriteBack();
    if (ok && owner_)
        owner_->SetDirty(false);
    if (!ok)
        TheHost().ShowMessage(LoadResString(SaveFailedId).c_str(), nullptr, MsgBox::Ok | MsgBox::IconStop);
    return ok;
}

// An index found damaged is built again from the records before it is
// saved; the current values stay those of the record being edited.
bool TKLXFileDataManager::RebuildDamagedIndex()
{
    if (!index_->NeedsRebuild())
        return true;
    auto kept = Values;
    bool rebuilt = Reorganize();
    Values = std::move(kept);
    return rebuilt;
}

bool TKLXFileDataManager::WriteBack()
{
    // An index that could not be rebuilt is not saved: the next open
    // rebuilds it from the saved records.
    SettleUpdates();
    SettleAppends();
    const bool saveIndex = RebuildDamagedIndex();
    std::int32_t end = 0;
    bool ok = Head.WriteHeaderAndLayouts(*data_, end);
    for (auto& list : Lists)
        ok = ok && list->Write();
    ok = ok && WriteDesktop();
    view_.Reset();
    ok = data_->Close() && ok;
    // Flushed, not closed: what cannot be written now stays in memory for
    // the next save.
    ok = ok && (!saveIndex || index_->Flush());
    ok = ok && PutInPlace(saveIndex);
    for (int i = 0; ok && i < ListCount; ++i)
        if (FileExists(paths_[FirstListWorkPath + i].c_str()))
            ok = CopyWhole(paths_[FirstListWorkPath + i], paths_[FirstListPath + i]);
    if (!Reopen()) {
        OpenStatus = StatusNoFile;
        ok = false;
    }
    return ok;
}

// Replaces data and index file so that a kill or power cut at any moment
// leaves a set that the next open reads as the old save or the new one:
//  1. Both copies are made whole and on disk beside their targets and get
//     one time stamp; the targets are not touched yet.
//  2. The old index is removed: the old data stands alone, and open
//     rebuilds its index.
//  3. The new data replaces the old: it stands alone, and open rebuilds.
//  4. The new index is put in place beside it, with its stamp.
// The new data never stands beside the old index, whose stamp could pass.
bool TKLXFileDataManager::PutInPlace(bool withIndex)
{
    const string& dataFile = paths_[DataFilePath];
    const string& indexFile = paths_[IndexFilePath];
    string dataCopy, indexCopy;
    bool ok = CopyBeside(paths_[DataWorkPath].c_str(), dataFile.c_str(), CopyBlockLimit, true, dataCopy);
    ok = ok && (!withIndex ||
                CopyBeside(paths_[IndexWorkPath].c_str(), indexFile.c_str(), CopyBlockLimit, true, indexCopy));
    ok = ok && StampCopies(dataCopy, indexCopy);
    ok = ok && (!FileExists(indexFile.c_str()) || RemoveDurably(indexFile.c_str()));
    ok = ok && ReplaceWith(dataCopy.c_str(), dataFile.c_str());
    ok = ok && (!withIndex || ReplaceWith(indexCopy.c_str(), indexFile.c_str()));
    for (const string* copy : {&dataCopy, &indexCopy})
        if (!ok && !copy->is_null())
            DeleteFile(*copy);
    return ok;
}

bool TKLXFileDataManager::Reopen()
{
    return data_->Open(paths_[DataWorkPath].c_str(), TFile::ReadWrite);
}

bool TKLXFileDataManager::SaveIfModified()
{
    if (!owner_ || !owner_->IsDirty() || OpenStatus != StatusOk)
        return true;
    return Save();
}

bool TKLXFileDataManager::SaveAs()
{
    if (!owner_)
        return false;
    string oldPath = owner_->GetDocPath();
    string chosen = oldPath;
    if (!TheDocumentHost().PromptSaveFileName(chosen, LoadResString(SaveFilterId).c_str()))
        return false;
    string newPath;
    ReplaceExtension(chosen, newPath, ".KLX");
    // The chosen name, or the name it gives the data file, is this one.
    const string oldKey = OpenListKey(oldPath);
    if (OpenListKey(chosen) == oldKey || OpenListKey(newPath) == oldKey)
        return Save();
    // Two windows on one file set would overwrite each other's saves.
    if (IsPathOpen(newPath)) {
        ShowText(AlreadyOpenId, MsgBox::Ok | MsgBox::IconInformation);
        return false;
    }
    string kept[PathCount];
    std::copy(std::begin(paths_), std::end(paths_), kept);
    bool wasListed = inOpenList_;
    if (wasListed)
        TDocPathNameContainer::Remove(oldPath);
    MakePaths(newPath);
    owner_->SetDocPath(newPath);
    if (Save()) {
        inOpenList_ = TDocPathNameContainer::Add(newPath);
        return true;
    }
    std::copy(std::begin(kept), std::end(kept), paths_);
    owner_->SetDocPath(oldPath);
    if (wasListed)
        inOpenList_ = TDocPathNameContainer::Add(oldPath);
    return false;
}

// ---- closing

void TKLXFileDataManager::Close()
{
    // What a batch still holds goes with the work copies.
    updates_.reset();
    pending_.clear();
    sent_.clear();
    waiting_.clear();
    held_.clear();
    marks_.clear();
    appended_.clear();
    appends_.reset();
    runs_.reset();
    view_.Reset();
    data_.reset();
    index_.reset();
    for (auto& list : Lists)
        list.reset();
    DeleteFile(paths_[IndexWorkPath]);
    DeleteFile(paths_[DataWorkPath]);
    for (int i = 0; i < ListCount; ++i)
        DeleteFile(paths_[FirstListWorkPath + i]);
    if (inOpenList_)
        TDocPathNameContainer::Remove(paths_[DataFilePath]);
    inOpenList_ = false;
    for (string& path : paths_)
        path = string();
}

void TKLXFileDataManager::CollectUsedFields()
{
    UsedFieldCount = 0;
    for (int i = 0; i < KLXFieldCount; ++i)
        if (Head.Layouts[i].IsUsed())
            UsedFields[UsedFieldCount++] = std::uint16_t(i);
}

std::int32_t TKLXFileDataManager::RecordCount() const
{
    if (!index_)
        return 0;
    return index_->Count() + std::int32_t(appended_.size() + (runs_ ? runs_->Count() : 0));
}
