// The list file: entries of every list type, the older tag, order, the
// current index, damaged and missing files, and failed writes.
#include "bytes.h"
#include "support.h"

#include "storage/lists/KLXMapFile.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace lists_bytes;
using lists_support::ReadAllBytes;
using lists_support::ScratchDir;
using lists_support::WriteAllBytes;

namespace {

// Compares list files byte by byte with files built by hand from a header, entry heads and
// statements or layouts, so an error shared by reader and writer cannot cancel itself out. Write
// does nothing unless Changed is set, and neither Insert nor Read sets it, so tests that want a
// file set it themselves. A changed list also writes itself when it is destroyed, which makes the
// scopes around the lists part of the tests. MakeEntry supplies entries with a title and a
// description; their statement or layout keeps its defaults.
std::unique_ptr<TKLXMap> MakeEntry(int16_t type, const char* title, const char* description = "")
{
    auto entry = std::make_unique<TKLXMap>(type);
    entry->Title = title;
    entry->Description = description;
    return entry;
}

// Titles come in list order, so one comparison checks sorting, count and content.
std::vector<std::string> Titles(const TKLXMapFile& list)
{
    std::vector<std::string> titles;
    for (int i = 0; i < list.Count(); ++i) titles.push_back(list.Entry(i)->Title.str());
    return titles;
}

class ListFileTest : public ::testing::Test {
protected:
    ScratchDir dir;
    // Built from dir, which must therefore be declared first. The lists of all types share this
    // name, since the type comes from the constructor and not from the extension.
    std::string path = dir.File("list.prn");
};

// One entry of each type, its bytes built from the list file's and the data
// objects' tables.
TEST_F(ListFileTest, EntryOfEachTypeIsStoredAsTheTablesSay)
{
    for (int16_t type : {KLXListCalc, KLXListPrint, KLXListExport, KLXListClipboard}) {
        SCOPED_TRACE(type);
        Bytes expected = ListHeader(kTag, uint16_t(type), 1, 0);
        Append(expected, EntryHead("Adressen", "Alle Kunden"));
        // The entry is set through its members while the expected bytes are put together
        // separately; neither is derived from the other.
        auto entry = MakeEntry(type, "Adressen", "Alle Kunden");
        if (type == KLXListCalc) {
            entry->Calc()->Statement = "Summe := 1";
            Append(expected, Counted("Summe := 1"));
        } else {
            entry->Layout()->Kind = TPrintData::KindLabels;
            entry->Layout()->ExportFlags = TPrintData::ExportRtf;
            Bytes layout = DefaultLayout(kCurrent);
            // Kind is the first byte of a layout, with KindLabels stored as 1. ExportRtf is the
            // value 0x02 in the export flags.
            PutU8(layout, 0, 1);
            PutU32(layout, kCurrent.exportFlags(), 0x02);
            Append(expected, layout);
        }
        {
            TKLXMapFile list(path.c_str(), type);
            ASSERT_EQ(list.Insert(std::move(entry)), 0);
            // Insert is not relied on to pick a current entry; the header built above expects
            // index 0.
            list.CurrentIndex = 0;
            list.Changed = 1;
            ASSERT_TRUE(list.Write());
            EXPECT_EQ(list.Changed, 0);
        }
        EXPECT_EQ(ReadAllBytes(path), expected);

        TKLXMapFile again(path.c_str(), type);
        ASSERT_TRUE(again.Read());
        // Read leaves Changed at 0. Without this line Write would do nothing and the comparison
        // would merely see the first file again.
        again.Changed = 1;
        ASSERT_TRUE(again.Write());
        EXPECT_EQ(ReadAllBytes(path), expected);
    }
}

TEST_F(ListFileTest, FileOfSeveralEntriesRoundTripsByteForByte)
{
    for (int16_t type : {KLXListCalc, KLXListPrint, KLXListExport, KLXListClipboard}) {
        SCOPED_TRACE(type);
        Bytes file = ListHeader(kTag, uint16_t(type), 3, 2);
        // Already in byte order, as 'A' < 'N' < 'a'. Otherwise Read would sort the entries and the
        // file could not come back unchanged. The first and last title differ by case alone and
        // remain two entries.
        const char* titles[] = {"Abfrage", "Neu1", "abfrage"};
        for (int i = 0; i < 3; ++i) {
            Append(file, EntryHead(titles[i], i == 1 ? "Beschreibung" : ""));
            if (type == KLXListCalc) {
                Append(file, Counted(i == 0 ? "" : "Ort = \"Bonn\""));
            } else {
                Bytes layout = DefaultLayout(kCurrent);
                // The entries get active counts 0, 1 and 2 and a changed width in slot 0, 1 or 2,
                // so swapped or repeated layouts show up in the bytes.
                PutU8(layout, kCurrent.activeCount(), uint8_t(i));
                PutF32(layout, kCurrent.widths() + 4 * i, 12.25f);
                Append(file, layout);
            }
        }
        WriteAllBytes(path, file);
        TKLXMapFile list(path.c_str(), type);
        ASSERT_TRUE(list.Read());
        EXPECT_EQ(list.ReadStatus(), TKLXMapFile::ReadDone);
        EXPECT_EQ(list.Count(), 3);
        EXPECT_EQ(list.CurrentIndex, 2);
        // Read copies the current entry, here index 2, into WorkEntry.
        EXPECT_STREQ(list.WorkEntry.Title.c_str(), "abfrage");
        list.Changed = 1;
        ASSERT_TRUE(list.Write());
        EXPECT_EQ(ReadAllBytes(path), file);
    }
}

TEST_F(ListFileTest, OlderTagReadsLayoutsInTheOlderFormAndWritesTheCurrentOne)
{
    for (int16_t type : {KLXListPrint, KLXListExport, KLXListClipboard}) {
        SCOPED_TRACE(type);
        Bytes old = DefaultLayout(kOld);
        PutF32(old, kOld.widths(), 12.0f);
        // Slot 31 is the last one the older form has.
        PutU8(old, kOld.activeFields() + 31, 7);
        Bytes file = ListHeader(kOldTag, uint16_t(type), 1, 0);
        Append(file, EntryHead("Etiketten", ""));
        Append(file, old);
        WriteAllBytes(path, file);

        TKLXMapFile list(path.c_str(), type);
        ASSERT_TRUE(list.Read());
        // Slot 63 does not exist in the older form and takes the default width of 40.
        EXPECT_EQ(list.Entry(0)->Layout()->ColumnWidth[63], 40.0f);
        list.Changed = 1;
        ASSERT_TRUE(list.Write());

        // The expected layout starts from the current default, so slots 32 to 63 hold defaults and
        // the two changed values move to the offsets of the larger form. The tag changes with it;
        // a file with the older tag and a current layout would count as damaged.
        Bytes layout = DefaultLayout(kCurrent);
        PutF32(layout, kCurrent.widths(), 12.0f);
        PutU8(layout, kCurrent.activeFields() + 31, 7);
        Bytes expected = ListHeader(kTag, uint16_t(type), 1, 0);
        Append(expected, EntryHead("Etiketten", ""));
        Append(expected, layout);
        EXPECT_EQ(ReadAllBytes(path), expected);
    }
}

TEST_F(ListFileTest, OlderTagKeepsStatementsAsTheyAre)
{
    // The same body serves both files, because a statement has one form under either tag and just
    // the header differs.
    Bytes body = EntryHead("Summe", "");
    Append(body, Counted("a := 1"));
    Bytes file = ListHeader(kOldTag, 0, 1, 0);
    Append(file, body);
    WriteAllBytes(path, file);
    TKLXMapFile list(path.c_str(), KLXListCalc);
    ASSERT_TRUE(list.Read());
    list.Changed = 1;
    ASSERT_TRUE(list.Write());
    Bytes expected = ListHeader(kTag, 0, 1, 0);
    Append(expected, body);
    EXPECT_EQ(ReadAllBytes(path), expected);
}

TEST_F(ListFileTest, EntriesAreOrderedByteWiseAndEqualTitlesKeepFileOrder)
{
    Bytes file = ListHeader(kTag, 0, 5, 0);
    const char* entries[][2] = {{"b", ""}, {"B", ""}, {"a", ""}, {"x", "erste"}, {"x", "zweite"}};
    for (auto& e : entries) {
        Append(file, EntryHead(e[0], e[1]));
        Append(file, Counted(""));
    }
    WriteAllBytes(path, file);
    TKLXMapFile list(path.c_str(), KLXListCalc);
    ASSERT_TRUE(list.Read());
    // Titles compare by byte value: 'B' is 0x42 and comes before 'a', 0x61. The two "x" entries
    // stay in the order of the file.
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"B", "a", "b", "x", "x"}));
    EXPECT_STREQ(list.Entry(3)->Description.c_str(), "erste");
    // Of several equal titles IndexOf gives the first, and -1 if there is none; case counts.
    EXPECT_EQ(list.IndexOf("x"), 3);
    EXPECT_EQ(list.IndexOf("X"), -1);
    // A new entry goes behind its equals: "x" stands at 3 and 4, so the third one lands at 5.
    EXPECT_EQ(list.Insert(MakeEntry(KLXListCalc, "x", "dritte")), 5);
    // Bytes must compare as unsigned. As a signed char 0xC4 would be negative and this title would
    // move to the front.
    EXPECT_EQ(list.Insert(MakeEntry(KLXListCalc, "\xc4rger")), 6);   // above 0x7F: behind ASCII
}

