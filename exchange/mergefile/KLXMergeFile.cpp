/*
 * Writes and reads the hand-over file item by item. The writer's constructor lays down the path,
 * the field list and, if asked, a record count of zero; AddRecord appends blocks and patches that
 * count. The reader's calls must follow the file's order, as nothing in the file marks an item,
 * and ReadFields sets how many entries ReadRecord takes. A short file or a bad number stops the
 * reader until Open is called again, while a cut text is only noted.
 */
#include "exchange/mergefile/KLXMergeFile.h"

#include "storage/text/StoredForms.h"
#include "storage/utils/FileUtils.h"
#include "support/ByteOrder.h"

KLXMergeWriter::KLXMergeWriter(const string& templatePath, const std::vector<KLXMergeEntry>& fields,
                               bool withRecords)
{
    PutString(templatePath);
    std::size_t n = fields.size();
    if (n > MergeFieldMax) {
        n = MergeFieldMax;
        faults_ |= MergeFieldsCut;
    }
    PutU16(std::uint16_t(n));
    for (std::size_t i = 0; i < n; ++i) {
        PutString(fields[i].Text);
        PutU16(fields[i].Number);
        numbers_.push_back(fields[i].Number);
    }
    if (withRecords) {
        // The path's length and the field count before it take at least 4 bytes, so a real offset
        // is never 0, and 0 can mean no records.
        countAt_ = bytes_.size();
        bytes_.resize(bytes_.size() + 4);
        PutU32(bytes_.data() + countAt_, 0);
    }
}

void KLXMergeWriter::AddRecord(const std::vector<string>& values)
{
    if (countAt_ == 0)
        return;
    // The field list sets the length of the block: surplus values are dropped, and the reader can
    // rely on N entries.
    for (std::size_t i = 0; i < numbers_.size(); ++i) {
        PutString(i < values.size() ? values[i] : string());
        PutU16(numbers_[i]);
    }
    PutU32(bytes_.data() + countAt_, ++records_);
}

bool KLXMergeWriter::Save(const char* path) const
{
    return WriteFileWhole(path, bytes_.data(), bytes_.size());
}

void KLXMergeWriter::PutString(const string& text)
{
    std::size_t n = text.length();
    // A text of 70000 bytes is written as 32766; its own length would appear as 4464 in the u16.
    if (n > MergeStringMax) {
        n = MergeStringMax;
        faults_ |= MergeTextCut;
    }
    PutU16(std::uint16_t(n));
    bytes_.insert(bytes_.end(), text.c_str(), text.c_str() + n);
}

void KLXMergeWriter::PutU16(std::uint16_t value)
{
    std::uint8_t word[2];
    ::PutU16(word, value);
    bytes_.insert(bytes_.end(), word, word + 2);
}

bool KLXMergeReader::Open(const char* path)
{
    fieldCount_ = 0;
    faults_ = 0;
    stopped_ = false;
    return file_.Open(path, TFile::ReadOnly);
}

bool KLXMergeReader::ReadTemplatePath(string& path)
{
    path = string();
    return ReadText(path);
}

bool KLXMergeReader::ReadFields(std::vector<KLXMergeEntry>& fields)
{
    fields.clear();
    fieldCount_ = 0;
    std::uint16_t n = 0;
    if (!ReadNumber(n))
        return false;
    if (n > MergeFieldMax)
        return Fail(MergeBadCount);
    // Read into a local list first, so a failure halfway leaves fields empty and fieldCount_ at 0.
    std::vector<KLXMergeEntry> read(n);
    for (KLXMergeEntry& entry : read) {
        if (!ReadText(entry.Text) || !ReadNumber(entry.Number))
            return false;
        if (entry.Number >= MergeFieldMax)
            return Fail(MergeBadCount);
    }
    fields = std::move(read);
    fieldCount_ = n;
    return true;
}

bool KLXMergeReader::ReadRecordCount(std::uint32_t& count)
{
    count = 0;
    if (stopped_)
        return false;
    if (!ReadU32(count, file_)) {
        count = 0;
        return Fail(MergeFileShort);
    }
    return true;
}

bool KLXMergeReader::ReadRecord(std::vector<KLXMergeEntry>& values)
{
    values.clear();
    if (stopped_)
        return false;
    // With a field count of 0 this succeeds without reading a byte.
    std::vector<KLXMergeEntry> read(fieldCount_);
    for (KLXMergeEntry& entry : read) {
        if (!ReadText(entry.Text) || !ReadNumber(entry.Number))
            return false;
        if (entry.Number >= MergeFieldMax)
            return Fail(MergeBadCount);
    }
    values = std::move(read);
    return true;
}

bool KLXMergeReader::ReadText(string& text)
{
    if (stopped_)
        return false;
    if (!ReadString(text, file_)) {
        text = string();
        return Fail(MergeFileShort);
    }
    if (text.length() > MergeStringMax) {
        text.str().resize(MergeStringMax);
        faults_ |= MergeTextCut;
    }
    return true;
}

bool KLXMergeReader::ReadNumber(std::uint16_t& number)
{
    if (stopped_)
        return false;
    if (!ReadU16(number, file_))
        return Fail(MergeFileShort);
    return true;
}

// Returns false so that a caller can record the fault, stop the reader and leave in one statement.
bool KLXMergeReader::Fail(unsigned fault)
{
    faults_ |= fault;
    stopped_ = true;
    return false;
}
