// The record input/output buffer: buffered and passed-through reads and
// writes reach the same bytes, in order, and failures are reported.
#include "support/TempDir.h"

#include "storage/datafile/ReadWriteCache.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Each letter follows from its position, so lost or shifted bytes show up unless the shift is a
// multiple of 26.
std::string Pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = char('a' + i % 26);
    return s;
}

// Each test gets a fresh buffer with a block of 32000 bytes. Inside a test the same buffer serves
// several files in turn, so a Begin call must also clear the failure left by the one before.
class CacheTest : public ::testing::Test {
protected:
    TempDir dir;
    TReadWriteCache cache{32000};
};

// 16000 is the smallest size taken. Anything below, negative sizes too, leaves the block as it was
// and still returns true, so only Size tells whether a request took effect. Each case has its own
// buffer, so no size carries over.
TEST_F(CacheTest, SetSizeKeepsTheBlockForSmallAndConstructorSizes)
{
    struct Case {
        std::int32_t size;
        std::int32_t expected;
    } cases[] = {{15999, 32000}, {-5, 32000}, {32000, 32000}, {16000, 16000}, {64000, 64000}};
    for (const Case& c : cases) {
        TReadWriteCache buffer(32000);
        EXPECT_TRUE(buffer.SetSize(c.size));
        EXPECT_EQ(buffer.Size(), c.expected) << c.size;
        EXPECT_TRUE(buffer.IsValid());
    }
}

// Writes `pieces` through the buffer at offset `start` of a file, the way a
// record is written, and gives the file's bytes.
std::string WriteThrough(TReadWriteCache& cache, const std::string& path, const std::vector<std::string>& pieces,
                         std::int32_t start, std::vector<std::int32_t>* tells = nullptr)
{
    TFile file(path.c_str(), TFile::Create);
    // The filler puts the record at an offset other than 0, so a Tell that forgot its start would
    // be noticed. It is cut off again at the end.
    std::string prefix(std::size_t(start), '#');
    file.Write(prefix.data(), prefix.size());
    cache.BeginWrite(&file);
    for (const std::string& p : pieces) {
        // Positions are noted before each piece and once after the last, so there is one more of
        // them than there are pieces.
        if (tells) tells->push_back(cache.Tell(start));
        EXPECT_EQ(cache.Write(p.data(), std::int32_t(p.size())), std::int32_t(p.size()));
    }
    if (tells) tells->push_back(cache.Tell(start));
    // Bytes still in the block reach the file only here, so EndWrite has to come before Close and
    // its result must be checked.
    EXPECT_TRUE(cache.EndWrite());
    EXPECT_FALSE(cache.Failed());
    file.Close();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()).substr(std::size_t(start));
}

// In the second case 31990 + 20 passes the 32000 of the block: what it holds must go out before
// the rest, and the record stays passed through to its end. The first case holds 1006 bytes and
// includes an empty piece, which must not move the position.
TEST_F(CacheTest, WritesReachTheFileInOrderBufferedOrNot)
{
    const std::string big = Pattern(40000);
    struct Case {
        const char* name;
        bool writeBehind;
        std::vector<std::string> pieces;
        bool passThroughAtEnd;
    } cases[] = {
        {"fits", true, {"abc", Pattern(1000), "", "xyz"}, false},
        {"overflows inside a value", true, {Pattern(31990), Pattern(20), "end"}, true},
        {"larger than the block", true, {big}, true},
        {"write-behind off", false, {"abc", Pattern(100)}, true},
    };
    for (const Case& c : cases) {
        // The setting stays in the buffer, so each case sets it anew.
        cache.SetWriteBehind(c.writeBehind);
        std::vector<std::int32_t> tells;
        std::string file = WriteThrough(cache, dir.Path("w.bin"), c.pieces, 266, &tells);
        std::string expected = std::accumulate(c.pieces.begin(), c.pieces.end(), std::string());
        EXPECT_EQ(file, expected) << c.name;
        EXPECT_EQ(cache.PassThrough(), c.passThroughAtEnd) << c.name;
        // Tell numbers the bytes from the start, buffered or passed through.
        std::int32_t at = 266;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            // For the first case the positions are 266, 269, 1269, 1269 and, after the last piece,
            // 1272.
            EXPECT_EQ(tells[i], at) << c.name << " piece " << i;
            at += std::int32_t(c.pieces[i].size());
        }
        EXPECT_EQ(tells.back(), at) << c.name;
    }
}