TEST_F(ListFileTest, CurrentIndexOfTheFile)
{
    // A stored -1 turns into 0, even in an empty list where 0 names nothing. Other values are
    // taken as they are, so code that uses CurrentIndex after Read has to check it with
    // IsValidIndex.
    struct Case {
        uint16_t count;
        int16_t stored, current;
        const char* work;   // title of the work entry afterwards
    } cases[] = {
        {0, -1, 0, "vorher"},   // an empty list: current 0, work entry untouched
        {2, -1, 0, "e0"},
        {2, 1, 1, "e1"},
        {2, 5, 5, "vorher"},    // kept, but names no entry
        {2, -3, -3, "vorher"},
    };
    for (const Case& c : cases) {
        Bytes file = ListHeader(kTag, 0, c.count, c.stored);
        for (int i = 0; i < c.count; ++i) {
            Append(file, EntryHead("e" + std::to_string(i), "d" + std::to_string(i)));
            Append(file, Counted("s" + std::to_string(i)));
        }
        WriteAllBytes(path, file);
        TKLXMapFile list(path.c_str(), KLXListCalc);
        // A marker that survives where Read finds no current entry to copy.
        list.WorkEntry.Title = "vorher";
        ASSERT_TRUE(list.Read()) << c.stored;
        EXPECT_EQ(list.CurrentIndex, c.current) << c.stored;
        EXPECT_STREQ(list.WorkEntry.Title.c_str(), c.work) << c.stored;
        if (list.IsValidIndex(list.CurrentIndex)) {
            EXPECT_EQ(list.WorkEntry.Description, list.Entry(list.CurrentIndex)->Description);
            EXPECT_EQ(list.WorkEntry.Calc()->Statement, list.Entry(list.CurrentIndex)->Calc()->Statement);
        } else {
            // Entry answers an index outside the list with nullptr.
            EXPECT_EQ(list.Entry(list.CurrentIndex), nullptr);
        }
    }
}

