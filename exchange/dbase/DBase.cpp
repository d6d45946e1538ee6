/*
 * Loads a dBase table and its memo file into memory and answers field queries from there, or
 * builds both in memory and writes them out. The reading constructor does all loading and checking
 * at once and leaves the outcome in status_, which GetField and IsDeleted test first. A writer has
 * a fixed order: SetField for its fields, Create to lay out blank records, PutField for the
 * values, Finish to trim and store. Both sides find a value from the header length, the record
 * length and offsets_, so these must agree with the descriptors.
 */
#include "exchange/dbase/DBase.h"

#include "storage/utils/FileUtils.h"
#include "storage/utils/PackedDate.h"
#include "support/ByteOrder.h"
#include "support/TDate.h"
#include "support/TFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint8_t VersionPlain = 0x03;
constexpr std::uint8_t VersionMemo = 0x83;
constexpr std::uint8_t VersionDbase4Memo = 0x8B;
constexpr std::uint8_t DescriptorEnd = 0x0D;
constexpr std::uint8_t TableEnd = 0x1A;
constexpr std::uint8_t MemoEnd = 0x1A;
constexpr std::uint8_t Dbase4BlockTag[4] = {0xFF, 0xFF, 0x08, 0x00};
constexpr std::size_t Dbase4BlockHead = 8;
constexpr std::size_t Dbase4BlockSizeAt = 20;
constexpr std::size_t MaxWidth = 255;

// month and day parts are 1..31
void PutTwoDigits(std::uint8_t* at, int value)
{
    at[0] = std::uint8_t('0' + value / 10 % 10);
    at[1] = std::uint8_t('0' + value % 10);
}

// The memo file beside the table, its extension in the case of the table's
// (file systems that tell case apart find "x.dbt" beside "x.dbf" only).
string MemoPathOf(const string& table)
{
    PathParts parts = SplitPath(table);
    // The first letter after the dot decides: "x.dbf" leads to ".dbt", while "X.DBF" or a path
    // without extension leads to ".DBT".
    bool lower = !parts.extension.is_null() && std::islower(static_cast<unsigned char>(parts.extension[1]));
    string memo;
    ReplaceExtension(table, memo, lower ? ".dbt" : ".DBT");
    return memo;
}

bool IsMemoType(char type)
{
    return type == 'M' || type == 'B';
}

}  // namespace

bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& out)
{
    TFile file;
    if (!file.Open(path, TFile::ReadOnly))
        return false;
    std::int64_t length = file.Length();
    if (length < 0)
        return false;
    out.resize(std::size_t(length));
    // A short read counts as failure, though out is already resized by then; ReadMemoFile
    // therefore clears memo_ itself.
    return file.Read(out.data(), out.size()) == out.size();
}

TDBASE::TDBASE(const char* path)
{
    Reset();
    tablePath_ = path;
    memoPath_ = MemoPathOf(tablePath_);
    if (!ReadWholeFile(path, table_)) {
        status_ = StatusOpen;
        return;
    }
    if (!ReadTable()) {
        status_ = StatusVersion;
        return;
    }
    if (HasMemoFields())
        ReadMemoFile();
}

TDBASE::TDBASE(const char* path, std::uint32_t records, std::uint16_t fields)
{
    Reset();
    writer_ = true;
    tablePath_ = path;
    memoPath_ = MemoPathOf(tablePath_);
    fields = std::uint16_t(std::min<std::size_t>(fields, MaxFields));
    descriptors_.assign(fields, Descriptor{});
    PutU32(&header_[4], records);
    // Three fields give 32 x 3 + 32 + 1 = 129, the last byte being the closing 0x0D.
    PutU16(&header_[8], std::uint16_t(DescriptorSize * fields + HeaderSize + 1));
    PutU16(&header_[10], 1);
}

void TDBASE::Reset()
{
    status_ = StatusOk;
    offsets_.clear();
    memo_.clear();
    dbase4Memo_ = false;
    blockSize_ = MemoBlock;
}

std::uint32_t TDBASE::RecordCount() const
{
    return writer_ ? GetU32(&header_[4]) : records_;
}

std::uint16_t TDBASE::HeaderLength() const
{
    return GetU16(&header_[8]);
}

std::uint16_t TDBASE::RecordLength() const
{
    return GetU16(&header_[10]);
}

// ---- reader

