#include "calc/QueryCache.h"

#include "calc/BuiltIns.h"
#include "calc/ClipboardHost.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/FileLookup.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/FileUtilsPlatform.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"
#include "support/TFile.h"

#include <bit>
#include <new>

namespace {

constexpr std::uint16_t OverwriteQuestionStart = 2652;  // "Die Datei "
constexpr std::uint16_t OverwriteQuestionEnd = 2653;    // " existiert bereits. ..."
constexpr std::uint16_t CannotOpenFile = 2715;          // "Kann Datei nicht öffnen!"
constexpr std::uint16_t SaveFailed = 2785;              // "Fehler beim Speichern!"

// A name beside path that names no file, for writing the new contents
// before they take the old file's place.
string SideName(const string& path)
{
    for (int n = 0;; ++n) {
        string candidate = path + ("~kx" + std::to_string(n)).c_str();
        if (!FileExists(candidate.c_str()))
            return candidate;
    }
}

// The file becomes exactly the bytes; a file that cannot be written whole
// keeps what it held. An error message id, or 0.
std::uint16_t WriteWholeFile(const string& path, const char* bytes, std::size_t length)
{
    const string side = SideName(path);
    TFile file;
    if (!file.Open(side.c_str(), TFile::Create))
        return CannotOpenFile;
    bool written = file.Write(bytes, length) == length && file.Flush() && !file.Error();
    written = file.Close() && written;
    if (written && platform::MoveOver(side.c_str(), path.c_str()))
        return 0;
    platform::RemoveFile(side.c_str());
    return written ? CannotOpenFile : SaveFailed;
}

void ReportFileError(std::uint16_t id, const string& path)
{
    string text = LoadResString(id) + string(id == CannotOpenFile ? ":\n" : "\n") + path;
    TheHost().ShowMessage(text.c_str(), nullptr, MsgBox::Ok | MsgBox::IconExclamation);
}

}  // namespace

QX_QueryCache::QX_QueryCache(TKLXFileDataManager* manager) : manager_(manager)
{
    DefineNames();
}

QX_QueryCache::~QX_QueryCache()
{
    ClearCache();
    DeliverFile();
    DeliverClipboard();
}

void QX_QueryCache::DefineNames()
{
    manager_->CollectUsedFields();
    used_ = manager_->UsedFieldSet();
    for (std::uint16_t i = 0; i < manager_->UsedFieldCount; ++i) {
        const std::uint16_t field = manager_->UsedFields[i];
        string identifier;
        MakeIdentifier(manager_->Head.Layouts[field].Title, identifier);
        DefineField(identifier.c_str(), false, field);
    }
    DefineNumberVariable("PI", false, 3.141592653589793);
    DefineTextVariable("CR", false, "\r\n");
    DefineTextVariable("TAB", false, "\t");
    DefineBuiltIns(*this);
}

bool QX_QueryCache::LoadRecord()
{
    if (!Load(-1))
        return false;
    LoadedPosition = Position;
    return true;
}

bool QX_QueryCache::LoadRecordAt(std::int32_t position, std::int32_t offset)
{
    Position = position;
    if (offset < 0 || !Load(offset))
        return false;
    LoadedPosition = position;
    return true;
}

// The record at Position, at offset when one is given. A record that
// cannot be read leaves everything as it was, also the values still to be
// read of the record before.
bool QX_QueryCache::Load(std::int32_t offset)
{
    ClearCache();
    KLXRecordHead& next = heads_[1 - loadedHead_];
    const auto locate = [&] {
        if (HeldOnly)
            return offset >= 0 && manager_->LocateHeldRecord(offset, used_, next);
        return offset >= 0 ? manager_->LocateRecordAt(Position, offset, used_, next)
                           : manager_->LocateRecord(Position, false, used_, next);
    };
    if (ValuesOnDemand && locate()) {
        loadedHead_ = 1 - loadedHead_;
        unread_ = TKLXFileDataManager::AllFields;
        onDemand_ = true;
        assigned_ = 0;
        return true;
    }
    if (HeldOnly ||
        !(offset >= 0 ? manager_->ReadRecordAt(Position, offset) : manager_->ReadRecord(Position, false)))
        return false;
    unread_ = 0;
    onDemand_ = false;
    return true;
}

void QX_QueryCache::ClearCache()
{
    // Called after every evaluation and again before the next load. A text
    // keeps its memory for the next record's unless it is long.
    constexpr std::size_t KeptCapacity = 256;
    for (; fetched_; fetched_ &= fetched_ - 1) {
        std::string& text = fieldTexts_[std::size_t(std::countr_zero(fetched_))];
        if (text.capacity() > KeptCapacity)
            std::string().swap(text);
        else
            text.clear();
    }
}

bool QX_QueryCache::WriteBack()
{
    if (!RecordChanged)
        return true;
    if (!WriteValues())
        return false;
    RecordChanged = 0;
    return true;
}

