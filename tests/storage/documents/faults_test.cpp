// Writes that fail part-way lose no record and are reported: a file size
// limit makes every file stop growing at a given length (as a full disk
// stops it), and a small memory file system is a full disk itself.
#include "support.h"

#include <csignal>
#include <fstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

using namespace documents_test;

namespace {

// Files cannot grow past bytes while it lives: a write there stops short.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::int64_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = rlim_t(bytes);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_;
};

class Faults : public ::testing::Test {
protected:
    std::string MakeDocument(const std::string& path, int records)
    {
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        EXPECT_TRUE(m.Open(nullptr));
        Fill(m);
        for (int i = 0; i < records; ++i)
            Append(m, "Satz" + std::to_string(1000 + i));
        EXPECT_TRUE(m.Save());
        return path;
    }
    // A document of records at path, open on the smallest blocks, and the
    // length of its data work copy then (-1 when it did not open).
    struct SmallBlocks {
        SmallBlocks(Faults& faults, const std::string& path, int records) : owner(path.c_str()), m(&owner)
        {
            if (!m.Open(faults.MakeDocument(path, records).c_str()))
                return;
            UseSmallestBlocks(m);
            length = m.DataFile()->Length();
        }
        TestOwner owner;
        TKLXFileDataManager m;
        std::int64_t length = -1;
    };
    static void Fill(TKLXFileDataManager& m)
    {
        SetUpAllTypes(m, "");
        m.Head.Layouts[FieldList].Type = FieldText;
    }
    static bool Append(TKLXFileDataManager& m, const std::string& name, std::size_t extra = 0)
    {
        SetValues(m, Person{name, "", std::string(extra, 'x'), "1", "2", "", "", ""});
        std::int32_t position;
        return m.AppendRecord(position, false);
    }
    // Writes a new version of the record at position with the text of its
    // Text-Dokument changed: read whole and written whole, or with only that
    // value read and every other one kept as stored.
    static bool Rewrite(TKLXFileDataManager& m, std::int32_t position, const std::string& text, bool keeping)
    {
        constexpr std::uint64_t changed = std::uint64_t(1) << FieldTextDocument;
        KLXRecordHead head;
        if (!keeping)
            EXPECT_TRUE(m.ReadRecord(position, false));
        else if (!m.LocateRecord(position, false, m.UsedFieldSet(), head) || !m.ReadRecordValues(head, changed))
            ADD_FAILURE() << "record " << position << " not found";
        m.Values[FieldTextDocument].Text = text.c_str();
        if (!keeping)
            return m.UpdateRecord(position);
        const auto result = m.UpdateRecordKeeping(position, head, changed);
        EXPECT_NE(result, TKLXFileDataManager::KeepResult::NotKept);
        return result == TKLXFileDataManager::KeepResult::Written;
    }
    static const char* WayOf(bool keeping) { return keeping ? "other values kept" : "read whole"; }
    static std::vector<std::string> Names(int first, int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back("Satz" + std::to_string(1000 + first + i));
        return names;
    }

    Scratch scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    TestDocumentHost documentHost;
};

TEST_F(Faults, AnAppendThatCannotBeWrittenLeavesTheFileAsItWas)
{
    TestOwner owner(scratch.Path("A.KLX").c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(MakeDocument(scratch.Path("A.KLX"), 3).c_str()));
    const std::int64_t length = m.DataFile()->Length();
    {
        FileSizeLimit limit(length + 300);
        EXPECT_FALSE(Append(m, "Satz2000", 2000));
        SetValues(m, Person{"Satz2001", "", std::string(2000, 'y'), "", "", "", "", ""});
        std::int32_t position = 17;
        EXPECT_EQ(m.AppendRecordEx(position, false), TKLXFileDataManager::AppendResult::Failed);
    }
    EXPECT_EQ(m.DataFile()->Length(), length);
    EXPECT_EQ(NamesInOrder(m), Names(0, 3));
    EXPECT_TRUE(Append(m, "Satz1003"));
    EXPECT_EQ(NamesInOrder(m), Names(0, 4));
}

