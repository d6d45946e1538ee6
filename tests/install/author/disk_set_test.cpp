// Disk sets made into directories: the author swaps the "disk" in the
// drive directory when asked. The files come back byte for byte with their
// time stamps from the disks the plan gives, with INSTALL.DAT, INSTALL.CFG
// and the installer on disk 1 and a marker on every disk another follows;
// a file that is missing or vanishes is reported and claimed by no disk.
#include "install/author/DiskPlan.h"
#include "install/author/DiskSet.h"
#include "install/lzss/LzssFiles.h"
#include "install/utils/InstallUtils.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>

namespace {

namespace fs = std::filesystem;

// One file of the test project. Expected positions in a prepared copy are BEISPIEL.KLX 0,
// LIESMICH.TXT 1, KARTOLIX.EXE 2, KLXEDIT.EXE 3 and README 4; the tests below use these numbers.
struct Product {
    const char* category;
    const char* name;
    std::size_t size;
    bool compressed;
    bool random;  // random bytes hardly compress
};

// Programm sorts after Daten; within a category the files go by path.
const Product Products[] = {
    {"Programm", "KARTOLIX.EXE", 7000, true, false},
    {"Daten", "BEISPIEL.KLX", 2500, false, true},
    {"Programm", "KLXEDIT.EXE", 4000, true, true},
    {"Daten", "LIESMICH.TXT", 1500, false, false},
    {"Programm", "README", 3000, true, true},
};

// Gives the same content for the same seed on each run. The plain variant repeats a text of 17
// characters, so it compresses well.
std::string Bytes(std::size_t n, bool random, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string b(n, ' ');
    for (std::size_t i = 0; i < n; ++i)
        b[i] = random ? char(rng()) : "Kartei und Karte "[i % 17];
    return b;
}

// The word that starts each recorded report; the tests compare reports by this text.
const char* FaultName(DiskSetFault fault)
{
    switch (fault) {
    case DiskSetFault::Missing: return "missing";
    case DiskSetFault::CopyFailed: return "copy";
    case DiskSetFault::NoTempFile: return "temp";
    case DiskSetFault::TooLarge: return "large";
    case DiskSetFault::ProjectChanged: return "changed";
    case DiskSetFault::MarkerFailed: return "marker";
    }
    return "?";
}

// A scripted user: it answers the questions of the preparation and the pass from its fields and
// records what it is told. A test sets escapeAt, nextDisk or onStep to step in at a chosen moment.
class Author : public DiskSetUser {
public:
    // Polls count from 0 and just one of them answers true: with escapeAt 2 it is the third. The
    // default of -1 matches no poll.
    bool Escape() override { return polls++ == escapeAt; }
    void Step(std::int16_t growth) override
    {
        // Growths are added up, so a complete preparation must bring the sum to 100.
        percent += growth;
        // Steps are counted only while a hook is set, and the hook sees the first one as 1.
        if (onStep)
            onStep(++steps);
    }
    void Report(DiskSetFault fault, const string& a, const string& b) override
    {
        // A null second name is left out together with its space, so a report about one file ends
        // with that file's name.
        reports.push_back(std::string(FaultName(fault)) + " " + a.str() + (b.is_null() ? "" : " " + b.str()));
    }
    bool NextDisk() override
    {
        // Counted before the answer, so refused questions show up too. With no nextDisk set the
        // answer is false, which cancels the pass.
        ++asked;
        return nextDisk && nextDisk();
    }

