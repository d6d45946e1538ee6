// The sort index: stored bytes, key order, the element of a record, the
// edge cases of insert, find, read, replace and remove, and damaged files.
#include "storage/index/SortIndex.h"

#include "files.h"
#include "support/Collate.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

using SortIndex = BTREE<KLXSortStruct>;

// Layout of the stored forms, as the format gives them.
constexpr std::size_t kHeader = 14;
// Offset 0 of the 14-byte header holds the node size in 2 bytes. After it come three 4-byte
// values: the first free node at 2, the root at 6 and the element count at 10.
constexpr std::size_t kNode = 10058;
// A count of 2 bytes, 64 elements of 149 bytes and 65 child entries of 8 bytes: 2 + 9536 + 520 =
// 10058.
constexpr std::size_t kElement = 149;
// Four 32-byte keys fill 0 to 127, four numeric flags start at 128 and four ascending flags at
// 136, 2 bytes each. The file position is at 144 and the selection byte at 148, which makes 149.
constexpr std::size_t kElementsAt = 2;
// Child entries start behind all 64 element slots, used or not: 2 + 64 * 149 = 9538. Each entry is
// a node number followed by the number of elements below that child, 4 bytes each.
constexpr std::size_t kChildrenAt = 9538;

// Nodes are numbered from 1, because 0 stands for no node in links and in the root field. Node 8
// starts at 14 + 7 * 10058 = 70420.
std::size_t NodeAt(std::int32_t n) { return kHeader + std::size_t(n - 1) * kNode; }