TEST_F(Faults, AnUpdateThatCannotBeWrittenKeepsTheOldVersion)
{
    for (const bool keeping : {false, true}) {
        SCOPED_TRACE(WayOf(keeping));
        const std::string path = scratch.Path(keeping ? "UK.KLX" : "U.KLX");
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(MakeDocument(path, 3).c_str()));
        const std::int64_t length = m.DataFile()->Length();
        {
            FileSizeLimit limit(length + 300);
            EXPECT_FALSE(Rewrite(m, 1, std::string(3000, 'z'), keeping));
        }
        EXPECT_EQ(m.DataFile()->Length(), length);
        ASSERT_TRUE(m.ReadRecord(1, false));
        EXPECT_EQ(m.Values[FieldTextDocument].Text.str(), "");
        EXPECT_EQ(NamesInOrder(m), Names(0, 3));
        // Nothing was marked deleted: a reorganisation finds all three.
        ASSERT_TRUE(m.Reorganize());
        EXPECT_EQ(NamesInOrder(m), Names(0, 3));
    }
}

// A batch of updates whose write stops short: the updates it had completed
// stay, each one after keeps its old version, nothing else is marked
// deleted, and the failure is reported until the batch ends.
TEST_F(Faults, ABatchOfUpdatesThatCannotBeWrittenKeepsWhatItHadNotCompleted)
{
    // Records of 65,000 bytes: two of them fill half the smallest block, so
    // the first two go out when the third is put in the batch.
    const struct {
        const char* what;
        std::int64_t room;  // bytes the file may grow
        std::vector<std::string> texts;
    } cases[] = {
        {"no room", 300, {"", "", "", ""}},
        {"room for two", 135000, {"neu", "neu", "", ""}},
    };
    for (const auto& c : cases)
        for (const bool keeping : {false, true}) {
            SCOPED_TRACE(c.what + std::string(", ") + WayOf(keeping));
            const std::string path = scratch.Path(std::string("B") + c.what[0] + (keeping ? "K" : "") + ".KLX");
            SmallBlocks document(*this, path, 4);
            TKLXFileDataManager& m = document.m;
            ASSERT_GE(document.length, 0);
            const std::int64_t length = document.length;
            m.BeginUpdates();
            {
                FileSizeLimit limit(length + c.room);
                for (std::int32_t p = 0; p < 3; ++p)
                    Rewrite(m, p, "neu" + std::string(65000, ' '), keeping);
                EXPECT_FALSE(m.EndUpdates());
            }
            EXPECT_LT(m.DataFile()->Length(), length + c.room);
            EXPECT_EQ(NamesInOrder(m), Names(0, 4));
            const auto texts = [&m] {
                std::vector<std::string> read;
                for (std::int32_t p = 0; p < m.RecordCount(); ++p) {
                    EXPECT_TRUE(m.ReadRecord(p, false));
                    read.push_back(m.Values[FieldTextDocument].Text.str().substr(0, 3));
                }
                return read;
            };
            EXPECT_EQ(texts(), c.texts);
            // Only the completed updates marked their old versions deleted.
            ASSERT_TRUE(m.Reorganize());
            EXPECT_EQ(NamesInOrder(m), Names(0, 4));
            EXPECT_EQ(texts(), c.texts);
        }
}

