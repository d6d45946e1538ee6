// The mapped view of a file: it gives the bytes the file holds, follows the
// file as it grows and gives nothing past its end.
#include "support/TempDir.h"

#include "storage/utils/MappedView.h"
#include "support/TFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Takes the length from the caller because mapped bytes have no terminating zero.
std::string Bytes(const std::uint8_t* p, std::size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

TEST(MappedView, GivesWhatTheFileHoldsAndFollowsItAsItGrows)
{
    TempDir dir;
    const string path = dir.Write("v.bin", "0123456789").c_str();
    TMappedView view;
    const std::uint8_t* p = view.At(path, 2, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Bytes(p, 3), "234");
    EXPECT_EQ(view.Length(), 10);
    // 8 + 3 = 11 is past the 10 bytes: a range that only partly fits gives nothing, not a shorter
    // piece.
    EXPECT_EQ(view.At(path, 8, 3), nullptr);
    EXPECT_EQ(view.At(path, -1, 1), nullptr);
    {
        TFile file(path.c_str(), TFile::ReadWrite);
        ASSERT_TRUE(file.Seek(0, TFile::End));
        ASSERT_EQ(file.Write("abcdef", 6), 6u);
        ASSERT_TRUE(file.Seek(0));
        ASSERT_EQ(file.Write("X", 1), 1u);  // a change in place shows too
    }
    // Asked for again after the file grew. It now holds "X123456789abcdef", so five bytes from
    // offset 8 cross the old end at 10.
    p = view.At(path, 8, 5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Bytes(p, 5), "89abc");
    EXPECT_EQ(view.Length(), 16);
    EXPECT_EQ(Bytes(view.At(path, 0, 1), 1), "X");
    view.Prefetch(0, 16);
    view.Prefetch(10, 100);  // past the end: nothing to fetch
    view.Reset();
    EXPECT_EQ(view.Length(), 0);
    // Reset forgets the length, but the next At maps the file again from its path.
    EXPECT_EQ(Bytes(view.At(path, 10, 6), 6), "abcdef");
}

TEST(MappedView, AWritableViewChangesTheFileAReadOnlyOneCannot)
{
    TempDir dir;
    const string path = dir.Write("w.bin", "0123456789").c_str();
    TMappedView view;
    EXPECT_NE(view.At(path, 0, 4), nullptr);
    // A new view is read-only: it gives no writable pointer until SetAccess has been called.
    EXPECT_EQ(view.WritableAt(path, 0, 4), nullptr);
    view.SetAccess(TMappedView::ReadWrite);
    std::uint8_t* p = view.WritableAt(path, 3, 2);
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "xy", 2);
    EXPECT_EQ(view.WritableAt(path, 9, 2), nullptr);  // past the end
    // The change shows to another reader while the view still holds the file.
    EXPECT_EQ(dir.Read("w.bin"), "012xy56789");
    {
        TFile file(path.c_str(), TFile::ReadWrite);
        ASSERT_TRUE(file.Seek(0, TFile::End));
        ASSERT_EQ(file.Write("ab", 2), 2u);
    }
    p = view.WritableAt(path, 10, 2);  // the grown part is held too
    ASSERT_NE(p, nullptr);
    // Offset 10 + 1, so the appended "ab" becomes "aB".
    p[1] = 'B';
    EXPECT_EQ(dir.Read("w.bin"), "012xy56789aB");
}

TEST(MappedView, AnotherFileOrNoFileGivesItsOwnBytesOrNothing)
{
    TempDir dir;
    const string first = dir.Write("a.bin", "aaaa").c_str();
    const string second = dir.Write("b.bin", "bbbbbb").c_str();
    TMappedView view;
    EXPECT_EQ(Bytes(view.At(first, 0, 4), 4), "aaaa");
    // The same view changes over to the second file when the path differs.
    EXPECT_EQ(Bytes(view.At(second, 2, 4), 4), "bbbb");
    EXPECT_EQ(view.At(dir.Path("none.bin").c_str(), 0, 1), nullptr);
    // An empty file gives null even for zero bytes at offset 0.
    EXPECT_EQ(view.At(dir.Write("empty.bin", "").c_str(), 0, 0), nullptr);
}

}  // namespace