TEST_F(ListFileTest, WriteWithoutChangeWritesNothing)
{
    TKLXMapFile list(path.c_str(), KLXListPrint);
    list.Insert(MakeEntry(KLXListPrint, "a"));
    // Having nothing to write counts as success, although the list holds an entry and no file
    // exists.
    EXPECT_TRUE(list.Write());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ListFileTest, DestructorWritesAChangedList)
{
    {
        TKLXMapFile list(path.c_str(), KLXListCalc);
        list.Insert(MakeEntry(KLXListCalc, "a"));
        // The write happens at the closing brace, before the second list reads the file.
        list.Changed = 1;
    }
    TKLXMapFile again(path.c_str(), KLXListCalc);
    ASSERT_TRUE(again.Read());
    EXPECT_EQ(Titles(again), std::vector<std::string>{"a"});
}

TEST_F(ListFileTest, FailedWriteKeepsTheOldFileAndTheChangedFlag)
{
    Bytes old = ListHeader(kTag, 0, 0, -1);
    WriteAllBytes(path, old);
    // Write builds the new file under the list's name plus "~" and replaces the old one
    // afterwards. A directory of that name blocks the first step, so the old bytes stay whole.
    std::filesystem::create_directory(path + "~");   // the new file cannot be made
    TKLXMapFile list(path.c_str(), KLXListCalc);
    list.Insert(MakeEntry(KLXListCalc, "neu"));
    list.Changed = 1;
    EXPECT_FALSE(list.Write());
    // Changed stays set after a failure so that a later Write can try again.
    EXPECT_EQ(list.Changed, 1);
    EXPECT_EQ(ReadAllBytes(path), old);

    // Here the directory itself is missing, so no file can be made at all.
    TKLXMapFile nowhere(dir.File("fehlt/list.clc").c_str(), KLXListCalc);
    nowhere.Changed = 1;
    EXPECT_FALSE(nowhere.Write());
    EXPECT_EQ(nowhere.Changed, 1);
    nowhere.Changed = 0;   // nothing to write at its end
    // The first list is still changed and writes once more at its end; by then the name is free
    // again.
    std::filesystem::remove(path + "~");
}

