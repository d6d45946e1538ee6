// The entries of a Liste field and its list file.
#include "views/fields/ListEntries.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include "FileSizeLimit.h"
#endif

namespace {

// Copies the entries in index order, so one comparison checks their number, order and text.
std::vector<std::string> EntriesOf(const TListEntries& entries)
{
    std::vector<std::string> out;
    for (int i = 0; i < entries.Count(); ++i)
        out.push_back(entries.At(i).str());
    return out;
}

// Binary mode keeps CR and LF as they are in the file, which the exact comparisons need on
// Windows. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using Lines = std::vector<std::string>;


TEST(ListFile, ReadsUniqueEntriesInFileOrderOrSorted)
{
    TempDir dir;
    // A repeated entry keeps its first place. A line end at the end of the file adds no entry, but
    // an empty line between others counts as one. Sorting goes by byte value: Z is 0x5A, \xC4 and
    // \xFC come after it. A zero byte cuts its line short, and that row needs the length 9 because
    // a plain literal would stop at the zero.
    struct Case {
        std::string file;
        bool sorted;
        Lines entries;
    } cases[] = {
        {"b\r\na\r\nb", false, {"b", "a"}},
        {"b\r\na\r\nb", true, {"a", "b"}},
        {"b\r\na\r\n", false, {"b", "a"}},
        {"x\r\n\r\ny", false, {"x", "", "y"}},
        {"\xFC" "ber\r\nZ\r\n\xC4pfel\n", true, {"Z", "\xC4pfel", "\xFC" "ber"}},
        {"", false, {}},
        {std::string("ab\0cd\r\nef", 9), false, {"ab", "ef"}},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Write("liste.txt", c.file);
        // A new object for each case, so none relies on entries read before. An empty file also
        // counts as read.
        TListEntries entries;
        ASSERT_TRUE(entries.Read(path.c_str(), c.sorted)) << c.file;
        EXPECT_EQ(EntriesOf(entries), c.entries) << c.file;
    }
}

TEST(ListFile, ALongLineGoesOnAsTheNextEntry)
{
    TempDir dir;
    // An entry holds at most 255 characters. The 300 are split into 255 and 45 with nothing lost,
    // and the line break then ends the second piece.
    const std::string line(300, 'x');
    const std::string path = dir.Write("lang.txt", line + "\r\nende");
    TListEntries entries;
    ASSERT_TRUE(entries.Read(path.c_str(), false));
    EXPECT_EQ(EntriesOf(entries), (Lines{std::string(255, 'x'), std::string(45, 'x'), "ende"}));
}

TEST(ListFile, AMissingFileGivesNoEntries)
{
    TempDir dir;
    TListEntries entries;
    // A missing file returns false where an empty one returns true, though both leave no entries.
    EXPECT_FALSE(entries.Read(dir.Path("fehlt.txt").c_str(), false));
    EXPECT_EQ(entries.Count(), 0);
    EXPECT_FALSE(entries.Read("", false));
}

TEST(ListFile, AppendingRewritesTheEntriesWithTheNewOne)
{
    TempDir dir;
    // Append writes the whole list back, not just the new line, so the second b, dropped on
    // reading, is gone from the file as well.
    const std::string path = dir.Write("liste.txt", "b\r\na\r\nb");
    TListEntries sorted;
    ASSERT_TRUE(sorted.Read(path.c_str(), true));
    ASSERT_TRUE(sorted.Append("c", path.c_str(), true));
    EXPECT_EQ(ReadAll(path), "a\r\nb\r\nc");
    EXPECT_EQ(EntriesOf(sorted), (Lines{"a", "b", "c"}));

    const std::string unsortedPath = dir.Write("frei.txt", "b\r\na");
    TListEntries unsorted;
    ASSERT_TRUE(unsorted.Read(unsortedPath.c_str(), false));
    // "0" would sort before the letters. Its place at the end shows that the unsorted list keeps
    // its order.
    ASSERT_TRUE(unsorted.Append("0", unsortedPath.c_str(), false));
    EXPECT_EQ(ReadAll(unsortedPath), "b\r\na\r\n0");
}

TEST(ListFile, AppendingToAnEmptyListAddsNoEmptyEntry)
{
    TempDir dir;
    const std::string path = dir.Path("neu.txt");
    TListEntries entries;
    // The failed read does not block Append here: with no file at the path there is nothing to
    // lose, and the file is created.
    EXPECT_FALSE(entries.Read(path.c_str(), false));
    ASSERT_TRUE(entries.Append("erster", path.c_str(), false));
    EXPECT_EQ(ReadAll(path), "erster");
    EXPECT_EQ(EntriesOf(entries), (Lines{"erster"}));

    // An existing file without content must not put an empty first line before the new entry.
    const std::string empty = dir.Write("leer.txt", "");
    TListEntries none;
    ASSERT_TRUE(none.Read(empty.c_str(), false));
    ASSERT_TRUE(none.Append("x", empty.c_str(), false));
    EXPECT_EQ(ReadAll(empty), "x");
}

#ifndef _WIN32
TEST(ListFile, AFailedWriteKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.Write("liste.txt", "a\r\nb");
    // The new content "a\r\nb\r\nc" takes 7 bytes, so the write breaks off at the limit of 5. The
    // old file may be given up only once the new one is complete, and the entry in memory has to
    // be taken back too.
    TListEntries entries;
    ASSERT_TRUE(entries.Read(path.c_str(), false));
    // The disk is full after 5 bytes: the new file cannot be written whole.
    EXPECT_FALSE(WithFileSizeLimit(5, [&] { return entries.Append("c", path.c_str(), false); }));
    EXPECT_EQ(ReadAll(path), "a\r\nb");
    EXPECT_EQ(EntriesOf(entries), (Lines{"a", "b"}));
    // A temporary file left behind would make this 2.
    std::size_t files = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u) << "the unfinished file is gone";
}
#endif

TEST(ListFile, AFileThatWasNotReadIsNeverReplaced)
{
    TempDir dir;
    const std::string path = dir.Write("liste.txt", "a\r\nb");
    TListEntries entries;  // nothing read from it
    // The list does not know the file's a and b, so writing it back would lose them. Append
    // therefore refuses a file that exists but was not read.
    EXPECT_FALSE(entries.Append("c", path.c_str(), false));
    EXPECT_EQ(ReadAll(path), "a\r\nb");
}

TEST(ListFile, TheJoinedTextSeparatesByCrLfWithNoneAfterTheLast)
{
    TempDir dir;
    // The line end after zwei is read but does not come back in the joined text. Find counts from
    // 0 and gives -1 for an unknown entry.
    const std::string path = dir.Write("liste.txt", "eins\r\nzwei\r\n");
    TListEntries entries;
    ASSERT_TRUE(entries.Read(path.c_str(), false));
    EXPECT_EQ(entries.JoinedText().str(), "eins\r\nzwei");
    EXPECT_EQ(entries.Find("zwei"), 1);
    EXPECT_EQ(entries.Find("drei"), -1);
}

} // namespace