    std::vector<std::string> reports;
    std::function<bool()> nextDisk;
    std::function<void(int)> onStep;
    int escapeAt = -1, polls = 0, steps = 0, asked = 0, percent = 0;
};

// Builds a project in a temporary directory with three parts: source holds the product files,
// program the project and the installer, drive the disk now inserted. Disks taken out become
// disk1, disk2 and so on beside them.
class DiskSet : public ::testing::Test {
public:
    // Also called by hand for each row of the refusal table, so it has to work on directories that
    // already exist.
    void SetUp() override
    {
        for (const char* d : {"source", "program", "drive"})
            fs::create_directories(Dir.Path(d));
        fs::remove(Dir.Path("program/INSTALL.DAT"));  // a table case starts afresh
        Dir.Write("program/INSTALL.CFG", std::string(240, 'c'));
        Dir.Write("program/Install.exe", Bytes(1000, true, 1));
        // A store reads the INSTALL.DAT of its directory when it is made, so the old one must be
        // gone by now or the previous case's files would come back.
        Store = std::make_unique<TProjectStore>(Dir.Path("program") + "/");
        // Seeds 10 to 14 give each product its own content. The seed has already moved on when the
        // time is set, so the files are 11 to 15 days old.
        unsigned seed = 10;
        for (const Product& p : Products) {
            Originals[p.name] = Bytes(p.size, p.random, seed++);
            std::string source = Dir.Write("source/" + std::string(p.name), Originals[p.name]);
            // An old stamp, different for each file, lets a copy that merely got the current time
            // be noticed.
            fs::last_write_time(source, fs::file_time_type::clock::now() - std::chrono::hours(24 * seed));
            AddFile(p.category, source, p.compressed);
        }
    }

    // Adds a file to the named category and creates the category on first use. It returns void
    // because ASSERT_GE needs that; a failure there leaves this helper but not the calling test.
    void AddFile(const char* categoryName, const std::string& path, bool compressed)
    {
        auto category = std::make_unique<TDataSetClass2>();
        SetRecordText(category->Record.Name, categoryName);
        int c = Store->AddCategory(std::move(category));
        // A negative index is taken to mean that the name exists already. The search has no end
        // test, so it depends on that.
        if (c < 0)
            for (c = 0; Store->Category(c).Record.Name != std::string(categoryName); ++c) {
            }
        FileRecord record;
        SetRecordText(record.SourcePath, path.c_str());
        record.Compressed = compressed;
        ASSERT_GE(Store->Category(c).AddFile(TDataSetClass1(record)), 0);
    }

    // Ends in a slash because the tests put file names directly behind it.
    std::string Drive() const { return Dir.Path("drive") + "/"; }
    std::string Source(const char* name) const { return Dir.Path("source") + "/" + name; }

    DiskPass Pass(std::int64_t capacity)
    {
        // Saving comes first, because the reserve for disk 1 depends on the size of INSTALL.DAT.
        // EXPECT is used since ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(Store->Save());
        return MakeDiskPass(*Store, Dir.Path("program") + "/", Drive(), Drive(), capacity);
    }

    // The author takes the disk out of the drive and puts a blank one in.
    bool SwapDisk()
    {
        // Numbers follow the order of removal, so the first disk taken out is disk1. Moving the
        // files instead of copying them leaves the drive empty for the next disk.
        std::string disk = Dir.Path("disk" + std::to_string(++DisksTaken));
        fs::create_directories(disk);
        for (const auto& entry : fs::directory_iterator(Dir.Path("drive")))
            fs::rename(entry.path(), disk / entry.path().filename());
        // Answers true so that it can serve directly as the reply to NextDisk.
        return true;
    }

    // Every disk's file names.
    std::vector<std::set<std::string>> Disks() const
    {
        // Element d - 1 holds disk d. Only disks already taken out are listed, so a test calls
        // SwapDisk once more after the pass to include the last one.
        std::vector<std::set<std::string>> disks;
        for (int d = 1; d <= DisksTaken; ++d) {
            disks.emplace_back();
            for (const auto& entry : fs::directory_iterator(Dir.Path("disk" + std::to_string(d))))
                disks.back().insert(entry.path().filename().string());
        }
        return disks;
    }

    bool DriveEmpty() const { return fs::is_empty(Dir.Path("drive")); }