// A record longer than the block goes straight to the file while the block
// before it is still on its way; with no room for it, the batch keeps what
// went out before it and fails.
TEST_F(Faults, ARecordLongerThanTheBlockGoesOutBesideTheBlockBeforeIt)
{
    const struct {
        const char* what;
        std::int64_t room;
        bool written;
    } cases[] = {{"room for all", 800000, true}, {"room for the block before", 135000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratch.Path(std::string("L") + c.what[9] + ".KLX");
        SmallBlocks document(*this, path, 3);
        TKLXFileDataManager& m = document.m;
        ASSERT_GE(document.length, 0);
        const std::int64_t length = document.length;
        m.BeginUpdates();
        {
            FileSizeLimit limit(length + c.room);
            for (std::int32_t p = 0; p < 2; ++p)
                EXPECT_TRUE(Rewrite(m, p, "neu" + std::string(65000, ' '), false));
            ASSERT_TRUE(m.ReadRecord(2, false));
            AddLongNames(m);
            EXPECT_EQ(m.UpdateRecord(2), c.written);
            EXPECT_EQ(m.EndUpdates(), c.written);
        }
        EXPECT_EQ(NamesInOrder(m), Names(0, 3));
        for (std::int32_t p = 0; p < 3; ++p) {
            ASSERT_TRUE(m.ReadRecord(p, false));
            EXPECT_EQ(m.Values[FieldTextDocument].Text.str().substr(0, 3), p < 2 ? "neu" : "") << p;
            EXPECT_EQ(m.Values[FieldText].Name.length(), p == 2 && c.written ? 65000u : 0u) << p;
        }
    }
}

// Once a batch failed (its first block could not go out, which it learns
// when it must write out what it holds of record 1), it refuses further
// updates until it ends.
TEST_F(Faults, AFailedBatchRefusesUpdatesUntilItEnds)
{
    for (const bool keeping : {false, true}) {
        SCOPED_TRACE(WayOf(keeping));
        const std::string path = scratch.Path(keeping ? "RK.KLX" : "R.KLX");
        SmallBlocks document(*this, path, 3);
        TKLXFileDataManager& m = document.m;
        ASSERT_GE(document.length, 0);
        const std::int64_t length = document.length;
        m.BeginUpdates();
        {
            FileSizeLimit limit(length + 300);
            for (std::int32_t p = 0; p < 3; ++p)
                Rewrite(m, p, std::string(65000, 'z'), keeping);
            ASSERT_TRUE(m.ReadRecord(1, false));
        }
        EXPECT_FALSE(m.UpdateRecord(1));
        EXPECT_FALSE(m.EndUpdates());
        EXPECT_EQ(m.DataFile()->Length(), length);
        m.BeginUpdates();
        EXPECT_TRUE(Rewrite(m, 1, "neu", keeping));
        EXPECT_TRUE(m.EndUpdates());
        EXPECT_EQ(NamesInOrder(m), Names(0, 3));
    }
}

// An old version that no longer starts a record when the batch's deleted
// marks go out keeps its bytes: its update is complete all the same (the
// new version went out whole), the other old versions are marked deleted,
// and the batch reports the failure. The order of the updates does not
// matter: the elements change in one walk in position order.
TEST_F(Faults, AnOldVersionThatIsNoLongerARecordKeepsItsBytes)
{
    const struct {
        const char* what;
        std::vector<std::int32_t> updated;  // in this order; record 1's old version is damaged
    } cases[] = {
        {"in position order", {0, 1, 2}},
        {"backwards", {2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratch.Path(std::string("D") + c.what[0] + ".KLX");
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(MakeDocument(path, 4).c_str()));
        const std::string work = m.Path(TKLXFileDataManager::DataWorkPath).str();
        const auto offsets = [&m] {
            std::vector<std::int32_t> at;
            KLXSortStruct element;
            for (std::int32_t p = 0; p < 4; ++p)
                at.push_back(m.Index()->Read(p, element) ? element.filePos : -1);
            return at;
        };
        const std::vector<std::int32_t> old = offsets();
        m.BeginUpdates();
        for (std::int32_t p : c.updated)
            EXPECT_TRUE(Rewrite(m, p, "neu", false));
        {
            std::fstream file(work, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(old[1]);
            file.put('X');
        }
        EXPECT_FALSE(m.EndUpdates());
        const std::vector<std::int32_t> now = offsets();
        const Bytes bytes = ReadBytes(work);
        for (std::int32_t p = 0; p < 4; ++p) {
            SCOPED_TRACE(p);
            const bool updated = p < 3;
            EXPECT_EQ(now[p] != old[p], updated);
            EXPECT_EQ(U16(bytes, std::size_t(old[p]) + 4), updated && p != 1 ? 1 : 0);
            ASSERT_TRUE(m.ReadRecord(p, false));
            EXPECT_EQ(m.Values[FieldTextDocument].Text.str(), updated ? "neu" : "");
        }
        EXPECT_EQ(bytes[std::size_t(old[1])], 'X');
    }
}

// A batch of appends whose write stops short: the records the index took
// stay, the file is cut back after them, each append after is taken back,
// and the failure is reported when the batch ends. A reorganisation, which
// carries every live record the file holds, finds no other.
// The deleted marks a batch left waiting go out through the file, many in
// one write; where that write stops short (the disk fills between the
// first old version and the last), each mark is put in place through the
// view: every old version ends up deleted, the batch succeeds, and nothing
// but those flags changed.
TEST_F(Faults, WaitingMarksWhoseWriteStopsShortAreAllSet)
{
    constexpr int Records = 40;
    const std::string path = scratch.Path("W.KLX");
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(MakeDocument(path, Records).c_str()));
    const std::string work = m.Path(TKLXFileDataManager::DataWorkPath).str();
    std::vector<std::int32_t> old;
    KLXSortStruct element;
    for (std::int32_t p = 0; p < Records; ++p) {
        ASSERT_TRUE(m.Index()->Read(p, element));
        old.push_back(element.filePos);
    }
    m.BeginUpdates();
    for (std::int32_t p = 0; p < Records; ++p)
        EXPECT_TRUE(Rewrite(m, p, "neu", false));
    ASSERT_TRUE(m.ReadRecord(0, false));  // the batch went out, its marks wait
    const Bytes before = ReadBytes(work);
    const auto [first, last] = std::minmax_element(old.begin(), old.end());
    {
        FileSizeLimit limit((std::int64_t(*first) + *last) / 2);
        EXPECT_TRUE(m.EndUpdates());
    }
    Bytes expected = before;
    for (const std::int32_t at : old)
        expected[std::size_t(at) + 4] = 1;
    EXPECT_EQ(ReadBytes(work), expected);
    EXPECT_EQ(NamesInOrder(m), Names(0, Records));
    ASSERT_TRUE(m.Reorganize());
    EXPECT_EQ(NamesInOrder(m), Names(0, Records));
}

TEST_F(Faults, ABatchOfAppendsThatCannotBeWrittenTakesBackWhatItHadNotCompleted)
{
    // Records of 65,000 bytes: two of them fill half the smallest block, so
    // the first two go out when the third is put in the batch.
    const struct {
        const char* what;
        std::int64_t room;  // bytes the file may grow
        int kept;           // appends that went through
    } cases[] = {
        {"no room", 300, 0},
        {"room for two", 135000, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratch.Path(std::string("S") + c.what[0] + ".KLX");
        SmallBlocks document(*this, path, 3);
        TKLXFileDataManager& m = document.m;
        ASSERT_GE(document.length, 0);
        const std::int64_t length = document.length;
        m.BeginAppends();
        {
            FileSizeLimit limit(length + c.room);
            for (int i = 3; i < 6; ++i)
                Append(m, "Satz" + std::to_string(1000 + i), 65000);
            EXPECT_FALSE(m.EndAppends());
        }
        EXPECT_LT(m.DataFile()->Length(), length + c.room);
        EXPECT_EQ(c.kept == 0, m.DataFile()->Length() == length);
        EXPECT_EQ(NamesInOrder(m), Names(0, 3 + c.kept));
        // A record cut off part-way would make the file unreadable from there.
        ASSERT_TRUE(m.Reorganize());
        EXPECT_EQ(NamesInOrder(m), Names(0, 3 + c.kept));
    }
}

// Once a batch of appends failed, it refuses further appends until it
// ends; a new batch takes them again.
TEST_F(Faults, AFailedBatchRefusesAppendsUntilItEnds)
{
    SmallBlocks document(*this, scratch.Path("F.KLX"), 3);
    TKLXFileDataManager& m = document.m;
    ASSERT_GE(document.length, 0);
    const std::int64_t length = document.length;
    m.BeginAppends();
    {
        FileSizeLimit limit(length + 300);
        SetValues(m, Person{"Satz1003", "", "", "1", "2", "", "", ""});
        AddLongNames(m);
        std::int32_t position;
        EXPECT_FALSE(m.AppendRecord(position, false));  // outgrew the block: written at once
    }
    EXPECT_FALSE(Append(m, "Satz1003"));
    EXPECT_FALSE(m.EndAppends());
    EXPECT_EQ(m.DataFile()->Length(), length);
    EXPECT_EQ(NamesInOrder(m), Names(0, 3));
    m.BeginAppends();
    EXPECT_TRUE(Append(m, "Satz1003"));
    EXPECT_TRUE(m.EndAppends());
    EXPECT_EQ(NamesInOrder(m), Names(0, 4));
}

// The new file stops growing before its first block went out or after
// some: the old files stay as they were, the records carried as stored and
// those read whole (every third names a linked letter, which a read loads)
// alike.
TEST_F(Faults, AReorganizationOnAFullDiskKeepsTheOldFiles)
{
    const struct {
        const char* what;
        int records;
        std::int64_t room;  // bytes the new data file may take after its header part
    } cases[] = {
        {"at once", 20, 2000},
        {"part-way", 300, 150000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratch.Path(std::string("R") + c.what[0] + ".KLX");
        SmallBlocks document(*this, path, c.records);
        TKLXFileDataManager& m = document.m;
        ASSERT_GE(document.length, 0);
        for (std::int32_t p = 0; p < c.records; p += 3) {
            ASSERT_TRUE(m.ReadRecord(p, false));
            m.Values[FieldTextDocument].Name = "brief.txt";
            ASSERT_TRUE(m.UpdateRecord(p));
        }
        ASSERT_TRUE(m.DeleteRecord(0));
        document.owner.SetDirty(false);
        const std::string dataWork = m.Path(TKLXFileDataManager::DataWorkPath).str();
        const Bytes old = ReadBytes(dataWork);
        const std::size_t files = scratch.WorkFiles().size();
        {
            FileSizeLimit limit(KLXRecordStart + c.room);
            EXPECT_FALSE(m.Reorganize());
        }
        EXPECT_EQ(m.Path(TKLXFileDataManager::DataWorkPath).str(), dataWork);
        EXPECT_EQ(ReadBytes(dataWork), old);
        EXPECT_EQ(scratch.WorkFiles().size(), files);
        EXPECT_FALSE(document.owner.IsDirty());
        EXPECT_EQ(NamesInOrder(m), Names(1, c.records - 1));
        ASSERT_TRUE(m.Reorganize());
        EXPECT_EQ(NamesInOrder(m), Names(1, c.records - 1));
        for (std::int32_t p = 0; p < m.RecordCount(); ++p) {
            ASSERT_TRUE(m.ReadRecord(p, false));
            EXPECT_EQ(m.Values[FieldTextDocument].Name.str(), (p + 1) % 3 == 0 ? "brief.txt" : "") << p;
        }
    }
}

TEST_F(Faults, ASaveThatCannotCopyBackKeepsTheOldFilesWhole)
{
    const std::string path = MakeDocument(scratch.Path("S.KLX"), 3);
    const Bytes data = ReadBytes(path);
    const Bytes index = ReadBytes(scratch.Path("S.KLI"));
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    for (int i = 3; i < 30; ++i)
        ASSERT_TRUE(Append(m, "Satz" + std::to_string(1000 + i)));
    owner.SetDirty(true);
    {
        FileSizeLimit limit(std::int64_t(data.size()) + 100);
        EXPECT_FALSE(m.SaveIfModified());
    }
    EXPECT_TRUE(owner.IsDirty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.str(), "Fehler beim Speichern!");
    EXPECT_EQ(ReadBytes(path), data);
    EXPECT_EQ(ReadBytes(scratch.Path("S.KLI")), index);
    EXPECT_EQ(m.OpenStatus, 0);
    EXPECT_EQ(NamesInOrder(m), Names(0, 30));
    ASSERT_TRUE(m.SaveIfModified());
    m.Close();
    TestOwner again(path.c_str());
    TKLXFileDataManager m2(&again);
    ASSERT_TRUE(m2.Open(nullptr));
    EXPECT_EQ(NamesInOrder(m2), Names(0, 30));
}

TEST_F(Faults, AShortCopyAtOpenRefusesTheDocument)
{
    const std::string path = MakeDocument(scratch.Path("O.KLX"), 30);
    const std::int64_t size = std::int64_t(ReadBytes(path).size());
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    {
        FileSizeLimit limit(size - 1000);
        EXPECT_FALSE(m.Open(nullptr));
    }
    EXPECT_EQ(m.OpenStatus, TKLXFileDataManager::StatusNoFile);
    EXPECT_FALSE(m.Save());
    m.Close();
    EXPECT_TRUE(scratch.WorkFiles().empty());
    EXPECT_EQ(std::int64_t(ReadBytes(path).size()), size);
}

// ---- a real full file system

class FullDisk : public Faults {
protected:
    void SetUp() override
    {
        disk = scratch.Path("disk");
        fs::create_directories(disk);
        if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
            GTEST_SKIP() << "no small file system can be mounted here";
        mounted = true;
    }
    void TearDown() override
    {
        if (mounted)
            umount2(disk.c_str(), MNT_DETACH);
    }
    // Fills the disk until only left bytes are free.
    void FillUpTo(std::int64_t left)
    {
        struct statvfs info;
        ASSERT_EQ(statvfs(disk.c_str(), &info), 0);
        std::int64_t free = std::int64_t(info.f_bavail) * std::int64_t(info.f_frsize);
        ASSERT_GT(free, left);
        WriteBytes(disk + "/filler", Bytes(std::size_t(free - left), 0));
    }
    void Unfill() { fs::remove(disk + "/filler"); }

    std::string disk;
    bool mounted = false;
};

TEST_F(FullDisk, ASaveToAFullDiskKeepsTheOldFilesWhole)
{
    const std::string path = MakeDocument(disk + "/Voll.KLX", 3);
    const Bytes data = ReadBytes(path);
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    for (int i = 3; i < 200; ++i)
        ASSERT_TRUE(Append(m, "Satz" + std::to_string(1000 + i)));
    owner.SetDirty(true);
    FillUpTo(64 * 1024);
    EXPECT_FALSE(m.SaveIfModified());
    EXPECT_TRUE(owner.IsDirty());
    EXPECT_EQ(ReadBytes(path), data);
    Unfill();
    ASSERT_TRUE(m.SaveIfModified());
    m.Close();
    TestOwner again(path.c_str());
    TKLXFileDataManager m2(&again);
    ASSERT_TRUE(m2.Open(nullptr));
    EXPECT_EQ(NamesInOrder(m2), Names(0, 200));
}

TEST_F(FullDisk, AnAppendToAFullDiskIsReportedAndTakenBack)
{
    const std::string path = MakeDocument(scratch.Path("Arbeit.KLX"), 3);
    kx_test::SetTempDirectory(disk);  // the work copies on the small disk
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    FillUpTo(2 * 1024);
    bool failed = false;
    for (int i = 3; i < 50 && !failed; ++i)
        failed = !Append(m, "Satz" + std::to_string(1000 + i), 200);
    EXPECT_TRUE(failed);
    const std::int32_t count = m.RecordCount();
    EXPECT_EQ(NamesInOrder(m), Names(0, count));
    EXPECT_FALSE(m.Reorganize());
    EXPECT_EQ(NamesInOrder(m), Names(0, count));
    Unfill();
    ASSERT_TRUE(Append(m, "Satz" + std::to_string(1000 + count)));
    ASSERT_TRUE(m.Reorganize());
    EXPECT_EQ(NamesInOrder(m), Names(0, count + 1));
    m.Close();
    kx_test::SetTempDirectory(scratch.Path("work"));
}

// A batch begun on an empty index builds it in bulk as it ends. Where the
// disk cannot take the index, it is empty again and every record of the
// batch is taken back; a new batch takes them again.
TEST_F(FullDisk, ABulkBuildOnAFullDiskTakesBackTheWholeBatch)
{
    const std::string path = MakeDocument(scratch.Path("Leer.KLX"), 0);
    kx_test::SetTempDirectory(disk);
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    const std::int64_t length = m.DataFile()->Length();
    const auto appendAll = [&m](const std::function<void()>& beforeTheEnd) {
        m.BeginAppends();
        for (const std::string& name : Names(0, 400))
            EXPECT_TRUE(Append(m, name));
        beforeTheEnd();
        return m.EndAppends();
    };
    // Room for the block the batch still holds, not for the index.
    EXPECT_FALSE(appendAll([this] { FillUpTo(24 * 1024); }));
    EXPECT_EQ(m.DataFile()->Length(), length);
    EXPECT_EQ(m.RecordCount(), 0);
    Unfill();
    EXPECT_TRUE(appendAll([] {}));
    EXPECT_EQ(NamesInOrder(m), Names(0, 400));
    m.Close();
    kx_test::SetTempDirectory(scratch.Path("work"));
}

} // namespace