TEST_F(ListFileTest, MissingOrEmptyFileLeavesTheListAsItWas)
{
    // A file of zero bytes is treated like a missing one, not as damaged: entries and current
    // index stay, whereas a damaged file empties the list.
    for (bool empty : {false, true}) {
        if (empty) WriteAllBytes(path, {});
        TKLXMapFile list(path.c_str(), KLXListCalc);
        list.Insert(MakeEntry(KLXListCalc, "a"));
        list.CurrentIndex = 0;
        EXPECT_FALSE(list.Read());
        EXPECT_EQ(list.ReadStatus(), TKLXMapFile::ReadNoFile);
        EXPECT_EQ(Titles(list), std::vector<std::string>{"a"});
        EXPECT_EQ(list.CurrentIndex, 0);
    }
}

TEST_F(ListFileTest, ReadReplacesTheEntriesHeld)
{
    Bytes file = ListHeader(kTag, 0, 1, 0);
    Append(file, EntryHead("aus der Datei", ""));
    Append(file, Counted(""));
    WriteAllBytes(path, file);
    TKLXMapFile list(path.c_str(), KLXListCalc);
    list.Insert(MakeEntry(KLXListCalc, "im Speicher"));
    list.Changed = 1;
    // Entries held in memory are dropped even if they were changed and not yet written.
    ASSERT_TRUE(list.Read());
    EXPECT_EQ(Titles(list), std::vector<std::string>{"aus der Datei"});
    EXPECT_EQ(list.Changed, 0);
    // Clear tells whether there was anything to remove, so the second call returns false.
    EXPECT_TRUE(list.Clear());
    EXPECT_FALSE(list.Clear());
}

