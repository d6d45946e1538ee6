// Elements gathered in sorted runs for a bulk build: given back in key
// order with equal keys as they came, however many runs they took, and
// what happens when a run cannot be written or read back.
#include "storage/index/SortRuns.h"

#include "files.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kRun = 40;

// Keys that collate equal or compare equal as numbers, so that the file
// positions show whether equal keys kept the order they came in.
std::vector<KLXSortStruct> Elements(int n)
{
    const char* texts[] = {"a", "B", "\xe4", "b", "A"};
    const char* numbers[] = {"10", "9", "9.0", "-1"};
    std::mt19937 random(7);
    std::vector<KLXSortStruct> elements(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        KLXSortStruct& e = elements[std::size_t(i)];
        e.SetKey(0, texts[random() % 5]);
        e.SetKey(1, numbers[random() % 4]);
        e.numeric[1] = 1;
        e.filePos = i;
    }
    return elements;
}

std::vector<std::int32_t> InStableOrder(std::vector<KLXSortStruct> elements)
{
    std::stable_sort(elements.begin(), elements.end(),
                     [](const KLXSortStruct& a, const KLXSortStruct& b) { return KeyOrder(a, b) < 0; });
    std::vector<std::int32_t> positions;
    for (const KLXSortStruct& e : elements)
        positions.push_back(e.filePos);
    return positions;
}

std::vector<std::int32_t> Merged(KLXSortRuns& runs, bool& ok)
{
    std::vector<std::int32_t> positions;
    ok = runs.Merge([&positions](const KLXSortStruct& e) {
        positions.push_back(e.filePos);
        return true;
    });
    return positions;
}

class SortRuns : public IndexFileTest {};

TEST_F(SortRuns, GiveBackEveryElementInKeyOrderEqualKeysAsTheyCame)
{
    for (const int n : {0, 1, 40, 41, 250}) {
        SCOPED_TRACE(n);
        const std::string scratch = Path("runs" + std::to_string(n));
        const std::vector<KLXSortStruct> elements = Elements(n);
        {
            KLXSortRuns runs(scratch, kRun);
            for (const KLXSortStruct& e : elements)
                ASSERT_TRUE(runs.Add(e));
            EXPECT_EQ(runs.Count(), std::size_t(n));
            bool ok = false;
            EXPECT_EQ(Merged(runs, ok), InStableOrder(elements));
            EXPECT_TRUE(ok);
            // Only runs before the one filling go to the file.
            EXPECT_EQ(std::filesystem::exists(scratch), std::size_t(n) > kRun);
        }
        EXPECT_FALSE(std::filesystem::exists(scratch));
    }
}

TEST_F(SortRuns, AMergeStopsWhereTheSinkOrTheFileFails)
{
    const std::vector<KLXSortStruct> elements = Elements(130);
    KLXSortRuns runs(Path("runs"), kRun);
    for (const KLXSortStruct& e : elements)
        ASSERT_TRUE(runs.Add(e));
    int given = 0;
    EXPECT_FALSE(runs.Merge([&given](const KLXSortStruct&) { return ++given < 7; }));
    EXPECT_EQ(given, 7);
    // A run cut short in the file cannot be given back whole.
    std::filesystem::resize_file(Path("runs"), 2 * kRun * KLXSortStruct::kStoredSize + 10);
    bool ok = true;
    EXPECT_LT(Merged(runs, ok).size(), elements.size());
    EXPECT_FALSE(ok);
}

// A full run that cannot go to the file stays held, and the element that
// finds the next one full is not taken.
TEST_F(SortRuns, ARunThatCannotBeWrittenStaysHeld)
{
    const std::vector<KLXSortStruct> elements = Elements(2 * int(kRun) + 1);
    KLXSortRuns runs(Path("missing") + "/runs", kRun);
    for (std::size_t i = 0; i < 2 * kRun; ++i)
        ASSERT_TRUE(runs.Add(elements[i]));
    EXPECT_FALSE(runs.Add(elements[2 * kRun]));
    EXPECT_EQ(runs.Count(), 2 * kRun);
    bool ok = false;
    EXPECT_EQ(Merged(runs, ok), InStableOrder({elements.begin(), elements.end() - 1}));
    EXPECT_TRUE(ok);
}

} // namespace
