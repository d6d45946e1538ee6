// Damaged index files and saves: an index damaged on purpose (its counts,
// loops, its free list, the shape of a leaf) is opened, read, appended to
// and saved, and the document opens again readable with all its records;
// the steps of a save replace data and index in an order a kill cannot mix.
#include "support.h"

#include "storage/utils/FileUtils.h"
#include "support/TTime.h"

#include <functional>
#include <set>

using namespace documents_test;

namespace {

constexpr std::size_t NodeSize = 10058;
constexpr std::size_t ChildEntries = 9538;  // offset of the child entries in a node

std::size_t NodeAt(std::uint32_t n) { return 14 + (n - 1) * NodeSize; }
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.at(at + std::size_t(i)) = std::uint8_t(v >> (8 * i));
}
std::size_t Child(std::uint32_t node, int j) { return NodeAt(node) + ChildEntries + 8 * std::size_t(j); }

// The index of 80 records: a root of one element over two leaves, and a
// free list of the nodes the file grew by.
struct Shape {
    std::uint32_t root, left, right, freeHead;
};
Shape ShapeOf(const Bytes& index)
{
    Shape s;
    s.freeHead = U32(index, 2);
    s.root = U32(index, 6);
    s.left = U32(index, Child(s.root, 0));
    s.right = U32(index, Child(s.root, 1));
    return s;
}

struct DamageCase {
    const char* what;
    std::function<void(Bytes&, const Shape&)> damage;
};

const DamageCase DamageCases[] = {
    {"count in the header too high", [](Bytes& b, const Shape&) { Put32(b, 10, U32(b, 10) + 1); }},
    {"count in the header too low", [](Bytes& b, const Shape&) { Put32(b, 10, U32(b, 10) - 1); }},
    {"a child's count wrong", [](Bytes& b, const Shape& s) { Put32(b, Child(s.root, 0) + 4, 31); }},
    {"more elements than a node holds", [](Bytes& b, const Shape& s) { b.at(NodeAt(s.right)) = 0x7F; }},
    {"the root its own child", [](Bytes& b, const Shape& s) { Put32(b, Child(s.root, 1), s.root); }},
    {"a node reached twice", [](Bytes& b, const Shape& s) {
         Put32(b, Child(s.root, 1), s.left);
         Put32(b, Child(s.root, 1) + 4, U32(b, Child(s.root, 0) + 4));
     }},
    {"a leaf with a child entry", [](Bytes& b, const Shape& s) {
         Put32(b, Child(s.left, 1), s.right);
         Put32(b, Child(s.left, 1) + 4, 1);
     }},
    {"the free list starts at the root", [](Bytes& b, const Shape& s) { Put32(b, 2, s.root); }},
    {"the free list starts at a leaf", [](Bytes& b, const Shape& s) { Put32(b, 2, s.right); }},
    {"the free list loops", [](Bytes& b, const Shape& s) { Put32(b, NodeAt(s.freeHead), s.freeHead); }},
    {"the free list runs into the tree", [](Bytes& b, const Shape& s) { Put32(b, NodeAt(s.freeHead), s.right); }},
    {"the free list leaves the file", [](Bytes& b, const Shape&) { Put32(b, 2, 999); }},
};

class DamagedIndex : public ::testing::Test {
protected:
    std::string MakeDocument(std::set<std::string>& names)
    {
        std::string path = scratch.Path("Schaden.KLX");
        for (const std::string& ext : DocumentExtensions)
            fs::remove(Companion(path, ext.c_str()));
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        EXPECT_TRUE(m.Open(nullptr));
        SetUpAllTypes(m, scratch.Path("liste.txt"));
        m.Head.Layouts[FieldList].Type = FieldText;
        for (int i = 0; i < 80; ++i)
            Append(m, "A" + std::to_string(100 + i), names);
        EXPECT_TRUE(m.Save());
        return path;
    }
    static bool Append(TKLXFileDataManager& m, const std::string& name, std::set<std::string>& names)
    {
        SetValues(m, Person{name, "", "", "", "1", "", "", ""});
        std::int32_t position;
        if (m.AppendRecordEx(position, false) != TKLXFileDataManager::AppendResult::Appended)
            return false;
        names.insert(name);
        return true;
    }

    Scratch scratch;
    RecordingHost host;
    ScopedHost useHost{host};
    TestDocumentHost documentHost;
};

TEST_F(DamagedIndex, IsNeverSavedAsGood)
{
    for (const DamageCase& c : DamageCases) {
        SCOPED_TRACE(c.what);
        std::set<std::string> names;
        std::string path = MakeDocument(names);
        Bytes bytes = ReadBytes(Companion(path, ".KLI"));
        c.damage(bytes, ShapeOf(bytes));
        WriteIndexOf(path, bytes);
        {
            TestOwner owner(path.c_str());
            TKLXFileDataManager m(&owner);
            ASSERT_TRUE(m.Open(nullptr));
            for (std::int32_t i = 0; i < m.RecordCount() + 1; ++i)
                m.ReadRecord(i, false);
            // Enough at the end to split the right leaf twice; appends a
            // damaged index refuses are not counted.
            for (int i = 0; i < 70; ++i)
                Append(m, "Z" + std::to_string(100 + i), names);
            owner.SetDirty(true);
            ASSERT_TRUE(m.Save());
        }
        TestOwner owner(path.c_str());
        TKLXFileDataManager m(&owner);
        ASSERT_TRUE(m.Open(nullptr));
        EXPECT_FALSE(owner.IsDirty());  // the saved index is taken as it is
        std::string why;
        EXPECT_TRUE(m.Index()->CheckTree(why)) << why;
        EXPECT_FALSE(m.Index()->NeedsRebuild());
        std::vector<std::string> inOrder = NamesInOrder(m);
        EXPECT_EQ(std::set<std::string>(inOrder.begin(), inOrder.end()), names);
        EXPECT_EQ(inOrder.size(), names.size());
        EXPECT_GE(names.size(), 80u);
    }
}

// The steps of a save for data and index, in the order they happen.
std::vector<std::string> steps;
void RecordStep(FileStep step, const char* path)
{
    std::string name = path;
    std::string ext = name.size() >= 4 ? name.substr(name.size() - 4) : "";
    if (ext != ".KLX" && ext != ".KLI")
        return;
    const char* what = step == FileStep::CopyMade ? "copy" : step == FileStep::Replaced ? "replace" : "remove";
    steps.push_back(std::string(what) + " " + ext);
}

TEST_F(DamagedIndex, ASaveTakesTheOldIndexAwayBeforeTheDataChanges)
{
    std::set<std::string> names;
    std::string path = MakeDocument(names);
    TestOwner owner(path.c_str());
    TKLXFileDataManager m(&owner);
    ASSERT_TRUE(m.Open(nullptr));
    ASSERT_TRUE(Append(m, "B1", names));
    steps.clear();
    SetFileStepHook(RecordStep);
    bool saved = m.Save();
    SetFileStepHook(nullptr);
    ASSERT_TRUE(saved);
    EXPECT_EQ(steps, (std::vector<std::string>{"copy .KLX", "copy .KLI", "remove .KLI", "replace .KLX",
                                               "replace .KLI"}));
    // Both copies were stamped before either went in place.
    TTime data, index;
    ASSERT_TRUE(TTime::OfFile(path.c_str(), data));
    ASSERT_TRUE(TTime::OfFile(Companion(path, ".KLI").c_str(), index));
    EXPECT_EQ(data, index);
}

} // namespace
