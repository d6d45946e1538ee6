// The memory pool of the symbol tables: memory that lives exactly as long as
// its table and is never returned piece by piece.
//
// MemBaseManager (module memman) keeps a list of separately allocated,
// zero-filled blocks. MemStack (module memstack) carves requests out of
// fixed-size segments that it takes as blocks of its base.
//
// Accounting: every block is counted with a header of HeaderSize bytes on top
// of the request, so Total() is the sum of (request + 6) over all blocks. The
// header in memory is whatever the platform needs for a pointer and a size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>

class MemBaseManager {
public:
    static constexpr uint32_t HeaderSize = 6;

    MemBaseManager() = default;
    ~MemBaseManager() { FreeAll(); }
    MemBaseManager(const MemBaseManager&) = delete;
    MemBaseManager& operator=(const MemBaseManager&) = delete;

    // size zeroed bytes of a new block, or null when the free store is
    // exhausted. size must be greater than 0.
    void* Alloc(size_t size);

    // Frees every block; afterwards the list is empty and Total() is 0.
    void FreeAll();

    // Diagnostic listing of the block list, newest first.
    void Dump(std::ostream& out) const;

    uint32_t Total() const { return total_; }
    size_t BlockCount() const;

private:
    struct alignas(std::max_align_t) Block {
        Block* next;      // the block allocated before this one
        uint32_t size;    // request + HeaderSize
    };

    Block* blocks_ = nullptr;  // newest first
    uint32_t total_ = 0;
};

// Rounds up to a multiple of 4.
constexpr uint32_t MEM_ALLIGN(uint32_t n) { return (n + 3) & ~uint32_t(3); }

class MemStack : public MemBaseManager {
public:
    // segmentSize must exceed 8; a segment then has MEM_ALLIGN(segmentSize) - 8
    // usable bytes. wasteLimit 0 means no limit: a request that does not fit
    // the current segment always opens a new one (unless it is larger than a
    // segment). With a limit, a request gets a block of its own while more
    // than wasteLimit bytes remain in the current segment.
    MemStack(uint16_t segmentSize, uint16_t wasteLimit);
    ~MemStack() { current_ = nullptr; remaining_ = 0; }

    // size bytes (zeroed), or null when the free store is exhausted. The pool
    // does not round: callers pass sizes that keep their pieces aligned.
    void* Alloc(size_t size)
    {
        if (remaining_ >= size) {
            char* piece = current_;
            current_ += size;
            remaining_ -= static_cast<uint16_t>(size);
            return piece;
        }
        return AllocSlow(size);
    }

    uint16_t SegmentSize() const { return segmentSize_; }
    uint16_t WasteLimit() const { return wasteLimit_; }
    uint16_t Remaining() const { return remaining_; }

private:
    void* AllocSlow(size_t size);

    uint16_t segmentSize_;
    uint16_t wasteLimit_;
    char* current_ = nullptr;  // next free byte of the current segment
    uint16_t remaining_ = 0;   // free bytes left in it
};
