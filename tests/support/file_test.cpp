/*
 * Runs TFile against real files in a TempDir: opening in each mode, reading, writing, seeking and
 * failing. What was written is read back through separate streams, so the tests see the file
 * itself and not what TFile believes about it. Two pieces of state run through them all: the
 * position, which each transfer and seek moves, and the error flag, which stays set until
 * ClearError or a new Open.
 */
#include "support/TFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace {

// Gives the whole file byte for byte; a file that can't be opened gives an empty text, so a
// missing file looks like an empty one.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before a test opens it.
void Put(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(TFile, CreateWritesAndReadOnlyReadsBack)
{
    TempDir dir;
    std::string path = dir.File("a.bin");
    TFile file;
    ASSERT_TRUE(file.Open(path.c_str(), TFile::Create));
    EXPECT_EQ(file.Write("hello", 5), 5u);
    EXPECT_EQ(file.Position(), 5);
    EXPECT_EQ(file.Length(), 5);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Error());
    EXPECT_EQ(Contents(path), "hello");

    // The same object can be opened again after Close, here in another mode.
    ASSERT_TRUE(file.Open(path.c_str(), TFile::ReadOnly));
    EXPECT_EQ(file.Path(), string(path.c_str()));
    char text[5];
    EXPECT_EQ(file.Read(text, 5), 5u);
    EXPECT_EQ(std::string(text, 5), "hello");
    EXPECT_FALSE(file.Error());
}

TEST(TFile, CreateTruncatesAndReadWriteKeeps)
{
    TempDir dir;
    std::string path = dir.File("a.bin");
    Put(path, "0123456789");
    TFile file;
    ASSERT_TRUE(file.Open(path.c_str(), TFile::ReadWrite));
    EXPECT_EQ(file.Length(), 10);
    // Writing in the middle replaces bytes and inserts none, so the length stays 10.
    ASSERT_TRUE(file.Seek(4));
    EXPECT_EQ(file.Write("xy", 2), 2u);
    file.Close();
    EXPECT_EQ(Contents(path), "0123xy6789");

    ASSERT_TRUE(file.Open(path.c_str(), TFile::Create));
    // The old bytes are gone as soon as the file is open, before anything is written.
    EXPECT_EQ(file.Length(), 0);
    file.Close();
    EXPECT_EQ(Contents(path), "");

    // An empty file (a temporary name made beforehand) is taken as it is.
    ASSERT_TRUE(file.Open(path.c_str(), TFile::Create));
    EXPECT_EQ(file.Position(), 0);
    EXPECT_EQ(file.Write("ab", 2), 2u);
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.Error());
    EXPECT_EQ(Contents(path), "ab");
}

TEST(TFile, MissingFileOpensOnlyWithCreate)
{
    TempDir dir;
    std::string path = dir.File("missing.bin");
    struct Case {
        TFile::Mode mode;
        bool opens;
    };
    // A failed Open leaves the object closed and sets the error flag.
    for (Case c : {Case{TFile::ReadOnly, false}, Case{TFile::ReadWrite, false}, Case{TFile::Create, true}}) {
        TFile file;
        EXPECT_EQ(file.Open(path.c_str(), c.mode), c.opens) << c.mode;
        EXPECT_EQ(file.IsOpen(), c.opens);
        EXPECT_EQ(file.Error(), !c.opens);
    }
}

// A new file only: an existing one is neither opened nor truncated.
TEST(TFile, CreateNewNeverTakesAnExistingFile)
{
    TempDir dir;
    std::string path = dir.File("new.bin");
    TFile file;
    ASSERT_TRUE(file.Open(path.c_str(), TFile::CreateNew));
    EXPECT_EQ(file.Write("abc", 3), 3u);
    EXPECT_TRUE(file.Close());

    TFile again;
    EXPECT_FALSE(again.Open(path.c_str(), TFile::CreateNew));
    EXPECT_FALSE(again.IsOpen());
    EXPECT_TRUE(again.Error());
    EXPECT_EQ(Contents(path), "abc");
}

TEST(TFile, SeekFromEachOrigin)
{
    TempDir dir;
    std::string path = dir.File("a.bin");
    Put(path, "0123456789");
    TFile file(path.c_str(), TFile::ReadOnly);
    struct Case {
        std::int64_t offset;
        TFile::Origin origin;
        std::int64_t position;
    };
    // The cases build on each other: 3 from the start, 2 further on gives 5, and 1 before the end
    // of 10 bytes gives 9.
    const Case cases[] = {{3, TFile::Begin, 3}, {2, TFile::Current, 5}, {-1, TFile::End, 9}, {0, TFile::Begin, 0}};
    for (Case c : cases) {
        EXPECT_TRUE(file.Seek(c.offset, c.origin));
        EXPECT_EQ(file.Position(), c.position);
    }
    // Moves away from 0 so that the second round starts at a place none of the cases leads to.
    file.Seek(4);
    for (Case c : cases) {
        EXPECT_EQ(file.SeekTo(c.offset, c.origin), c.position) << "the position reached comes back at once";
        EXPECT_EQ(file.Position(), c.position);
    }
    EXPECT_FALSE(file.Error());
    // A place before the start can't be reached. Seek reports it with false and SeekTo with -1,
    // and both set the error flag.
    EXPECT_FALSE(file.Seek(-1, TFile::Begin));
    EXPECT_TRUE(file.Error());
    file.ClearError();
    EXPECT_EQ(file.SeekTo(-1, TFile::Begin), -1);
    EXPECT_TRUE(file.Error());
}