TEST_F(CacheTest, ReadsServeTheBytesBufferedOrPassedThrough)
{
    const std::string bytes = "0123456789" + Pattern(50000);
    const std::string path = dir.Write("r.bin", bytes);
    struct Case {
        const char* name;
        bool readAhead;
        std::int32_t count;
        bool buffered;
    } cases[] = {{"fits", true, 1000, true}, {"larger than the block", true, 40000, false},
                 {"read-ahead off", false, 1000, false}};
    for (const Case& c : cases) {
        cache.SetReadAhead(c.readAhead);
        TFile file(path.c_str(), TFile::ReadOnly);
        file.Seek(4);
        EXPECT_EQ(cache.BeginRead(c.count, &file), c.buffered) << c.name;
        // A buffered read fetches all its bytes at the start, which moves the file from 4 to 1004.
        // A passed-through one leaves the file at 4 until the first Read.
        EXPECT_EQ(file.Position(), c.buffered ? 4 + c.count : 4) << c.name;
        char got[6] = {};
        EXPECT_EQ(cache.Read(got, 5), 5);
        EXPECT_STREQ(got, "45678");
        // Seek takes the start of the record and an offset from it, and returns the sum: 4 + 2 =
        // 6. The three bytes read next end at 9, which Tell then gives.
        EXPECT_EQ(cache.Seek(4, 2), 6);
        EXPECT_EQ(cache.Read(got, 3), 3);
        EXPECT_EQ(std::string(got, 3), "678");
        EXPECT_EQ(cache.Tell(4), 9);
        EXPECT_FALSE(cache.Failed());
    }
}

// The file has 200 bytes, but the limit is the 100 asked for in BeginRead. A request beyond it is
// refused whole with -1. Position 100, the end, may be sought, and there a read of 0 bytes works
// while one of 1 byte fails.
TEST_F(CacheTest, BufferedReadServesOnlyWhatItReadIn)
{
    const std::string path = dir.Write("r.bin", Pattern(200));
    TFile file(path.c_str(), TFile::ReadOnly);
    ASSERT_TRUE(cache.BeginRead(100, &file));
    char got[200];
    EXPECT_EQ(cache.Read(got, 101), -1);
    EXPECT_EQ(cache.Seek(0, 101), -1);
    EXPECT_EQ(cache.Seek(0, -1), -1);
    EXPECT_EQ(cache.Seek(0, 100), 100);
    EXPECT_EQ(cache.Read(got, 0), 0);
    EXPECT_EQ(cache.Read(got, 1), -1);
}

// BeginRead returns false in both rounds, but for different reasons. With read-ahead the missing
// 50 bytes are noticed at once and Failed is set. Without it false only means not buffered, and
// the failure comes with the first read past the end. So a caller must ask Failed and not judge by
// BeginRead.
TEST_F(CacheTest, ShortReadsAreReported)
{
    const std::string path = dir.Write("r.bin", Pattern(50));
    for (bool readAhead : {true, false}) {
        cache.SetReadAhead(readAhead);
        TFile file(path.c_str(), TFile::ReadOnly);
        EXPECT_FALSE(cache.BeginRead(100, &file));
        char got[100];
        if (readAhead) {
            EXPECT_TRUE(cache.Failed());
            EXPECT_EQ(cache.Read(got, 50), 50);  // what did arrive
        } else {
            EXPECT_EQ(cache.Read(got, 50), 50);
            EXPECT_FALSE(cache.Failed());
        }
        EXPECT_EQ(cache.Read(got, 1), -1);
        EXPECT_TRUE(cache.Failed());
    }
}

