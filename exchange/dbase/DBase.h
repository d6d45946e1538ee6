// dBase tables: a .DBF file with its fields and records and, when the table
// has memo fields, the .DBT memo file of the same name. A TDBASE is either a
// reader (dBase III+ and IV) or a writer (dBase III+).
//
// .DBF header, 32 bytes, little-endian:
//   offset size  content
//     0    1     version: written 0x03, 0x83 with memo fields; read 0x03,
//                0x83, 0x8B (dBase IV with memo)
//     1    3     last update: year - 1900, month, day
//     4    4     u32 number of records
//     8    2     u16 header length: 32 x fields + 33
//    10    2     u16 record length: 1 + the sum of the field widths
//    12   20     zero
// Field descriptor, 32 bytes each from offset 32, then 0x0D:
//     0   11     name, at most 10 characters, zero-filled
//    11    1     type C, D, N, L, M (read also B, and F as N)
//    12    4     zero
//    16    1     width
//    17    1     decimals (written for N only)
//    18   14     zero
// Records from the header length: the deletion byte ('*' deleted, written
// blank), the fields in descriptor order; 0x1A after the last. A memo field
// holds its first block number in decimal, right-aligned.
//
// .DBT (its extension in the case of the table's) as written (III+,
// 512-byte blocks): block 0 holds the u32 next free block; a memo starts at a block boundary: text, 1A 1A, zero padding.
// Read: dBase IV form when the version is 0x8B, or the file is longer than
// 512 bytes and bytes 512..515 are FF FF 08 00; its block size is the u16 at
// offset 20 (0 counts as 512); a IV memo block starts FF FF 08 00 and a u32
// length counting these 8 bytes. A III+ memo runs to its first 0x1A.
//
// The reader trusts nothing of the file: the header length lies between 65
// and the file's size, descriptors end at the first 0x0D (at most 255),
// every field lies inside the record, the record count is clamped to the
// records the file holds and memo blocks to the memo file.
//
// A writer builds both files in memory and Finish puts them in place whole,
// each beside its target first, with the number of records actually filled.
// Records may be longer than dBase III's 4000 bytes (64 fields of 255):
// readers that keep to that limit refuse such a table.
#pragma once

#include "support/string.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TDBASE {
public:
    class TConnectList;

    enum : std::uint16_t { StatusOk = 0, StatusVersion = 4, StatusOpen = 6 };
    // Type codes of SetField.
    enum : int { CodeC = 0, CodeD = 1, CodeN = 2, CodeL = 3, CodeM = 4 };

    static constexpr std::size_t HeaderSize = 32;
    static constexpr std::size_t DescriptorSize = 32;
    static constexpr std::size_t MinHeaderLength = 65;
    static constexpr std::size_t MaxFields = 255;
    static constexpr std::size_t NameLength = 10;
    static constexpr std::size_t MemoBlock = 512;
    static constexpr std::size_t MemoFieldWidth = 10;
    using Descriptor = std::array<std::uint8_t, DescriptorSize>;

    // Reader.
    explicit TDBASE(const char* path);
    // Writer of records x fields.
    TDBASE(const char* path, std::uint32_t records, std::uint16_t fields);
    virtual ~TDBASE() = default;
    TDBASE(const TDBASE&) = delete;
    TDBASE& operator=(const TDBASE&) = delete;

    virtual void Reset();

    std::uint16_t Status() const { return status_; }
    std::uint32_t RecordCount() const;
    std::uint16_t HeaderLength() const;
    std::uint16_t RecordLength() const;
    std::size_t FieldCount() const { return descriptors_.size(); }
    bool IsDbase4Memo() const { return dbase4Memo_; }
    std::size_t MemoBlockSize() const { return blockSize_; }
    const std::uint8_t* Header() const { return header_.data(); }

    bool GetFieldDescriptor(std::size_t n, Descriptor& out) const;
    // The name up to its first zero byte, the type letter.
    std::string FieldName(std::size_t n) const;
    char FieldType(std::size_t n) const;
    // Field n of record r as it stands (C, D, N, L with their blanks), or
    // the memo text (M, B). False for no value.
    bool GetField(std::uint32_t record, std::size_t n, std::string& out) const;
    bool IsDeleted(std::uint32_t record) const;

    bool SetField(std::size_t n, const char* name, int type, int width, int decimals);
    bool Create();
    // Writes the value at its place: C left-aligned and clipped, N
    // right-aligned ('*' when too long), L "Y"/"N", D from day.month.year, M
    // as the block of a new memo. An empty value leaves the field blank.
    bool PutField(std::uint32_t record, std::size_t n, const char* text, std::size_t length);
    // The first records records are the table; the files go in place.
    // False (status 6) when a file could not be written.
    bool Finish(std::uint32_t records);

private:
    bool ReadTable();
    bool ReadDescriptors(std::size_t headerLength);
    void ReadMemoFile();
    bool ReadMemo(std::size_t block, std::string& out) const;
    bool HasMemoFields() const;
    void BuildOffsets();
    std::uint8_t* FieldBytes(std::uint32_t record, std::size_t n);
    std::size_t AppendMemo(const char* text, std::size_t length);

    std::uint16_t status_ = StatusOk;
    std::array<std::uint8_t, HeaderSize> header_{};
    std::vector<Descriptor> descriptors_;
    std::vector<std::uint16_t> offsets_;  // inside a record, after the deletion byte
    bool writer_ = false;
    string tablePath_;
    string memoPath_;
    std::vector<std::uint8_t> table_;  // the whole .DBF
    std::vector<std::uint8_t> memo_;   // the whole .DBT
    std::uint32_t records_ = 0;        // reader: the records the file holds
    bool dbase4Memo_ = false;
    std::size_t blockSize_ = MemoBlock;
};

// The whole file; false when it cannot be read whole.
bool ReadWholeFile(const char* path, std::vector<std::uint8_t>& out);
