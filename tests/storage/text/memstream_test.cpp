/*
 * Exercises a stream that collects written bytes in a memory block and, when it has a file, moves
 * them there once the block cannot or may not grow. The tests drive it through Write, then check
 * its length, block size and flags, and the file's contents where there is one. Growth failures
 * come from Limited, which counts down the global allocationsLeft, so a test sets that counter
 * before it constructs the stream. The final file contents are compared after an inner scope has
 * ended, because the stream still holds bytes until its destructor runs.
 */
#include "storage/text/MemStream.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Allocations that succeed a set number of times, then fail.
int allocationsLeft = 0;

std::unique_ptr<char[]> Limited(std::size_t n)
{
    // The counter also drops on refused calls, so once it is used up each further call fails until
    // a test sets it again.
    if (allocationsLeft-- <= 0)
        return nullptr;
    // One zeroed byte more than asked for, which leaves room for a terminator behind a full block.
    return std::unique_ptr<char[]>(new char[n + 1]());
}

int stops = 0;
void CountStop() { ++stops; }

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool AllZero(const char* from, const char* to)
{
    for (; from != to; ++from)
        if (*from)
            return false;
    return true;
}

} // namespace

TEST(TMemStream, FillsTheFirstBlockThenGrows)
{
    TMemStream stream;
    EXPECT_TRUE(stream.Locked());
    EXPECT_TRUE(stream.InMemory());
    EXPECT_EQ(stream.BlockSize(), 64000);
    std::vector<char> bytes(64000, 'a');
    const char* first = stream.Data();
    EXPECT_EQ(stream.Write(bytes.data(), 64000), 64000);
    EXPECT_EQ(stream.BlockSize(), 64000);
    EXPECT_EQ(stream.Data(), first);
    EXPECT_EQ(stream.Data()[64000], '\0') << "a full block is still terminated";

    EXPECT_EQ(stream.Write("b", 1), 1);
    EXPECT_GE(stream.BlockSize(), 128000);
    EXPECT_EQ(stream.Length(), 64001);
    EXPECT_EQ(stream.Data()[63999], 'a');
    EXPECT_EQ(stream.Data()[64000], 'b');
    // The range ends one past BlockSize, so the terminator's place behind the block is checked
    // too.
    EXPECT_TRUE(AllZero(stream.Data() + 64001, stream.Data() + stream.BlockSize() + 1)) << "the new part is zero";
}

TEST(TMemStream, CountsOfZeroAndBelow)
{
    TMemStream stream;
    EXPECT_EQ(stream.Write("x", 0), 0);
    EXPECT_EQ(stream.Write("x", -1), -1);
    EXPECT_EQ(stream.Length(), 0);
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_TRUE(stream.InMemory());
}

TEST(TMemStream, FailedGrowthKeepsTheDataCollected)
{
    // The constructor uses up the single allocation for the first block; growing for byte 64001 is
    // what fails.
    allocationsLeft = 1;
    stops = 0;
    TMemStream stream(nullptr, 0, Limited);
    stream.SetOnStop(CountStop);
    std::string text(64000, 'q');
    ASSERT_EQ(stream.Write(text.data(), 64000), 64000);
    EXPECT_EQ(stream.Write("z", 1), -1);
    EXPECT_EQ(stream.Write("z", 1), -1);
    EXPECT_FALSE(stream.InMemory());
    // Two writes failed, but the callback ran only for the first.
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(stream.Length(), 64000);
    ASSERT_TRUE(stream.Locked());
    // Building a string from the pointer stops at the first zero byte, so equality also proves the
    // terminator at index 64000.
    EXPECT_EQ(std::string(stream.Data()), text) << "the block, still there and terminated";
}

TEST(TMemStream, NoFirstBlockNoStream)
{
    allocationsLeft = 0;
    TMemStream stream(nullptr, 0, Limited);
    EXPECT_FALSE(stream.Locked());
    EXPECT_FALSE(stream.InMemory());
    EXPECT_EQ(stream.Write("x", 1), -1);
    EXPECT_EQ(stream.Length(), 0);
}

TEST(TMemStream, DataMoveToTheFile)
{
    TempDir dir;
    std::string path = dir.File("spill.txt");
    std::string expected;
    {
        TFile file(path.c_str(), TFile::Create);
        // The maximum equals the first block's size, so the block cannot grow at all.
        TMemStream stream(&file, 64000);
        std::string a(64000, 'a'), b(10, 'b'), c(70000, 'c');
        EXPECT_EQ(stream.Write(a.data(), 64000), 64000);
        EXPECT_EQ(stream.Write(b.data(), 10), 10) << "past the maximum: the block goes to the file";
        // Length counts what memory holds, not the total: 64000 bytes have left, 10 remain.
        EXPECT_EQ(stream.Length(), 10);
        EXPECT_EQ(Contents(path), a);
        EXPECT_EQ(stream.Write(c.data(), 70000), 70000) << "more than a whole block";
        EXPECT_TRUE(stream.InMemory());
        expected = a + b + c;
        std::string d = "ddd";
        EXPECT_EQ(stream.Write(d.data(), 3), 3);
        expected += d;
    }
    EXPECT_EQ(Contents(path), expected) << "the destructor moves the rest";
}

TEST(TMemStream, FailedGrowthWithAFileGoesOnInTheFile)
{
    TempDir dir;
    std::string path = dir.File("spill.txt");
    allocationsLeft = 1;
    {
        TFile file(path.c_str(), TFile::Create);
        TMemStream stream(&file, 0, Limited);
        std::string a(64000, 'a');
        EXPECT_EQ(stream.Write(a.data(), 64000), 64000);
        EXPECT_EQ(stream.Write("xyz", 3), 3);
        EXPECT_FALSE(stream.InMemory());
        EXPECT_EQ(stream.Length(), 0);
        EXPECT_EQ(stream.Write("!", 1), 1);
    }
    EXPECT_EQ(Contents(path), std::string(64000, 'a') + "xyz!");
}

TEST(TMemStream, WithoutFileEnabledNothingExtends)
{
    TMemStream stream;
    stream.SetFileEnabled(false);
    EXPECT_EQ(stream.Write("x", 1), -1);
    EXPECT_EQ(stream.Length(), 0);
}