    TempDir Dir;
    // Declared after Dir, so the store is destroyed before the directory it works in.
    std::unique_ptr<TProjectStore> Store;
    // Content of each product by its file name, kept to compare with what comes back from the
    // disks.
    std::map<std::string, std::string> Originals;
    int DisksTaken = 0;
};

TEST_F(DiskSet, GoesOverSeveralDisksAndComesBackWhole)
{
    Author author;
    PreparedCopy copy;
    ASSERT_EQ(PrepareCopy(*Store, Drive(), copy, author), DiskSetResult::Done);
    // The message is evaluated only when the check fails, and then there is a first report to
    // show.
    ASSERT_TRUE(author.reports.empty()) << author.reports[0];
    ASSERT_EQ(copy.Files.size(), std::size(Products));
    EXPECT_EQ(author.percent, 100);
    EXPECT_EQ(copy.Files[0].DiskName.str(), Drive() + "BEISPIEL.KLX") << "Daten first";
    EXPECT_EQ(copy.Files[2].DiskName.str(), Drive() + "KARTOLIX.EX_");
    EXPECT_EQ(copy.Files[4].DiskName.str(), Drive() + "README._");
    EXPECT_LT(copy.Files[2].Size, 1000u) << "text codes small";

    // Small enough for several disks: the reserve takes 3240 bytes plus twice INSTALL.DAT, which
    // leaves less than 5760 for product files on disk 1.
    const std::int64_t capacity = 9000;
    DiskPass pass = Pass(capacity);
    EXPECT_EQ(pass.FirstDiskReserve, 2 * std::int64_t(fs::file_size(Store->Path().str())) + 1000 + 240 + 2000);
    author.nextDisk = [&] { return SwapDisk(); };
    ASSERT_EQ(WriteDiskSet(copy, *Store, pass, author), DiskSetResult::Done);
    ASSERT_TRUE(author.reports.empty()) << author.reports[0];
    SwapDisk();  // the last disk out of the drive

    // The expected plan is worked out from the actual compressed sizes and the pass's own reserve,
    // so the test does not depend on how well the files compress.
    std::vector<std::uint32_t> sizes;
    for (const PreparedFile& f : copy.Files)
        sizes.push_back(f.Size);
    DiskPlan plan = PlanDisks(sizes, capacity, pass.FirstDiskReserve);
    // Three disks are needed so that one of them is neither the first nor the last.
    ASSERT_GE(plan.Disks, 3);
    auto disks = Disks();
    ASSERT_EQ(int(disks.size()), plan.Disks);
    EXPECT_EQ(author.asked, plan.Disks - 1) << "one question per further disk";

    for (const char* own : {"INSTALL.DAT", "INSTALL.CFG", "Install.exe"})
        EXPECT_TRUE(disks[0].count(own)) << own;
    EXPECT_EQ(Dir.Read("disk1/INSTALL.DAT"), Dir.Read("program/INSTALL.DAT"));
    EXPECT_EQ(Dir.Read("disk1/Install.exe"), Dir.Read("program/Install.exe"));
    for (int d = 1; d <= plan.Disks; ++d) {
        std::string marker = "DISK" + std::to_string(d);
        // With three disks, DISK1 and DISK2 exist but DISK3 does not: the last disk carries no
        // marker.
        EXPECT_EQ(disks[d - 1].count(marker), d < plan.Disks ? 1u : 0u) << "disk " << d;
        if (d < plan.Disks) {
            // The marker's name carries all the information; the file itself is empty.
            EXPECT_EQ(fs::file_size(Dir.Path("disk" + std::to_string(d) + "/" + marker)), 0u);
        }
    }
    for (std::size_t i = 0; i < copy.Files.size(); ++i) {
        // The plan is indexed like copy.Files, so DiskOf[i] belongs to this file.
        const PreparedFile& f = copy.Files[i];
        std::string name = fs::path(f.DiskName.str()).filename().string();
        std::string onDisk = Dir.Path("disk" + std::to_string(plan.DiskOf[i]) + "/" + name);
        ASSERT_TRUE(fs::exists(onDisk)) << name << " on disk " << plan.DiskOf[i];
        std::string original = fs::path(f.SourcePath.str()).filename().string();
        std::string back = Dir.Path("back_" + original);
        // Each file is brought back by the reverse of its preparation: compressed ones are
        // expanded, the others copied.
        ASSERT_TRUE(f.Compressed ? DecompressFile(onDisk, back) : CopyFileWithTime(onDisk, back));
        EXPECT_EQ(Dir.Read("back_" + original), Originals[original]) << original;
        EXPECT_EQ(fs::last_write_time(back), fs::last_write_time(f.SourcePath.str())) << original;
    }
}

TEST_F(DiskSet, AsksAgainWhileTheFullDiskIsStillInTheDrive)
{
    Author author;
    PreparedCopy copy;
    ASSERT_EQ(PrepareCopy(*Store, Drive(), copy, author), DiskSetResult::Done);
    int questions = 0;
    // The first answer claims a new disk without swapping, so the full one stays in the drive.
    // From the second question on the disk really changes.
    author.nextDisk = [&] { return ++questions == 1 || SwapDisk(); };
    ASSERT_EQ(WriteDiskSet(copy, *Store, Pass(9000), author), DiskSetResult::Done);
    SwapDisk();
    // Three disks would need two changes, and the repeated question makes three, so the count
    // equals the number of disks.
    EXPECT_EQ(author.asked, int(Disks().size())) << "the first question came back once";
}

TEST_F(DiskSet, CancelAtTheNextDiskEndsThePass)
{
    Author author;
    PreparedCopy copy;
    ASSERT_EQ(PrepareCopy(*Store, Drive(), copy, author), DiskSetResult::Done);
    // No nextDisk is set, so the first question is answered with false.
    EXPECT_EQ(WriteDiskSet(copy, *Store, Pass(9000), author), DiskSetResult::Stopped);
    EXPECT_EQ(author.asked, 1);
    // Disk 1 was finished before the question: its marker is already in the drive.
    EXPECT_TRUE(fs::exists(Drive() + "DISK1"));
}

TEST_F(DiskSet, AMissingFileIsReportedAndTakenOutOfTheProject)
{
    fs::remove(Source("KLXEDIT.EXE"));
    Author author;
    PreparedCopy copy;
    ASSERT_EQ(PrepareCopy(*Store, Drive(), copy, author), DiskSetResult::Done);
    ASSERT_EQ(author.reports, std::vector<std::string>{"missing " + Source("KLXEDIT.EXE")});
    EXPECT_EQ(copy.Files.size(), std::size(Products) - 1);
    // Category 1 is Programm, which had three files.
    EXPECT_EQ(Store->Category(1).FileCount(), 2);
    // The project lost the same file as the copy, so the two still agree and a pass could follow.
    EXPECT_TRUE(copy.Matches(*Store));
}

// Between its check and its copy a product file is deleted: it is reported
// and neither INSTALL.DAT on disk 1 nor any disk claims it.
TEST_F(DiskSet, AFileThatVanishesWhileItIsPreparedIsClaimedByNoDisk)
{
    Author author;
    author.onStep = [&](int step) {
        // Two files are prepared at step 2, while KLXEDIT.EXE is the fourth, so it disappears
        // before its turn to be copied.
        if (step == 2)
            fs::remove(Source("KLXEDIT.EXE"));
    };
    PreparedCopy copy;
    ASSERT_EQ(PrepareCopy(*Store, Drive(), copy, author), DiskSetResult::Done);
    ASSERT_EQ(author.reports, std::vector<std::string>{"missing " + Source("KLXEDIT.EXE")});
    author.nextDisk = [&] { return SwapDisk(); };
    ASSERT_EQ(WriteDiskSet(copy, *Store, Pass(9000), author), DiskSetResult::Done);
    SwapDisk();

    for (const auto& disk : Disks())
        EXPECT_FALSE(disk.count("KLXEDIT.EX_"));
    std::string dat = Dir.Read("disk1/INSTALL.DAT");
    // A second store reads the saved project back from INSTALL.DAT, independently of what Store
    // holds in memory.
    TProjectStore written(Dir.Path("program") + "/");
    EXPECT_EQ(written.LoadResult(), StoreResult::Ok);
    int files = 0;
    for (int c = 0; c < written.CategoryCount(); ++c)
        for (int j = 0; j < written.Category(c).FileCount(); ++j) {
            FileRecord record;
            written.Category(c).GetFile(j, record);
            EXPECT_NE(std::string(record.SourcePath), Source("KLXEDIT.EXE"));
            ++files;
        }
    EXPECT_EQ(files, int(std::size(Products)) - 1);
    // Ties the two together: disk 1 carries the same bytes as the file just examined, so the
    // removed product is absent there too.
    EXPECT_EQ(dat, Dir.Read("program/INSTALL.DAT"));
}

// A directory in place of a product file cannot be copied: the failure is
// told and nothing stays prepared.
TEST_F(DiskSet, AFailedCopyLeavesNothingPrepared)
{
    fs::remove(Source("README"));
    // The name still exists, so this is reported as a failed copy and not as a missing file.
    fs::create_directories(Source("README"));
    Author author;
    PreparedCopy copy;
    std::vector<std::string> temps;
    // Paths are collected during the work because a failed preparation empties the copy. A step
    // comes after its file was added, so back() is the one just prepared.
    author.onStep = [&](int) { temps.push_back(copy.Files.back().TempPath.str()); };
    EXPECT_EQ(PrepareCopy(*Store, Drive(), copy, author), DiskSetResult::Failed);
    ASSERT_EQ(author.reports.size(), 1u);
    // The report names the source and then the temporary file, so whatever follows this prefix is
    // the temporary path.
    std::string prefix = "copy " + Source("README") + " ";
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    ASSERT_EQ(author.reports[0].rfind(prefix, 0), 0u) << author.reports[0];
    EXPECT_FALSE(fs::exists(author.reports[0].substr(prefix.size()))) << "its temporary file went too";
    EXPECT_TRUE(copy.Empty());
    EXPECT_EQ(temps.size(), std::size(Products) - 1) << "README comes last";
    for (const std::string& t : temps)
        EXPECT_FALSE(fs::exists(t)) << t;
}

TEST_F(DiskSet, EscapeLeavesNothingPrepared)
{
    Author author;
    // Polls 0 and 1 let two files through and the third poll stops the work, which is why two
    // temporary paths are expected.
    author.escapeAt = 2;
    PreparedCopy copy;
    std::vector<std::string> temps;
    author.onStep = [&](int) { temps.push_back(copy.Files.back().TempPath.str()); };
    EXPECT_EQ(PrepareCopy(*Store, Drive(), copy, author), DiskSetResult::Stopped);
    EXPECT_TRUE(copy.Empty());
    ASSERT_EQ(temps.size(), 2u);
    for (const std::string& t : temps)
        EXPECT_FALSE(fs::exists(t)) << t;
}

TEST_F(DiskSet, APreparedCopyIsDeletedWithIt)
{
    Author author;
    std::vector<std::string> temps;
    {
        // The inner block ends the copy's life before the check below; its destructor has to
        // delete the temporary files.
        PreparedCopy copy;
        ASSERT_EQ(PrepareCopy(*Store, Drive(), copy, author), DiskSetResult::Done);
        for (const PreparedFile& f : copy.Files) {
            EXPECT_EQ(fs::path(f.TempPath.str()).filename().string().rfind("VXI", 0), 0u) << f.TempPath.str();
            temps.push_back(f.TempPath.str());
        }
    }
    for (const std::string& t : temps)
        EXPECT_FALSE(fs::exists(t)) << t;
}

// Each of these is refused before anything reaches the drive.
TEST_F(DiskSet, APassThatCannotBeWrittenWholeWritesNothing)
{
    // Each row spoils a good preparation in one way and names the start of the single report
    // expected. The lambdas receive the fixture, the copy and the capacity because a table row has
    // no test object of its own.
    const struct {
        const char* what;
        std::function<void(DiskSet&, PreparedCopy&, std::int64_t&)> spoil;
        std::string report;
    } cases[] = {
        {"a file added since the preparation",
         [](DiskSet& t, PreparedCopy&, std::int64_t&) { t.AddFile("Daten", t.Dir.Write("source/NEU.DAT", "neu"), false); },
         "changed "},
        {"the compression of a file changed",
         [](DiskSet& t, PreparedCopy&, std::int64_t&) {
             // Turns over the flag of BEISPIEL.KLX, so the number of files stays the same and only
             // the comparison of their settings can notice the change.
             FileRecord r;
             t.Store->Category(0).GetFile(0, r);
             r.Compressed = !r.Compressed;
             t.Store->Category(0).SetFile(0, r);
         },
         "changed "},
        {"a temporary copy gone",
         [](DiskSet&, PreparedCopy& copy, std::int64_t&) { fs::remove(copy.Files[3].TempPath.str()); }, "missing "},
        {"a file larger than a disk",
         [](DiskSet&, PreparedCopy&, std::int64_t& capacity) { capacity = 2000; }, "large "},
    };
    for (const auto& c : cases) {
        // Gives each row a fresh project, so a file added or a flag changed by the row before does
        // not carry over.
        SetUp();
        Author author;
        PreparedCopy copy;
        ASSERT_EQ(PrepareCopy(*Store, Drive(), copy, author), DiskSetResult::Done);
        std::int64_t capacity = 9000;
        // Kept before the spoiling and the pass, so the expected report does not depend on what
        // becomes of the copy.
        std::string temp3 = copy.Files[3].TempPath.str();
        // Must run before Pass, which saves the changed project and takes the changed capacity.
        // With 2000 bytes even BEISPIEL.KLX, 2500 bytes and uncompressed, is too large.
        c.spoil(*this, copy, capacity);
        // Would agree to every disk change, so the zero questions below show a refusal before the
        // writing and not a cancelled pass.
        author.nextDisk = [&] { return SwapDisk(); };
        EXPECT_EQ(WriteDiskSet(copy, *Store, Pass(capacity), author), DiskSetResult::Failed) << c.what;
        ASSERT_EQ(author.reports.size(), 1u) << c.what;
        EXPECT_EQ(author.reports[0].rfind(c.report, 0), 0u) << c.what << ": " << author.reports[0];
        EXPECT_TRUE(DriveEmpty()) << c.what;
        EXPECT_EQ(author.asked, 0) << c.what;
        if (c.report == "missing ") {
            EXPECT_EQ(author.reports[0], "missing " + temp3);
        }
    }
}

TEST_F(DiskSet, ASetWithoutItsInstallerIsAFailedCopy)
{
    fs::remove(Dir.Path("program/Install.exe"));
    Author author;
    PreparedCopy copy;
    // The preparation handles product files only and succeeds without the installer; the failure
    // appears when the disks are written.
    ASSERT_EQ(PrepareCopy(*Store, Drive(), copy, author), DiskSetResult::Done);
    EXPECT_EQ(WriteDiskSet(copy, *Store, Pass(9000), author), DiskSetResult::Failed);
    ASSERT_EQ(author.reports.size(), 1u);
    // Both full names are expected, source first and then the target in the drive.
    EXPECT_EQ(author.reports[0],
              "copy " + Dir.Path("program") + "/Install.exe " + Drive() + "Install.exe");
}

}  // namespace