// A damaged file leaves the list empty, and the list does not put itself
// over the file until it is changed.
TEST_F(ListFileTest, DamagedFileIsReportedAndNeverWrittenOver)
{
    auto calcEntry = [](const char* title) {
        Bytes b = EntryHead(title, "");
        Append(b, Counted("x"));
        return b;
    };
    auto with = [](Bytes head, std::vector<Bytes> parts) {
        for (auto& p : parts) Append(head, p);
        return head;
    };
    Bytes layoutCut = DefaultLayout(kCurrent);
    // A current layout takes 6451 bytes, so this one breaks off inside.
    layoutCut.resize(5000);
    // The length says two bytes and two follow, but the second is zero, which a stored text must
    // not contain.
    Bytes zeroInTitle = {2, 0, 'a', 0};
    // Type 0 holds statements and type 1 layouts. The count 32768 is one above what a list can
    // hold, and the title length 40 has two bytes behind it. In the last row the reader takes the
    // shorter older layout, and the bytes left over give the damage away.
    struct Case {
        const char* what;
        int16_t type;
        Bytes file;
    } cases[] = {
        {"foreign tag", 0, with(ListHeader({'K', 'L', 'Y', 0}, 0, 1, 0), {calcEntry("a")})},
        {"header cut", 0, Bytes{'K', 'L', 'X', 0, 0, 0}},
        {"count too large", 0, ListHeader(kTag, 0, 32768, 0)},
        {"fewer entries than counted", 0, with(ListHeader(kTag, 0, 2, 0), {calcEntry("a")})},
        {"bytes behind the last entry", 0, with(ListHeader(kTag, 0, 1, 0), {calcEntry("a"), {0}})},
        {"title past the end", 0, with(ListHeader(kTag, 0, 1, 0), {{40, 0, 'a', 'b'}})},
        {"zero byte in a title", 0, with(ListHeader(kTag, 0, 1, 0), {zeroInTitle, Counted(""), Counted("")})},
        {"layout cut", 1, with(ListHeader(kTag, 1, 1, 0), {EntryHead("a", ""), layoutCut})},
        {"current layout under the older tag", 1,
         with(ListHeader(kOldTag, 1, 1, 0), {EntryHead("a", ""), DefaultLayout(kCurrent)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAllBytes(path, c.file);
        TKLXMapFile list(path.c_str(), c.type);
        // An entry from before the Read, to show that damage empties the list and does not keep
        // the old content.
        list.Insert(MakeEntry(c.type, "vorher"));
        list.Changed = 1;
        EXPECT_FALSE(list.Read());
        EXPECT_EQ(list.ReadStatus(), TKLXMapFile::ReadDamaged);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.CurrentIndex, -1);
        EXPECT_EQ(list.Changed, 0);

        // Setting the flag alone does not lift the block that the damaged Read put on writing.
        list.Changed = 1;   // as when an older document is converted
        EXPECT_FALSE(list.Write());
        EXPECT_EQ(ReadAllBytes(path), c.file);

        // Insert lifts the block. Changed is still 1 from the refused Write, so the next one goes
        // through and replaces the damaged file.
        list.Insert(MakeEntry(c.type, "neu"));   // a change of the user's own
        EXPECT_TRUE(list.Write());
        TKLXMapFile again(path.c_str(), c.type);
        ASSERT_TRUE(again.Read());
        EXPECT_EQ(Titles(again), std::vector<std::string>{"neu"});
    }
}

TEST_F(ListFileTest, ListHoldsAtMostWhatItsCountCan)
{
    TKLXMapFile list(path.c_str(), KLXListNone);
    // Equal titles are allowed, so the same empty title can fill the list to its limit of 32767.
    for (int i = 0; i < TKLXMapFile::kMaxEntries; ++i) list.Insert(MakeEntry(KLXListNone, ""));
    EXPECT_EQ(list.Count(), 32767);
    // One more is refused with -1 and leaves the list as it is; callers must be ready for that
    // result.
    EXPECT_EQ(list.Insert(MakeEntry(KLXListNone, "")), -1);
    EXPECT_EQ(list.Count(), 32767);
}

}  // namespace
