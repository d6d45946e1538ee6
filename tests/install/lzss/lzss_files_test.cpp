// The file routines: names on the disks, kept time stamps, and a target
// disk that fills up, which must leave no half-written file behind.
#include "install/lzss/Lzss.h"
#include "install/lzss/LzssFiles.h"
#include "install/utils/InstallUtils.h"
#include "tests/install/FullDisk.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace fs = std::filesystem;

namespace {

// The last character of an extension becomes an underscore, whatever its length. A name without
// one gets a point and an underscore, and one ending in a point gets just the underscore.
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

// Two of three bytes stay blank and the third is one of four letters, so the data compresses well
// but is not a plain repetition. The fixed seed makes it the same on each run.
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
    // Moves the stamp 400 days back, so a target that kept its time of creation would differ
    // clearly.
    fs::last_write_time(plain, fs::last_write_time(plain) - std::chrono::hours(24 * 400));
    // Read back from the file, so the comparison uses the time as the file system stored it.
    auto stamp = fs::last_write_time(plain);

    // A value no file can have, so the checks below show that CompressFile set the size.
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
    // An empty file gets no header either: its compressed form has 0 bytes.
    EXPECT_EQ(size, 0);
    ASSERT_TRUE(DecompressFile(dir.File("E._").c_str(), dir.File("e").c_str()));
    EXPECT_EQ(fs::file_size(dir.File("e")), 0u);
}

// The two ways a file is installed, from its file on the disk.
struct Installer {
    // makeSource prepares the file as it would lie on the disk and returns its path; install has
    // one signature for both ways, so the tests below can loop over them.
    const char* what;
    std::string (*makeSource)(const TempDir& dir, const std::string& data);
    bool (*install)(const string& source, const string& target);
};

const Installer Installers[] = {
    {"a plain copy", [](const TempDir& dir, const std::string& data) { return dir.Write("BIG", data); },
     CopyFileWithTime},
    {"an expansion",
     [](const TempDir& dir, const std::string& data) {
         std::int32_t size = 0;
         CompressFile(dir.Write("PLAIN", data).c_str(), dir.File("BIG._").c_str(), size);
         // Leaves only the compressed file, so both kinds of source add one file to the directory
         // and the count below fits both.
         std::filesystem::remove(dir.File("PLAIN"));
         return dir.File("BIG._");
     },
     DecompressFile},
};

int FilesIn(const TempDir& dir)
{
    return int(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()));
}

TEST(InstallingAFile, AMissingSourceWritesNothing)
{
    for (const Installer& installer : Installers) {
        TempDir dir;
        EXPECT_FALSE(installer.install(dir.File("none").c_str(), dir.File("target").c_str())) << installer.what;
        // Not even an empty target may be created.
        EXPECT_EQ(FilesIn(dir), 0) << installer.what;
    }
}

#ifndef _WIN32
TEST(InstallingAFile, AFullTargetDiskFailsAndLeavesTheOldFile)
{
    for (const Installer& installer : Installers) {
        TempDir dir;
        // Made before the disk is limited, since the source itself needs room. Either way the
        // target would be 400000 bytes, four times what the disk takes.
        std::string source = installer.makeSource(dir, Bytes(400000));
        dir.Write("big", "the old version");
        {
            // The limit applies to this block only, so the checks after it work on a normal disk.
            FullDisk disk(100000);
            EXPECT_FALSE(installer.install(source.c_str(), dir.File("big").c_str())) << installer.what;
        }
        EXPECT_EQ(dir.Read("big"), "the old version") << installer.what;
        // The two files are the source and the old target. For the plain copy these are BIG and
        // big, which are separate files only where case counts in names.
        EXPECT_EQ(FilesIn(dir), 2) << installer.what << ": nothing is left from the copy";
    }
}
#endif

}  // namespace
