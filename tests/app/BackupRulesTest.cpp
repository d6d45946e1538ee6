// Where the backup puts a file's copy, when a copy counts as current, and
// the texts of its dialog.
#include <gtest/gtest.h>

#include "app/BackupRules.h"

namespace {

// With sub-directories the source path without its drive root goes below the backup path,
// otherwise only the file name does. A missing final backslash is supplied and slashes become
// backslashes.
TEST(BackupRules, TheTargetOfACopy)
{
    const struct {
        const char* backupPath;
        const char* source;
        bool subDirectories;
        const char* target;
    } cases[] = {
        {"A:\\", "C:\\DATEN\\ADRESSEN.KLX", true, "A:\\DATEN\\ADRESSEN.KLX"},
        {"A:\\", "C:\\DATEN\\ADRESSEN.KLX", false, "A:\\ADRESSEN.KLX"},
        {"D:\\Sicherung", "C:\\DATEN\\ADRESSEN.KLX", false, "D:\\Sicherung\\ADRESSEN.KLX"},
        {"D:\\Sicherung\\", "C:/daten/alt/a.klx", true, "D:\\Sicherung\\daten\\alt\\a.klx"},
        {"A:\\", "C:\\ADRESSEN.KLX", true, "A:\\ADRESSEN.KLX"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupTarget(c.backupPath, c.source, c.subDirectories), c.target) << c.source;
}

TEST(BackupRules, ACopyAsNewAsItsSourceIsCurrent)
{
    // The source's time comes first, the copy's second: a copy is stale only when its source is
    // newer, as with 101 against 100.
    EXPECT_TRUE(IsCopyCurrent(100, 100));
    EXPECT_TRUE(IsCopyCurrent(100, 101));
    EXPECT_FALSE(IsCopyCurrent(101, 100));
}

TEST(BackupRules, Texts)
{
    // Thousands of bytes are cut, not rounded, so 1999 gives 1kB; 0 bytes give no text at all.
    EXPECT_EQ(BackupTotalsText(3, 375000), "3 Dateien/375kB");
    EXPECT_EQ(BackupTotalsText(4, 1999), "4 Dateien/1kB");
    EXPECT_EQ(BackupTotalsText(2, 0), "");
    // The index counts from 0: file 0 of 3 is (0 + 1) * 100 / 3 = 33.
    EXPECT_EQ(BackupPercent(0, 3), " [33%]");
    EXPECT_EQ(BackupPercent(2, 3), " [100%]");
}

TEST(BackupRules, SamePaths)
{
    EXPECT_TRUE(IsSamePath("C:\\Daten\\A.KLX", "c:/daten/a.klx"));
    EXPECT_FALSE(IsSamePath("C:\\Daten\\A.KLX", "D:\\Daten\\A.KLX"));
    EXPECT_FALSE(IsSamePath("C:\\Daten\\\xC4.KLX", "C:\\Daten\\\xE4.KLX")) << "umlauts are not folded";
}

} // namespace
