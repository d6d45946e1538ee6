// The walks over the sort index in element order: places read as Read
// reads them, marks set as Replace sets them, damage reported as they do.
#include "storage/index/SortIndex.h"

#include "files.h"
#include "tests/install/FullDisk.h"  // POSIX only

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

using SortIndex = BTREE<KLXSortStruct>;

struct Place {
    std::int32_t position;
    std::int32_t filePos;
    std::uint8_t selected;
    bool operator==(const Place& o) const
    {
        return position == o.position && filePos == o.filePos && selected == o.selected;
    }
};

std::vector<Place> PlacesByRead(SortIndex& index)
{
    std::vector<Place> places;
    KLXSortStruct e;
    for (std::int32_t p = 0; p < index.Count(); ++p) {
        EXPECT_TRUE(index.Read(p, e)) << p;
        places.push_back({p, e.filePos, e.selected});
    }
    return places;
}

bool PlacesByWalk(SortIndex& index, std::vector<Place>& places)
{
    places.clear();
    return index.ReadPlaces([&](std::int32_t p, std::int32_t filePos, std::uint8_t selected) {
        places.push_back({p, filePos, selected});
    });
}

// A tree of n elements inserted in a shuffled order (so that its nodes are
// not in key order in the file), about a third of them marked.
void Fill(SortIndex& index, int n, std::mt19937& random)
{
    std::vector<int> order(std::size_t(n), 0);
    for (int i = 0; i < n; ++i)
        order[std::size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), random);
    std::int32_t pos = -1;
    for (int i : order) {
        KLXSortStruct e;
        char key[16];
        std::snprintf(key, sizeof key, "k%06d", i);
        e.SetKey(0, key);
        e.filePos = i % 7 == 3 ? -1 : 1000 + 149 * i;
        e.selected = random() % 3 == 0;
        ASSERT_TRUE(index.Insert(e, pos));
    }
}

// The same built in key order, its nodes in the file in that order.
void FillInOrder(SortIndex& index, int n, std::mt19937& random)
{
    ASSERT_TRUE(index.BeginBulk());
    for (int i = 0; i < n; ++i) {
        KLXSortStruct e;
        char key[16];
        std::snprintf(key, sizeof key, "k%06d", i);
        e.SetKey(0, key);
        e.filePos = 1000 + 149 * i;
        e.selected = random() % 3 == 0;
        ASSERT_TRUE(index.AppendInOrder(e));
    }
    ASSERT_TRUE(index.EndBulk());
}

void Build(const std::string& path, int n, std::mt19937& random, bool inOrder = false)
{
    SortIndex index(path.c_str(), 2);
    if (inOrder)
        FillInOrder(index, n, random);
    else
        Fill(index, n, random);
}

// Elements, and whether the tree was built in key order.
class IndexLeaves : public IndexFileTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    void SetUp() override
    {
        IndexFileTest::SetUp();
        ClearIndexDiagnostics();
        path_ = Path("a.kli");
        Build(path_, Size(), random_, std::get<1>(GetParam()));
    }
    static int Size() { return std::get<0>(GetParam()); }
    std::mt19937 random_{20261227};
    std::string path_;
};

TEST_P(IndexLeaves, PlacesAreWhatReadGives)
{
    SortIndex index(path_.c_str(), 0);
    std::vector<Place> walked;
    ASSERT_TRUE(PlacesByWalk(index, walked));
    EXPECT_EQ(walked, PlacesByRead(index));
    EXPECT_TRUE(index.CheckReturned());
}

// Marks set by the walk leave the file as Replace does, for changes spread
// thinly, on every element, and on every one to what it already holds.
TEST_P(IndexLeaves, MarksAreSetAsReplaceSetsThem)
{
    const std::string copy = Path("b.kli");
    for (int spread : {1, 2, 97}) {
        WriteBytes(copy, ReadBytes(path_));
        std::vector<KLXMarkChange> changes;
        {
            SortIndex byReplace(path_.c_str(), 0);
            KLXSortStruct e;
            for (std::int32_t p = 0; p < byReplace.Count(); ++p) {
                if (p % spread != 0)
                    continue;
                ASSERT_TRUE(byReplace.Read(p, e));
                const std::uint8_t mark = spread == 2 ? e.selected : std::uint8_t(random_() % 2);
                changes.push_back({p, mark});
                e.selected = mark;
                ASSERT_TRUE(byReplace.Replace(p, e));
            }
        }
        SortIndex byWalk(copy.c_str(), 0);
        ASSERT_TRUE(byWalk.SetMarksInOrder(changes));
        std::string why;
        EXPECT_TRUE(byWalk.CheckTree(why)) << why;
        ASSERT_TRUE(byWalk.Close());
        EXPECT_EQ(ReadBytes(copy), ReadBytes(path_)) << "every " << spread;
    }
}

