// The utilities: progress steps, directories along a path, names that may
// be installed, and copies that keep their time and attributes.
#include "install/utils/InstallUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A relative path with the system's separators (written with "/").
std::string Native(std::string path)
{
#ifdef _WIN32
    // On other systems the path stays as written, so the same tables serve both.
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

// PercentStep remembers the percentage of the call before and returns the growth since then.
// Counting 1, 2, 3 of 3 passes 33, 66 and 100, which gives 33, 33, 34; the growths of a full count
// add up to 100.
TEST(PercentStep, GrowthOfTheWholePercentage)
{
    struct Case {
        const char* what;
        std::int32_t from, to, total;
        std::vector<int> growths;
    } cases[] = {
        {"counting from 1", 1, 3, 3, {33, 33, 34}},
        {"counting from 0 ends below 100", 0, 2, 3, {0, 33, 33}},
        {"more than 2^31 / 100 done", 30000000, 30000001, 60000000, {50, 0}},
    };
    for (const Case& c : cases) {
        // A total of 0 gives 0 and also sets the remembered percentage back. Without this call the
        // second case would start from the 100 that the first one reached.
        EXPECT_EQ(PercentStep(0, 0), 0) << c.what;
        std::vector<int> growths;
        for (std::int32_t done = c.from; done <= c.to; ++done)
            growths.push_back(PercentStep(done, c.total));
        EXPECT_EQ(growths, c.growths) << c.what;
    }
}

// Whatever follows the last separator counts as a file name and is not made. The cases share one
// directory, so their order matters: APP must be tested as not made before APP/SUB makes it.
TEST(MakePathDirs, CreatesWhatABackslashFollows)
{
    TempDir dir;
    struct Case {
        const char* path;
        const char* made;     // a directory that must exist afterwards
        const char* notMade;  // one that must not
    } cases[] = {
        {"APP", "", "APP"},
        {"APP/SUB", "APP", "APP/SUB"},
        {"DEEP/ER/", "DEEP/ER", ""},
    };
    for (const Case& c : cases) {
        // The prefix exists already, so a directory that is there counts as success, and so does a
        // path that needs no new one.
        ASSERT_TRUE(MakePathDirs((dir.Prefix() + Native(c.path)).c_str())) << c.path;
        EXPECT_TRUE(fs::is_directory(dir.Path(c.made))) << c.path;
        if (*c.notMade) {
            EXPECT_FALSE(fs::exists(dir.Path(c.notMade))) << c.path;
        }
    }
}

TEST(MakePathDirs, PathsLongerThanEightyCharacters)
{
    TempDir dir;
    std::string path = dir.Prefix();
    // Each round adds 12 characters, so the path ends between 200 and 211 long, with the separator
    // that lets its last directory be made too.
    while (path.size() < 200)  // beyond 80, within what the system allows
        path += Native("Verzeichnis/");
    ASSERT_TRUE(MakePathDirs(path.c_str()));
    path.pop_back();
    EXPECT_TRUE(fs::is_directory(path));
}

// A plain file stands where the path needs a directory, so SUB cannot be made below it.
TEST(MakePathDirs, ADirectoryThatCannotBeMadeFails)
{
    TempDir dir;
    dir.Write("FILE", "x");
    EXPECT_FALSE(MakePathDirs((dir.Prefix() + Native("FILE/SUB/")).c_str()));
}

// The name is what follows the last backslash, slash or colon. An empty result means refused; that
// covers paths without a name as well as . and .., which name directories.
TEST(InstalledFileName, OnlyPlainNamesAreInstalled)
{
    struct Case {
        const char* path;
        const char* name;  // empty: refused
    } cases[] = {
        {"C:\\KLX\\KARTOLIX.EXE", "KARTOLIX.EXE"}, {"README", "README"}, {"C:\\KLX\\", ""},
        {"C:\\KLX\\..", ""},                         {"C:\\.", ""},       {"C:", ""},
        {"C:/KLX/a.txt", "a.txt"},                   {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstalledFileName(c.path).str(), c.name) << c.path;
}

// Capitals from \xC0 on lie 0x20 below their small letters, but the multiplication sign \xD7 sits
// among them and must not be shifted to \xF7.
TEST(LowerAnsi, LettersOfTheAnsiCharacterSet)
{
    EXPECT_EQ(LowerAnsi("A:\\KARTOLIX.EX_").str(), "a:\\kartolix.ex_");
    EXPECT_EQ(LowerAnsi("\xC4\xD6\xDC\xDF\xD7").str(), "\xE4\xF6\xFC\xDF\xD7") << "umlauts, sharp s and x stay";
}

TEST(CopyFileWithTime, KeepsBytesTimeAndWritability)
{
    // One piece below 1,000,000 bytes, pieces from there on.
    for (std::size_t size : {std::size_t(0), std::size_t(999999), std::size_t(1000000)}) {
        TempDir dir;
        std::string data(size, 'k');
        // Marks that change from place to place let a lost, doubled or swapped piece show up,
        // which a file of equal bytes would hide.
        for (std::size_t i = 0; i < size; i += 4093)
            data[i] = char(i);
        std::string source = dir.Write("SRC", data);
        // The source is made 400 days older, so the time of a freshly written copy cannot match by
        // chance.
        fs::last_write_time(source, fs::last_write_time(source) - std::chrono::hours(24 * 400));
        auto stamp = fs::last_write_time(source);
        // The source is read-only while it is copied: the time must still reach the copy, but the
        // write protection must not.
        fs::permissions(source, fs::perms::owner_read);
        ASSERT_TRUE(CopyFileWithTime(source.c_str(), dir.File("DST").c_str())) << size;
        EXPECT_EQ(dir.Read("DST"), data) << size;
        EXPECT_EQ(fs::last_write_time(dir.File("DST")), stamp) << size;
        EXPECT_NE(fs::status(dir.File("DST")).permissions() & fs::perms::owner_write, fs::perms::none)
            << "not read-only";
        // Windows does not delete read-only files, so the source is made writable again before the
        // temporary directory goes.
        fs::permissions(source, fs::perms::owner_all);
    }
}

TEST(ReadFileStart, ReadsAtMostTheLimit)
{
    TempDir dir;
    dir.Write("F", "\x01\x02\x03\x04");
    std::vector<std::uint8_t> start;
    ASSERT_TRUE(ReadFileStart(dir.File("F").c_str(), 3, start));
    EXPECT_EQ(start, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(ReadFileStart(dir.File("NONE").c_str(), 3, start));
}

}  // namespace
