/*
 * Exercises path splitting, unique and temporary names, directory creation and file replacement
 * against a real file system. A test that writes files works in a TempDir, a ScratchDirectory or a
 * subdirectory or uniquely named file of the program directory, calls one routine, then reads the
 * disk back. The copy tests share a fixture whose directory holds source and target, so counting
 * its files shows whether a temporary one was left. Process-wide state such as the current
 * directory, time zone, file size limit and application instance is put back by the test that
 * changes it. The POSIX-only tests provoke failures through limits, links and child processes.
 */
#include "storage/utils/FileUtils.h"
#include "support/TTime.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "storage/utils/FileUtilsPlatform.h"
#include "tests/common/ScratchDirectory.h"
#endif

namespace fs = std::filesystem;

namespace {

TEST(PathRoutines, ReplaceExtension)
{
    // Each row holds the path, the new extension and the expected result. Only a dot after the
    // last separator counts, so the one in DA.TEN is no extension and ".KLI" is appended. With
    // several dots only the last part goes: adressen.alt.klx becomes adressen.alt.CLC.
    const char* cases[][3] = {
        {"C:\\DATEN\\ADRESSEN.KLX", ".DSK", "C:\\DATEN\\ADRESSEN.DSK"},
        {"C:\\DATEN\\ADRESSEN", ".DSK", "C:\\DATEN\\ADRESSEN.DSK"},
        {"C:\\DA.TEN\\ADRESSEN", ".KLI", "C:\\DA.TEN\\ADRESSEN.KLI"},
        {"adressen.alt.klx", ".CLC", "adressen.alt.CLC"},
        {"/tmp/x.klx", ".RPT", "/tmp/x.RPT"},
    };
    for (auto& c : cases) {
        string out = "alt";
        ReplaceExtension(c[0], out, c[1]);
        EXPECT_EQ(out, c[2]) << c[0];
    }
    // An empty path or an empty extension leaves the output untouched, so the preset "alt" has to
    // survive both calls.
    string out = "alt";
    ReplaceExtension("", out, ".DSK");
    ReplaceExtension("C:\\A.KLX", out, "");
    EXPECT_EQ(out, "alt");
}

TEST(PathRoutines, NameAndDirectory)
{
    string out;
    EXPECT_TRUE(GetFileName("C:\\DATEN\\ADRESSEN.KLX", out));
    EXPECT_EQ(out, "ADRESSEN.KLX");
    // A path that ends in a separator has no file name, which is reported as failure, not as an
    // empty name.
    EXPECT_FALSE(GetFileName("C:\\DATEN\\", out));
    EXPECT_TRUE(GetDirectory("C:\\DATEN\\ADRESSEN.KLX", out));
    EXPECT_EQ(out, "C:\\DATEN\\");
    // A drive without a backslash still yields a directory ending in one: "C:ADRESSEN.KLX" gives
    // "C:\". A path without a drive letter is refused below.
    EXPECT_TRUE(GetDirectory("C:ADRESSEN.KLX", out));
    EXPECT_EQ(out, "C:\\");
    EXPECT_FALSE(GetDirectory("\\DATEN\\ADRESSEN.KLX", out));

    // Normalizing works in place: the leading backslash goes and a trailing one is added. An empty
    // string is refused.
    string dir = "\\DATEN";
    EXPECT_TRUE(NormalizeDirectory(dir));
    EXPECT_EQ(dir, "DATEN\\");
    string empty;
    EXPECT_FALSE(NormalizeDirectory(empty));

    string programDir;
    GetProgramDir(programDir);
    ASSERT_FALSE(programDir.is_null());
    // Callers append file names directly to this string, as the unique name tests do, so the
    // closing separator is part of the contract.
    EXPECT_TRUE(programDir.str().back() == '\\' || programDir.str().back() == '/');
    EXPECT_TRUE(fs::is_directory(programDir.str()));
}

TEST(TextRoutines, CarriageReturnsAndCharacters)
{
    string out;
    EXPECT_EQ(TruncateAtCR("Zeile 1\r\nZeile 2", out), "Zeile 1");
    EXPECT_EQ(TruncateAtCR("ohne", out), "ohne");
    EXPECT_EQ(TruncateAtCR(nullptr, out), "");
    // Only carriage returns count: the text has one after a and one in the \r\n after b, while the
    // lone \n at the end adds nothing. That makes 2.
    EXPECT_EQ(CountCR("a\rb\r\nc\n"), 2);
    EXPECT_EQ(CountCR(nullptr), 0);
    EXPECT_EQ(RemoveChar("1.234.567", out, '.'), "1234567");
}

TEST(UniqueName, FirstFreeNumberInProgramDir)
{
    string programDir;
    GetProgramDir(programDir);
    string out;
    MakeUniqueName(out, "KXTEST", ".QQQ");
    EXPECT_EQ(out, programDir + "KXTEST0.QQQ");

    // Taking number 0 by hand forces the next call on to number 1. The inner block closes the
    // stream before the search runs again.
    std::string taken = (programDir + "KXTEST0.QQQ").str();
    { std::ofstream(taken) << "x"; }
    MakeUniqueName(out, "KXTEST", ".QQQ");
    EXPECT_EQ(out, programDir + "KXTEST1.QQQ");
    fs::remove(taken);
}

#ifndef _WIN32
// Natively only: Wine stops the program long before 32767 files are made.
TEST(UniqueName, FailsWhenEveryNumberIsTaken)
{
    string programDir;
    GetProgramDir(programDir);
    std::string sep(1, fs::path::preferred_separator);
    std::string dir = programDir.str() + "kx_unique";
    fs::create_directories(dir);
    // Numbers 0 to 32766 make 32767 files, the whole range that is searched.
    for (int n = 0; n <= 32766; ++n)
        std::ofstream(dir + sep + "N" + std::to_string(n) + ".KLX");
    string out = "alt";
    MakeUniqueName(out, ("kx_unique" + sep + "N").c_str(), ".KLX");
    EXPECT_TRUE(out.is_null()) << out.c_str();
    // Freeing just the highest number shows that the search reaches it, so 32766 itself is still
    // usable. The prefix may name a subdirectory of the program directory, as it does here.
    fs::remove(dir + sep + "N32766.KLX");
    MakeUniqueName(out, ("kx_unique" + sep + "N").c_str(), ".KLX");
    EXPECT_EQ(out, programDir + "kx_unique" + sep.c_str() + "N32766.KLX");
    fs::remove_all(dir);
}
#endif

TEST(Directories, CreatesEveryMissingPart)
{
    TempDir temp;
    std::string sep(1, fs::path::preferred_separator);
    std::string base = temp.Path();
    EXPECT_TRUE(CreateDirectories((base + sep + "A" + sep + "B" + sep).c_str()));
    EXPECT_TRUE(fs::is_directory(base + sep + "A" + sep + "B"));
    // Only parts closed by a separator are created. Without one after D, the last part is taken as
    // a file name: C appears, D does not. Callers can therefore pass the full path of a file they
    // are about to write.
    EXPECT_TRUE(CreateDirectories((base + sep + "C" + sep + "D").c_str()));
    EXPECT_TRUE(fs::is_directory(base + sep + "C"));
    EXPECT_FALSE(fs::exists(base + sep + "C" + sep + "D"));

    // A plain file standing where a directory is needed makes the call fail.
    temp.Write("Datei", "x");
    EXPECT_FALSE(CreateDirectories((temp.Path("Datei") + sep + "E" + sep + "F" + sep).c_str()));
    EXPECT_FALSE(CreateDirectories(nullptr));
}

TEST(Directories, LongPathsWork)
{
    // A path of 259 characters, the most the file system takes.
    TempDir temp;
    std::string sep(1, fs::path::preferred_separator);
    // The loop adds 12 characters at a time and stops between 228 and 239. Filling with d up to
    // 239 and adding a separator gives a directory path of 240, whatever the length of the
    // temporary prefix. Then 259 - 240 - 4 = 15 letters n and ".KLX" bring the file to exactly
    // 259.
    std::string path = temp.Prefix();
    while (path.size() < 228)
        path += "verzeichnis" + sep;
    path += std::string(239 - path.size(), 'd') + sep;
    std::string file = path + std::string(259 - path.size() - 4, 'n') + ".KLX";
    ASSERT_EQ(file.size(), 259u);
    ASSERT_TRUE(CreateDirectories(path.c_str()));
    std::string source = temp.Write("quelle", std::string(1000, 'q'));
    EXPECT_TRUE(CopyFileKeepTime(source.c_str(), file.c_str(), 1000000, true));
    EXPECT_TRUE(FileExists(file.c_str()));
    string renamed;
    // The new extension is as long as the old one, so the result stays at the limit and must come
    // back uncut.
    ReplaceExtension(file.c_str(), renamed, ".DSK");
    EXPECT_EQ(renamed.length(), 259u);
}

class CopyFile : public ::testing::Test {
protected:
    // Content that shows up misplaced pieces: i * 7 alone would repeat every 256 bytes, and i /
    // 251 shifts it slowly. Byte 0 is 0, but byte 256 is (1792 + 1) mod 256 = 1. The pattern comes
    // round again only after 251 * 256 = 64256 bytes, so pieces of 65535 or 1000000 bytes in the
    // wrong order would differ.
    std::string Bytes(std::size_t n)
    {
        std::string bytes(n, '\0');
        for (std::size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<char>(i * 7 + i / 251);
        return bytes;
    }
    TempDir temp;
};

TEST_F(CopyFile, CopiesContentAndTimeStamp)
{
    // The sizes sit on and just below 65535 and the 1000000 passed to the copy, where an error of
    // one byte at a piece's end would show, besides the empty file and a single byte.
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(65534), std::size_t(65535),
                             std::size_t(999999), std::size_t(1000000), std::size_t(200001),
                             std::size_t(17000001)}) {  // the last in several pieces
        std::string bytes = Bytes(size);
        std::string source = temp.Write("quelle.klx", bytes);
        // The old content has 30 characters, more than the first two sources, so a copy that
        // overwrote without shortening would leave a tail.
        std::string target = temp.Write("ziel.klx", "alter Inhalt, der verschwindet");
        // A stamp far in the past cannot be mistaken for the time at which the copy was made.
        TTime old(TDate(24, 12, 1995), 18, 30, 10);
        ASSERT_TRUE(old.StampFile(source.c_str()));

        ASSERT_TRUE(CopyFileKeepTime(source.c_str(), target.c_str(), 1000000, true)) << size;
        EXPECT_TRUE(temp.Read("ziel.klx") == bytes) << size;
        TTime stamp;
        ASSERT_TRUE(TTime::OfFile(target.c_str(), stamp));
        EXPECT_EQ(stamp, old) << size;
    }
    // Nothing is left beside the target.
    std::size_t files = 0;
    for (auto& entry : fs::directory_iterator(temp.Path()))
        files += entry.is_regular_file();
    // Every round reuses the same two names, so a temporary file left by any of the copies would
    // raise the count above 2.
    EXPECT_EQ(files, 2u);
}

