// A program killed while it saves: a child process appends, updates,
// deletes, reorganises, saves and saves under the other of two names in a
// loop and is killed, first after each step of each save of data and index
// in turn, then at random moments. After every kill a fresh process opens
// both file sets: each opens and holds exactly the records of its last
// completed save or of the interrupted one, its index agreeing with them.
// The children keep a journal of both beside the documents.
#include "support.h"

#include "storage/utils/FileUtils.h"

#include <csignal>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace documents_test;

namespace {

using Records = std::multiset<std::string>;  // "name|number" of every record

std::string Key(const TKLXFileDataManager& m)
{
    return m.Values[FieldText].Text.str() + "|" + m.Values[FieldNumber].Text.str();
}

// Written whole or not at all: a random kill may land here too.
void WriteJournal(const std::string& path, const Records& records)
{
    std::string text;
    for (const std::string& r : records)
        text += r + "\n";
    std::string part = path + ".teil";
    WriteBytes(part, Bytes(text.begin(), text.end()));
    std::rename(part.c_str(), path.c_str());
}

bool ReadJournal(const std::string& path, Records& records)
{
    if (!Exists(path))
        return false;
    Bytes bytes = ReadBytes(path);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    records.clear();
    for (std::string line; std::getline(in, line);)
        records.insert(line);
    return true;
}

struct FileSet {
    std::string data, done, pending;
};

int killAtStep = 0;  // the step of data or index (1 = first) the child dies after; 0 never
int stepsSeen = 0;

void KillAtStep(FileStep, const char* path)
{
    std::string p = path;
    std::string ext = p.size() >= 4 ? p.substr(p.size() - 4) : "";
    if ((ext == ".KLX" || ext == ".KLI") && ++stepsSeen == killAtStep)
        raise(SIGKILL);
}

// The child's loop on the document first, then on whichever set it saved
// under last. Exits 0 when it ran through, another code when an operation
// failed.
int Work(const FileSet (&sets)[2], int iterations)
{
    RecordingHost host;
    ScopedHost useHost(host);
    TestDocumentHost documentHost;
    int current = 0;
    TestOwner owner(sets[0].data.c_str());
    TKLXFileDataManager m(&owner);
    if (!m.Open(nullptr))
        return 3;
    Records model;
    for (std::int32_t i = 0; i < m.RecordCount(); ++i) {
        if (!m.ReadRecord(i, false))
            return 4;
        model.insert(Key(m));
    }
    const std::string me = std::to_string(getpid());
    for (int i = 0; i < iterations; ++i) {
        SetValues(m, Person{"R" + me + "-" + std::to_string(i), "", "", "", std::to_string(i), "", "", ""});
        std::int32_t position = -1;
        if (m.AppendRecordEx(position, false) != TKLXFileDataManager::AppendResult::Appended)
            return 5;
        model.insert(Key(m));
        const std::int32_t p = (i * 7) % m.RecordCount();
        if (!m.ReadRecord(p, false))
            return 6;
        model.erase(model.find(Key(m)));
        m.Values[FieldNumber].Text = ("u" + std::to_string(i)).c_str();
        if (!m.UpdateRecord(p))
            return 7;
        model.insert(Key(m));
        if (i % 3 == 1) {
            if (!m.ReadRecord(0, false) || !m.DeleteRecord(0))
                return 8;
            model.erase(model.find(Key(m)));
        }
        if (i % 4 == 2 && !m.Reorganize())
            return 9;
        owner.SetDirty(true);
        const int target = i % 5 == 4 ? 1 - current : current;
        WriteJournal(sets[target].pending, model);
        documentHost.answers = {sets[target].data.c_str()};
        if (!(target == current ? m.Save() : m.SaveAs()))
            return 10;
        WriteJournal(sets[target].done, model);
        current = target;
    }
    return 0;
}

// A fresh process's look at one file set; empty when it holds what it
// should, else what is wrong. Records what it found as the set's last save.
std::string CheckSet(const FileSet& set)
{
    Records done, pending;
    bool hasDone = ReadJournal(set.done, done);
    bool hasPending = ReadJournal(set.pending, pending);
    if (!Exists(set.data))
        return hasDone ? "the data file is gone" : "";
    RecordingHost host;
    ScopedHost useHost(host);
    TestOwner owner(set.data.c_str());
    TKLXFileDataManager m(&owner);
    if (!m.Open(nullptr))
        return "does not open, status " + std::to_string(m.OpenStatus);
    std::string why;
    if (!m.Index()->CheckTree(why))
        return "index: " + why;
    Records found;
    for (std::int32_t i = 0; i < m.RecordCount(); ++i) {
        KLXSortStruct element;
        if (!m.ReadRecord(i, false) || !m.Index()->Read(i, element))
            return "record " + std::to_string(i) + " unreadable";
        if (m.Values[FieldText].Text.str() != element.key[0])
            return "record " + std::to_string(i) + " is another than its key " + element.key[0];
        found.insert(Key(m));
    }
    if (!(hasDone && found == done) && !(hasPending && found == pending))
        return "holds " + std::to_string(found.size()) + " records, neither the " + std::to_string(done.size()) +
               " saved nor the " + std::to_string(pending.size()) + " being saved";
    WriteJournal(set.done, found);
    std::remove(set.pending.c_str());
    return "";
}

// Runs f in a child process; its exit code, or -signal when it was killed.
template <class F> int InChild(F f, int killAfterMs = 0)
{
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0)
        _exit(f());
    if (killAfterMs > 0) {
        usleep(useconds_t(killAfterMs) * 1000);
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status);
}

class KilledSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 2; ++i) {
            std::string name = i == 0 ? "Erste" : "Zweite";
            sets[i] = {scratch.Path(name + ".KLX"), scratch.Path(name + ".fertig"), scratch.Path(name + ".laeuft")};
        }
        RecordingHost host;
        ScopedHost useHost(host);
        TestOwner owner(sets[0].data.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(nullptr));
        SetUpAllTypes(m, scratch.Path("liste.txt"));
        m.Head.Layouts[FieldList].Type = FieldText;
        Records model;
        for (int i = 0; i < 40; ++i) {
            SetValues(m, Person{"A" + std::to_string(100 + i), "", "", "", std::to_string(i), "", "", ""});
            std::int32_t position;
            ASSERT_TRUE(m.AppendRecord(position, false));
            model.insert(Key(m));
        }
        ASSERT_TRUE(m.Save());
        WriteJournal(sets[0].done, model);
    }

    // After a kill (or a run to the end) every set holds what it should.
    void ExpectSetsWhole(const std::string& after)
    {
        for (const FileSet& set : sets) {
            std::string problem;
            int code = InChild([&] {
                problem = CheckSet(set);
                if (!problem.empty())
                    std::fprintf(stderr, "%s: %s\n", set.data.c_str(), problem.c_str());
                return problem.empty() ? 0 : 1;
            });
            ASSERT_EQ(code, 0) << after << ", " << set.data;
        }
    }

    Scratch scratch;
    FileSet sets[2];
};

TEST_F(KilledSave, EveryStepOfSaveAndSaveAsLeavesTheOldOrTheNewSet)
{
    constexpr int iterations = 6;  // five saves and one save under the other name
    int step = 1;
    for (;; ++step) {
        int code = InChild([&] {
            killAtStep = step;
            SetFileStepHook(KillAtStep);
            return Work(sets, iterations);
        });
        ExpectSetsWhole("killed after step " + std::to_string(step));
        if (code == 0)
            break;
        ASSERT_EQ(code, -SIGKILL) << "step " << step;
    }
    // Five steps of data and index in each of the six saves, save as too.
    EXPECT_EQ(step - 1, 5 * iterations);
}

TEST_F(KilledSave, AtRandomMomentsLeavesTheOldOrTheNewSet)
{
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int run = 0; run < 20; ++run) {
        int after = 20 + int(random() % 400);
        int code = InChild([&] { return Work(sets, 1000); }, after);
        ASSERT_EQ(code, -SIGKILL) << "killed after " << after << " ms";
        ExpectSetsWhole("killed after " + std::to_string(after) + " ms");
    }
    // A run that ends clears away what the killed ones left.
    ASSERT_EQ(InChild([&] { return Work(sets, 1); }), 0);
    for (const auto& entry : fs::directory_iterator(scratch.Path("")))
        EXPECT_NE(entry.path().filename().string().substr(0, 3), "~KX") << entry.path();
    EXPECT_EQ(scratch.WorkFiles(), std::vector<std::string>{});
}

}  // namespace