bool HasDiagnostic(const std::string& text)
{
    auto lines = IndexDiagnosticLines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Only the first key is set; the other three stay empty and compare equal, so the first alone
// decides the order. The file position defaults to 0 here, not to the -1 of an empty element.
KLXSortStruct TextElement(const std::string& key, std::int32_t filePos = 0)
{
    KLXSortStruct e;
    e.SetKey(0, key);
    e.filePos = filePos;
    return e;
}

// The padding to four digits makes text order agree with number order: unpadded, k10 would sort
// before k9. This holds for 0 to 9999, and the tests stay below 3000.
std::string Key(int i)
{
    char text[8];
    std::snprintf(text, sizeof text, "k%04d", i);
    return text;
}

// The element as stored: keys, flags, file position, selection.
void PutElement(Bytes& file, std::size_t at, const std::string& key1, std::int32_t filePos)
{
    // No terminator is copied, so the target bytes must already be zero. The numeric flags and the
    // selection byte are likewise left at the zero of the buffer.
    std::memcpy(&file[at], key1.data(), key1.size());
    for (int k = 0; k < 4; ++k)
        Put16(file, at + 136 + 2 * k, 1);  // ascending
    Put32(file, at + 144, filePos);
}

class IndexTree : public IndexFileTest {
protected:
    // The diagnostics are collected outside the index object, so they are cleared before each
    // test; otherwise lines from an earlier test could satisfy HasDiagnostic or break a check that
    // there are none.
    void SetUp() override
    {
        IndexFileTest::SetUp();
        ClearIndexDiagnostics();
        path_ = Path("a.kli");
    }
    void Check(SortIndex& index)
    {
        std::string why;
        EXPECT_TRUE(index.CheckTree(why)) << why;
    }
    std::string path_;
};

TEST_F(IndexTree, SmallTreeBytes)
{
    {
        SortIndex index(path_.c_str(), 2);
        ASSERT_TRUE(index.IsOpen());
        std::int32_t pos = -1;
        // The keys arrive out of order and the file positions differ from the tree positions, so
        // the expected leaf a, b, c with 200, 100, 300 shows that the elements were really sorted.
        for (auto [key, filePos] : {std::pair{"b", 100}, {"a", 200}, {"c", 300}})
            ASSERT_TRUE(index.Insert(TextElement(key, filePos), pos));
        ASSERT_TRUE(index.Close());
    }
    // One leaf, node 8, the last of the eight appended; 7..1 are free.
    Bytes expected(kHeader + 8 * kNode, 0);
    // The header of this tree: node size, first free node 7, root node 8, three elements.
    Put16(expected, 0, kNode);
    Put32(expected, 2, 7);
    Put32(expected, 6, 8);
    Put32(expected, 10, 3);
    // A free node holds the number of the next free one in its first 4 bytes. The chain runs 7, 6,
    // 5 and so on to 1, whose link stays 0 and ends it.
    for (std::int32_t n = 2; n <= 7; ++n)
        Put32(expected, NodeAt(n), n - 1);
    Put16(expected, NodeAt(8), 3);
    PutElement(expected, NodeAt(8) + kElementsAt + 0 * kElement, "a", 200);
    PutElement(expected, NodeAt(8) + kElementsAt + 1 * kElement, "b", 100);
    PutElement(expected, NodeAt(8) + kElementsAt + 2 * kElement, "c", 300);

    Bytes file = ReadBytes(path_);
    ASSERT_EQ(file.size(), expected.size());
    // Slots at and above the count carry no meaning; all else must match.
    std::size_t unused = NodeAt(8) + kElementsAt + 3 * kElement;
    std::fill(file.begin() + unused, file.begin() + NodeAt(8) + kChildrenAt, 0);
    // This check says only whether the files match; the loop after it names the first differing
    // offset, from which the header field, node or element can be worked out.
    EXPECT_TRUE(file == expected);
    for (std::size_t i = 0; i < file.size(); ++i)
        if (file[i] != expected[i]) {
            ADD_FAILURE() << "first difference at byte " << i;
            break;
        }
}

// A node holds 64 elements, so the 65th insertion is the first that cannot fit. It splits the leaf
// into 32 and 32 elements with one between them in a new root, taking nodes 7 and 6 from the free
// chain.
TEST_F(IndexTree, SixtyFiveRisingKeysSplitTheRootLeaf)
{
    SortIndex index(path_.c_str(), 2);
    for (int i = 0; i < 65; ++i) {
        std::int32_t pos = -1;
        ASSERT_TRUE(index.Insert(TextElement(Key(i), i), pos));
        EXPECT_EQ(pos, i);
    }
    ASSERT_TRUE(index.Close());

    // Node 8 keeps the first 32, node 7 gets the last 32, root node 6 the 33rd.
    Bytes file = ReadBytes(path_);
    ASSERT_EQ(file.size(), kHeader + 8 * kNode);
    // With nodes 8, 7 and 6 in use, the free chain now starts at 5.
    EXPECT_EQ(Get32(file, 2), 5);
    EXPECT_EQ(Get32(file, 6), 6);
    EXPECT_EQ(Get32(file, 10), 65);
    std::size_t root = NodeAt(6);
    EXPECT_EQ(Get16(file, root), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[root + kElementsAt])), Key(32));
    // The root's two child entries are node 8 with 32 elements and node 7 with 32. Together with
    // the root's own element they make 65, the count in the header. Position 32 is therefore the
    // root's element, and position 33 the first in node 7.
    EXPECT_EQ(Get32(file, root + kChildrenAt + 0), 8);
    EXPECT_EQ(Get32(file, root + kChildrenAt + 4), 32);
    EXPECT_EQ(Get32(file, root + kChildrenAt + 8), 7);
    EXPECT_EQ(Get32(file, root + kChildrenAt + 12), 32);
    for (auto [node, first] : {std::pair{8, 0}, {7, 33}}) {
        EXPECT_EQ(Get16(file, NodeAt(node)), 32);
        for (int i = 0; i < 32; ++i) {
            std::size_t at = NodeAt(node) + kElementsAt + i * kElement;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file[at])), Key(first + i));
            EXPECT_EQ(Get32(file, at + 144), first + i);
        }
        // A leaf is recognisable by its empty child entries: all 65 pairs of node number and count
        // must be zero.
        EXPECT_TRUE(std::all_of(file.begin() + NodeAt(node) + kChildrenAt, file.begin() + NodeAt(node) + kNode,
                                [](std::uint8_t b) { return b == 0; }));
    }

    // A second object on the closed file has to find everything in the stored bytes, with nothing
    // left over from the object that built the tree.
    SortIndex again(path_.c_str(), 0);
    EXPECT_EQ(again.Count(), 65);
    Check(again);
    for (int i = 0; i < 65; ++i) {
        KLXSortStruct e;
        ASSERT_TRUE(again.Read(i, e));
        EXPECT_EQ(std::string(e.key[0]), Key(i));
    }
}

TEST_F(IndexTree, SortOrderAndElementStoredForms)
{
    KLXSortOrder order;
    order.field[0] = 3;
    order.field[3] = 63;
    order.descending[1] = 1;
    // The buffer starts with a non-zero filler, so the comparison also fails if Store leaves a
    // byte unwritten where a zero belongs. The 16 bytes are four field numbers from 0 and four
    // descending flags from 8, which puts descending[1] at 10.
    Bytes bytes(16, 0xEE);
    order.Store(bytes.data());
    Bytes expected(16, 0);
    Put16(expected, 0, 3);
    Put16(expected, 6, 63);
    Put16(expected, 10, 1);
    EXPECT_EQ(bytes, expected);
    KLXSortOrder loaded = KLXSortOrder::Load(expected.data());
    EXPECT_EQ(loaded.field[0], 3);
    EXPECT_EQ(loaded.field[3], 63);
    EXPECT_EQ(loaded.descending[1], 1);

    // The empty element: empty keys, numeric 0, ascending 1, position -1, selection 0.
    Bytes element(kElement, 0xEE);
    KLXSortStruct().Store(element.data());
    Bytes empty(kElement, 0);
    for (int k = 0; k < 4; ++k)
        Put16(empty, 136 + 2 * k, 1);
    Put32(empty, 144, -1);
    EXPECT_EQ(element, empty);

    // A key filled to its end is stored and compared as its first 31 characters.
    KLXSortStruct full;
    // All 32 bytes are filled, so the key has no terminator in memory either. Store must put one
    // at byte 31, and KeysEqual must stop after 31 characters without relying on it.
    std::memset(full.key[0], 'y', sizeof full.key[0]);
    full.Store(element.data());
    EXPECT_EQ(element[31], 0);
    KLXSortStruct cut;
    cut.SetKey(0, std::string(31, 'y'));
    EXPECT_TRUE(KeysEqual(full, cut));

    // A stored key without its terminator reads as its first 31 characters.
    Bytes raw(kElement, 'x');
    KLXSortStruct e = KLXSortStruct::Load(raw.data());
    EXPECT_EQ(std::string(e.key[0]), std::string(31, 'x'));
    // The selection is the last byte of the element and is loaded as it stands, not reduced to 0
    // or 1.
    EXPECT_EQ(e.selected, 'x');
}

