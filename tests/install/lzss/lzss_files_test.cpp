// The file routines: names on the disks, kept time stamps, and a target
// disk that fills up, which must leave no half-written file behind.
#include "install/lzss/Lzss.h"
#include "install/lzss/LzssFiles.h"
#include "tests/install/FullDisk.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

TEST(LzssFiles, CompressedNamesOnTheDisks)
{
    struct Case {
        const char* name;
        const char* onDisk;
    } cases[] = {
        {"KARTOLIX.EXE", "KARTOLIX.EX_"}, {"README", "README._"}, {"FILE.C", "FILE._"},
        {"FILE.", "FILE._"},              {"A.HLP", "A.HL_"},     {"readme.txt", "readme.tx_"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompressedName(c.name).str(), c.onDisk) << c.name;
}

std::string Bytes(std::size_t n)
{
    std::mt19937 rng(7);
    std::string b(n, ' ');
    for (std::size_t i = 0; i < n; i += 3)
        b[i] = char('a' + rng() % 4);
    return b;
}

TEST(LzssFiles, RoundTripKeepsTheTimeStamp)
{
    TempDir dir;
    std::string data = Bytes(300000);
    std::string plain = dir.Write("PLAIN.DAT", data);
    fs::last_write_time(plain, fs::last_write_time(plain) - std::chrono::hours(24 * 400));
    auto stamp = fs::last_write_time(plain);

    std::int32_t size = -1;
    ASSERT_TRUE(CompressFile(plain.c_str(), dir.File("PLAIN.DA_").c_str(), size));
    EXPECT_EQ(size, std::int32_t(fs::file_size(dir.File("PLAIN.DA_"))));
    EXPECT_LT(size, std::int32_t(data.size()));
    EXPECT_EQ(fs::last_write_time(dir.File("PLAIN.DA_")), stamp);

    ASSERT_TRUE(DecompressFile(dir.File("PLAIN.DA_").c_str(), dir.File("copy.dat").c_str()));
    EXPECT_EQ(dir.Read("copy.dat"), data);
    EXPECT_EQ(fs::last_write_time(dir.File("copy.dat")), stamp);
}

TEST(LzssFiles, EmptyFilesStayEmpty)
{
    TempDir dir;
    std::int32_t size = -1;
    ASSERT_TRUE(CompressFile(dir.Write("E", "").c_str(), dir.File("E._").c_str(), size));
    EXPECT_EQ(size, 0);
    ASSERT_TRUE(DecompressFile(dir.File("E._").c_str(), dir.File("e").c_str()));
    EXPECT_EQ(fs::file_size(dir.File("e")), 0u);
}

TEST(LzssFiles, AMissingSourceWritesNothing)
{
    TempDir dir;
    EXPECT_FALSE(DecompressFile(dir.File("none._").c_str(), dir.File("none").c_str()));
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

#ifndef _WIN32
TEST(LzssFiles, AFullTargetDiskFailsAndLeavesTheOldFile)
{
    TempDir dir;
    std::int32_t size = 0;
    std::string data = Bytes(400000);
    ASSERT_TRUE(CompressFile(dir.Write("BIG", data).c_str(), dir.File("BIG._").c_str(), size));
    ASSERT_LT(size, 100000);
    dir.Write("big", "the old version");
    {
        FullDisk disk(100000);
        EXPECT_FALSE(DecompressFile(dir.File("BIG._").c_str(), dir.File("big").c_str()));
    }
    EXPECT_EQ(dir.Read("big"), "the old version");
    // Nothing beside it is left from the copy.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 3);
}
#endif

}  // namespace