bool TDBASE::ReadTable()
{
    if (table_.size() < HeaderSize)
        return false;
    std::copy_n(table_.begin(), HeaderSize, header_.begin());
    std::uint8_t version = header_[0];
    if (version != VersionPlain && version != VersionMemo && version != VersionDbase4Memo)
        return false;
    dbase4Memo_ = version == VersionDbase4Memo;
    std::size_t headerLength = HeaderLength();
    std::size_t recordLength = RecordLength();
    // These bounds come first because the subtractions from headerLength and the division by
    // recordLength further on rely on them.
    if (headerLength < MinHeaderLength || headerLength > table_.size() || recordLength == 0)
        return false;
    if (!ReadDescriptors(headerLength))
        return false;
    BuildOffsets();
    std::size_t used = 1;
    for (const Descriptor& d : descriptors_)
        used += d[16];
    if (used > recordLength)
        return false;
    // With 1000 bytes, a header of 65 and records of 100, (1000 - 65) / 100 leaves 9 records even
    // if the header claims 50; a last record cut short does not count.
    records_ = std::uint32_t(std::min<std::size_t>(GetU32(&header_[4]),
                                                   (table_.size() - headerLength) / recordLength));
    return true;
}

bool TDBASE::ReadDescriptors(std::size_t headerLength)
{
    // The 1 taken off is the closing 0x0D: a header of 65 gives (65 - 32 - 1) / 32 = 1 descriptor,
    // and those read all lie inside the header.
    std::size_t count = std::min((headerLength - HeaderSize - 1) / DescriptorSize, MaxFields);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &table_[HeaderSize + i * DescriptorSize];
        if (p[0] == DescriptorEnd)
            break;
        Descriptor d;
        std::copy_n(p, DescriptorSize, d.begin());
        if (d[11] == 'F')
            d[11] = 'N';
        descriptors_.push_back(d);
    }
    return !descriptors_.empty();
}

bool TDBASE::HasMemoFields() const
{
    return std::any_of(descriptors_.begin(), descriptors_.end(),
                       [](const Descriptor& d) { return IsMemoType(char(d[11])); });
}

void TDBASE::BuildOffsets()
{
    offsets_.clear();
    std::size_t offset = 0;
    for (const Descriptor& d : descriptors_) {
        offsets_.push_back(std::uint16_t(std::min<std::size_t>(offset, 0xFFFF)));
        offset += d[16];
    }
}

// A memo file that cannot be read leaves status_ alone: the other fields stay readable and memo
// fields give no value.
void TDBASE::ReadMemoFile()
{
    if (!ReadWholeFile(memoPath_.c_str(), memo_)) {
        memo_.clear();
        return;
    }
    if (memo_.size() > MemoBlock + 4 && std::equal(Dbase4BlockTag, Dbase4BlockTag + 4, &memo_[MemoBlock]))
        dbase4Memo_ = true;
    if (dbase4Memo_ && memo_.size() >= Dbase4BlockSizeAt + 2) {
        blockSize_ = GetU16(&memo_[Dbase4BlockSizeAt]);
        if (blockSize_ == 0)
            blockSize_ = MemoBlock;
    }
}

bool TDBASE::GetFieldDescriptor(std::size_t n, Descriptor& out) const
{
    if (n >= descriptors_.size())
        return false;
    out = descriptors_[n];
    return true;
}

std::string TDBASE::FieldName(std::size_t n) const
{
    if (n >= descriptors_.size())
        return std::string();
    const Descriptor& d = descriptors_[n];
    const auto* end = std::find(d.begin(), d.begin() + NameLength + 1, 0);
    return std::string(d.begin(), end);
}

char TDBASE::FieldType(std::size_t n) const
{
    return n < descriptors_.size() ? char(descriptors_[n][11]) : '\0';
}

bool TDBASE::IsDeleted(std::uint32_t record) const
{
    return !writer_ && status_ == StatusOk && record < records_ &&
           table_[HeaderLength() + std::size_t(record) * RecordLength()] == '*';
}

bool TDBASE::GetField(std::uint32_t record, std::size_t n, std::string& out) const
{
    out.clear();
    if (writer_ || status_ != StatusOk || record >= records_ || n >= descriptors_.size())
        return false;
    // The 1 skips the deletion byte. With a header of 97 and records of 16, the field at offset 10
    // of record 2 starts at 97 + 32 + 1 + 10 = 140.
    const std::uint8_t* p = &table_[HeaderLength() + std::size_t(record) * RecordLength() + 1 + offsets_[n]];
    std::size_t width = descriptors_[n][16];
    if (!IsMemoType(FieldType(n))) {
        out.assign(reinterpret_cast<const char*>(p), width);
        return true;
    }
    // The copy ends the digits for strtoul, as the field in table_ runs straight into the next
    // one. A blank field parses as 0, which means no memo because block 0 is the file's head.
    std::string number(reinterpret_cast<const char*>(p), width);
    char* end = nullptr;
    unsigned long block = std::strtoul(number.c_str(), &end, 10);
    if (block == 0 || memo_.empty())
        return false;
    return ReadMemo(block, out);
}

