/*
 * Hands out zeroed memory that is given back all at once. MemBaseManager puts each malloc block at
 * the head of a linked list, which FreeAll and Dump walk. MemStack serves requests from its
 * current segment and comes to AllocSlow only when the rest of that segment is too short. Segments
 * and single blocks land in the same list, so the base frees both.
 */
#include "calc/MemPool.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <ostream>

// memman: the block list.

void* MemBaseManager::Alloc(size_t size)
{
    assert(size > 0);
    void* memory = std::malloc(sizeof(Block) + size);
    if (memory == nullptr)
        return nullptr;
    std::memset(memory, 0, sizeof(Block) + size);
    Block* block = static_cast<Block*>(memory);
    // A request of 100 is booked as 106 whatever sizeof(Block) is; readers get the request back as
    // size - HeaderSize.
    block->size = static_cast<uint32_t>(size + HeaderSize);
    block->next = blocks_;
    blocks_ = block;
    total_ += block->size;
    return block + 1;
}

void MemBaseManager::FreeAll()
{
    while (blocks_ != nullptr) {
        Block* block = blocks_;
        blocks_ = block->next;
        // Cleared before it goes back, so no stale name or entry survives.
        std::memset(block, 0, sizeof(Block) + (block->size - HeaderSize));
        std::free(block);
    }
    total_ = 0;
}

size_t MemBaseManager::BlockCount() const
{
    size_t count = 0;
    for (const Block* block = blocks_; block != nullptr; block = block->next)
        ++count;
    return count;
}

void MemBaseManager::Dump(std::ostream& out) const
{
    out << "segmentlist:\n";
    uint32_t sum = 0;
    size_t count = 0;
    for (const Block* block = blocks_; block != nullptr; block = block->next) {
        const char* begin = reinterpret_cast<const char*>(block);
        out << ". [ " << static_cast<const void*>(begin) << " - "
            << static_cast<const void*>(begin + sizeof(Block) + (block->size - HeaderSize))
            << " ], size " << block->size << '\n';
        sum += block->size;
        ++count;
    }
    out << "- " << sum << " bytes in " << count << " blocks" << std::endl;
    assert(sum == total_);
}

// memstack: segments carved from the front.

MemStack::MemStack(uint16_t segmentSize, uint16_t wasteLimit)
    : segmentSize_(static_cast<uint16_t>(MEM_ALLIGN(segmentSize) - 8)),
      wasteLimit_(static_cast<uint16_t>(MEM_ALLIGN(wasteLimit)))
{
    assert(segmentSize > 8);
}

void* MemStack::AllocSlow(size_t size)
{
    // With limit 32 and 40 bytes left, a request of 60 gets its own block; with 20 left it opens a
    // new segment and those 20 are abandoned.
    if (size > segmentSize_ || (wasteLimit_ != 0 && remaining_ > wasteLimit_))
        return MemBaseManager::Alloc(size);  // a block of its own; the segment stays
    char* segment = static_cast<char*>(MemBaseManager::Alloc(segmentSize_));
    if (segment == nullptr) {
        // Nothing is left to carve, so the next request tries the free store again.
        remaining_ = 0;
        return nullptr;
    }
    current_ = segment + size;
    remaining_ = static_cast<uint16_t>(segmentSize_ - size);
    return segment;
}