// The position is kept, not asked for: each write shows where the file
// stood after the steps before it.
TEST(TFile, ThePositionFollowsEveryReadWriteAndSeek)
{
    TempDir dir;
    std::string path = dir.File("a.bin");
    Put(path, "0123456789");
    TFile file(path.c_str(), TFile::ReadWrite);
    char text[20];
    // The steps run in this order on one file, and the "x" written after each moves the position
    // on by one. The short read starts at 4, stops at the end at 10, and its "x" makes the file 11
    // bytes long. The seek from the end then gives 11 - 1 = 10, and the failed one leaves the
    // position at 11.
    const struct {
        const char* what;
        std::function<void()> step;
        std::int64_t position;
        const char* contents;  // after an "x" written there
    } cases[] = {
        {"a read", [&] { file.Read(text, 3); }, 3, "012x456789"},
        {"a short read", [&] { file.Read(text, 20); }, 10, "012x456789x"},
        {"a seek", [&] { file.Seek(2); }, 2, "01xx456789x"},
        {"the same seek twice", [&] { file.Seek(5) && file.Seek(5); }, 5, "01xx4x6789x"},
        {"a seek from the end", [&] { file.Seek(-1, TFile::End); }, 10, "01xx4x6789x"},
        {"a failed seek", [&] { file.Seek(-5); }, 11, "01xx4x6789xx"},
        {"a seek from here", [&] { file.Seek(-4, TFile::Current); }, 8, "01xx4x67x9xx"},
    };
    for (const auto& c : cases) {
        c.step();
        EXPECT_EQ(file.Position(), c.position) << c.what;
        ASSERT_EQ(file.Write("x", 1), 1u);
        // The file stays open, so its bytes are flushed before Contents reads them through another
        // stream. Flush succeeds although the short read has left the error flag set.
        ASSERT_TRUE(file.Flush());
        EXPECT_EQ(Contents(path), c.contents) << c.what;
    }
}

TEST(TFile, ShortReadIsStickyUntilCleared)
{
    TempDir dir;
    std::string path = dir.File("a.bin");
    Put(path, "abc");
    TFile file(path.c_str(), TFile::ReadOnly);
    char text[8];
    // A short read still delivers the bytes there are, but counts as an error.
    EXPECT_EQ(file.Read(text, 8), 3u);
    EXPECT_TRUE(file.Error());
    ASSERT_TRUE(file.Seek(0));
    EXPECT_EQ(file.Read(text, 2), 2u);
    EXPECT_TRUE(file.Error()) << "a later good read must not hide the short one";
    file.ClearError();
    EXPECT_FALSE(file.Error());
    EXPECT_EQ(file.Read(text, 1), 1u);
    EXPECT_FALSE(file.Error());
    // At the end of the file even one byte is too many: the result is 0 and the flag is set.
    EXPECT_EQ(file.Read(text, 1), 0u);
    EXPECT_TRUE(file.Error());
    ASSERT_TRUE(file.Open(path.c_str(), TFile::ReadOnly));
    EXPECT_FALSE(file.Error()) << "a new Open starts clean";
}

TEST(TFile, FailedWriteIsVisible)
{
    TempDir dir;
    std::string path = dir.File("a.bin");
    Put(path, "abc");
    TFile file(path.c_str(), TFile::ReadOnly);
    // Writing needs a mode that allows it; here nothing is written and the file stays as it was.
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_TRUE(file.Error());
    EXPECT_EQ(Contents(path), "abc");
}

TEST(TFile, ClosedFileFailsEverything)
{
    TFile file;
    char c = 0;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(&c, 1), 0u);
    EXPECT_TRUE(file.Error());
    // Cleared between the calls, so each check shows that this call set the flag by itself.
    file.ClearError();
    EXPECT_EQ(file.Write(&c, 1), 0u);
    EXPECT_TRUE(file.Error());
    file.ClearError();
    EXPECT_FALSE(file.Seek(0));
    EXPECT_EQ(file.SeekTo(0, TFile::End), -1);
    EXPECT_FALSE(file.Flush());
    EXPECT_TRUE(file.Error());
    // -1 rather than 0, which would be the length of an empty file or the position at its start.
    EXPECT_EQ(file.Length(), -1);
    EXPECT_EQ(file.Position(), -1);
    EXPECT_FALSE(file.Close());
}

TEST(TFile, ZeroBytesIsNoError)
{
    TempDir dir;
    std::string path = dir.File("a.bin");
    TFile file(path.c_str(), TFile::Create);
    // 0 is also what a failed write returns, so only the error flag tells the two apart.
    EXPECT_EQ(file.Write("", 0), 0u);
    char c;
    EXPECT_EQ(file.Read(&c, 0), 0u);
    EXPECT_TRUE(file.Flush());
    EXPECT_FALSE(file.Error());
}