TEST_F(CopyFile, CreatesAMissingTargetAndCopiesOntoItself)
{
    std::string source = temp.Write("quelle.klx", "Inhalt");
    EXPECT_TRUE(CopyFileKeepTime(source.c_str(), temp.Path("neu.klx").c_str(), 1000000, false));
    EXPECT_EQ(temp.Read("neu.klx"), "Inhalt");
    // Source and target are the same file here: opening the target for writing first would empty
    // the source before it was read.
    EXPECT_TRUE(CopyFileKeepTime(source.c_str(), source.c_str(), 1000000, true));
    EXPECT_EQ(temp.Read("quelle.klx"), "Inhalt");
}

TEST_F(CopyFile, MissingSourceLeavesTheTarget)
{
    std::string target = temp.Write("ziel.klx", "bleibt");
    // A source that cannot be opened, or a null one, must fail before the target is changed.
    EXPECT_FALSE(CopyFileKeepTime(temp.Path("fehlt.klx").c_str(), target.c_str(), 1000000, true));
    EXPECT_FALSE(CopyFileKeepTime(nullptr, target.c_str(), 1000000, true));
    EXPECT_EQ(temp.Read("ziel.klx"), "bleibt");
}

TEST_F(CopyFile, LeavesAnotherCopyBesideTheTargetAlone)
{
    std::string source = temp.Write("quelle.klx", "neuer Inhalt");
    std::string target = temp.Write("ziel.klx", "alt");
    // The name has the look of a temporary copy, but the file belongs to someone else. The copy
    // has to choose another name and may neither overwrite nor delete this one.
    temp.Write("~KX0.TMP", "die Kopie eines anderen");
    ASSERT_TRUE(CopyFileKeepTime(source.c_str(), target.c_str(), 1000000, true));
    EXPECT_EQ(temp.Read("ziel.klx"), "neuer Inhalt");
    EXPECT_EQ(temp.Read("~KX0.TMP"), "die Kopie eines anderen");
}

