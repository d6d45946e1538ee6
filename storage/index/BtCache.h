// The index node store: an index file cut into fixed-size numbered nodes,
// handed to its user as memory blocks through a cache whose size a memory
// budget bounds.
//
// Index file, little-endian:
//
//   offset  size               meaning
//   0       i16                node size in bytes
//   2       i32                first free node; 0 = no free node
//   6       i32                user value 1
//   10      i32                user value 2
//   14      node size x n      nodes 1..n: node k at 14 + (k - 1) x node size
//
// Node numbers are positive; 0 means no node. A free node holds the next free
// node (i32, 0 ends the list) in its first four bytes, zeros elsewhere. The
// content of a node in use is the user's. The file never shrinks.
//
// Rules of the cache:
//  1. A buffer is held (handed out, not yet given back; its ring links are
//     null) or released (in the recency ring).
//  2. The ring is circular; its head is evicted first. Buffers released with
//     a node number join at the tail, unnumbered ones at the head.
//  3. Every buffer with a node number is in exactly one bucket chain
//     (bucket = node number mod 256), and so is every held mapped node.
//  4. Bytes in use count the node size once per buffer. A new buffer is
//     allocated only while bytes in use + node size + 22 stay within the
//     budget; otherwise the ring head is reused.
//  5. A node the file holds is handed out, where the file is open for
//     writing and its mapped view takes writes, as the file's own bytes in
//     the view: no copy, nothing to write back, no buffer against the
//     budget; a change to it is the file's at once. Other nodes (new ones,
//     those past what the view holds, all of a read-only file) are copies
//     in buffers, whose changes reach the file when they leave the cache,
//     on Flush and on Close. The file is consistent only after Flush or
//     Close.
//  6. A node is held by one user at a time: asking for a held node fails.
//  7. A node taken from the free list is zero after its link and is none
//     that was read or handed out since the open and not freed since (the
//     root is read by every operation): a list that loops or runs into the
//     tree fails the allocation instead of handing out a node in use.
//  8. The view maps anew only while no mapped node is held, so that what
//     the user holds stays valid; while one is, nodes past the view are
//     read and written through the file. The view is dropped before the
//     file is opened anew, which may cut it, and before it is closed. A
//     changed copy leaving the cache writes only the parts that differ from
//     the file's bytes, in place through the view where it holds the node
//     and takes writes: only nodes the file holds, which were all written
//     through the file when it grew, change there. New nodes go through the
//     file, an appended node whole when it first leaves the cache. While
//     appended nodes are gathered (BeginAppendGather to EndAppendGather),
//     those that leave the cache one after the other in the file wait,
//     whole and up to kAppendedBytes, and go out as one write; they go out
//     before a node is fetched from the file and when the cache is flushed,
//     so that nothing reads the file where they wait.
//  9. PutBytes writes a mapped node's bytes through the file, which the view
//     shows at once, as the system's file cache backs both: a few bytes
//     changed on many pages (the marks of a search) then cost no first
//     write to each page of the view. A copy takes them in its buffer and
//     is changed. A write that fails leaves the node's other bytes as they
//     were. While a gathering is open (BeginGather to EndGather), a mapped
//     node's bytes wait, with the bytes they replace, until they are sent:
//     in file order, those close together as one write of the bytes from
//     the first to the last, those between as the view holds them when
//     they go out; a send maps nothing anew (rule 8), and pieces whose
//     bytes between the view does not hold go out alone. Until then the
//     view shows the old bytes: a user fetches no node again and reads back
//     nothing it put while they wait. A write
//     that stops part-way leaves every byte old or new; the old bytes of
//     everything that send wrote are then written back, so that nothing of
//     it stays, or, where that fails too, the send says so.
#pragma once

#include "storage/utils/MappedView.h"
#include "support/TFile.h"

#include <cstdint>
#include <string>
#include <vector>

class BT_CACHE;

// One cache buffer: a node's data and the cache's bookkeeping.
class BtNode {
public:
    std::uint8_t* Data() { return data_; }
    const std::uint8_t* Data() const { return data_; }
    std::int32_t Number() const { return number_; }

