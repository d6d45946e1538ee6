// The index node store: file layout, node allocation, the free list, the
// budget, and what it does with bad files and failing writes.
#include "storage/index/BtCache.h"

#include "files.h"

#include <algorithm>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// NewNode fills from here: a node is 40 bytes, so eight of them and the header make a file of 14 +
// 8 * 40 = 334 bytes.
constexpr std::int16_t kSize = 40;  // a small node size keeps the files readable
// The header holds the node size in 2 bytes at offset 0, the free-list head in 4 at offset 2 and
// the two user values in 4 each at offsets 6 and 10.
constexpr std::int64_t kHeader = 14;

// Nodes count from 1, because 0 ends the free list: node 1 starts at 14, node 8 at 14 + 7 * 40 =
// 294. The 64-bit product keeps high node numbers from overflowing.
std::int64_t NodeAt(std::int32_t n) { return kHeader + std::int64_t(n - 1) * kSize; }

// A match anywhere in a line is enough, so a test can name just the part it cares about, such as
// the closing ",7) failed" that carries the open mode.
bool HasDiagnostic(const std::string& text)
{
    auto lines = IndexDiagnosticLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

class IndexCache : public IndexFileTest {
protected:
    void SetUp() override
    {
        IndexFileTest::SetUp();
        // The diagnostics outlive a single cache object, so lines from an earlier test must go
        // before this one looks for its own or expects none.
        ClearIndexDiagnostics();
    }
    // A new file of node size kSize, growth 8.
    void Create(BT_CACHE& cache) { ASSERT_TRUE(cache.Open(Path("a.kli").c_str(), 2)); }
    // Allocates a node and gives it back at once, so the caller holds nothing and gets just the
    // number. It uses EXPECT and an if because a fatal gtest assertion cannot stand in a function
    // that returns a value.
    std::int32_t New(BT_CACHE& cache)
    {
        std::int32_t n = 0;
        BtNode* node = cache.NewNode(n);
        EXPECT_NE(node, nullptr);
        if (node) {
            EXPECT_TRUE(cache.ReleaseNode(node, false));
        }
        return n;
    }
    // Reads the file apart from the cache, even while the cache is open, so a test can tell what
    // has reached the file from what still waits in a buffer.
    Bytes File() { return ReadBytes(Path("a.kli")); }
    // A closed file of one growth: node 8 in use, 1..7 free.
    void MakeFileOfEightNodes()
    {
        // The first allocation grows the file by eight nodes and takes the highest. The cache goes
        // out of scope on return, so a test can open the file again with a cache of its own.
        BT_CACHE cache(kSize, 100000, 8);
        Create(cache);
        New(cache);
    }
};

// The file is read while the cache is still open, so the header must be there right after the
// open: the node size, then zeros for an empty free list and both user values.
TEST_F(IndexCache, CreatingWritesTheHeaderAlone)
{
    BT_CACHE cache(kSize, 100000, 8);
    Create(cache);
    Bytes expected(kHeader, 0);
    Put16(expected, 0, kSize);
    EXPECT_EQ(File(), expected);
}

// Growth adds eight nodes at once. The first request gets 8, the next seven take 7 down to 1 from
// the free list, and the ninth finds the list empty and grows the file again, to 16 nodes.
TEST_F(IndexCache, NewNodesComeFromGrowthInFallingOrder)
{
    BT_CACHE cache(kSize, 100000, 8);
    Create(cache);
    EXPECT_EQ(New(cache), 8);
    EXPECT_EQ(std::int64_t(File().size()), kHeader + 8 * kSize);
    for (std::int32_t n : {7, 6, 5, 4, 3, 2, 1})
        EXPECT_EQ(New(cache), n);
    // Seven more allocations left the length at 334 bytes; the next one brings it to 14 + 16 * 40
    // = 654.
    EXPECT_EQ(std::int64_t(File().size()), kHeader + 8 * kSize);
    EXPECT_EQ(New(cache), 16);
    EXPECT_EQ(std::int64_t(File().size()), kHeader + 16 * kSize);
    // The free-list head in the header is brought up to date by a flush, so the chain can be
    // followed from the file just after this.
    ASSERT_TRUE(cache.Flush());

    // Nodes 9..15 are free, chained 15 -> 14 -> ... -> 9 -> 0.
    Bytes file = File();
    EXPECT_EQ(Get16(file, 0), kSize);
    // Node 16 is in use, so the list starts at 15. The first four bytes of a free node hold the
    // number of the next one.
    EXPECT_EQ(Get32(file, 2), 15);
    for (std::int32_t n = 9; n <= 15; ++n) {
        EXPECT_EQ(Get32(file, NodeAt(n)), n == 9 ? 0 : n - 1) << "node " << n;
        // The 36 bytes after the link must be zero: an allocation takes a node with other content
        // there for one in use and refuses it.
        EXPECT_TRUE(std::all_of(file.begin() + NodeAt(n) + 4, file.begin() + NodeAt(n + 1),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

TEST_F(IndexCache, FreedNodeIsWrittenAtOnceAndComesBackZero)
{
    BT_CACHE cache(kSize, 100000, 8);
    Create(cache);
    for (int i = 0; i < 8; ++i)
        New(cache);  // the free list is empty now
    BtNode* five = cache.GetNode(5);
    ASSERT_NE(five, nullptr);
    // A pattern without zeros makes it visible that freeing clears the whole node and not just its
    // link.
    std::memset(five->Data(), 0xAB, kSize);
    ASSERT_TRUE(cache.ReleaseNode(five, true));
    ASSERT_TRUE(cache.Flush());
    std::int32_t head = Get32(File(), 2);

    five = cache.GetNode(5);
    // FreeNode takes a node that is held and ends the hold. The node's own bytes are checked
    // before any flush; the header's head moves to 5 with the flush that follows.
    ASSERT_TRUE(cache.FreeNode(five));
    Bytes file = File();
    Bytes expected(kSize, 0);
    // The freed node links to the former head, so it goes on the front of the list.
    Put32(expected, 0, head);
    EXPECT_EQ(Bytes(file.begin() + NodeAt(5), file.begin() + NodeAt(6)), expected);
    ASSERT_TRUE(cache.Flush());
    EXPECT_EQ(Get32(File(), 2), 5);

    std::int32_t n = 0;
    // The node freed last is handed out first, with its link cleared too, and the head in the
    // header returns to what it was before the free.
    BtNode* again = cache.NewNode(n);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(std::all_of(again->Data(), again->Data() + kSize, [](std::uint8_t b) { return b == 0; }));
    ASSERT_TRUE(cache.ReleaseNode(again, false));
    ASSERT_TRUE(cache.Flush());
    EXPECT_EQ(Get32(File(), 2), head);
}

TEST_F(IndexCache, UserValuesReachTheHeaderOnFlush)
{
    BT_CACHE cache(kSize, 100000, 8);
    Create(cache);
    ASSERT_TRUE(cache.SetUserValues(7, -3));
    // Setting the values changes memory alone; the header keeps its zeros until the flush.
    EXPECT_EQ(Get32(File(), 6), 0);
    ASSERT_TRUE(cache.Flush());
    EXPECT_EQ(Get32(File(), 6), 7);
    EXPECT_EQ(Get32(File(), 10), -3);
    ASSERT_TRUE(cache.Close());

    // Read only: storing the same values writes nothing, other values fail to flush.
    ASSERT_TRUE(cache.Open(Path("a.kli").c_str(), 3));
    std::int32_t a = 0, b = 0;
    cache.GetUserValues(a, b);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, -3);
    // Equal values leave the header unchanged, which is why the flush succeeds on a file open for
    // reading. The 8 that follows is a real change, and its flush has to fail.
    ASSERT_TRUE(cache.SetUserValues(7, -3));
    EXPECT_TRUE(cache.Flush());
    ASSERT_TRUE(cache.SetUserValues(8, -3));
    EXPECT_FALSE(cache.Flush());
    EXPECT_TRUE(HasDiagnostic("#ERR> WRITE_ERR: fwrite failed"));
}

// One way to open an index and what must come of it. The cases show mode 0 opening an existing
// file, 1 creating a missing one, 2 creating, and 3 opening for reading.
struct OpenCase {
    const char* name;
    bool fileExists;
    std::int16_t storedSize;  // node size in the existing file's header
    std::int16_t mode;
    bool opens;
    // Text that some diagnostic line must contain; nullptr demands that no line was logged at all.
    const char* diagnostic;
};

class IndexCacheOpen : public IndexCache, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(IndexCacheOpen, OpensOrFailsAndStaysClosed)
{
    const OpenCase& c = GetParam();
    if (c.fileExists) {
        // The existing file is a header and one empty node, 54 bytes. The 1 at offset 6 is the
        // first user value, which shows later that the open read this header.
        Bytes header(kHeader + kSize, 0);
        Put16(header, 0, c.storedSize);
        Put32(header, 6, 1);
        WriteBytes(Path("a.kli"), header);
    }
    BT_CACHE cache(kSize, 100000, 8);
    EXPECT_EQ(cache.Open(Path("a.kli").c_str(), c.mode), c.opens);
    EXPECT_EQ(cache.IsOpen(), c.opens);
    if (c.diagnostic)
        EXPECT_TRUE(HasDiagnostic(c.diagnostic));
    else
        EXPECT_TRUE(IndexDiagnosticLines().empty());
    // A refused open must neither leave a new file behind nor remove the one that was there.
    EXPECT_EQ(std::filesystem::exists(Path("a.kli")), c.fileExists || c.opens);
    if (c.opens && c.fileExists) {
        std::int32_t root = 0, count = 0;
        cache.GetUserValues(root, count);
        EXPECT_EQ(root, 1);
        // The node count follows from the file's length: (54 - 14) / 40 = 1.
        EXPECT_EQ(cache.NodeCount(), 1);
    }
}

// A stored node size of 42 against the cache's 40 is refused in mode 1 as well, so a file that
// does not fit is not treated as a missing one.
INSTANTIATE_TEST_SUITE_P(
    Modes, IndexCacheOpen,
    ::testing::Values(
        OpenCase{"ExistingMode0", true, kSize, 0, true, nullptr},
        OpenCase{"ExistingMode1", true, kSize, 1, true, nullptr},
        OpenCase{"ExistingMode3", true, kSize, 3, true, nullptr},
        OpenCase{"MissingMode1Creates", false, kSize, 1, true, nullptr},
        OpenCase{"MissingMode2Creates", false, kSize, 2, true, nullptr},
        OpenCase{"MissingMode0", false, kSize, 0, false, "#ERR> OPEN_ERR: open('"},
        OpenCase{"MissingMode3", false, kSize, 3, false, "#ERR> OPEN_ERR: open('"},
        OpenCase{"Mode7", true, kSize, 7, false, ",7) failed"},
        OpenCase{"OtherNodeSize", true, kSize + 2, 0, false,
                 "#ERR> SIZEINFO_ERR: mismatched size-information in indexfile"},
        OpenCase{"OtherNodeSizeMode1", true, kSize + 2, 1, false, "#ERR> SIZEINFO_ERR: "}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 2 would create b.kli, so its absence shows that the second open was refused before it
// touched the path.
TEST_F(IndexCache, OpeningTwiceKeepsTheOpenFile)
{
    BT_CACHE cache(kSize, 100000, 8);
    Create(cache);
    EXPECT_FALSE(cache.Open(Path("b.kli").c_str(), 2));
    EXPECT_TRUE(HasDiagnostic("#ERR> STATUS_ERR: indexfile already open"));
    EXPECT_TRUE(cache.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(Path("b.kli")));
}

// The three bytes begin with the right node size, 40, but a header needs 14 bytes, so the open
// fails on reading and not on a size mismatch.
TEST_F(IndexCache, TooShortHeaderFailsTheOpen)
{
    WriteBytes(Path("a.kli"), Bytes{40, 0, 0});
    BT_CACHE cache(kSize, 100000, 8);
    EXPECT_FALSE(cache.Open(Path("a.kli").c_str(), 0));
    EXPECT_FALSE(cache.IsOpen());
    EXPECT_TRUE(HasDiagnostic("#ERR> READ_ERR: fread failed"));
}

// Mode 1 creates only a missing file: an index that exists but cannot be
// opened for writing is left as it is. The open is made to fail in a way
// that no user's rights get round: another handle holds the file without
// sharing it (Win32), or no file handle is left to this process (POSIX).
class UnopenableFile {
public:
    explicit UnopenableFile(const std::string& path)
    {
#ifdef _WIN32
        // A share mode of 0 makes any other open of the file fail for as long as this handle
        // lives.
        held_ = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
        (void)path;
        getrlimit(RLIMIT_NOFILE, &saved_);
        // dup gives the lowest free descriptor, so every number below it is taken. With 0 to 4
        // open it returns 5, and a limit of 5 then leaves no number for a new file, while those
        // already open go on working.
        const int lowestFree = dup(0);
        close(lowestFree);
        rlimit none = saved_;
        // Lowering the soft limit alone lets the destructor raise it again without special rights.
        none.rlim_cur = rlim_t(lowestFree);
        setrlimit(RLIMIT_NOFILE, &none);
#endif
    }
    // The open under test has to happen while this object lives. On POSIX no file at all can be
    // opened until the destructor has restored the limit.
    ~UnopenableFile()
    {
#ifdef _WIN32
        if (held_ != INVALID_HANDLE_VALUE)
            CloseHandle(held_);
#else
        setrlimit(RLIMIT_NOFILE, &saved_);
#endif
    }

private:
#ifdef _WIN32
    HANDLE held_;
#else
    rlimit saved_{};
#endif
};

TEST_F(IndexCache, Mode1NeverTruncatesAnUnopenableIndex)
{
    // The header has the right node size and the rest is 0x11, so nothing but the blocked open can
    // cause the failure, and a truncated or rewritten file would show.
    Bytes old(kHeader + kSize, 0x11);
    Put16(old, 0, kSize);
    WriteBytes(Path("a.kli"), old);
    BT_CACHE cache(kSize, 100000, 8);
    bool opened = false;
    {
        // The inner scope ends the block before File() below opens the index to compare it.
        UnopenableFile held(Path("a.kli"));
        opened = cache.Open(Path("a.kli").c_str(), 1);
    }
    EXPECT_FALSE(opened);
    EXPECT_TRUE(HasDiagnostic("#ERR> OPEN_ERR: "));
    EXPECT_EQ(File(), old);
}

// A directory cannot be opened as a file, yet it exists, so mode 1 must not go on as if the path
// were free.
TEST_F(IndexCache, Mode1OnADirectoryFails)
{
    std::filesystem::create_directory(Path("d.kli"));
    BT_CACHE cache(kSize, 100000, 8);
    EXPECT_FALSE(cache.Open(Path("d.kli").c_str(), 1));
    EXPECT_TRUE(HasDiagnostic("#ERR> OPEN_ERR: "));
    EXPECT_TRUE(std::filesystem::is_directory(Path("d.kli")));
}

TEST_F(IndexCache, NodeNumbersOutsideTheFileAreRefused)
{
    BT_CACHE cache(kSize, 100000, 8);
    Create(cache);
    New(cache);
    // With eight nodes in the file, 9 is the first number past the end. For 1 << 30 the offset is
    // about 43 thousand million, beyond 32 bits, so a product cut short could land inside the
    // file.
    for (std::int32_t n : {0, -1, 9, 1 << 30}) {
        // Without this, the line logged for one number would satisfy the check for the next.
        ClearIndexDiagnostics();
        EXPECT_EQ(cache.GetNode(n), nullptr) << n;
        EXPECT_TRUE(HasDiagnostic("outside indexfile")) << n;
    }
    EXPECT_TRUE(cache.CheckReturned());
}

// A node has one holder at a time. The second request gets nullptr instead of a shared pointer,
// and after the release the same BtNode object comes back for that number.
TEST_F(IndexCache, AHeldNodeIsNotHandedOutTwice)
{
    BT_CACHE cache(kSize, 100000, 8);
    Create(cache);
    New(cache);
    BtNode* first = cache.GetNode(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.GetNode(3), nullptr);
    EXPECT_TRUE(HasDiagnostic("#ERR> INTERNAL_ERR: node 3 already held"));
    ASSERT_TRUE(cache.ReleaseNode(first, false));
    EXPECT_FALSE(cache.ReleaseNode(first, false));  // not held any more
    BtNode* again = cache.GetNode(3);
    EXPECT_EQ(again, first);
    ASSERT_TRUE(cache.ReleaseNode(again, false));
    EXPECT_TRUE(cache.CheckReturned());
    EXPECT_TRUE(cache.Close());
}

// Freeing needs a held node. The release put node 8 into the cache, and freeing it from there
// would leave a cached copy of a node that is also on the free list.
TEST_F(IndexCache, FreeingAReleasedNodeIsRefused)
{
    BT_CACHE cache(kSize, 100000, 8);
    Create(cache);
    std::int32_t n = 0;
    BtNode* node = cache.NewNode(n);
    ASSERT_TRUE(cache.ReleaseNode(node, false));
    EXPECT_FALSE(cache.FreeNode(node));
    EXPECT_TRUE(HasDiagnostic("#ERR> INTERNAL_ERR: node 8 already cached"));
}

struct FreeListCase {
    const char* name;
    std::int32_t head;
};

class IndexCacheFreeList : public IndexCache, public ::testing::WithParamInterface<FreeListCase> {};

// A free-list head outside the file, or naming a node in use (held, or not
// zero after its link), fails the allocation instead of handing out that node.
TEST_P(IndexCacheFreeList, DamagedHeadFailsNewNode)
{
    Bytes file(kHeader + 4 * kSize, 0);
    Put16(file, 0, kSize);
    Put32(file, 2, GetParam().head);
    // Offset 10 lies past the four link bytes, so node 4 cannot pass for a free node.
    file[NodeAt(4) + 10] = 1;  // node 4 is no free node
    WriteBytes(Path("a.kli"), file);
    BT_CACHE cache(kSize, 100000, 8);
    ASSERT_TRUE(cache.Open(Path("a.kli").c_str(), 0));
    // Node 2 is all zeros and looks free by its bytes; holding it is what makes a head of 2 wrong.
    // The other heads fail with or without this hold.
    BtNode* inUse = cache.GetNode(2);
    ASSERT_NE(inUse, nullptr);
    std::int32_t n = 0;
    EXPECT_EQ(cache.NewNode(n), nullptr);
    EXPECT_TRUE(HasDiagnostic("#ERR> INTERNAL_ERR: "));
    ASSERT_TRUE(cache.ReleaseNode(inUse, false));
    EXPECT_TRUE(cache.CheckReturned());
    EXPECT_EQ(cache.BytesInUse(), 0);  // node 2 was the file's bytes, the failed allocation kept no buffer
}

INSTANTIATE_TEST_SUITE_P(Heads, IndexCacheFreeList,
                         ::testing::Values(FreeListCase{"PastTheEnd", 5}, FreeListCase{"Negative", -7},
                                           FreeListCase{"NodeHeld", 2}, FreeListCase{"NodeWithContent", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndexCache, TinyBudgetKeepsOneBufferAndReusesIt)
{
    // Below node size + 22: one buffer exists, taken from the ring for every node.
    BT_CACHE cache(kSize, kSize + 10, 8);
    Create(cache);
    New(cache);
    for (std::int32_t n = 1; n <= 8; ++n) {
        BtNode* node = cache.GetNode(n);
        ASSERT_NE(node, nullptr);
        node->Data()[10] = std::uint8_t(n);
        ASSERT_TRUE(cache.ReleaseNode(node, true));
        // The use stays at one node's size however many nodes have passed through.
        EXPECT_EQ(cache.BytesInUse(), kSize);
    }
    // Each reuse wrote the node before; the last is written on close.
    Bytes file = File();
    for (std::int32_t n = 1; n <= 7; ++n)
        EXPECT_EQ(file[NodeAt(n) + 10], n);
    // The change to node 8 is still in the buffer alone, and the close below brings it to the
    // file.
    EXPECT_EQ(file[NodeAt(8) + 10], 0);
    ASSERT_TRUE(cache.Close());
    EXPECT_EQ(File()[NodeAt(8) + 10], 8);
}

TEST_F(IndexCache, BudgetReachedWritesAndFreesOnRelease)
{
    // A budget equal to the bytes in use already counts as reached, so 40 behaves like 0, and a
    // negative budget is taken as 0.
    for (std::int32_t budget : {std::int32_t(kSize), 0, -5}) {
        BT_CACHE cache(kSize, 100000, 8);
        Create(cache);
        New(cache);
        ASSERT_TRUE(cache.SetBudget(budget));
        EXPECT_EQ(cache.Budget(), std::max(budget, 0));
        BtNode* node = cache.GetNode(4);
        node->Data()[5] = 0x5A;
        ASSERT_TRUE(cache.ReleaseNode(node, true));
        // This covers node 8 too, which New had left in the cache under the larger budget.
        EXPECT_EQ(cache.BytesInUse(), 0) << budget;
        EXPECT_EQ(File()[NodeAt(4) + 5], 0x5A) << budget;
        ASSERT_TRUE(cache.Close());
    }
}

TEST_F(IndexCache, DefaultBudgetHoldsAtMostNineteenSortIndexNodes)
{
    // 200000 / 10058 is about 19.9: nineteen nodes take 191102 bytes, and a twentieth would make
    // 201160.
    constexpr std::int16_t kSortNode = 10058;
    BT_CACHE cache(kSortNode, 200000, 8);
    ASSERT_TRUE(cache.Open(Path("a.kli").c_str(), 2));
    std::vector<std::int32_t> numbers;
    // Forty nodes are about twice what fits, so many are written out along the way. Their numbers
    // are kept because growth hands them out as 8 to 1, then 16 to 9, and not in the order of i.
    for (int i = 0; i < 40; ++i) {
        std::int32_t n = 0;
        BtNode* node = cache.NewNode(n);
        ASSERT_NE(node, nullptr);
        node->Data()[0] = std::uint8_t(i);
        ASSERT_TRUE(cache.ReleaseNode(node, true));
        numbers.push_back(n);
    }
    EXPECT_LE(cache.BytesInUse(), 19 * kSortNode);
    // The peak shows that the budget was not exceeded for a moment between two releases either.
    EXPECT_LE(cache.Stats().peakBytesInUse, 19 * kSortNode);
    ASSERT_TRUE(cache.Close());
    ASSERT_TRUE(cache.Open(Path("a.kli").c_str(), 0));
    for (int i = 0; i < 40; ++i) {
        BtNode* node = cache.GetNode(numbers[i]);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Data()[0], i);
        ASSERT_TRUE(cache.ReleaseNode(node, false));
    }
}

TEST_F(IndexCache, ChangedCopyStillCachedIsWrittenOnClose)
{
    BT_CACHE cache(kSize, 100000, 8);
    Create(cache);
    std::int32_t n = 0;
    BtNode* node = cache.NewNode(n);  // a new node is a copy
    ASSERT_NE(node, nullptr);
    node->Data()[7] = 0x77;
    // The mark outlasts the release: passing false says nothing new was changed, but does not take
    // back an earlier MarkDirty.
    cache.MarkDirty(node);
    ASSERT_TRUE(cache.ReleaseNode(node, false));
    EXPECT_EQ(File()[NodeAt(n) + 7], 0);
    EXPECT_EQ(cache.BytesInUse(), kSize);
    ASSERT_TRUE(cache.Close());
    EXPECT_EQ(File()[NodeAt(n) + 7], 0x77);
    EXPECT_EQ(cache.BytesInUse(), 0);
}

// A node the file holds is handed out as the file's bytes: a change is in
// the file at once and takes no buffer; a read-only file gives copies.
TEST_F(IndexCache, NodesInTheFileAreTheFilesBytes)
{
    MakeFileOfEightNodes();
    BT_CACHE cache(kSize, 100000, 8);
    ASSERT_TRUE(cache.Open(Path("a.kli").c_str(), 0));
    BtNode* node = cache.GetNode(2);
    ASSERT_NE(node, nullptr);
    node->Data()[7] = 0x77;
    // The byte is looked for before the release, so no write by the cache can have put it there.
    EXPECT_EQ(File()[NodeAt(2) + 7], 0x77);
    ASSERT_TRUE(cache.ReleaseNode(node, true));
    EXPECT_EQ(cache.BytesInUse(), 0);
    EXPECT_EQ(cache.Stats().mapped, 1);
    EXPECT_EQ(cache.Stats().misses, 0);
    ASSERT_TRUE(cache.Close());

    ASSERT_TRUE(cache.Open(Path("a.kli").c_str(), 3));
    node = cache.GetNode(2);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Data()[7], 0x77);
    node->Data()[7] = 0x11;  // a copy: the file keeps its byte
    EXPECT_EQ(File()[NodeAt(2) + 7], 0x77);
    // Released as unchanged, since the file is open for reading and a write of this copy would
    // fail.
    ASSERT_TRUE(cache.ReleaseNode(node, false));
    EXPECT_EQ(cache.BytesInUse(), kSize);
}

// A write that fails keeps the node held (release) or cached and changed
// (flush); the end-of-operation check gives unreturned nodes back.
TEST_F(IndexCache, FailedWritesKeepTheChange)
{
    MakeFileOfEightNodes();
    // A budget of 0 makes the release write at once, and mode 3 makes that write fail.
    BT_CACHE cache(kSize, 0, 8);
    ASSERT_TRUE(cache.Open(Path("a.kli").c_str(), 3));
    BtNode* node = cache.GetNode(6);
    node->Data()[1] = 1;
    EXPECT_FALSE(cache.ReleaseNode(node, true));
    EXPECT_TRUE(HasDiagnostic("#ERR> WRITE_ERR: fwrite failed"));
    // The first check reports node 6, returns false and takes the node back, so the second finds
    // nothing held. The change itself stays in the cache.
    EXPECT_FALSE(cache.CheckReturned());
    EXPECT_TRUE(HasDiagnostic("#ERR> INTERNAL_ERR: unreturned node 6"));
    EXPECT_TRUE(cache.CheckReturned());
    EXPECT_FALSE(cache.Flush());
    EXPECT_FALSE(cache.Trim(0));  // stops at the failed write
    EXPECT_EQ(cache.BytesInUse(), kSize);
    // A close that cannot write returns false but still frees the buffer and closes the file, so
    // the change is lost at this point and not before.
    EXPECT_FALSE(cache.Close());  // tries again, then lets go
    EXPECT_EQ(cache.BytesInUse(), 0);
    EXPECT_FALSE(cache.IsOpen());
}

// A changed node leaving the cache writes only where it differs from the
// file: the file must still end up exactly as a whole write leaves it,
// with the nodes around it untouched.
struct ChangeCase {
    const char* name;
    // An empty list is a case too: the node is released as changed although no byte differs.
    std::vector<int> changed;  // offsets in the node
};

class IndexCacheChanges : public IndexFileTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(IndexCacheChanges, ReachTheFileAsAWholeWriteWould)
{
    constexpr std::int16_t kBig = 6000;
    BT_CACHE cache(kBig, 100000, 8);
    ASSERT_TRUE(cache.Open(Path("a.kli").c_str(), 2));
    std::int32_t n = 0;
    BtNode* node = cache.NewNode(n);
    ASSERT_NE(node, nullptr);
    // Since 7 is odd, i * 7 takes 256 different values in any 256 bytes in a row, so bytes written
    // a little off their place would show.
    for (int i = 0; i < kBig; ++i)
        node->Data()[i] = std::uint8_t(i * 7);
    ASSERT_TRUE(cache.ReleaseNode(node, true));
    ASSERT_TRUE(cache.Close());

    ASSERT_TRUE(cache.Open(Path("a.kli").c_str(), 0));
    ASSERT_TRUE(cache.SetBudget(0));  // written as it is released
    // Taken after the first pass has written and closed the file, so it holds all eight nodes and
    // the header. Comparing whole files later also covers the neighbours.
    Bytes expected = ReadBytes(Path("a.kli"));
    // For node 8, the first one growth hands out, this is 14 + 7 * 6000 = 42014.
    const std::size_t at = std::size_t(kHeader) + std::size_t(n - 1) * kBig;
    node = cache.GetNode(n);
    ASSERT_NE(node, nullptr);
    for (int offset : GetParam().changed) {
        // Flipping every bit is sure to change the byte, whatever the pattern put there.
        node->Data()[offset] ^= 0xFF;
        expected[at + std::size_t(offset)] ^= 0xFF;
    }
    ASSERT_TRUE(cache.ReleaseNode(node, true));
    EXPECT_EQ(ReadBytes(Path("a.kli")), expected);
    // The node is fetched again to check that the cache hands out the same bytes as the file
    // holds.
    node = cache.GetNode(n);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(std::equal(node->Data(), node->Data() + kBig, expected.begin() + std::ptrdiff_t(at)));
    ASSERT_TRUE(cache.ReleaseNode(node, false));
}

// Offsets 255, 256 and 511 lie at the ends of 256-byte runs, and 5888 = 23 * 256 starts the last
// run, which has just 112 bytes in a node of 6000.
INSTANTIATE_TEST_SUITE_P(
    Spans, IndexCacheChanges,
    ::testing::Values(ChangeCase{"Nothing", {}}, ChangeCase{"FirstByte", {0}}, ChangeCase{"LastByte", {5999}},
                      ChangeCase{"TwoInOneBlock", {300, 301}}, ChangeCase{"CloseTogether", {100, 900, 1700}},
                      ChangeCase{"FarApart", {10, 3000, 5990}}, ChangeCase{"BlockEdges", {255, 256, 511, 5888}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndexCache, TrimEvictsLeastRecentlyReleasedFirst)
{
    BT_CACHE cache(kSize, 100000, 8);
    Create(cache);
    std::int32_t last = 0;
    for (int i = 0; i < 4; ++i)
        last = New(cache);  // new nodes are copies, cached
    std::int64_t before = cache.BytesInUse();
    EXPECT_EQ(before, 4 * kSize);
    // Trimming goes on until the use is below the limit, not equal to it: from 160 bytes with a
    // limit of 120, one eviction gives 120 and a second is needed, leaving 80.
    ASSERT_TRUE(cache.Trim(std::int32_t(before - kSize)));
    EXPECT_EQ(cache.BytesInUse(), before - 2 * kSize);
    auto misses = cache.Stats().misses;
    // The last node released is 5, after 8, 7 and 6. An unchanged miss count shows that it was not
    // among the two evicted.
    BtNode* recent = cache.GetNode(last);
    ASSERT_TRUE(cache.ReleaseNode(recent, false));
    EXPECT_EQ(cache.Stats().misses, misses);  // still cached
    ASSERT_TRUE(cache.Trim(-1));
    EXPECT_EQ(cache.BytesInUse(), 0);
}

} // namespace