bool TDBASE::ReadMemo(std::size_t block, std::string& out) const
{
    // Dividing first keeps block * blockSize_ from overflowing on a huge number. In a file of 1536
    // bytes with blocks of 512, block 3 passes here and is caught by the test on start.
    if (block > memo_.size() / blockSize_)
        return false;
    std::size_t start = block * blockSize_;
    if (start >= memo_.size())
        return false;
    const std::uint8_t* p = memo_.data() + start;
    std::size_t available = memo_.size() - start;
    if (dbase4Memo_) {
        if (available < Dbase4BlockHead || !std::equal(Dbase4BlockTag, Dbase4BlockTag + 4, p))
            return false;
        std::size_t length = GetU32(p + 4);
        // The length counts the head: 20 means 12 bytes of text, and less than 8 would wrap the
        // subtraction below.
        if (length < Dbase4BlockHead || length > available)
            return false;
        out.assign(reinterpret_cast<const char*>(p + Dbase4BlockHead), length - Dbase4BlockHead);
        return true;
    }
    const void* end = std::memchr(p, MemoEnd, available);
    if (!end)
        return false;
    out.assign(reinterpret_cast<const char*>(p), std::size_t(static_cast<const std::uint8_t*>(end) - p));
    return true;
}

// ---- writer

bool TDBASE::SetField(std::size_t n, const char* name, int type, int width, int decimals)
{
    if (!writer_ || n >= descriptors_.size())
        return false;
    static const char Types[] = {'C', 'D', 'N', 'L', 'M'};
    char letter = type >= CodeC && type <= CodeM ? Types[type] : 'C';
    width = std::max(width, 1);
    if (width > int(MaxWidth))
        letter = 'M';
    if (letter != 'N')
        decimals = 0;
    decimals = std::clamp(decimals, 0, int(MaxWidth) - 2);
    // Leaves room for a digit and the point: width 3 with 4 decimals becomes 6. Decimals stop at
    // 253 so that the sum stays within 255.
    if (letter == 'N' && decimals > 0)
        width = std::min(std::max(width, decimals + 2), int(MaxWidth));
    switch (letter) {
    case 'M': width = int(MemoFieldWidth); break;
    case 'D': width = 8; break;
    case 'L': width = 1; break;
    default: break;
    }
    Descriptor d{};
    std::size_t nameLength = name ? std::min(std::strlen(name), NameLength) : 0;
    std::copy_n(name ? name : "", nameLength, d.begin());
    d[11] = std::uint8_t(letter);
    d[16] = std::uint8_t(width);
    d[17] = std::uint8_t(decimals);
    descriptors_[n] = d;
    std::size_t length = 1;
    // Summed afresh so that setting a field twice does not count it twice; fields not yet set add
    // 0. Even 255 fields of 255 bytes give 65026, which fits 16 bits.
    for (const Descriptor& each : descriptors_)
        length += each[16];
    PutU16(&header_[10], std::uint16_t(length));
    return true;
}

bool TDBASE::Create()
{
    if (!writer_ || status_ != StatusOk)
        return false;
    TDate today;
    header_[0] = HasMemoFields() ? VersionMemo : VersionPlain;
    header_[1] = std::uint8_t(std::clamp(today.Year() - 1900, 0, 255));
    header_[2] = std::uint8_t(today.Month());
    header_[3] = std::uint8_t(today.Day());
    BuildOffsets();
    std::size_t headerLength = HeaderLength();
    std::size_t records = GetU32(&header_[4]);
    // Two fields of 10 and 5 with 3 records take 97 + 3 x 16 + 1 = 146 bytes. The blanks serve
    // both as the mark of a live record and as the empty value, so PutField need not write either.
    table_.assign(headerLength + records * RecordLength() + 1, ' ');
    std::fill(table_.begin(), table_.begin() + std::ptrdiff_t(headerLength), 0);
    std::copy(header_.begin(), header_.end(), table_.begin());
    for (std::size_t i = 0; i < descriptors_.size(); ++i)
        std::copy(descriptors_[i].begin(), descriptors_[i].end(), &table_[HeaderSize + i * DescriptorSize]);
    table_[headerLength - 1] = DescriptorEnd;
    table_.back() = TableEnd;
    memo_.clear();
    if (HasMemoFields()) {
        memo_.assign(MemoBlock, 0);
        PutU32(memo_.data(), 1);
    }
    return true;
}

