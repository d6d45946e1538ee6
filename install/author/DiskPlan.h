// Which disk of a set each prepared file goes to. Disk 1 also carries
// INSTALL.DAT, INSTALL.CFG and the installer, and keeps a margin; a file
// never spans two disks, and a disk whose room would be used up exactly
// already counts as full.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct DiskPlan {
    // The disk (1, 2, ...) of each file, in the files' order.
    std::vector<int> DiskOf;
    int Disks = 1;
    // The first file larger than an empty disk holds, or -1.
    int TooLarge = -1;
};

// The room disk 1 keeps for INSTALL.DAT (twice its length), the installer
// program, INSTALL.CFG and a margin.
std::int64_t FirstDiskReserve(std::int64_t installDatLength, std::int64_t programLength);

DiskPlan PlanDisks(std::span<const std::uint32_t> sizes, std::int64_t capacity, std::int64_t firstDiskReserve);

// The bytes of one disk from the parameters' "Datenträgergrösse in KB"
// (decimal, blanks around allowed) times 1000, or 0 when that is no
// positive number.
std::int64_t DiskCapacity(const char* diskSizeKB);