// Elements pointed at new offsets by the walk leave the file as Replace
// does; a change whose element holds another offset, or that take refuses,
// ends the walk there.
TEST_P(IndexLeaves, PlacesAreMovedAsReplaceMovesThem)
{
    const std::string copy = Path("b.kli");
    const std::int32_t n = Size();
    const struct {
        int spread;
        std::int32_t wrongAt;   // the change whose old offset is wrong; -1 none
        std::int32_t refusedAt; // the change take refuses; -1 none
    } cases[] = {{1, -1, -1}, {3, -1, -1}, {97, -1, -1}, {1, n / 2, -1}, {2, -1, n / 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("every " + std::to_string(c.spread) + ", wrong at " + std::to_string(c.wrongAt) +
                     ", refused at " + std::to_string(c.refusedAt));
        const Bytes original = ReadBytes(path_);
        WriteBytes(copy, original);
        std::vector<KLXPlaceChange> changes;
        std::size_t made = 0;
        {
            SortIndex byReplace(copy.c_str(), 0);
            KLXSortStruct e;
            bool ended = false;
            for (std::int32_t p = 0; p < byReplace.Count(); p += c.spread) {
                ASSERT_TRUE(byReplace.Read(p, e));
                const std::int32_t k = std::int32_t(changes.size());
                changes.push_back({p, k == c.wrongAt ? e.filePos + 1 : e.filePos, 5000000 + p});
                ended = ended || k == c.wrongAt || k == c.refusedAt;
                if (ended)
                    continue;
                e.filePos = changes.back().offset;
                ASSERT_TRUE(byReplace.Replace(p, e));
                ++made;
            }
        }
        const Bytes expected = ReadBytes(copy);
        WriteBytes(copy, original);
        SortIndex byWalk(copy.c_str(), 0);
        std::vector<std::size_t> taken;
        EXPECT_EQ(byWalk.MovePlacesInOrder(changes,
                                           [&](std::size_t k) {
                                               taken.push_back(k);
                                               return std::int32_t(k) != c.refusedAt;
                                           }),
                  made);
        // Each change asked for once, in order, up to the one refused.
        EXPECT_EQ(taken.size(), c.refusedAt >= 0 ? std::size_t(c.refusedAt) + 1 : made);
        EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));
        std::string why;
        EXPECT_TRUE(byWalk.CheckTree(why)) << why;
        ASSERT_TRUE(byWalk.Close());
        EXPECT_EQ(ReadBytes(copy), expected);
    }
}

// Nodes not yet in the file, which the cache holds as copies, take the
// marks as the file's own nodes do.
TEST_P(IndexLeaves, MarksOfNodesHeldAsCopies)
{
    std::mt19937 random{7};
    std::vector<KLXMarkChange> changes;
    {
        SortIndex byReplace(Path("r.kli").c_str(), 2);
        ASSERT_TRUE(byReplace.SetBudget(1 << 24));
        Fill(byReplace, Size(), random);
        KLXSortStruct e;
        for (std::int32_t p = 0; p < byReplace.Count(); p += 3) {
            ASSERT_TRUE(byReplace.Read(p, e));
            e.selected = !e.selected;
            changes.push_back({p, e.selected});
            ASSERT_TRUE(byReplace.Replace(p, e));
        }
    }
    random.seed(7);
    {
        SortIndex byWalk(Path("w.kli").c_str(), 2);
        ASSERT_TRUE(byWalk.SetBudget(1 << 24));
        Fill(byWalk, Size(), random);
        ASSERT_TRUE(byWalk.SetMarksInOrder(changes));
    }
    EXPECT_EQ(ReadBytes(Path("w.kli")), ReadBytes(Path("r.kli")));
}