    // Set by the user once it has checked the node's content; cleared
    // whenever the content is read anew from the file.
    bool checked = false;

private:
    friend class BT_CACHE;
    BtNode* bucketNext_ = nullptr;
    BtNode* ringNext_ = nullptr;  // null while held
    BtNode* ringPrev_ = nullptr;
    bool changed_ = false;
    bool fresh_ = false;          // appended, not yet in the file
    bool mapped_ = false;         // data_ is the file's bytes in the view
    std::int32_t number_ = 0;     // 0 = holds no numbered node
    std::uint8_t* data_ = nullptr;
};

// What the store did, for benchmarks and tests.
struct BtCacheStats {
    std::int64_t nodeReads = 0;
    std::int64_t nodeWrites = 0;
    std::int64_t hits = 0;
    std::int64_t misses = 0;
    std::int64_t mapped = 0;  // handed out as the file's bytes
    std::int64_t peakBytesInUse = 0;
};

class BT_CACHE {
public:
    static constexpr int kHeaderSize = 14;
    static constexpr int kBufferOverhead = 22;  // counted per buffer against the budget
    static constexpr int kBuckets = 256;

    BT_CACHE(std::int16_t nodeSize, std::int32_t budget, std::int16_t growth);
    virtual ~BT_CACHE();
    BT_CACHE(const BT_CACHE&) = delete;
    BT_CACHE& operator=(const BT_CACHE&) = delete;

    // Modes: 0 read-write existing file; 1 the same, creating the file when
    // it does not exist; 2 create empty (truncates); 3 read only.
    bool Open(const char* path, std::int16_t mode);
    bool Close();
    bool IsOpen() const { return file_.IsOpen(); }

    BtNode* GetNode(std::int32_t n);
    BtNode* NewNode(std::int32_t& n);
    // A node after the last one of the file, all zero, for a build that
    // fills new nodes in file order; the free list stays as it is.
    BtNode* AppendNode(std::int32_t& n);
    bool ReleaseNode(BtNode* node, bool changed);
    void MarkDirty(BtNode* node);
    // Puts count bytes at offset at of a held node (rule 9); false, while
    // gathering, also when there is no room for them to wait.
    bool PutBytes(BtNode* node, int at, const std::uint8_t* bytes, int count);
    // Gathering (rule 9): the user sends what waits when GatherFull says
    // so; EndGather sends the rest. What a send left in the file.
    enum class Sent {
        Whole,    // all it wrote
        None,     // nothing: a write failed, the old bytes are back
        Part,     // some of it: a write failed, and so did putting back
    };
    void BeginGather() { gathering_ = true; }
    bool GatherFull() const
    {
        return waiting_.size() >= kGatherPieces || waitingBytes_.size() >= kGatherBytes;
    }
    Sent SendGathered();
    Sent EndGather();
    bool FreeNode(BtNode* node);
    // Gathering appended nodes (rule 8), for a build that appends nodes
    // in file order; false when what waited could not be written.
    void BeginAppendGather() { gatherAppends_ = true; }
    bool EndAppendGather();
    bool Flush();
    bool Trim(std::int32_t target);  // -1 evicts everything
    bool SetBudget(std::int32_t bytes);
    void GetUserValues(std::int32_t& value1, std::int32_t& value2) const;
    bool SetUserValues(std::int32_t value1, std::int32_t value2);
    bool CheckReturned();

    std::int32_t NodeCount() const { return nodeCount_; }  // nodes in the file
    std::int32_t Budget() const { return budget_; }
    std::int64_t BytesInUse() const { return bytesInUse_; }
    const BtCacheStats& Stats() const { return stats_; }

private:
    static bool IsHeld(const BtNode* b) { return b->ringNext_ == nullptr; }
    bool InFile(std::int32_t n) const { return n >= 1 && n <= nodeCount_; }

