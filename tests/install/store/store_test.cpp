// INSTALL.DAT written and read byte for byte against its offset table, its
// orders and duplicates, the backup, and damaged files refused whole.
#include "install/store/ProjectStore.h"
#include "tests/install/store/StoreBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace store_bytes;

namespace {

Bytes Read(const TempDir& dir, const char* name)
{
    std::string s = dir.Read(name);
    return Bytes(s.begin(), s.end());
}

void Put(const TempDir& dir, const Bytes& b)
{
    dir.Write("INSTALL.DAT", std::string(b.begin(), b.end()));
}

// Returned as a unique_ptr because the store takes categories over by move; a test that still
// needs one must finish with it before AddCategory.
std::unique_ptr<TDataSetClass2> NewCategory(const char* name, const char* path = "", const char* description = "")
{
    auto c = std::make_unique<TDataSetClass2>();
    SetRecordText(c->Record.Name, name);
    SetRecordText(c->Record.DefaultPath, path);
    SetRecordText(c->Record.Description, description);
    return c;
}

// Compressed is left at the record's own default, which the expected bytes of the ordering test
// show to be 1.
TDataSetClass1 NewFile(const char* path, std::uint16_t item = 0, const char* title = "", std::uint16_t ask = 0)
{
    FileRecord r;
    SetRecordText(r.SourcePath, path);
    r.CreateItem = item;
    SetRecordText(r.ItemTitle, title);
    r.AskOverwrite = ask;
    return TDataSetClass1(r);
}

TEST(InstallStore, AMissingFileBecomesAnEmptyProject)
{
    TempDir dir;
    TProjectStore store(dir.Prefix());
    EXPECT_EQ(store.LoadResult(), StoreResult::Ok);
    EXPECT_EQ(store.CategoryCount(), 0);
    // Nothing has called Save here: constructing the store on an empty directory already wrote the
    // file, which is just a 16-bit count of zero.
    EXPECT_EQ(Read(dir, "INSTALL.DAT"), (Bytes{0, 0}));
    EXPECT_EQ(WriteInstallDat(store), (Bytes{0, 0}));
}

TEST(InstallStore, OneEmptyCategoryIs158Bytes)
{
    TempDir dir;
    TProjectStore store(dir.Prefix());
    store.AddCategory(NewCategory("A"));
    Bytes expected;
    U16(expected, 1);
    // Offsets count from the start of the file. With one category the block begins behind the
    // 2-byte count and one 4-byte offset, at 6; the block itself is 35+80+35+2 = 152 bytes, which
    // makes 158.
    U32(expected, 6);
    Category(expected, "A", "", "", 0);
    ASSERT_EQ(expected.size(), 158u);
    EXPECT_EQ(WriteInstallDat(store), expected);
}

// Everything is added in reverse order on purpose, so each successful insert reports position 0
// and the expected bytes differ from the order of the calls. Names are unique even when the paths
// differ: the second "a" gets -1.
TEST(InstallStore, BlocksFollowNameOrderAndFilesPathOrder)
{
    TempDir dir;
    TProjectStore store(dir.Prefix());
    auto b = NewCategory("b", "C:\\B", "Beschreibung");
    b->AddFile(NewFile("C:\\Z.EXE", 1, "Zett", 1));
    b->AddFile(NewFile("C:\\A.EXE"));
    EXPECT_EQ(store.AddCategory(std::move(b)), 0);
    EXPECT_EQ(store.AddCategory(NewCategory("a", "C:\\A")), 0);
    EXPECT_EQ(store.AddCategory(NewCategory("a")), -1) << "a duplicate name is refused";

    Bytes expected;
    U16(expected, 2);
    U32(expected, 10);
    // Two offsets end the table at 2+2*4 = 10. Category "a" has no files, so its block is the bare
    // 152 bytes and "b" starts at 162.
    U32(expected, 10 + 152);
    Category(expected, "a", "C:\\A", "", 0);
    Category(expected, "b", "C:\\B", "Beschreibung", 2);
    File(expected, "C:\\A.EXE", 0, "", 0, 1);
    File(expected, "C:\\Z.EXE", 1, "Zett", 1, 1);
    Bytes written = WriteInstallDat(store);
    EXPECT_EQ(written, expected);

    // And read back into the same bytes.
    Put(dir, written);
    TProjectStore again(dir.Prefix());
    ASSERT_EQ(again.LoadResult(), StoreResult::Ok);
    EXPECT_EQ(WriteInstallDat(again), expected);
    FileRecord z;
    // Positions follow the sorted order, so category 1 is "b" and its file 1 is Z.EXE, although
    // both were added first.
    again.Category(1).GetFile(1, z);
    EXPECT_STREQ(z.SourcePath, "C:\\Z.EXE");
    EXPECT_EQ(z.CreateItem, 1);
    EXPECT_STREQ(z.ItemTitle, "Zett");
}

// Duplicates are not damage: the load still reports Ok and drops the later entry, for categories
// by name and for files by path, whatever their other fields say.
TEST(InstallStore, DuplicatesInTheFileKeepTheFirst)
{
    TempDir dir;
    Bytes b;
    U16(b, 2);
    U32(b, 10);
    // A file record takes 80+2+32+2+2+12 = 130 bytes, so the second block lies behind the first
    // one's 152 bytes and two records, at 422.
    U32(b, 10 + 152 + 2 * 130);
    Category(b, "Daten", "C:\\ERST", "", 2);
    File(b, "C:\\X.DAT", 1, "erste", 0, 0);
    File(b, "C:\\X.DAT", 0, "zweite", 0, 0);
    Category(b, "Daten", "C:\\ZWEIT", "", 0);
    Put(dir, b);
    TProjectStore store(dir.Prefix());
    ASSERT_EQ(store.LoadResult(), StoreResult::Ok);
    ASSERT_EQ(store.CategoryCount(), 1);
    EXPECT_STREQ(store.Category(0).Record.DefaultPath, "C:\\ERST");
    ASSERT_EQ(store.Category(0).FileCount(), 1);
    FileRecord r;
    store.Category(0).GetFile(0, r);
    EXPECT_STREQ(r.ItemTitle, "erste");
}

TEST(InstallStore, DamagedFilesAreRefusedWhole)
{
    // Layout of this file, 288 bytes in all: count at 0, offset at 2, category block at 6 with its
    // file count at 156, and the file record at 158 with its title at 240.
    auto valid = [] {
        Bytes b;
        U16(b, 1);
        U32(b, 6);
        Category(b, "Programm", "C:\\APP", "Programmdateien", 1);
        File(b, "C:\\SRC\\APP.EXE", 1, "App", 0, 1);
        return b;
    };
    // Each case starts from a fresh valid copy and changes one thing, so a refusal can be blamed
    // on that change alone.
    auto with = [&](auto change) {
        Bytes b = valid();
        change(b);
        return b;
    };
    // The numeric cases by example: offset 0xFFFF points past the 288 bytes, offset 2 lands on the
    // table itself, and a file count of 2 would need 158+260 = 418 bytes. The path cases turn the
    // source into "C:\SRC\APP.EXE\", "C:\.." and "C:", none of which names a file.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"shorter than the count", {0}},
        {"the offset table cut", with([](Bytes& b) { b.resize(4); })},
        {"a block behind the end", with([](Bytes& b) { b[2] = 0xFF; b[3] = 0xFF; })},
        {"a block inside the table", with([](Bytes& b) { b[2] = 2; })},
        {"the block's file count cut", with([](Bytes& b) { b.resize(6 + 151); })},
        {"more files than the file holds", with([](Bytes& b) { b[6 + 150] = 2; })},
        {"a file record cut", with([](Bytes& b) { b.pop_back(); })},
        {"a name without its terminator", with([](Bytes& b) { std::fill_n(&b[6], 35, 'N'); })},
        {"a description without its terminator", with([](Bytes& b) { std::fill_n(&b[6 + 115], 35, 'D'); })},
        {"a path without its terminator", with([](Bytes& b) { std::fill_n(&b[6 + 152], 80, 'P'); })},
        {"a title without its terminator", with([](Bytes& b) { std::fill_n(&b[6 + 152 + 82], 32, 'T'); })},
        {"a path naming a directory", with([](Bytes& b) { b[6 + 152 + 14] = '\\'; b[6 + 152 + 15] = 0; })},
        {"a path leading upwards", with([](Bytes& b) { std::memcpy(&b[6 + 152], "C:\\..\0", 6); })},
        {"a path of a drive only", with([](Bytes& b) { std::memcpy(&b[6 + 152], "C:\0", 3); })},
    };
    {
        // The control: if the unchanged bytes were refused too, the damaged cases below would pass
        // without proving anything.
        TempDir dir;
        Put(dir, valid());
        ASSERT_EQ(TProjectStore(dir.Prefix()).LoadResult(), StoreResult::Ok) << "the unchanged file";
    }
    for (const Case& c : cases) {
        TempDir dir;
        Put(dir, c.bytes);
        TProjectStore store(dir.Prefix());
        EXPECT_EQ(store.LoadResult(), StoreResult::Damaged) << c.what;
        // A refused file must leave no categories behind, not even those read before the damage
        // was met.
        EXPECT_EQ(store.CategoryCount(), 0) << c.what;
    }
}