#ifndef _WIN32
// Marks go through the file: where the disk fills half-way through, every
// byte is either what it was or what Replace gives it, and the walk done
// again afterwards leaves the file as Replace does.
TEST_P(IndexLeaves, MarksWrittenPartWayLoseNothing)
{
    const Bytes before = ReadBytes(path_);
    const std::string copy = Path("b.kli");
    WriteBytes(copy, before);
    std::vector<KLXMarkChange> changes;
    {
        SortIndex byReplace(path_.c_str(), 0);
        KLXSortStruct e;
        for (std::int32_t p = 0; p < byReplace.Count(); ++p) {
            ASSERT_TRUE(byReplace.Read(p, e));
            e.selected = !e.selected;
            changes.push_back({p, e.selected});
            ASSERT_TRUE(byReplace.Replace(p, e));
        }
    }
    const Bytes replaced = ReadBytes(path_);
    // The disk fills between the first and the last byte that changes.
    const auto first = std::mismatch(before.begin(), before.end(), replaced.begin()).first - before.begin();
    const auto last = before.rend() - std::mismatch(before.rbegin(), before.rend(), replaced.rbegin()).first;
    {
        SortIndex byWalk(copy.c_str(), 0);
        bool walked = true;
        {
            FullDisk disk(rlim_t(first + last) / 2);
            walked = byWalk.SetMarksInOrder(changes);
        }
        EXPECT_FALSE(walked);
        ASSERT_TRUE(byWalk.Close());
    }
    const Bytes partWay = ReadBytes(copy);
    ASSERT_EQ(partWay.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_TRUE(partWay[i] == before[i] || partWay[i] == replaced[i]) << i;
    SortIndex again(copy.c_str(), 0);
    ASSERT_TRUE(again.SetMarksInOrder(changes));
    std::string why;
    EXPECT_TRUE(again.CheckTree(why)) << why;
    ASSERT_TRUE(again.Close());
    EXPECT_EQ(ReadBytes(copy), replaced);
}

// Elements moved through the file where the disk fills half-way through:
// those counted as made are moved, every other one is as it was, and each
// one asked for past them is for the caller to take back.
TEST_P(IndexLeaves, PlacesMovedPartWayLoseNothing)
{
    const Bytes before = ReadBytes(path_);
    std::vector<KLXPlaceChange> changes;
    {
        SortIndex index(path_.c_str(), 0);
        KLXSortStruct e;
        for (std::int32_t p = 0; p < index.Count(); ++p) {
            ASSERT_TRUE(index.Read(p, e));
            changes.push_back({p, e.filePos, 7000000 + p});
        }
    }
    // The disk fills between the first and the last byte that changes.
    const std::string copy = Path("b.kli");
    WriteBytes(copy, before);
    {
        SortIndex all(copy.c_str(), 0);
        ASSERT_EQ(all.MovePlacesInOrder(changes, [](std::size_t) { return true; }), changes.size());
    }
    const Bytes moved = ReadBytes(copy);
    const auto first = std::mismatch(before.begin(), before.end(), moved.begin()).first - before.begin();
    const auto last = before.rend() - std::mismatch(before.rbegin(), before.rend(), moved.rbegin()).first;
    std::size_t made = 0, asked = 0;
    {
        SortIndex byWalk(path_.c_str(), 0);
        {
            FullDisk disk(rlim_t(first + last) / 2);
            made = byWalk.MovePlacesInOrder(changes, [&](std::size_t) { return ++asked > 0; });
        }
        EXPECT_LE(made, asked);
        EXPECT_FALSE(byWalk.NeedsRebuild());
        ASSERT_TRUE(byWalk.Close());
    }
    EXPECT_LT(made, changes.size());
    SortIndex index(path_.c_str(), 0);
    KLXSortStruct e;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        ASSERT_TRUE(index.Read(changes[k].position, e));
        EXPECT_EQ(e.filePos, k < made ? changes[k].offset : changes[k].old) << k;
    }
}
#endif

TEST_P(IndexLeaves, ChangesOutOfOrderOrOutsideChangeNothing)
{
    const Bytes before = ReadBytes(path_);
    const std::int32_t n = Size();
    for (const std::vector<KLXMarkChange>& changes : std::vector<std::vector<KLXMarkChange>>{
             {{0, 1}, {0, 0}}, {{1, 1}, {0, 1}}, {{-1, 1}}, {{0, 1}, {n, 1}}}) {
        SortIndex index(path_.c_str(), 0);
        EXPECT_FALSE(index.SetMarksInOrder(changes));
        std::vector<KLXPlaceChange> moves;
        KLXSortStruct e;
        for (const KLXMarkChange& change : changes)
            moves.push_back({change.position, index.Read(change.position, e) ? e.filePos : 0, 1});
        EXPECT_EQ(index.MovePlacesInOrder(moves, [](std::size_t) { return true; }), 0u);
        EXPECT_FALSE(index.NeedsRebuild());
        ASSERT_TRUE(index.Close());
        EXPECT_EQ(ReadBytes(path_), before);
    }
}