// The expected sign already includes the direction: in a descending case a larger key counts as
// coming before, so "b" against "a" gives -1.
struct OrderCase {
    const char* name;
    bool numeric;
    bool ascending;
    const char* a;
    const char* b;
    int order;  // sign: a before (-1), equal to (0), after (1) b
};

class IndexKeyOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(IndexKeyOrder, ComparesByTheFlagsOfTheFirst)
{
    const OrderCase& c = GetParam();
    KLXSortStruct a, b;
    // The second key is used, with the first left empty on both sides, so the comparison has to
    // pass over an equal key and then use the flags belonging to the second.
    a.SetKey(1, c.a);
    b.SetKey(1, c.b);
    a.numeric[1] = c.numeric;
    a.ascending[1] = c.ascending;
    b.numeric[1] = !c.numeric;  // b's flags never count
    b.ascending[1] = !c.ascending;
    // The three predicates must agree on one sign. For -1 only SortsBeforeOrEqual holds, for 0 it
    // holds together with KeysEqual, and for 1 only SortsAfter holds.
    EXPECT_EQ(KeysEqual(a, b), c.order == 0);
    EXPECT_EQ(SortsAfter(a, b), c.order > 0);
    EXPECT_EQ(SortsBeforeOrEqual(a, b), c.order <= 0);
}

