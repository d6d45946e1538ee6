// The hand-over file KLXMergeFile: the database program writes the form
// letter's template path, the document's fields in use and, for printing,
// the selected records; the editor reads it and deletes it. All integers are
// unsigned little-endian; a string is a u16 byte count and that many bytes
// of Windows-1252 text, no terminator. No header, no tag.
//
//   offset (from the item's start)  size  item
//   0                2 + t            string  template path (t bytes)
//   then             2                u16     N, the fields in use, 0..64
//   then N times:    2 + n            string  field title (n <= 63)
//                    2                u16     field number 0..63, ascending
//   --- a file for mode 9 (field names only) ends here ---
//   then             4                u32     R, the record blocks that follow
//   then R times N:  2 + v            string  the record's value of the field
//                    2                u16     its field number again
//
// Each record block lists its values in the field list's order. The editor
// defines the input field of field number k with the id k + 110.
//
// Limits kept on both sides: a string holds at most MergeStringMax bytes
// (the editor's buffer is 32767 with its terminator), so a longer text is
// cut there and the cut reported, never left to wrap the u16 count at 65536.
// The reader takes a file that ends before the counts it declares as if the
// data ended there: the reads that cannot be completed fail and report it.
#pragma once

#include "support/TFile.h"
#include "support/string.h"

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::size_t MergeStringMax = 32766;
constexpr std::size_t MergeFieldMax = 64;  // field numbers 0..63
constexpr std::uint16_t MergeFieldIdBase = 110;

// What a writer or reader had to mend, or-ed together.
enum MergeFault : unsigned {
    MergeTextCut = 1,     // a text over MergeStringMax bytes was cut to it
    MergeFieldsCut = 2,   // more than MergeFieldMax fields were given (writer)
    MergeFileShort = 4,   // the file ended before what it declares (reader)
    MergeBadCount = 8,    // N over 64 or a field number over 63 (reader)
};

// One entry of the field list (title) or of a record block (value).
struct KLXMergeEntry {
    string Text;
    std::uint16_t Number = 0;

    friend bool operator==(const KLXMergeEntry&, const KLXMergeEntry&) = default;
};

// Builds the file in memory; Save puts it on disk whole. The record count
// is kept patched, so the bytes are a complete file after every call.
class KLXMergeWriter {
public:
    // withRecords: a file for printing (mode 10), which carries R and blocks.
    // Fields beyond MergeFieldMax are dropped and reported.
    KLXMergeWriter(const string& templatePath, const std::vector<KLXMergeEntry>& fields, bool withRecords);

    // One record block: values[i] is the value of the i-th field of the
    // list (a missing value is written empty). Ignored without records.
    void AddRecord(const std::vector<string>& values);

    std::uint32_t RecordCount() const { return records_; }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    unsigned Faults() const { return faults_; }

    // The bytes written beside path and put in its place whole.
    bool Save(const char* path) const;

private:
    void PutString(const string& text);
    void PutU16(std::uint16_t value);

    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint16_t> numbers_;  // the field list's numbers, in order
    std::size_t countAt_ = 0;             // offset of R, 0 without records
    std::uint32_t records_ = 0;
    unsigned faults_ = 0;
};

// Reads the items in file order, one call per item. A read that fails
// leaves its out value empty; once one fails for a short file every later
// read fails too.
class KLXMergeReader {
public:
    // False when the file cannot be opened.
    bool Open(const char* path);
    void Close() { file_.Close(); }

    bool ReadTemplatePath(string& path);
    // N and the field list; refuses N over 64 or a number over 63.
    bool ReadFields(std::vector<KLXMergeEntry>& fields);
    // R; without a field list read before, N counts as 0.
    bool ReadRecordCount(std::uint32_t& count);
    // One block of N entries; refuses a number over 63.
    bool ReadRecord(std::vector<KLXMergeEntry>& values);

    std::size_t FieldCount() const { return fieldCount_; }
    unsigned Faults() const { return faults_; }

private:
    bool ReadText(string& text);
    bool ReadNumber(std::uint16_t& number);
    bool Fail(unsigned fault);

    TFile file_;
    std::size_t fieldCount_ = 0;
    unsigned faults_ = 0;
    bool stopped_ = false;
};