    // Per node: read or handed out since the open and not freed since;
    // its content checked by the user when last given back mapped.
    enum NodeFlag : std::uint8_t { kInUse = 1, kChecked = 2 };
    std::uint8_t& Flags(std::int32_t n);
    BtNode* GetMapped(std::int32_t n);
    void ReleaseMapped(BtNode* b);
    const std::uint8_t* ViewAt(std::int64_t at);
    std::uint8_t* WritableViewAt(std::int64_t at);

    BtNode* ObtainBuffer();
    BtNode* ReuseRingHead();
    BtNode* AllocateBuffer();
    void FreeBuffer(BtNode* b);
    std::int32_t AllocateNodeNumber(std::uint8_t* data);
    bool WriteBack(BtNode* b);

    void RingAppend(BtNode* b);
    void RingPrepend(BtNode* b);
    void RingRemove(BtNode* b);
    BtNode* BucketFind(std::int32_t n) const;
    void BucketInsert(BtNode* b);
    void BucketRemove(BtNode* b);

    std::int64_t NodeOffset(std::int32_t n) const;
    bool ReadNode(std::int32_t n, std::uint8_t* data);
    bool WriteBytes(std::int64_t at, const std::uint8_t* data, std::size_t count, std::size_t* written = nullptr);
    // Gathered bytes: waiting_[k] puts count bytes at file offset at, kept
    // at from in waitingBytes_ and followed there by the bytes they replace.
    struct Waiting {
        std::int64_t at;
        std::size_t from;
        std::size_t count;
        std::int64_t End() const { return at + std::int64_t(count); }
    };
    static constexpr std::size_t kGatherPieces = 4096;
    static constexpr std::size_t kGatherBytes = 512 * 1024;
    static constexpr std::int64_t kRunSpan = 256 * 1024;  // bytes of one gathered write, at most
    static constexpr std::int64_t kRunGap = 8 * 1024;     // bytes between pieces it joins, at most
    static constexpr std::size_t kKeptBytes = 64 * 1024;
    static constexpr std::size_t kWhole = SIZE_MAX;
    std::size_t RunEnd(std::size_t first) const;
    bool WriteRun(std::size_t first, std::size_t end, bool old, std::size_t length, std::size_t* written);
    bool WriteNode(std::int32_t n, const std::uint8_t* data);
    static constexpr std::size_t kAppendedBytes = 1 << 20;
    bool GatherAppended(const BtNode* b);
    bool SendAppended();
    bool WriteChanges(std::int32_t n, const std::uint8_t* data);
    bool ReadHeader();
    bool WriteHeader();
    bool SeekTo(std::int64_t position);
    void FailOpen();

    std::int16_t nodeSize_;
    std::int32_t budget_;
    std::int64_t bytesInUse_ = 0;
    std::int16_t growth_;
    TFile file_;
    TMappedView view_;
    std::int32_t nodeCount_ = 0;     // whole nodes in the file

    bool headerChanged_ = false;
    std::int16_t headerNodeSize_;    // the header image, as in the file
    std::int32_t freeHead_ = 0;
    std::int32_t userValue1_ = 0;
    std::int32_t userValue2_ = 0;

    BtNode* buckets_[kBuckets] = {};
    BtNode* ring_ = nullptr;         // head of the recency ring
    std::vector<std::uint8_t> nodeFlags_;  // by node number
    std::vector<BtNode*> spareMapped_;     // handles for mapped nodes, not in use
    int heldMapped_ = 0;
    std::int32_t viewNodes_ = 0;           // nodes in the file when the view last caught up
    bool gathering_ = false;
    std::vector<Waiting> waiting_;         // in the order put
    std::vector<std::uint8_t> waitingBytes_;
    std::vector<std::uint8_t> runBytes_;   // the gathered write under way
    bool gatherAppends_ = false;
    std::vector<std::uint8_t> appended_;   // appended nodes waiting, from appendedFirst_ on
    std::int32_t appendedFirst_ = 0;
    BtCacheStats stats_;
};

// The index diagnostic stream: one line per problem, "#ERR> " + category +
// text, shown to nobody. Only the last lines are kept.
void IndexDiagnostic(const char* category, const std::string& text);
std::vector<std::string> IndexDiagnosticLines();
void ClearIndexDiagnostics();
