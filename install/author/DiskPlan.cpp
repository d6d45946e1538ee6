/*
 * Spreads file sizes over disks in one pass that keeps the order and goes back to no earlier disk.
 */
#include "install/author/DiskPlan.h"

#include <cctype>

namespace {

constexpr std::int64_t ConfigLength = 240;
constexpr std::int64_t FirstDiskMargin = 2000;

}  // namespace

std::int64_t FirstDiskReserve(std::int64_t installDatLength, std::int64_t programLength)
{
    return 2 * installDatLength + programLength + ConfigLength + FirstDiskMargin;
}

DiskPlan PlanDisks(std::span<const std::uint32_t> sizes, std::int64_t capacity, std::int64_t firstDiskReserve)
{
    DiskPlan plan;
    std::int64_t used = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        used += sizes[i];
        // With capacity 1000, reserve 300 and sizes 400, 300, 200 the second file tests 1000 and
        // opens disk 2, where the third brings the sum to 500.
        std::int64_t test = plan.Disks == 1 ? used + firstDiskReserve : used;
        if (test >= capacity) {
            used = sizes[i];
            ++plan.Disks;
        }
        if (sizes[i] >= capacity && plan.TooLarge < 0)
            plan.TooLarge = int(i);
        plan.DiskOf.push_back(plan.Disks);
    }
    return plan;
}

std::int64_t DiskCapacity(const char* diskSizeKB)
{
    const char* p = diskSizeKB;
    while (*p == ' ')
        ++p;
    std::int64_t kb = 0;
    int digits = 0;
    // A thirteenth digit stays unread, so the end test below yields 0 and kb * 1000 cannot
    // overflow.
    for (; std::isdigit(static_cast<unsigned char>(*p)) && digits < 12; ++p, ++digits)
        kb = kb * 10 + (*p - '0');
    while (*p == ' ')
        ++p;
    return digits > 0 && *p == '\0' ? kb * 1000 : 0;
}