TEST(InstallStore, ProgressReachesTheWholeFile)
{
    class Count : public StoreProgress {
    public:
        void Begin() override { ++begun; }
        // The store passes the growth since the last step, not a percentage reached, so a listener
        // has to add the values up.
        void Step(std::int16_t growth) override { total += growth; }
        void End() override { ++ended; }
        int begun = 0, ended = 0, total = 0;
    };
    // The inner scope writes the four categories without a listener; only the second store, which
    // loads them in its constructor, is counted.
    TempDir dir;
    {
        TProjectStore store(dir.Prefix());
        for (char c = 'a'; c <= 'd'; ++c)
            store.AddCategory(NewCategory(std::string(1, c).c_str()));
        ASSERT_TRUE(store.Save());
    }
    Count count;
    TProjectStore store(dir.Prefix(), &count);
    EXPECT_EQ(store.CategoryCount(), 4);
    EXPECT_EQ(count.begun, 1);
    EXPECT_EQ(count.ended, 1);
    // Four categories give 0, 25, 50 and 75 percent as each one is begun, so the growths sum to 75
    // and End brings no last step to 100.
    EXPECT_EQ(count.total, 75) << "steps for 0, 1, 2 and 3 of 4; the caller fills up to 100";
}

TEST(InstallStore, SavingTwiceKeepsTheFirstSaveAsBackup)
{
    TempDir dir;
    TProjectStore store(dir.Prefix());
    store.AddCategory(NewCategory("Erste"));
    ASSERT_TRUE(store.Save());
    // Taken between the two saves, because the second one replaces INSTALL.DAT and these bytes
    // then survive only in the backup.
    Bytes first = Read(dir, "INSTALL.DAT");
    store.AddCategory(NewCategory("Zweite"));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Read(dir, "INSTALL.bak"), first);
    EXPECT_EQ(Read(dir, "INSTALL.DAT"), WriteInstallDat(store));
}