// The same digits give different orders: as text "10" comes before "9" by its first character, as
// a number after it. Text that is no plain decimal number counts as far as its leading digits go,
// or as 0: "Info" and "nan" are 0, and "0x10" is 0 rather than 16, so it comes before 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, IndexKeyOrder,
    ::testing::Values(
        OrderCase{"TextAscending", false, true, "a", "b", -1},
        OrderCase{"TextDescending", false, false, "b", "a", -1},
        OrderCase{"TextDigits", false, true, "10", "9", -1},
        OrderCase{"NumberDigits", true, true, "10", "9", 1},
        OrderCase{"NumberDescending", true, false, "10", "9", -1},
        OrderCase{"NumberSameValue", true, true, " 1.50", "1.5", 0},
        OrderCase{"NumberLettersAreZero", true, true, "abc", "0", 0},
        OrderCase{"NumberNegative", true, true, "-3", "-20", 1},
        OrderCase{"InfoIsNoInfinity", true, true, "Info", "1", -1},
        OrderCase{"NanIsNoNumber", true, true, "nan", "0", 0},
        OrderCase{"HexIsNoNumber", true, true, "0x10", "1", -1},
        OrderCase{"DateWithoutDateFirst", true, true, "-1", "19950201", -1},
        OrderCase{"DatesInCalendarOrder", true, true, "19951224", "19960101", -1},
        OrderCase{"UmlautAmongLetters", false, true, "\xC4pfel", "Birne", -1},
        OrderCase{"SmallBeforeCapital", false, true, "abc", "Abc", -1},
        OrderCase{"EqualTexts", false, true, "Meier", "Meier", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IndexKeyOrderAll, FirstDifferingKeyDecides)
{
    KLXSortStruct a, b;
    a.SetKey(0, "x");
    b.SetKey(0, "x");
    a.SetKey(1, "1");
    b.SetKey(1, "2");
    a.SetKey(3, "z");
    b.SetKey(3, "a");
    // The second key already decides, 1 before 2, although the fourth would say the opposite.
    EXPECT_TRUE(SortsBeforeOrEqual(a, b));
    a.SetKey(1, "2");
    EXPECT_TRUE(SortsAfter(a, b));  // key 4 decides when 1 to 3 are equal
    // Descending for the fourth key only: "z" now comes before "a", so the same pair is no longer
    // in the after order.
    a.ascending[3] = 0;
    EXPECT_FALSE(SortsAfter(a, b));
    a.SetKey(3, "a");
    // File position and selection are not part of the key. Elements that differ only in these are
    // equal, which is why the tree needs a rule for where equal ones go.
    a.filePos = 5;
    a.selected = 1;
    EXPECT_TRUE(KeysEqual(a, b));
}

// The order of two keys: the collation's of their first 31 characters.
int KeyOrder(const std::string& x, const std::string& y)
{
    return CollateCompare(x.substr(0, 31), y.substr(0, 31));
}

void ExpectPairsInKeyOrder(const std::vector<std::string>& texts)
{
    // Each text meets each other one in both directions and also itself, so a comparison that is
    // not symmetric, or finds a text unequal to itself, shows up as well.
    for (const std::string& x : texts)
        for (const std::string& y : texts) {
            KLXSortStruct a, b;
            a.SetKey(0, x);
            b.SetKey(0, y);
            const int order = KeyOrder(x, y);
            EXPECT_EQ(SortsAfter(a, b), order > 0) << x << " / " << y;
            EXPECT_EQ(KeysEqual(a, b), order == 0) << x << " / " << y;
        }
}

// Texts that share their start, with expansions, accents, case and
// ignorable bytes after it: the key order is the collation's, pair by pair.
TEST(IndexKeyOrderAll, TextsWithACommonStartCompareAsTheCollationDoes)
{
    // The literals are split after the escape because a hex escape takes in every hex digit that
    // follows: without the split, the e after \xDF would become part of the character code.
    ExpectPairsInKeyOrder({"Stra\xDF" "e", "Strasse", "Stra-sse", "Stras-se", "Stra\xAD" "sse", "Strase", "Stra",
                           "Str\xE4sse", "StrAsse", "Stra'sse", "Name0001", "Name0010", "Name001-0", "Name00",
                           "M\xFC" "ller", "Mueller", "M\xFC" "ller-", "M\xFC"});
}

// Texts that first differ, or end, on either side of every 8-byte step of
// a key and at its 31st character, with the same letters, accents, case and
// ignorable bytes after a long common start: the key order is the
// collation's of their first 31 characters, pair by pair, and in a tree
// whose nodes hold the keys as stored.
class IndexKeyOrderLong : public IndexTree {
protected:
    static std::vector<std::string> Texts()
    {
        // Some texts occur more than once: "Schlossa" comes from 7 shared characters and "a", and
        // again from 8 shared characters and nothing. The tree test therefore meets equal keys
        // too.
        std::vector<std::string> texts;
        const std::string start = "Schlossallee-Parkstra\xDF" "e-Badstr";  // 31 characters
        for (std::size_t shared : {0, 1, 6, 7, 8, 9, 15, 16, 17, 23, 24, 25, 29, 30, 31})
            for (const char* rest : {"", "a", "A", "\xE4", "-a", "\xDF", "ss", "0", "z9"})
                texts.push_back(start.substr(0, shared) + rest);
        texts.push_back(start + "x");  // a 32nd character is cut off
        return texts;
    }
};

TEST_F(IndexKeyOrderLong, PairsCompareAsTheCollationDoes)
{
    ExpectPairsInKeyOrder(Texts());
}

// The list has 15 * 9 + 1 = 136 texts, more than the 64 a node holds, so the keys are compared
// across several nodes and not just inside one leaf.
TEST_F(IndexKeyOrderLong, ATreeKeepsThemInTheCollationsOrder)
{
    std::vector<std::string> texts = Texts();
    std::mt19937 random(5);
    std::shuffle(texts.begin(), texts.end(), random);
    SortIndex index(path_.c_str(), 2);
    std::int32_t pos = -1;
    for (std::size_t i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(index.Insert(TextElement(texts[i], std::int32_t(i)), pos));
    Check(index);
    std::vector<std::string> read;
    for (std::int32_t p = 0; p < index.Count(); ++p) {
        KLXSortStruct e;
        ASSERT_TRUE(index.Read(p, e));
        // The file position is the index into the shuffled list, so it leads back to the whole
        // text where the stored key may have been cut.
        read.push_back(texts[std::size_t(e.filePos)]);
    }
    std::vector<std::string> sorted = texts;
    // Equal keys stay in the tree in the order they were inserted. Only a stable sort of that same
    // order gives a list that must match entry by entry.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::string& x, const std::string& y) { return KeyOrder(x, y) < 0; });
    EXPECT_EQ(read, sorted);
    for (const std::string& text : texts) {
        KLXSortStruct found;
        ASSERT_TRUE(index.Find(TextElement(text), found, pos)) << text;
        EXPECT_EQ(KeyOrder(found.key[0], text), 0) << text;
        // Find must give the first of several equal keys: the entry just before the position has
        // to be strictly smaller, unless the position is 0.
        EXPECT_TRUE(pos == 0 || KeyOrder(read[std::size_t(pos - 1)], text) < 0) << text;
    }
}

// One field of a record and the key it must give. The type selects the source: 1 and 4 use the
// file name, the other types with a key use the text, and an unknown type gives an empty key.
struct FieldCase {
    const char* name;
    std::int16_t type;
    const char* text;
    const char* fileName;
    const char* key;
    std::int16_t numeric;
};

class IndexElementOfRecord : public ::testing::TestWithParam<FieldCase> {};

TEST_P(IndexElementOfRecord, KeyByFieldType)
{
    const FieldCase& c = GetParam();
    KLXSortOrder order;
    order.field[2] = 17;
    order.descending[2] = 1;
    // Only field 17 returns the case under test. The slots left at field 0 receive "other", so a
    // key taken from the wrong field or put into the wrong slot is noticed.
    KLXSortStruct e = MakeSortStruct(order, [&](int f) {
        return f == 17 ? KLXSortField{c.type, c.text, c.fileName} : KLXSortField{0, "other", nullptr};
    });
    EXPECT_EQ(std::string(e.key[2]), c.key);
    EXPECT_EQ(e.numeric[2], c.numeric);
    // The order stores descending while the element stores ascending, so the flag is inverted on
    // the way: descending 1 becomes ascending 0, and an unset one becomes 1.
    EXPECT_EQ(e.ascending[2], 0);
    EXPECT_EQ(e.ascending[0], 1);
    EXPECT_EQ(std::string(e.key[0]), "other");
    EXPECT_EQ(e.filePos, -1);
    EXPECT_EQ(e.selected, 0);
}

// Text that is too long is cut to 31 characters, but a file name of 32 gives an empty key instead
// of a cut one. Dates become year, month, day as one number, "1.2.1995" giving 19950201, so
// comparing numbers gives calendar order; text that is no date becomes -1 and comes before every
// date.
INSTANTIATE_TEST_SUITE_P(
    Types, IndexElementOfRecord,
    ::testing::Values(
        FieldCase{"Text", 0, "Meier", "m.rtf", "Meier", 0},
        FieldCase{"TextCut", 0, "0123456789012345678901234567890123", nullptr,
                  "0123456789012345678901234567890", 0},
        FieldCase{"List", 6, "rot", nullptr, "rot", 0},
        FieldCase{"Logical", 2, "1", nullptr, "1", 1},
        FieldCase{"Number", 3, "12.5", nullptr, "12.5", 1},
        FieldCase{"Date", 5, "1.2.1995", nullptr, "19950201", 1},
        FieldCase{"NoDate", 5, "bald", nullptr, "-1", 1},
        FieldCase{"DocumentName", 1, "text", "BRIEF.RTF", "BRIEF.RTF", 0},
        FieldCase{"PictureName", 4, nullptr, "C:\\BILD.BMP", "C:\\BILD.BMP", 0},
        FieldCase{"NameOf31Kept", 4, nullptr, "C:\\A\\VERY\\LONG\\PATH\\TO\\BILD.BMP",
                  "C:\\A\\VERY\\LONG\\PATH\\TO\\BILD.BMP", 0},
        FieldCase{"NameOf32GivesEmpty", 4, nullptr, "C:\\A\\VERY\\LONG\\PATH\\TOO\\BILD.BMP", "", 0},
        FieldCase{"OtherType", 9, "x", "y", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Field numbers run from 0 to 63. For 64 and above the callback must not be called at all, so it
// never has to handle a number outside its fields; the slot just keeps an empty key.
TEST(IndexElementOfRecordOrder, FieldNumberOutsideTheLayoutsGivesEmptyKey)
{
    KLXSortOrder order;
    order.field[0] = 64;
    order.field[1] = 65535;
    bool asked = false;
    KLXSortStruct e = MakeSortStruct(order, [&](int f) {
        asked = asked || f >= 64;
        return KLXSortField{0, "x", nullptr};
    });
    EXPECT_FALSE(asked);
    EXPECT_STREQ(e.key[0], "");
    EXPECT_STREQ(e.key[1], "");
    EXPECT_STREQ(e.key[2], "x");
}

TEST_F(IndexTree, EqualKeysGoAfterEveryEqualOne)
{
    SortIndex index(path_.c_str(), 2);
    std::int32_t pos = -1;
    // Five keys with 40 elements each make 200, so a group of equal keys can reach over more than
    // one node.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(index.Insert(TextElement(Key(i % 5), i), pos));
    ASSERT_TRUE(index.Insert(TextElement(Key(2), 1000), pos));
    EXPECT_EQ(pos, 3 * 40 + 0);  // after the 40 of k0000, k0001 and k0002 each
    KLXSortStruct e;
    ASSERT_TRUE(index.Read(pos, e));
    EXPECT_EQ(e.filePos, 1000);
    ASSERT_TRUE(index.Read(pos - 1, e));
    EXPECT_EQ(e.filePos, 197);  // the last k0002 inserted before

    KLXSortStruct found;
    std::int32_t at = -1;
    ASSERT_TRUE(index.Find(TextElement(Key(3)), found, at));
    EXPECT_STREQ(found.key[0], "k0003");
    // After the insertion the k0003 group lies at 120 + 1 = 121 to 160. This check accepts any of
    // these positions, provided the element returned is the one stored there.
    EXPECT_GE(at, 121);
    EXPECT_LT(at, 161);
    ASSERT_TRUE(index.Read(at, e));
    EXPECT_EQ(e.filePos, found.filePos);

    EXPECT_FALSE(index.Find(TextElement("k0002a"), found, at));
    EXPECT_FALSE(index.Find(TextElement("zzz"), found, at));
    // A key that is not there is an ordinary result: a search without success must leave no
    // diagnostic.
    EXPECT_TRUE(index.CheckReturned());
    EXPECT_TRUE(IndexDiagnosticLines().empty());
    Check(index);
}

TEST_F(IndexTree, PositionsOutsideTheTreeAreRefusedQuietly)
{
    SortIndex index(path_.c_str(), 2);
    KLXSortStruct e, found;
    std::int32_t pos = -1;
    EXPECT_FALSE(index.Find(TextElement("a"), found, pos));
    // Remove takes -1 as the last element, so on an empty tree even this has nothing to name and
    // fails.
    EXPECT_FALSE(index.Remove(-1, nullptr));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(index.Insert(TextElement(Key(i), i), pos));
    // With three elements the valid positions are 0 to 2. These are the first one past the end,
    // one below the special -1, and one far outside. A bad position is the caller's concern and
    // must not mark the index as damaged.
    for (std::int32_t bad : {3, -2, 1 << 30}) {
        EXPECT_FALSE(index.Read(bad, e));
        EXPECT_FALSE(index.Replace(bad, e));
        EXPECT_FALSE(index.Remove(bad, &e));
    }
    EXPECT_TRUE(IndexDiagnosticLines().empty());
    EXPECT_FALSE(index.NeedsRebuild());

    ASSERT_TRUE(index.Remove(-1, &e));
    EXPECT_STREQ(e.key[0], "k0002");
    EXPECT_EQ(index.Count(), 2);
}

TEST_F(IndexTree, ReplaceKeepsThePlaceAndTheMark)
{
    SortIndex index(path_.c_str(), 2);
    std::int32_t pos = -1;
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(index.Insert(TextElement(Key(i), i), pos));
    KLXSortStruct e;
    ASSERT_TRUE(index.Read(70, e));
    e.selected = 1;
    e.filePos = 7000;
    ASSERT_TRUE(index.Replace(70, e));
    // Closing and opening again shows that the changed element reached the file. Replace writes to
    // the given position without sorting again; the key is unchanged here, so the order still
    // holds.
    ASSERT_TRUE(index.Close());
    ASSERT_TRUE(index.Open(path_.c_str(), 0));
    ASSERT_TRUE(index.Read(70, e));
    EXPECT_EQ(e.selected, 1);
    EXPECT_EQ(e.filePos, 7000);
    EXPECT_STREQ(e.key[0], "k0070");
}

TEST_F(IndexTree, OpeningAnOpenTreeChangesNothing)
{
    SortIndex index(path_.c_str(), 2);
    std::int32_t pos = -1;
    ASSERT_TRUE(index.Insert(TextElement("a"), pos));
    // The refused second Open must leave the first file attached: the count and the element read
    // below still come from it.
    EXPECT_FALSE(index.Open(Path("b.kli").c_str(), 2));
    EXPECT_TRUE(HasDiagnostic("#ERR> STATUS_ERR: indexfile already open"));
    EXPECT_EQ(index.Count(), 1);
    KLXSortStruct e;
    EXPECT_TRUE(index.Read(0, e));
}

TEST_F(IndexTree, RemovingEverythingLeavesAnEmptyTree)
{
    SortIndex index(path_.c_str(), 2);
    std::int32_t pos = -1;
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(index.Insert(TextElement(Key((i * 7919) % 3000), i), pos));
    Check(index);
    for (int i = 0; i < 3000; ++i) {
        KLXSortStruct e;
        // The count is at least 1 whenever the remainder is taken, as one element goes per round.
        // The jumping positions take elements from all over the tree, so that nodes have to be
        // refilled and merged in many places.
        ASSERT_TRUE(index.Remove((i * 31) % index.Count(), &e));
        if (i % 500 == 0)
            Check(index);
    }
    EXPECT_EQ(index.Count(), 0);
    ASSERT_TRUE(index.Close());
    Bytes file = ReadBytes(path_);
    // An empty tree is stored with root 0 and count 0, while the file keeps its nodes for later
    // use.
    EXPECT_EQ(Get32(file, 6), 0);
    EXPECT_EQ(Get32(file, 10), 0);

    ASSERT_TRUE(index.Open(path_.c_str(), 0));
    std::int32_t before = index.NodeCount();
    ASSERT_TRUE(index.Insert(TextElement("again"), pos));
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(index.NodeCount(), before);  // a freed node was reused
    Check(index);
}

// A valid two-level index of 100 elements to damage: root 6 over leaves 8 and 7.
class IndexDamage : public IndexTree {
protected:
    void SetUp() override
    {
        IndexTree::SetUp();
        {
            // The inner scope destroys the index before the file is read, so file_ holds the
            // finished tree.
            SortIndex index(path_.c_str(), 2);
            std::int32_t pos = -1;
            for (int i = 0; i < 100; ++i)
                ASSERT_TRUE(index.Insert(TextElement(Key(i), i), pos));
        }
        file_ = ReadBytes(path_);
        ClearIndexDiagnostics();
    }
    Bytes file_;
};

// A single value overwritten in an otherwise valid file. The value is wide enough for negative
// numbers, and the width follows the field: 2 bytes for a node's element count, 4 for the others.
struct DamageCase {
    const char* name;
    std::size_t at;     // byte offset in the file
    std::int64_t value; // written there
    int width;          // 2 or 4 bytes
};

class IndexDamaged : public IndexDamage, public ::testing::WithParamInterface<DamageCase> {};

// Nothing is read or written outside a node, the damage is reported and the
// index asks to be rebuilt; it takes no more inserts or removals.
TEST_P(IndexDamaged, IsReportedNeverFollowed)
{
    const DamageCase& c = GetParam();
    if (c.width == 2)
        Put16(file_, c.at, int(c.value));
    else
        Put32(file_, c.at, c.value);
    WriteBytes(path_, file_);

    SortIndex index(path_.c_str(), 0);
    ASSERT_TRUE(index.IsOpen());
    KLXSortStruct e, found;
    std::int32_t pos = -1;
    bool allRead = true;
    // The count may itself be the damaged value, so the loop is limited to 200. A count of -5
    // gives no reads at all, and 101 gives one read past the real elements.
    for (std::int32_t p = 0; p < std::min(index.Count(), 200); ++p)
        allRead = index.Read(p, e) && allRead;
    // These results are left unchecked, because which call meets the damage depends on the case.
    // What counts is that after all of them the index has noticed it, and then refuses every
    // change.
    index.Find(TextElement(Key(50)), found, pos);
    index.Insert(TextElement(Key(40)), pos);
    index.Remove(0, &e);
    EXPECT_TRUE(index.NeedsRebuild()) << (allRead ? "every read succeeded" : "");
    EXPECT_TRUE(HasDiagnostic("#ERR> "));
    EXPECT_FALSE(index.Insert(TextElement(Key(1)), pos));
    EXPECT_FALSE(index.Remove(0, nullptr));
    std::string why;
    EXPECT_FALSE(index.CheckTree(why));
    EXPECT_TRUE(index.CheckReturned());
}

// The same offsets as NodeAt(6) and NodeAt(8), written out because NodeAt is not constexpr.
constexpr std::size_t kRoot = kHeader + 5 * kNode;  // node 6
constexpr std::size_t kLeftLeaf = kHeader + 7 * kNode;  // node 8

// Offsets 6 and 10 are the root and count in the header; at a node's start lies its element count.
// From kChildrenAt, +0 and +4 are the first child and its count, +8 and +12 the second. The file
// has nodes 1 to 8, so root 9 is just outside. A child that is the root would make a descent go
// round without end.
INSTANTIATE_TEST_SUITE_P(
    Files, IndexDamaged,
    ::testing::Values(
        DamageCase{"RootBeyondTheFile", 6, 9, 4},
        DamageCase{"RootNegative", 6, -1, 4},
        DamageCase{"CountNegative", 10, -5, 4},
        DamageCase{"CountTooHigh", 10, 101, 4},
        DamageCase{"RootWithoutElements", kRoot, 0, 2},
        DamageCase{"RootOverfull", kRoot, 65, 2},
        DamageCase{"RootCountNegative", kRoot, -3, 2},
        DamageCase{"LeafOverfull", kLeftLeaf, 32767, 2},
        DamageCase{"LeafUnderfull", kLeftLeaf, 3, 2},
        DamageCase{"ChildOutsideTheFile", kRoot + kChildrenAt, 1000, 4},
        DamageCase{"ChildIsTheRoot", kRoot + kChildrenAt + 8, 6, 4},
        DamageCase{"ChildIsAFreeNode", kRoot + kChildrenAt + 8, 3, 4},
        DamageCase{"ChildCountWrong", kRoot + kChildrenAt + 4, 40, 4},
        DamageCase{"ChildCountNegative", kRoot + kChildrenAt + 12, -2147483647, 4},
        DamageCase{"LeafWithAChild", kLeftLeaf + kChildrenAt + 8, 2, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndexDamage, KeysWithoutTerminatorAreCutNotOverrun)
{
    // The 128 bytes are all four keys of the first element, so none of them has a terminator. The
    // element now sorts after its neighbour, but reading by position reports no damage.
    std::fill(file_.begin() + kLeftLeaf + kElementsAt, file_.begin() + kLeftLeaf + kElementsAt + 128, 'q');
    WriteBytes(path_, file_);
    SortIndex index(path_.c_str(), 0);
    KLXSortStruct e;
    ASSERT_TRUE(index.Read(0, e));
    EXPECT_EQ(std::string(e.key[0]), std::string(31, 'q'));
    EXPECT_FALSE(index.NeedsRebuild());
}

// The first key "k0000" with bytes from some place to the end of its 32:
// as its first 31 characters, up to a terminator, it is found, and an
// insertion finds its place.
TEST_F(IndexDamage, StoredKeysCountUpToTheirTerminatorOrTheir31stCharacter)
{
    // In the first case byte 5 onward is q, so the key counts as k0000 and 26 q, 31 characters.
    // With 25 q it is one shorter and not equal; the 33 characters of the equal text are cut back
    // to the same 31. In the second case the zero at byte 5 remains, and the q bytes behind it do
    // not count.
    const std::string q25(25, 'q');
    const struct {
        const char* what;
        std::size_t from;   // the first byte of the key set to 'q'
        std::string key;    // what it counts as
        std::string other;  // not equal to it
        std::string equal;  // equal to it, after it on insertion
        std::string after, before;
    } cases[] = {
        {"run on to its 32nd byte", 5, "k0000q" + q25, "k0000" + q25, "k0000qq" + q25 + "z", "k0000" + q25 + "r",
         "k0000" + q25 + "p"},
        {"bytes after its terminator", 6, "k0000", "k0000q", "k0000", "k0000q", "k"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = file_;
        const std::size_t key = kLeftLeaf + kElementsAt;
        // The fill ends with the 32nd byte of the first key, so the second key of the element
        // stays empty.
        std::fill(file.begin() + std::ptrdiff_t(key + c.from), file.begin() + std::ptrdiff_t(key + 32), 'q');
        WriteBytes(path_, file);
        SortIndex index(path_.c_str(), 0);
        KLXSortStruct found;
        std::int32_t pos = -1;
        ASSERT_TRUE(index.Find(TextElement(c.key), found, pos));
        EXPECT_EQ(pos, 0);
        EXPECT_EQ(std::string(found.key[0]), c.key);
        EXPECT_FALSE(index.Find(TextElement(c.other), found, pos));
        // The stored key is at 0, so an equal one goes to 1. The larger text then goes to 2, still
        // before k0001, and the smaller one to 0.
        ASSERT_TRUE(index.Insert(TextElement(c.equal), pos));
        EXPECT_EQ(pos, 1);
        ASSERT_TRUE(index.Insert(TextElement(c.after), pos));
        EXPECT_EQ(pos, 2);
        ASSERT_TRUE(index.Insert(TextElement(c.before), pos));
        EXPECT_EQ(pos, 0);
        EXPECT_FALSE(index.NeedsRebuild());
    }
}

// A change that fails half-way (here: writes fail on a read-only index
// whose budget keeps no node) leaves the index marked for a rebuild.
TEST_F(IndexDamage, FailedInsertMarksTheIndexForRebuild)
{
    SortIndex index(path_.c_str(), 3);
    // Without a budget no changed node can wait in memory: it has to be written during the
    // insertion, where the read-only file refuses it.
    ASSERT_TRUE(index.SetBudget(0));
    std::int32_t pos = -1;
    EXPECT_FALSE(index.Insert(TextElement("k0050a"), pos));
    EXPECT_TRUE(HasDiagnostic("#ERR> WRITE_ERR: "));
    EXPECT_TRUE(index.NeedsRebuild());
    EXPECT_FALSE(index.Remove(0, nullptr));
    EXPECT_TRUE(index.CheckReturned());

    // The mark for a rebuild belongs to the object, not to the file: a second index on the same
    // file starts without it and gets it from its own failed removal.
    SortIndex second(path_.c_str(), 3);
    ASSERT_TRUE(second.SetBudget(0));
    EXPECT_FALSE(second.Remove(10, nullptr));
    EXPECT_TRUE(second.NeedsRebuild());

    // Reading is not a change: a read-only index reads fine.
    SortIndex reader(path_.c_str(), 3);
    KLXSortStruct e;
    EXPECT_TRUE(reader.Read(99, e));
    EXPECT_FALSE(reader.NeedsRebuild());
}

} // namespace