// One leaf, a root over leaves, and three levels; nodes in the order
// their splits made them, and in key order.
INSTANTIATE_TEST_SUITE_P(Sizes, IndexLeaves,
                         ::testing::Combine(::testing::Values(1, 64, 65, 700, 6000), ::testing::Bool()));

TEST(IndexLeavesEmpty, NothingToWalk)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kx_leaves_" + std::to_string(std::random_device()()))).string();
    {
        SortIndex index(path.c_str(), 2);
        std::vector<Place> walked;
        EXPECT_TRUE(PlacesByWalk(index, walked));
        EXPECT_TRUE(walked.empty());
        EXPECT_TRUE(index.SetMarksInOrder({}));
        EXPECT_FALSE(index.SetMarksInOrder({{0, 1}}));
        const auto take = [](std::size_t) { return true; };
        EXPECT_EQ(index.MovePlacesInOrder({}, take), 0u);
        EXPECT_EQ(index.MovePlacesInOrder({{0, 0, 1}}, take), 0u);
    }
    std::filesystem::remove(path);
}

// A leaf whose element count is cut below the least a leaf holds: the walks
// fail where Read and Replace fail, and only there.
class IndexLeavesDamaged : public IndexFileTest {
protected:
    void SetUp() override
    {
        IndexFileTest::SetUp();
        ClearIndexDiagnostics();
        path_ = Path("a.kli");
        std::mt19937 random(7);
        Build(path_, 700, random);
        SortIndex index(path_.c_str(), 0);
        KLXSortStruct e;
        // The leaf of the last element: its count sits at the node's start.
        ASSERT_TRUE(index.Read(index.Count() - 1, e));
        const Bytes file = ReadBytes(path_);
        for (std::size_t at = 14; at + 10058 <= file.size(); at += 10058)
            if (Get32(file, at + 9538) == 0 && Get16(file, at) > 0 &&
                Get32(file, at + 2 + 149 * (Get16(file, at) - 1) + 144) == e.filePos)
                leaf_ = at;
        ASSERT_NE(leaf_, 0u);
    }
    void Damage()
    {
        Bytes file = ReadBytes(path_);
        Put16(file, leaf_, 3);
        WriteBytes(path_, file);
    }
    std::string path_;
    std::size_t leaf_ = 0;
};

TEST_F(IndexLeavesDamaged, WalksFailAsReadAndReplaceDo)
{
    Damage();
    {
        SortIndex index(path_.c_str(), 0);
        KLXSortStruct e;
        EXPECT_FALSE(index.Read(index.Count() - 1, e));
        EXPECT_TRUE(index.NeedsRebuild());
    }
    {
        SortIndex index(path_.c_str(), 0);
        std::vector<Place> walked;
        EXPECT_FALSE(PlacesByWalk(index, walked));
        EXPECT_TRUE(index.NeedsRebuild());
        ASSERT_FALSE(walked.empty());
        EXPECT_EQ(walked.front().position, 0);
        EXPECT_TRUE(index.CheckReturned());
    }
    {
        SortIndex index(path_.c_str(), 0);
        EXPECT_FALSE(index.SetMarksInOrder({{0, 1}, {index.Count() - 1, 1}}));
        EXPECT_TRUE(index.NeedsRebuild());
        KLXSortStruct e;
        ASSERT_TRUE(index.Read(0, e));
        EXPECT_EQ(e.selected, 1);  // set before the damaged leaf was met
        EXPECT_TRUE(index.CheckReturned());
    }
    {
        SortIndex index(path_.c_str(), 0);
        KLXSortStruct first;
        ASSERT_TRUE(index.Read(0, first));
        const std::int32_t last = index.Count() - 1;
        EXPECT_EQ(index.MovePlacesInOrder({{0, first.filePos, 77}, {last, 0, 78}}, [](std::size_t) { return true; }),
                  1u);
        EXPECT_TRUE(index.NeedsRebuild());
        KLXSortStruct e;
        ASSERT_TRUE(index.Read(0, e));
        EXPECT_EQ(e.filePos, 77);  // moved before the damaged leaf was met
        EXPECT_TRUE(index.CheckReturned());
    }
    {
        // Changes that never reach the damaged leaf go through, as Replace would.
        SortIndex index(path_.c_str(), 0);
        EXPECT_TRUE(index.SetMarksInOrder({{0, 0}, {1, 1}}));
        EXPECT_FALSE(index.NeedsRebuild());
    }
}

} // namespace