// The file is opened for reading only, so writes to it fail. With write-behind, Write still
// returns 100 because the bytes only went into the block, and the failure appears in EndWrite.
// Without it Write gives -1 at once, and EndWrite reports it again.
TEST_F(CacheTest, FailedWritesAreReported)
{
    const std::string path = dir.Write("ro.bin", "x");
    for (bool writeBehind : {true, false}) {
        cache.SetWriteBehind(writeBehind);
        TFile file(path.c_str(), TFile::ReadOnly);
        cache.BeginWrite(&file);
        const std::string data = Pattern(100);
        std::int32_t written = cache.Write(data.data(), 100);
        EXPECT_EQ(written, writeBehind ? 100 : -1);
        EXPECT_FALSE(cache.EndWrite());
        EXPECT_TRUE(cache.Failed());
    }
}

TEST_F(CacheTest, SeekWhileWritingStaysInTheBlockOrFlushesAndPassesThrough)
{
    {
        TFile file(dir.Path("s.bin").c_str(), TFile::Create);
        file.Write("HEAD", 4);
        ASSERT_TRUE(cache.BeginWrite(&file));
        EXPECT_EQ(cache.Write("abcdef", 6), 6);
        // The record starts at 4, so position 6 is offset 2 in the block, and XY will replace cd
        // there.
        EXPECT_EQ(cache.Seek(4, 2), 6);        // back inside the block
        EXPECT_EQ(cache.Write("XY", 2), 2);
        EXPECT_EQ(cache.Tell(4), 8);
        EXPECT_FALSE(cache.PassThrough());
        EXPECT_EQ(file.Length(), 4);           // nothing written yet
        // The block is written out whole, not just up to the current position 8, so the ef behind
        // XY must survive. Then the file itself is put at 4 + 40000.
        EXPECT_EQ(cache.Seek(4, 40000), 40004); // beyond the block
        EXPECT_TRUE(cache.PassThrough());
        EXPECT_EQ(file.Position(), 40004);
        EXPECT_EQ(cache.Write("Z", 1), 1);
        EXPECT_EQ(cache.Tell(4), 40005);
        EXPECT_TRUE(cache.EndWrite());
    }
    const std::string bytes = dir.Read("s.bin");
    // Z went in at 40004, which makes the length 40005. The bytes between the block and Z are not
    // checked.
    ASSERT_EQ(bytes.size(), 40005u);
    EXPECT_EQ(bytes.substr(0, 10), "HEADabXYef");
    EXPECT_EQ(bytes.back(), 'Z');
}

TEST_F(CacheTest, DirectFileStandsAtTheLogicalPosition)
{
    // Write: what the block holds goes out first, the direct bytes follow.
    {
        TFile file(dir.Path("d.bin").c_str(), TFile::Create);
        file.Write("HEAD", 4);
        cache.BeginWrite(&file);
        cache.Write("abc", 3);
        // DirectFile first writes out the three buffered bytes, so the file stands at 4 + 3 = 7
        // and PIC lands behind them.
        TFile* direct = cache.DirectFile();
        ASSERT_EQ(direct, &file);
        EXPECT_EQ(direct->Position(), 7);
        direct->Write("PIC", 3);
        // The buffer follows the file: the three bytes written directly count, so xyz goes to 10
        // and does not overwrite PIC.
        EXPECT_EQ(cache.Tell(4), 10);
        cache.Write("xyz", 3);
        EXPECT_TRUE(cache.EndWrite());
    }
    EXPECT_EQ(dir.Read("d.bin"), "HEADabcPICxyz");
    // Read: the file is put where the value stands, after the buffered bytes.
    TFile file(dir.Path("d.bin").c_str(), TFile::ReadOnly);
    file.Seek(4);
    // All 9 bytes are read in here and the file stands at 13. DirectFile must therefore move it
    // back to 7, the place after the three bytes handed out so far.
    ASSERT_TRUE(cache.BeginRead(9, &file));
    char got[4] = {};
    cache.Read(got, 3);
    TFile* direct = cache.DirectFile();
    ASSERT_EQ(direct, &file);
    EXPECT_EQ(direct->Position(), 7);
    direct->Read(got, 3);
    EXPECT_STREQ(got, "PIC");
    // The read goes on after PIC although those bytes were taken from the file directly and not
    // through the buffer.
    EXPECT_EQ(cache.Read(got, 3), 3);
    EXPECT_STREQ(got, "xyz");
    EXPECT_EQ(cache.Tell(4), 13);
}

