// The record input/output buffer of a document: one block of memory through
// which the values of one record are read from and written to the data
// file, so that a record costs one read or one write when it fits.
//
// A read or write starts at the file's position, the base; positions inside
// it (Seek, Tell) count from there. It is buffered while the record fits
// the block and the switch for its direction is on; otherwise, and from the
// moment it outgrows the block, it passes every access straight to the file
// (pass-through), and never returns to the block within that read or write.
// A buffered read serves only the bytes it read in.
//
// A short read or a failed write is never hidden: it makes Failed() true
// until the next BeginRead or BeginWrite.
#pragma once

#include "support/TFile.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

class TReadWriteCache {
public:
    // Sizes below this leave the block as it is (SetSize).
    static constexpr std::int32_t MinimumSize = 16000;

    // A block of size bytes; read-ahead and write-behind on. Without the
    // memory every access passes through.
    explicit TReadWriteCache(std::int32_t size);
    TReadWriteCache(const TReadWriteCache&) = delete;
    TReadWriteCache& operator=(const TReadWriteCache&) = delete;

    // A new, empty block of size bytes, unless size is below MinimumSize or
    // equals the size given to the constructor: then nothing happens and
    // the result is true. Otherwise whether the new block exists.
    bool SetSize(std::int32_t size);

    bool IsValid() const { return block_ != nullptr; }
    std::int32_t Size() const { return size_; }
    void SetReadAhead(bool on) { readAhead_ = on; }
    void SetWriteBehind(bool on) { writeBehind_ = on; }
    bool ReadAhead() const { return readAhead_; }
    bool WriteBehind() const { return writeBehind_; }
    bool PassThrough() const { return passThrough_; }
    bool Failed() const { return failed_; }
    // Whether a read of count bytes would be buffered (given a file to read).
    bool BuffersRead(std::int32_t count) const { return count >= 0 && count <= size_ && readAhead_ && IsValid(); }

    // Starts reading count bytes at the file's position. True when they
    // were read into the block; false when the read passes through (the
    // file then stays where it was) or the file had fewer bytes (Failed).
    bool BeginRead(std::int32_t count, TFile* file);
    // Starts reading count bytes that are already in memory (a mapped view
    // of the file from base on), when a read of them would be buffered: true
    // then, and they are served from there as from the block. False, with
    // nothing started, when the read would pass through. The file is for
    // values read on the file itself (DirectFile).
    bool BeginReadFrom(const std::uint8_t* bytes, std::int32_t count, TFile* file, std::int64_t base);
    // count bytes from the position on: count, or -1 (nothing copied) when
    // they lie beyond what the read covers or the file could not give them.
    std::int32_t Read(void* dest, std::int32_t count);
    // count bytes of a buffered read where they lie, the position moved past
    // them; null (nothing moved) when the read passes through or they lie
    // beyond what it covers.
    const std::uint8_t* Take(std::int32_t count);
    void EndRead() {}

    // Starts writing at the file's position; true when writes are buffered.
    bool BeginWrite(TFile* file);
    // count, or -1 when the bytes did not all reach the block or the file.
    std::int32_t Write(const void* src, std::int32_t count);
    // Replaces count bytes this buffered write put at offset at (counted
    // from its base). False when the write passes through or they are not
    // all in the block.
    bool Overwrite(std::int32_t at, const void* src, std::int32_t count);
    // Within a write: writes what the block holds and goes on buffering
    // from the end of what went out (after a pass-through, from the file's
    // position), which becomes the new base. False when the bytes did not
    // all reach the file.
    bool Drain();
    // Writes what the block holds when the write was buffered. True when
    // every byte of this write reached the file.
    bool EndWrite();

    // Moves to file offset base + offset (base: the file offset where the
    // read or write began); gives that offset, or -1.
    std::int32_t Seek(std::int32_t base, std::int32_t offset);
    // The file offset of the position, when the read or write began at base.
    std::int32_t Tell(std::int32_t base) const;

    // The file offset of the position, wherever the read or write began.
    std::int64_t Offset() const;
    // Bytes of a buffered write the block holds for the file.
    std::int32_t Pending() const { return passThrough_ ? 0 : highWater_; }

    // The file of the current read or write.
    TFile* GetFile() const { return file_; }
    // The file, positioned at the current position, for values that are
    // read or written on the file itself (embedded pictures): what the
    // block holds of a write goes out first, and the rest of this read or
    // write passes through. Null when there is no file or that failed.
    TFile* DirectFile();

private:
    struct FreeBlock {
        void operator()(std::uint8_t* p) const { std::free(p); }
    };

    void Allocate(std::int32_t size);
    bool Flush();
    bool ToPassThrough();
    bool FileUsable() const { return file_ && file_->IsOpen(); }

    std::unique_ptr<std::uint8_t, FreeBlock> block_;
    const std::uint8_t* source_ = nullptr;  // what a buffered read serves: the block or outside bytes
    std::int32_t position_ = 0;
    TFile* file_ = nullptr;
    std::int32_t size_ = 0;
    bool readAhead_ = true;
    bool writeBehind_ = true;
    bool passThrough_ = false;
    bool reading_ = false;
    bool writing_ = false;
    bool failed_ = false;
    std::int32_t highWater_ = 0;  // bytes of the block a buffered write filled
    std::int32_t readLimit_ = 0;  // bytes of the block a buffered read filled
    std::int64_t base_ = 0;       // file offset where the read or write began
    std::int32_t requestedSize_;
};