TEST_F(CopyFile, TargetInMissingDirectoryFails)
{
    std::string source = temp.Write("quelle.klx", "Inhalt");
    EXPECT_FALSE(CopyFileKeepTime(source.c_str(), temp.Path("fehlt/ziel.klx").c_str(), 1000000, true));
}

// A whole file written beside its target: it replaces the target only when
// complete, and a target that cannot be written keeps nothing of the new bytes.
TEST_F(CopyFile, WritesAWholeFileBesideItsTarget)
{
    std::string target = temp.Write("ziel.rtf", "alt");
    temp.Write("~KX0.TMP", "die Kopie eines anderen");
    const std::string bytes = Bytes(70000);
    ASSERT_TRUE(WriteFileWhole(target.c_str(), bytes.data(), bytes.size()));
    EXPECT_TRUE(temp.Read("ziel.rtf") == bytes);
    EXPECT_EQ(temp.Read("~KX0.TMP"), "die Kopie eines anderen");
    // Zero bytes are a valid content: the call succeeds and creates an empty file. A missing
    // directory and a null target fail.
    EXPECT_TRUE(WriteFileWhole(temp.Path("neu.rtf").c_str(), "", 0));
    EXPECT_EQ(temp.Read("neu.rtf"), "");
    EXPECT_FALSE(WriteFileWhole(temp.Path("fehlt/ziel.rtf").c_str(), "x", 1));
    EXPECT_FALSE(WriteFileWhole(nullptr, "x", 1));
}