TEST_F(CacheTest, BytesInMemoryAreReadAsFromTheBlock)
{
    const std::string bytes = "HEAD" + Pattern(100);
    const std::string path = dir.Write("m.bin", bytes);
    TFile file(path.c_str(), TFile::ReadOnly);
    const auto* memory = reinterpret_cast<const std::uint8_t*>(bytes.data()) + 4;
    // The memory stands for the 100 bytes of the file from offset 4 on, so positions count from 4.
    ASSERT_TRUE(cache.BeginReadFrom(memory, 100, &file, 4));
    char got[6] = {};
    EXPECT_EQ(cache.Read(got, 5), 5);
    EXPECT_STREQ(got, "abcde");
    // Take gives a pointer into the caller's memory instead of a copy, so the memory must outlive
    // its use. It moves on like a read: 4 + 5 + 3 = 12.
    const std::uint8_t* taken = cache.Take(3);
    ASSERT_EQ(taken, memory + 5);
    EXPECT_EQ(cache.Offset(), 12);
    // 8 bytes are used and 92 are left, so 93 is one too many.
    EXPECT_EQ(cache.Take(93), nullptr);  // beyond the 100 bytes: nothing moves
    EXPECT_EQ(cache.Seek(4, 2), 6);
    EXPECT_EQ(cache.Read(got, 2), 2);
    EXPECT_EQ(std::string(got, 2), "cd");
    // Values read on the file itself find it where the read stands.
    TFile* direct = cache.DirectFile();
    ASSERT_EQ(direct, &file);
    EXPECT_EQ(direct->Position(), 8);
    EXPECT_FALSE(cache.Failed());
    // A read that would pass through is not started from memory.
    EXPECT_FALSE(cache.BeginReadFrom(memory, 40000, &file, 4));
    cache.SetReadAhead(false);
    EXPECT_FALSE(cache.BeginReadFrom(memory, 10, &file, 4));
}

TEST_F(CacheTest, DrainWritesTheBlockAndGoesOnBuffering)
{
    const std::string big = Pattern(40000);
    {
        TFile file(dir.Path("w.bin").c_str(), TFile::Create);
        file.Write("HEAD", 4);
        ASSERT_TRUE(cache.BeginWrite(&file));
        EXPECT_EQ(cache.Write("abcdef", 6), 6);
        // Overwrite counts from the start of the block and replaces bytes without adding any, so
        // Pending stays at 6 afterwards. At offset 5 two bytes would end at 7, past the 6 written,
        // and nothing is changed.
        EXPECT_TRUE(cache.Overwrite(2, "CD", 2));
        EXPECT_FALSE(cache.Overwrite(5, "xy", 2));  // past what was written
        EXPECT_EQ(cache.Pending(), 6);
        // Drain empties the block into the file and moves its base to 4 + 6 = 10, while the record
        // stays open. Offset 0 now means the g written next, so an offset noted before a Drain is
        // no longer good after it.
        ASSERT_TRUE(cache.Drain());
        EXPECT_EQ(file.Length(), 10);
        EXPECT_EQ(cache.Pending(), 0);
        EXPECT_EQ(cache.Offset(), 10);
        EXPECT_EQ(cache.Write("ghi", 3), 3);
        EXPECT_TRUE(cache.Overwrite(0, "G", 1));  // counted from the new base
        EXPECT_EQ(cache.Write(big.data(), 40000), 40000);  // outgrows the block
        EXPECT_TRUE(cache.PassThrough());
        // Once passed through, the bytes are in the file and the block has nothing left to patch.
        EXPECT_FALSE(cache.Overwrite(0, "x", 1));
        // Here Drain also ends the passing through: the block starts empty at 10 + 3 + 40000 =
        // 40013 and takes bytes again.
        ASSERT_TRUE(cache.Drain());
        EXPECT_FALSE(cache.PassThrough());
        EXPECT_EQ(cache.Offset(), 40013);
        EXPECT_EQ(cache.Write("end", 3), 3);
        EXPECT_TRUE(cache.EndWrite());
    }
    EXPECT_EQ(dir.Read("w.bin"), "HEADabCDefGhi" + big + "end");
}

}  // namespace
