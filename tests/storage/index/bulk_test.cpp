// Building a sort index in bulk from elements in key order: the tree it
// gives against the one inserts give, the shape it keeps, and the builds
// it refuses or cannot finish.
#include "storage/index/SortIndex.h"

#include "files.h"
#include "tests/install/FullDisk.h"  // POSIX only

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using SortIndex = BTREE<KLXSortStruct>;

// Element i of a run: every three share their key, so the file positions
// show whether equal keys kept their order.
KLXSortStruct Numbered(int i)
{
    KLXSortStruct e;
    char text[16];
    std::snprintf(text, sizeof text, "k%07d", i / 3);
    e.SetKey(0, text);
    e.filePos = i;
    return e;
}

std::vector<std::int32_t> FilePositions(SortIndex& index)
{
    std::vector<std::int32_t> positions;
    std::string why;
    EXPECT_TRUE(index.CheckTree(why, [&](const KLXSortStruct& e) { positions.push_back(e.filePos); })) << why;
    return positions;
}

bool HasWriteError()
{
    for (const std::string& line : IndexDiagnosticLines())
        if (line.find("#ERR> WRITE_ERR") == 0)
            return true;
    return false;
}

class IndexBulk : public IndexFileTest {
protected:
    void SetUp() override
    {
        IndexFileTest::SetUp();
        ClearIndexDiagnostics();
        path_ = Path("a.kli");
    }
    bool Build(SortIndex& index, int n, int fill = SortIndex::kBulkFill)
    {
        if (!index.BeginBulk(fill))
            return false;
        for (int i = 0; i < n; ++i)
            if (!index.AppendInOrder(Numbered(i)))
                return false;
        return index.EndBulk();
    }
    std::string path_;
};

struct SizeCase {
    const char* name;
    int elements;
    int fill;
};

class IndexBulkSizes : public IndexBulk, public ::testing::WithParamInterface<SizeCase> {};