#ifndef _WIN32
// The disk fills up in the middle of the copy, in its first piece or a
// later one: the old target stays whole.
TEST_F(CopyFile, FailedWriteKeepsTheOldTarget)
{
    const struct {
        std::size_t size;
        rlim_t limit;
    } cases[] = {{300000, 100000}, {20000000, 12000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Both files are written before the limit is lowered, since the source itself is larger
        // than the limit.
        std::string source = temp.Write("quelle.klx", Bytes(c.size));
        std::string target = temp.Write("ziel.klx", "das gespeicherte Dokument");

        // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write return an error that the copy can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, so an ordinary process may raise
        // the soft one again afterwards.
        small.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        bool copied = CopyFileKeepTime(source.c_str(), target.c_str(), 1000000, true);
        // The limit applies to the whole process, so it is restored before anything else, test
        // output included, has to be written.
        setrlimit(RLIMIT_FSIZE, &saved);

        EXPECT_FALSE(copied);
        EXPECT_TRUE(temp.Read("ziel.klx") == "das gespeicherte Dokument");
        std::size_t files = 0;
        for (auto& entry : fs::directory_iterator(temp.Path()))
            files += entry.is_regular_file();
        // Source and old target only: the partly written copy has been removed.
        EXPECT_EQ(files, 2u);
    }
}
// The copy keeps the source's moment, also in the hour that comes twice
// when the clocks go back (29.10.2023, 02:30 summer time is 00:30 UTC).
TEST_F(CopyFile, KeepsTheMomentInTheHourThatComesTwice)
{
    const char* oldZone = std::getenv("TZ");
    // The text is copied because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string saved = oldZone ? oldZone : "";
    // The rule is spelled out in POSIX form, one hour ahead of UTC with summer time from the last
    // Sunday in March to the last in October, so no installed zone data is needed.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    std::string source = temp.Write("quelle.klx", "x");
    std::string target = temp.Path("ziel.klx");
    // At 1698539400 local clocks show 02:30, and 3600 seconds later they show 02:30 again. A copy
    // that went by local time could land an hour off. The quarter second shows that fractions
    // survive too.
    const timespec moment[2] = {{1698539400, 250000000}, {1698539400, 250000000}};
    ASSERT_EQ(utimensat(AT_FDCWD, source.c_str(), moment, 0), 0);
    bool copied = CopyFileKeepTime(source.c_str(), target.c_str(), 1000000, true);
    // The zone is put back before the first assertion, because a failing ASSERT leaves the test at
    // once and later tests would run in the wrong zone.
    if (oldZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    ASSERT_TRUE(copied);
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1698539400);
    EXPECT_EQ(st.st_mtim.tv_nsec, 250000000);
}

// What already stands where the copy would go is never written through: a
// link there to a file elsewhere is left alone, and so is that file.
TEST_F(CopyFile, NeverWritesThroughAFileAlreadyBesideTheTarget)
{
    std::string source = temp.Write("quelle.klx", "neuer Inhalt");
    std::string target = temp.Write("ziel.klx", "alt");
    // The directory exists but fremd.klx does not. Opening the link for writing would thus create
    // the file, and its absence at the end proves that the link was not followed.
    fs::create_directories(temp.Path("anderswo"));
    std::string elsewhere = temp.Path("anderswo") + "/fremd.klx";
    fs::create_symlink(elsewhere, temp.Path("~KX0.TMP"));

    ASSERT_TRUE(CopyFileKeepTime(source.c_str(), target.c_str(), 1000000, true));
    // symlink_status looks at the target itself, not at what it points to, so a link moved into
    // its place would be noticed.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    EXPECT_EQ(temp.Read("ziel.klx"), "neuer Inhalt");
    EXPECT_FALSE(fs::exists(elsewhere));
    EXPECT_TRUE(fs::is_symlink(temp.Path("~KX0.TMP")));
}

// A replacement reaches the disk with its directory: the directory of the
// target is opened and flushed, and a target whose directory cannot be
// reached fails.
TEST(Durability, TheDirectoryOfAReplacementIsFlushed)
{
    TempDir temp;
    std::string target = temp.Write("ziel.klx", "alt");
    EXPECT_TRUE(platform::SyncDirectoryOf(target.c_str()));
    EXPECT_FALSE(platform::SyncDirectoryOf(temp.Path("fehlt/ziel.klx").c_str()));
    string copy;
    std::string source = temp.Write("quelle.klx", "neu");
    // Replacing takes two steps: CopyBeside writes the complete copy and returns its name, and
    // ReplaceWith then puts it in the target's place. Until the second step the old content stays
    // readable.
    ASSERT_TRUE(CopyBeside(source.c_str(), target.c_str(), 1000000, true, copy));
    EXPECT_EQ(temp.Read("ziel.klx"), "alt");  // not touched yet
    ASSERT_TRUE(ReplaceWith(copy.c_str(), target.c_str()));
    EXPECT_EQ(temp.Read("ziel.klx"), "neu");
    EXPECT_FALSE(fs::exists(copy.str()));
    EXPECT_TRUE(RemoveDurably(target.c_str()));
    EXPECT_FALSE(fs::exists(target));
    // Removing a file that is already gone reports failure.
    EXPECT_FALSE(RemoveDurably(target.c_str()));
    std::size_t files = 0;
    for (auto& entry : fs::directory_iterator(temp.Path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);  // the source alone: nothing of ours is left
}

// A file of ours whose run has ended is a leftover of a crash and goes when
// a run next makes its temporary file in that directory: in the temporary
// directory and beside a target. The files of running programs, and files
// not named as ours, stay.
TEST(TempName, RemovesOnlyTheLeftoversOfEndedRuns)
{
    kx_test::ScratchDirectory scratch;
    pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    // Waiting reaps the child. Until then its process id would still be taken, and its files would
    // look like those of a running program.
    waitpid(ended, nullptr, 0);
    // The second child sleeps until it is killed, so its id stays in use during all the checks.
    // Both children leave through _exit, which skips the exit handlers and buffers inherited from
    // the test program.
    pid_t running = fork();
    if (running == 0) {
        pause();
        _exit(0);
    }
    const std::string e = std::to_string(ended), r = std::to_string(running), own = std::to_string(getpid());
    // A file goes only if prefix, process id, dash, number and .TMP all fit and the process has
    // ended. A different extension, a missing dash, letters in place of the id or another prefix
    // each keep it.
    struct Case {
        std::string name;
        bool stays;
    } cases[] = {
        {"KLX" + e + "-0.TMP", false}, {"KLX" + e + "-17.TMP", false}, {"KLX" + r + "-0.TMP", true},
        {"KLX" + own + "-5.TMP", true}, {"KLX" + e + "-0.KLX", true},  {"KLX" + e + ".TMP", true},
        {"KLXfremd-1.TMP", true},       {"~KX" + e + "-0.TMP", true},  // another prefix than the temporary files'
    };
    const std::string work = scratch.Path("work") + "/";
    for (const Case& c : cases)
        std::ofstream(work + c.name) << "x";
    string made;
    // Making a temporary name is what triggers the clean-up. The files of this very process stay
    // as well, as the case with its own id shows.
    ASSERT_TRUE(MakeTempName(made, "KLX"));
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(work + c.name), c.stays) << c.name;

    // Beside a target, when a copy is made there.
    const std::string beside[] = {"~KX" + e + "-0.TMP", "~KX" + r + "-0.TMP"};
    for (const std::string& name : beside)
        std::ofstream(scratch.Path(name)) << "x";
    std::ofstream(scratch.Path("quelle.klx")) << "Inhalt";
    // Copies use the prefix ~KX and clean up the target's directory, so here the leftover with
    // that prefix does go.
    ASSERT_TRUE(CopyFileKeepTime(scratch.Path("quelle.klx").c_str(), scratch.Path("ziel.klx").c_str(), 1000000,
                                 true));
    EXPECT_FALSE(fs::exists(scratch.Path(beside[0])));
    EXPECT_TRUE(fs::exists(scratch.Path(beside[1])));
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    fs::remove(made.str());
}
#endif


TEST(TempName, MakesANewEmptyFile)
{
    string a, b;
    // The file is created along with the name, so the second call finds the first name taken and
    // has to return another.
    ASSERT_TRUE(MakeTempName(a, "KLX"));
    ASSERT_TRUE(MakeTempName(b, "KLX"));
    EXPECT_NE(a, b);
    string name;
    ASSERT_TRUE(GetFileName(a, name));
    EXPECT_EQ(name.str().substr(0, 3), "KLX");
    EXPECT_TRUE(fs::exists(a.str()));
    EXPECT_EQ(fs::file_size(a.str()), 0u);
    fs::remove(a.str());
    fs::remove(b.str());
}

TEST(ChangeToPath, ChangesForItsLifetime)
{
    TempDir temp;
    fs::path before = fs::current_path();
    fs::create_directories(temp.Path("unter"));
    {
        // Only the directory part of the path counts, and datei.klx need not exist. With a null
        // first argument the destructor returns to the directory that was current before.
        TChangeToPath change(nullptr, (temp.Path("unter") + std::string(1, fs::path::preferred_separator) + "datei.klx").c_str());
        EXPECT_TRUE(fs::equivalent(fs::current_path(), temp.Path("unter")));
    }
    EXPECT_EQ(fs::current_path(), before);
    {
        // With a directory as first argument, the object ends in that directory and not in the
        // previous one.
        TChangeToPath change(temp.Path().c_str(), (temp.Path("unter") + std::string(1, fs::path::preferred_separator)).c_str());
        EXPECT_TRUE(fs::equivalent(fs::current_path(), temp.Path("unter")));
    }
    EXPECT_TRUE(fs::equivalent(fs::current_path(), temp.Path())) << fs::current_path() << " " << temp.Path();
    // The current directory belongs to the whole process and now lies inside the temporary one, so
    // it is moved out before temp is destroyed.
    fs::current_path(before);
}

}  // namespace

#include "storage/utils/InfoStruct.h"

namespace {

TEST(InfoStruct, DirectoriesAndInstance)
{
    SetApplicationInstance(0);
    TInfoStruct before;
    EXPECT_EQ(before.Instance, 0u);
    // The instance is read when the structure is constructed: info keeps 0x400000 although the
    // global value is set back to 0 right after.
    SetApplicationInstance(0x400000);
    TInfoStruct info;
    SetApplicationInstance(0);
    EXPECT_EQ(info.Instance, 0x400000u);

    string programDir;
    EXPECT_EQ(info.ProgramDir, GetProgramDir(programDir));
    EXPECT_EQ(info.DataPath, info.ProgramDir);
    EXPECT_EQ(info.HasSystemDir, !info.SystemDir.is_null());
    ASSERT_FALSE(info.WindowsDir.is_null());
    EXPECT_TRUE(fs::is_directory(info.WindowsDir.str()));
    EXPECT_EQ(info.HasCtl3dInSystemDir(),
              info.HasSystemDir && fs::exists((info.SystemDir + "\\CTL3DV2.DLL").str()));
}

}  // namespace