TEST(InstallStore, BackupReplacesTheExtension)
{
    TempDir dir;
    EXPECT_FALSE(BackupFile(dir.File("NONE.DAT").c_str()));
    dir.Write("OLD.DAT", "new");
    dir.Write("OLD.bak", "older");
    // An older backup is no obstacle: OLD.bak is overwritten. The original has to remain as well,
    // so this is a copy and not a rename.
    EXPECT_TRUE(BackupFile(dir.File("OLD.DAT").c_str()));
    EXPECT_EQ(dir.Read("OLD.bak"), "new");
    EXPECT_EQ(dir.Read("OLD.DAT"), "new") << "the file stays until its replacement is whole";
}

TEST(InstallStore, FilesAndCategoriesByPosition)
{
    TempDir dir;
    TProjectStore store(dir.Prefix());
    auto c = NewCategory("K");
    EXPECT_EQ(c->AddFile(NewFile("C:\\B")), 0);
    EXPECT_EQ(c->AddFile(NewFile("C:\\A")), 0);
    EXPECT_EQ(c->AddFile(NewFile("C:\\B")), -1);
    EXPECT_TRUE(c->HasFile(NewFile("C:\\A")));
    // Paths are compared with their case, so "C:\a" is a different file from "C:\A".
    EXPECT_FALSE(c->HasFile(NewFile("C:\\a")));
    // Two files are held, so 2 is the first position past the end; it is refused and nothing is
    // removed.
    EXPECT_FALSE(c->RemoveFileAt(2));
    EXPECT_TRUE(c->RemoveFileAt(0));
    EXPECT_EQ(c->FileCount(), 1);
    // Lookups take a whole object as the key, so a probe with just its name filled in is enough to
    // find the category.
    TDataSetClass2 probe;
    SetRecordText(probe.Record.Name, "K");
    store.AddCategory(std::move(c));
    EXPECT_TRUE(store.HasCategory(probe));
    EXPECT_FALSE(store.RemoveCategoryAt(1));
    EXPECT_TRUE(store.RemoveCategoryAt(0));
    EXPECT_EQ(store.CategoryCount(), 0);
}

}  // namespace
