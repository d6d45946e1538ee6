/*
 * Checks the memory pools through their counters and the addresses they hand out. MemBaseManager
 * gives each request a zeroed block of its own, and MemStack cuts small requests from a current
 * segment. The totals count whole blocks plus 6 header bytes each, not the pieces, so a 1024-byte
 * segment shows up as 1016 usable and 1022 in total.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "calc/MemPool.h"

namespace {

bool IsZeroed(const void* p, size_t n)
{
    auto* bytes = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Both sizes are rounded up to a multiple of 4, then the segment loses 8 bytes: 1021 becomes 1024
// and leaves 1016, 9 becomes 12 and leaves 4. A waste limit of 5 becomes 8.
TEST(MemPool, SegmentSizeIsRoundedUpLessTheSegmentHeader)
{
    struct Case {
        uint16_t segment, waste, usable, wasteLimit;
    } cases[] = {{1024, 0, 1016, 0}, {1021, 5, 1016, 8}, {9, 0, 4, 0}, {100, 64, 92, 64}};
    for (const Case& c : cases) {
        MemStack pool(c.segment, c.waste);
        EXPECT_EQ(pool.SegmentSize(), c.usable) << c.segment;
        EXPECT_EQ(pool.WasteLimit(), c.wasteLimit) << c.waste;
    }
}

TEST(MemPool, BaseBlocksAreZeroedAndCountedWithTheirHeader)
{
    MemBaseManager base;
    auto* a = static_cast<char*>(base.Alloc(10));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(IsZeroed(a, 10));
    // Fills the block to its last byte, so the zero check on the next block would notice an
    // overlap.
    std::memset(a, 0xAB, 10);
    auto* b = static_cast<char*>(base.Alloc(300));
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(IsZeroed(b, 300));
    EXPECT_EQ(base.Total(), 10u + 6 + 300 + 6);
    EXPECT_EQ(base.BlockCount(), 2u);
    base.FreeAll();
    EXPECT_EQ(base.Total(), 0u);
    EXPECT_EQ(base.BlockCount(), 0u);
}

TEST(MemPool, FreeAllOnAnEmptyPoolChangesNothing)
{
    MemBaseManager base;
    base.FreeAll();
    EXPECT_EQ(base.Total(), 0u);
    EXPECT_EQ(base.BlockCount(), 0u);
}

TEST(MemPool, PiecesComeFromOneSegmentInOrder)
{
    MemStack pool(1024, 0);
    auto* first = static_cast<char*>(pool.Alloc(16));
    auto* second = static_cast<char*>(pool.Alloc(12));
    EXPECT_EQ(second, first + 16);
    EXPECT_EQ(pool.Remaining(), 1016 - 28);
    EXPECT_EQ(pool.Total(), 1016u + 6);
    EXPECT_TRUE(IsZeroed(second, 12));
}

// 63 pieces of 16 bytes use 1008 of 1016, and the remaining 8 cannot hold another.
TEST(MemPool, SixtyFourthSymbolOpensASecondSegment)
{
    MemStack pool(1024, 0);
    for (int i = 0; i < 63; ++i)
        ASSERT_NE(pool.Alloc(16), nullptr);
    EXPECT_EQ(pool.Remaining(), 8);
    EXPECT_EQ(pool.Total(), 1022u);
    ASSERT_NE(pool.Alloc(16), nullptr);
    EXPECT_EQ(pool.Total(), 2 * 1022u);
    EXPECT_EQ(pool.Remaining(), 1000);
    EXPECT_EQ(pool.BlockCount(), 2u);
}

// A waste limit of 0 turns the limit off: 12 bytes remain, which is more than 0, yet a new segment
// is opened and the 12 bytes are lost.
TEST(MemPool, RequestLargerThanTheRemainderAbandonsIt)
{
    MemStack pool(1024, 0);
    ASSERT_NE(pool.Alloc(1004), nullptr);
    EXPECT_EQ(pool.Remaining(), 12);
    auto* piece = static_cast<char*>(pool.Alloc(16));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_EQ(pool.Remaining(), 1000);
}

// The large block counts 1104 + 6 = 1110 bytes. It does not become the current segment, so the
// next small request still comes from the 916 bytes left there.
TEST(MemPool, RequestLargerThanASegmentGetsABlockOfItsOwn)
{
    MemStack pool(1024, 0);
    ASSERT_NE(pool.Alloc(100), nullptr);
    auto* name = static_cast<char*>(pool.Alloc(1104));  // a 1100-character name
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(IsZeroed(name, 1104));
    EXPECT_EQ(pool.Total(), 1022u + 1110);
    // The current segment keeps its remainder.
    EXPECT_EQ(pool.Remaining(), 916);
    ASSERT_NE(pool.Alloc(16), nullptr);
    EXPECT_EQ(pool.BlockCount(), 2u);
}

// A request that does not fit gets its own block while more than 64 bytes remain; otherwise the
// segment is given up for a new one, here leaving 1016 - 200 = 816.
TEST(MemPool, WasteLimitGivesABlockWhileTheSegmentHasRoom)
{
    MemStack pool(1024, 64);
    ASSERT_NE(pool.Alloc(900), nullptr);  // 116 bytes remain, more than 64
    ASSERT_NE(pool.Alloc(200), nullptr);
    EXPECT_EQ(pool.Remaining(), 116);
    EXPECT_EQ(pool.BlockCount(), 2u);
    ASSERT_NE(pool.Alloc(100), nullptr);  // fits the remainder
    EXPECT_EQ(pool.Remaining(), 16);
    ASSERT_NE(pool.Alloc(200), nullptr);  // 16 <= 64: a new segment
    EXPECT_EQ(pool.BlockCount(), 3u);
    EXPECT_EQ(pool.Remaining(), 816);
}

TEST(MemPool, DumpListsTheBlocksNewestFirst)
{
    MemStack pool(1024, 0);
    pool.Alloc(8);
    pool.Alloc(2000);
    std::ostringstream out;
    pool.Dump(out);
    std::string text = out.str();
    // Searching backwards from position 0 can match only there, so this is a test for the
    // beginning of the text.
    EXPECT_EQ(text.rfind("segmentlist:\n. [ ", 0), 0u) << text;
    size_t big = text.find(" ], size 2006\n");
    size_t segment = text.find(" ], size 1022\n");
    ASSERT_NE(big, std::string::npos) << text;
    ASSERT_NE(segment, std::string::npos) << text;
    // The 2000-byte request was made last and must come first. The sum below is 2006 + 1022 =
    // 3028.
    EXPECT_LT(big, segment);
    EXPECT_NE(text.find("- 3028 bytes in 2 blocks\n"), std::string::npos) << text;
}

}  // namespace