// A record loaded on demand keeps the stored form of every value the
// statement did not assign; where it cannot, its other values are read
// and it is written whole.
bool QX_QueryCache::WriteValues()
{
    const std::int32_t position = ValuesPosition();
    if (onDemand_) {
        using Kept = TKLXFileDataManager::KeepResult;
        const Kept kept = manager_->UpdateRecordKeeping(position, heads_[loadedHead_], assigned_);
        if (kept != Kept::NotKept)
            return kept == Kept::Written;
        if (!ReadOnDemand(unread_))
            return false;
    }
    return manager_->UpdateRecord(position);
}

bool QX_QueryCache::ReadOnDemand(std::uint64_t fields)
{
    fields &= unread_;
    if (fields && (HeldOnly || !manager_->ReadRecordValues(heads_[loadedHead_], fields)))
        return false;
    unread_ &= ~fields;
    return true;
}

void QX_QueryCache::MoveTo(std::int32_t position)
{
    LoadedPosition = ValuesPosition();
    Position = position;
    LoadRecord();
}

const char* QX_QueryCache::GetFieldValue(const char** text, uint16_t index)
{
    *text = nullptr;
    if (index >= KLXFieldCount)
        return errBadFieldIndex;
    const std::uint64_t field = std::uint64_t(1) << index;
    if (!(fetched_ & field)) {
        const char* fetched = nullptr;
        if (const char* error = GetFieldText(&fetched, index))
            return error;
        try {
            // The text in our own buffer changes places instead of being copied.
            if (fetched == fieldText_.c_str())
                fieldTexts_[index].swap(fieldText_.str());
            else
                fieldTexts_[index] = fetched ? fetched : "";
        } catch (const std::bad_alloc&) {
            return errNoMemory;
        }
        fetched_ |= field;
    }
    *text = fieldTexts_[index].c_str();
    return nullptr;
}

const char* QX_QueryCache::GetFieldText(const char** text, uint16_t index)
{
    *text = nullptr;
    if (index >= KLXFieldCount)
        return errBadFieldIndex;
    const std::uint64_t field = std::uint64_t(1) << index;
    // A text as stored is copied straight from the record; the current
    // values keep what they held.
    std::string_view stored;
    if ((unread_ & field) && manager_->StoredFieldText(heads_[loadedHead_], index, stored)) {
        try {
            fieldText_.str().assign(stored);
        } catch (const std::bad_alloc&) {
            return errNoMemory;
        }
        *text = fieldText_.c_str();
        return nullptr;
    }
    if (!ReadOnDemand(field))
        return errFieldAccess;
    if (const char* error = manager_->Values[index].GetText(fieldText_, manager_->Head.Layouts[index]))
        return error;
    *text = fieldText_.c_str();
    return nullptr;
}

const char* QX_QueryCache::SetFieldValue(uint16_t index, const char* text)
{
    if (index >= KLXFieldCount)
        return errBadFieldIndex;
    if (!text)
        text = "";
    const KLXFieldInfoStruct& layout = manager_->Head.Layouts[index];
    const std::uint64_t field = std::uint64_t(1) << index;
    if (!CacheOnly) {
        if (TestMode) {
            if (!layout.Has(FieldFlag::Assignable))
                return errReadOnlyField;
        } else {
            // The value changes from the record's own: a text document
            // keeps its text, a picture its picture.
            if (!ReadOnDemand(field))
                return errFieldAccess;
            if (const char* error = manager_->Values[index].SetText(string(text), layout))
                return error;
            assigned_ |= field;
            RecordChanged = 1;
            if (!SortKeyChanged)
                SortKeyChanged = IsSortKeyField(manager_->Head.Header.SortOrder, std::int16_t(index));
        }
    }
    try {
        fieldTexts_[index] = text;
    } catch (const std::bad_alloc&) {
        fetched_ &= ~field;
        return errNoMemory;
    }
    fetched_ |= field;
    return nullptr;
}

void QX_QueryCache::DeliverFile()
{
    if (!FileBuffer || !FileBuffer->Data())
        return;
    // The collected text is lost without a file to hold it: say so.
    if (OutputFileName.length() == 0)
        return ReportFileError(CannotOpenFile, OutputFileName);
    if (FileExists(OutputFileName.c_str())) {
        const string question =
            LoadResString(OverwriteQuestionStart) + OutputFileName + LoadResString(OverwriteQuestionEnd);
        if (TheHost().ShowMessage(question.c_str(), nullptr, MsgBox::YesNo | MsgBox::IconQuestion) !=
            MsgBox::IdYes)
            return;
    }
    if (const std::uint16_t error =
            WriteWholeFile(OutputFileName, FileBuffer->Data(), std::size_t(FileBuffer->Length())))
        ReportFileError(error, OutputFileName);
}

void QX_QueryCache::DeliverClipboard()
{
    if (ClipboardBuffer && ClipboardBuffer->Data())
        TheClipboardHost().PutText(ClipboardBuffer->Data(), std::size_t(ClipboardBuffer->Length()));
}