// The built tree holds the elements in the order given, keeps every
// invariant in the file it leaves, writes each node about once, and takes
// inserts and removals afterwards as any tree does.
TEST_P(IndexBulkSizes, GiveTheTreeInsertsGive)
{
    const auto [name, n, fill] = GetParam();
    std::vector<std::int32_t> expected(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        expected[std::size_t(i)] = i;
    {
        SortIndex index(path_.c_str(), 2);
        ASSERT_TRUE(index.SetBudget(200000));
        ASSERT_TRUE(Build(index, n, fill));
        EXPECT_EQ(index.Count(), n);
        EXPECT_FALSE(index.NeedsRebuild());
        ASSERT_TRUE(index.Close());
        // Each node once, and at most two per level again to even out the right end.
        const auto nodes = std::int64_t(ReadBytes(path_).size() - 14) / SortIndex::kNodeSize;
        EXPECT_LE(index.Stats().nodeWrites, nodes + 8);
    }
    SortIndex index(path_.c_str(), 0);
    ASSERT_EQ(index.Count(), n);
    EXPECT_EQ(FilePositions(index), expected);
    for (int p : {0, n / 2, n - 1}) {
        KLXSortStruct e;
        if (p < 0 || p >= n)
            continue;
        ASSERT_TRUE(index.Read(p, e));
        EXPECT_EQ(e.filePos, p);
        std::int32_t found = -1;
        ASSERT_TRUE(index.Find(Numbered(p), e, found));
        EXPECT_EQ(found / 3, p / 3);  // one of its equal keys
        EXPECT_EQ(e.filePos, found);
    }
    // A later insert goes after its equal keys, as on a tree built by inserts.
    KLXSortStruct extra = Numbered(n / 2);
    extra.filePos = -7;
    std::int32_t at = -1;
    ASSERT_TRUE(index.Insert(extra, at));
    EXPECT_EQ(at, std::min(n, n / 2 / 3 * 3 + 3));
    expected.insert(expected.begin() + at, -7);
    EXPECT_EQ(FilePositions(index), expected);
    ASSERT_TRUE(index.Remove(0, nullptr));
    expected.erase(expected.begin());
    EXPECT_EQ(FilePositions(index), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, IndexBulkSizes,
    ::testing::Values(SizeCase{"Empty", 0, 56}, SizeCase{"One", 1, 56}, SizeCase{"BelowMinimum", 31, 56},
                      SizeCase{"OneFullLeaf", 56, 56}, SizeCase{"OneLeafPlusOne", 57, 56},
                      SizeCase{"SixtyThree", 63, 56}, SizeCase{"SixtyFour", 64, 64},
                      SizeCase{"SixtyFive", 65, 64}, SizeCase{"TwoLeavesShortLast", 56 + 1 + 10, 56},
                      SizeCase{"TwoLeavesEven", 56 + 1 + 40, 56}, SizeCase{"MinimumFill", 32 * 33 + 5, 32},
                      SizeCase{"FullFillEmptyLast", 64 + 1, 64}, SizeCase{"ThreeLevels", 56 * 57 * 3 + 1, 56},
                      SizeCase{"FourLevelsMinimumFill", 33 * 33 * 33 + 33 * 33 + 2, 32},
                      SizeCase{"ThreeLevelsFull", 65 * 65 * 2 + 7, 64}),
    [](const auto& info) { return std::string(info.param.name); });

// Nodes that leave a small cache during the build wait and go out many in
// one write: the file is byte for byte the one a cache that holds every
// node until the end writes, one node at a time.
TEST_F(IndexBulk, GatheredNodesLeaveTheFileNodesWrittenOneByOneLeave)
{
    const auto build = [this](const std::string& path, std::int32_t budget) {
        SortIndex index(path.c_str(), 2);
        EXPECT_TRUE(index.SetBudget(budget));
        EXPECT_TRUE(Build(index, 56 * 57 * 5));
        EXPECT_TRUE(index.Close());
        return ReadBytes(path);
    };
    const auto gathered = build(path_, 200000);
    const auto whole = build(Path("b.kli"), 8 << 20);
    ASSERT_GT(gathered.size(), 2 * 1024 * 1024u);  // more than two gathered writes
    EXPECT_TRUE(gathered == whole);
}

// Keys compare by the element's flags: numbers as numbers, descending keys
// in falling order, as inserts would place them.
TEST_F(IndexBulk, OrderFollowsTheFlags)
{
    SortIndex index(path_.c_str(), 2);
    ASSERT_TRUE(index.BeginBulk());
    int i = 0;
    for (const char* number : {"2", "9.5", "10", "300"})
        for (const char* text : {"z", "m", "a"}) {
            KLXSortStruct e;
            e.SetKey(0, number);
            e.numeric[0] = 1;
            e.SetKey(1, text);
            e.ascending[1] = 0;
            e.filePos = i++;
            ASSERT_TRUE(index.AppendInOrder(e)) << number << text;
        }
    ASSERT_TRUE(index.EndBulk());
    std::vector<std::int32_t> expected(12);
    for (int k = 0; k < 12; ++k)
        expected[std::size_t(k)] = k;
    EXPECT_EQ(FilePositions(index), expected);
}

// An element before the last one given fails the build; the index asks for
// a rebuild, takes nothing more, and starts again empty.
TEST_F(IndexBulk, AnElementOutOfOrderFailsTheBuild)
{
    SortIndex index(path_.c_str(), 2);
    ASSERT_TRUE(index.BeginBulk());
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(index.AppendInOrder(Numbered(i)));
    std::int32_t at = -1;
    EXPECT_FALSE(index.Insert(Numbered(3), at));  // no other change during a build
    EXPECT_EQ(index.Count(), 0);
    EXPECT_FALSE(index.AppendInOrder(Numbered(20)));
    EXPECT_TRUE(index.NeedsRebuild());
    EXPECT_FALSE(index.AppendInOrder(Numbered(600)));
    EXPECT_FALSE(index.EndBulk());
    EXPECT_FALSE(index.Insert(Numbered(3), at));
    EXPECT_TRUE(index.CheckReturned());  // nothing left held

    ASSERT_TRUE(index.Close());
    ASSERT_TRUE(index.Open(path_.c_str(), 2));
    EXPECT_FALSE(index.NeedsRebuild());
    ASSERT_TRUE(Build(index, 100));
    EXPECT_EQ(index.Count(), 100);
}

TEST_F(IndexBulk, IsRefusedOnATreeWithElementsAndOutsideTheFillRange)
{
    SortIndex index(path_.c_str(), 2);
    EXPECT_FALSE(index.BeginBulk(SortIndex::kMinElements - 1));
    EXPECT_FALSE(index.BeginBulk(SortIndex::kMaxElements + 1));
    EXPECT_FALSE(index.AppendInOrder(Numbered(0)));  // no build begun
    EXPECT_FALSE(index.EndBulk());
    std::int32_t at = -1;
    ASSERT_TRUE(index.Insert(Numbered(0), at));
    EXPECT_FALSE(index.BeginBulk());
    EXPECT_FALSE(index.NeedsRebuild());
}

// Writes that fail part-way through the build, on a disk that fills up or
// on a file open only for reading, fail it; the index asks for a rebuild
// and nothing stays held.
void ExpectFailedBuild(SortIndex& index, bool built)
{
    EXPECT_FALSE(built);
    EXPECT_TRUE(index.NeedsRebuild());
    EXPECT_EQ(index.Count(), 0);
    EXPECT_TRUE(HasWriteError());
    EXPECT_TRUE(index.CheckReturned());
}

TEST_F(IndexBulk, AFileOpenForReadingFailsTheBuild)
{
    { SortIndex created(path_.c_str(), 2); }
    SortIndex index(path_.c_str(), 3);
    ASSERT_TRUE(index.SetBudget(200000));
    ExpectFailedBuild(index, Build(index, 56 * 70));
}

#ifndef _WIN32
TEST_F(IndexBulk, ADiskThatFillsUpFailsTheBuild)
{
    SortIndex index(path_.c_str(), 2);
    ASSERT_TRUE(index.SetBudget(200000));
    bool built = true;
    {
        FullDisk disk(400000);  // some 40 nodes of the 70 needed
        built = Build(index, 56 * 70);
    }
    ExpectFailedBuild(index, built);
}
#endif

}  // namespace