std::uint8_t* TDBASE::FieldBytes(std::uint32_t record, std::size_t n)
{
    std::size_t at = HeaderLength() + std::size_t(record) * RecordLength() + 1 + offsets_[n];
    return &table_[at];
}

// memo_ holds whole blocks from Create on, so the division gives the block where the text will
// start. A first memo of 600 bytes gets block 1: 512 + 600 + 2 = 1114 rounds up to 1536, and the
// next free block becomes 3.
std::size_t TDBASE::AppendMemo(const char* text, std::size_t length)
{
    std::size_t block = memo_.size() / MemoBlock;
    memo_.insert(memo_.end(), text, text + length);
    // 1A 1A, the end dBase III+ itself writes; a reader stops at the first.
    memo_.push_back(MemoEnd);
    memo_.push_back(MemoEnd);
    memo_.resize((memo_.size() + MemoBlock - 1) / MemoBlock * MemoBlock, 0);
    PutU32(memo_.data(), std::uint32_t(memo_.size() / MemoBlock));
    return block;
}

bool TDBASE::PutField(std::uint32_t record, std::size_t n, const char* text, std::size_t length)
{
    if (!writer_ || status_ != StatusOk || table_.empty() || record >= GetU32(&header_[4]) ||
        n >= descriptors_.size())
        return false;
    if (!text || length == 0)
        return true;
    std::uint8_t* field = FieldBytes(record, n);
    std::size_t width = descriptors_[n][16];
    // strtod and ParseDate read up to a zero byte, which text with its explicit length need not
    // have.
    std::string value(text, length);
    switch (char(descriptors_[n][11])) {
    case 'N':
        // A clipped number would read as a different one, hence the stars. "12" in a width of 5
        // goes to offset 3, behind three of Create's blanks.
        if (length > width)
            std::fill_n(field, width, '*');
        else
            std::copy_n(text, length, field + (width - length));
        break;
    case 'L':
        field[0] = std::strtod(value.c_str(), nullptr) != 0 ? 'Y' : 'N';
        break;
    case 'D': {
        std::int16_t day = 0, month = 0, year = 0;
        char separator = '.';
        ParseDate(value.c_str(), day, month, year, separator);
        // Each part has its own place and a missing one leaves its blanks: year at 0, month at 4,
        // day at 6, so 7 March 2021 becomes 20210307.
        if (year > 0) {
            std::string digits = std::to_string(year);
            std::copy_n(digits.begin(), std::min<std::size_t>(digits.size(), 4), field);
        }
        if (month > 0)
            PutTwoDigits(field + 4, month);
        if (day > 0)
            PutTwoDigits(field + 6, day);
        break;
    }
    case 'M': {
        // Right-aligned as dBase III writes it; LibreOffice reads no other form.
        std::string block = std::to_string(AppendMemo(text, length));
        // field is still valid here, since AppendMemo grows memo_ and not table_. Block 12 in a
        // width of 10 starts at offset 8.
        std::copy(block.begin(), block.end(), field + (width - std::min(width, block.size())));
        break;
    }
    default:
        std::copy_n(text, std::min(length, width), field);
        break;
    }
    return true;
}

bool TDBASE::Finish(std::uint32_t records)
{
    if (!writer_ || status_ != StatusOk || table_.empty())
        return false;
    records = std::min(records, GetU32(&header_[4]));
    PutU32(&header_[4], records);
    PutU32(&table_[4], records);
    // Cuts off the records never filled together with Create's 0x1A, which is then put back right
    // after the last record kept.
    table_.resize(HeaderLength() + std::size_t(records) * RecordLength());
    table_.push_back(TableEnd);
    // The memo file first: a table in place never points past its memos.
    bool written = (memo_.empty() || WriteFileWhole(memoPath_.c_str(), memo_.data(), memo_.size())) &&
                   WriteFileWhole(tablePath_.c_str(), table_.data(), table_.size());
    if (!written)
        status_ = StatusOpen;
    return written;
}
