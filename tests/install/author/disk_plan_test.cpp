// Which disk each prepared file goes to: sizes against the disk's room,
// the first disk's reserve, exactly full disks and files larger than a disk.
#include "install/author/DiskPlan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of the plan table. Sizes and disks run in parallel, and disks count from 1.
struct PlanCase {
    const char* what;
    std::int64_t capacity;
    std::int64_t reserve;
    std::vector<std::uint32_t> sizes;
    std::vector<int> disks;
    // Index into sizes of the file that no disk can hold, or -1 when there is none.
    int tooLarge;
};

// 1440 KB with an INSTALL.DAT of 1000 bytes and the installer's 258048
// bytes leave 1177712 bytes on disk 1.
const std::int64_t Floppy = 1440000;
const std::int64_t FloppyReserve = 2 * 1000 + 258048 + 240 + 2000;

// A disk must stay below its capacity, so reaching it exactly already starts the next one. With
// 1000 bytes, 600 and 399 share disk 2 (999), and the 1 that would make it 1000 goes to disk 3.
const PlanCase PlanCases[] = {
    {"no files", 1000, 0, {}, {}, -1},
    {"one byte less than the room of disk 1", Floppy, FloppyReserve, {1177711}, {1}, -1},
    {"exactly the room of disk 1 starts disk 2", Floppy, FloppyReserve, {1177712}, {2}, -1},
    {"the room of disk 1 in two files", Floppy, FloppyReserve, {1000000, 177712}, {1, 2}, -1},
    {"a reserve larger than the disk leaves disk 1 to the installer", 1000, 5000, {10, 20}, {2, 2}, -1},
    {"a later disk one byte less than full", 1000, 1000, {600, 399, 1}, {2, 2, 3}, -1},
    {"a later disk exactly full", 1000, 1000, {600, 400, 1}, {2, 3, 3}, -1},
    {"three disks", 1000, 100, {800, 800, 800}, {1, 2, 3}, -1},
    {"small files fill disk after disk", 100, 0, {40, 40, 40, 40, 40}, {1, 1, 2, 2, 3}, -1},
    {"a file larger than a disk starts one and is named", 1000, 0, {500, 1500, 100}, {1, 2, 3}, 1},
    {"a file of exactly one disk fits none", 1000, 0, {1000}, {2}, 0},
    {"sizes past 2^31 do not wrap", 3000000000, 0, {2000000000, 2000000000}, {1, 2}, -1},
};

class DiskPlanCases : public ::testing::TestWithParam<PlanCase> {};

TEST_P(DiskPlanCases, PutsEachFileOnItsDisk)
{
    const PlanCase& c = GetParam();
    DiskPlan plan = PlanDisks(c.sizes, c.capacity, c.reserve);
    EXPECT_EQ(plan.DiskOf, c.disks);
    // Files keep their order, so the last one lies on the highest disk; an empty list still needs
    // disk 1.
    EXPECT_EQ(plan.Disks, c.disks.empty() ? 1 : c.disks.back());
    EXPECT_EQ(plan.TooLarge, c.tooLarge);
    // Wherever every file fits, no disk holds more than its room.
    if (c.tooLarge < 0) {
        // One element more than there are disks, because index 0 stays unused.
        std::vector<std::int64_t> used(plan.Disks + 1, 0);
        used[1] = c.reserve;
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            used[plan.DiskOf[i]] += c.sizes[i];
        // Disk 1 is left out, since a reserve of 5000 on a disk of 1000 overfills it before any
        // file is placed.
        for (int d = 2; d <= plan.Disks; ++d)
            EXPECT_LT(used[d], c.capacity) << "disk " << d;
    }
}

// Test names may not contain the spaces of the what texts, so the index names each case.
INSTANTIATE_TEST_SUITE_P(Sizes, DiskPlanCases, ::testing::ValuesIn(PlanCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(DiskPlan, TheFirstDiskKeepsRoomForItsOwnFiles)
{
    // The first argument counts twice: 2000 + 258048 + 240 + 2000 = 262288.
    EXPECT_EQ(FirstDiskReserve(1000, 258048), FloppyReserve);
    EXPECT_EQ(FirstDiskReserve(0, 0), 240 + 2000);
}

TEST(DiskPlan, TheDiskSizeIsAPositiveNumberOfKilobytes)
{
    // A kilobyte is 1000 bytes here, and 0 stands for unusable text. Spaces around the digits are
    // accepted; a sign, a point or a trailing letter is not.
    const struct {
        const char* text;
        std::int64_t bytes;
    } cases[] = {
        {"1440", 1440000}, {" 720 ", 720000}, {"1", 1000}, {"99999999", 99999999000},
        {"", 0},           {"0", 0},           {"  ", 0},  {"12a", 0},
        {"-5", 0},         {"1.44", 0},        {"+10", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiskCapacity(c.text), c.bytes) << '"' << c.text << '"';
}

}  // namespace
