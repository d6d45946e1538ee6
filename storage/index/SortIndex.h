// The sort index: the records of a document in the order of up to four key
// fields, kept in the index file as a counted B-tree over the node store.
// It answers by position (element n is the n-th record in sort order, from 0)
// and by key.
//
// KLXSortOrder, 16 bytes (in the data file header):
//   offset  size      meaning
//   0       4 x u16   field numbers (0..63) of keys 1 to 4
//   8       4 x u16   descending flags of keys 1 to 4 (0 ascending)
//
// KLXSortStruct, the element, 149 bytes:
//   offset  size      meaning
//   0       4 x 32    key texts 1 to 4, zero-terminated, at most 31 characters
//   128     4 x i16   numeric flags: 1 compare as numbers, 0 as texts
//   136     4 x i16   ascending flags: 1 ascending, 0 descending
//   144     i32       file position of the record in the data file; -1 none
//   148     u8        selection mark: 1 selected
//
// Node, 10058 bytes:
//   offset  size      meaning
//   0       i16       number of elements c, 0..64
//   2       64 x 149  elements 0..63; slots at and above c carry no meaning
//   9538    65 x 8    child entries 0..64: {i32 node, i32 elements in its subtree}
// A node whose child entry 0 names node 0 is a leaf; a leaf's child entries
// are zero. Child entry j leads to the elements before element j and after
// element j - 1. Index file user value 1 is the root node (0 = empty tree),
// user value 2 the number of elements.
//
// Invariants of the tree:
//  1. All leaves lie at the same depth.
//  2. Every node but the root holds 32 to 64 elements, the root 1 to 64; an
//     empty tree has no node.
//  3. Every child entry's count is the number of elements in its subtree.
//  4. The elements in tree order (child 0, element 0, child 1, ...) are
//     sorted; elements with equal keys stand in the order of their insertion.
// Every node read from the file is checked before use (element count, leaf
// shape, child nodes inside the file, counts against the parent's entry); a
// node that fails is reported as damaged index data and the index as needing
// a rebuild.
#pragma once

#include "storage/index/BtCache.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct KLXSortOrder {
    static constexpr int kStoredSize = 16;

    std::uint16_t field[4] = {};       // key field numbers
    std::uint16_t descending[4] = {};  // nonzero = descending

    void Store(std::uint8_t* out) const;
    static KLXSortOrder Load(const std::uint8_t* in);
};

struct KLXSortStruct {
    static constexpr int kKeys = 4;
    static constexpr int kKeySize = 32;
    static constexpr int kStoredSize = 149;

    char key[kKeys][kKeySize] = {};
    std::int16_t numeric[kKeys] = {};
    std::int16_t ascending[kKeys] = {1, 1, 1, 1};
    std::int32_t filePos = -1;
    std::uint8_t selected = 0;

    // Keeps the first 31 characters.
    void SetKey(int k, std::string_view text);
    // Ends every key inside its 32 bytes, as the index takes it.
    void EndKeys();

    void Store(std::uint8_t* out) const;
    static KLXSortStruct Load(const std::uint8_t* in);
};

// Key order. The flags of a (the element inserted or searched for) decide how
// each key compares; file position and selection mark never count.
bool KeysEqual(const KLXSortStruct& a, const KLXSortStruct& b);
bool SortsAfter(const KLXSortStruct& a, const KLXSortStruct& b);
bool SortsBeforeOrEqual(const KLXSortStruct& a, const KLXSortStruct& b);
// The same order without copies, for elements whose keys are ended
// (SetKey, EndKeys, Load): negative, 0, positive as a sorts before, equal
// to, after b.
int KeyOrder(const KLXSortStruct& a, const KLXSortStruct& b);

// What the element builder needs of one field of the current record: the
// type code of its layout and its text and file name (null = empty).
struct KLXSortField {
    std::int16_t type = -1;
    const char* text = nullptr;
    const char* fileName = nullptr;
};
using KLXSortFieldSource = std::function<KLXSortField(int field)>;

// The element of the current record: keys by the sort order, file position
// -1 and selection 0 for the caller to fill in.
KLXSortStruct MakeSortStruct(const KLXSortOrder& order, const KLXSortFieldSource& field);

// A selection mark to set at an index position.
struct KLXMarkChange {
    std::int32_t position = 0;
    std::uint8_t mark = 0;
};

// An element at an index position to point from one record version's file
// offset to another's.
struct KLXPlaceChange {
    std::int32_t position = 0;
    std::int32_t old = 0;     // the offset it holds
    std::int32_t offset = 0;  // the offset it gets
};

template <class Element> class BTREE;

template <>
class BTREE<KLXSortStruct> : public BT_CACHE {
public:
    static constexpr std::int16_t kNodeSize = 10058;
    static constexpr std::int32_t kInitialBudget = 10240;
    static constexpr std::int16_t kGrowth = 8;
    static constexpr int kMaxElements = 64;
    static constexpr int kMinElements = 32;
    static constexpr int kMaxPath = 64;

    // Opens the index file: mode 0 uses the existing index, 2 starts an
    // empty one (the node store's modes).
    BTREE(const char* path, std::int16_t mode);
    ~BTREE() override;

    bool Open(const char* path, std::int16_t mode);
    bool Close();

    std::int32_t Count() const { return count_; }
    bool Insert(const KLXSortStruct& element, std::int32_t& position);
    bool Find(const KLXSortStruct& key, KLXSortStruct& found, std::int32_t& position);
    bool Read(std::int32_t position, KLXSortStruct& element);
    // The file position of the element Read would give, the element not loaded.
    bool ReadFilePos(std::int32_t position, std::int32_t& filePos);
    bool Replace(std::int32_t position, const KLXSortStruct& element);
    bool Remove(std::int32_t position, KLXSortStruct* removed);  // -1 = the last

    // Building a new index from elements given in key order, for an index
    // nobody reads before it is whole (a reorganisation's): BeginBulk on an
    // open, empty tree, AppendInOrder for each element (equal keys keep the
    // order they come in), EndBulk to make the tree of them. Nodes are filled
    // to fill elements (32 to 64; what is left free takes later inserts
    // without a split), taken at the end of the file in order and written
    // once each as they are done (the two at the right end of a level may be
    // evened out by EndBulk); only the right edge of the tree is held. Until
    // EndBulk the tree counts no element and takes no other change. An
    // element that sorts before the one before it, or a failed write, ends
    // the build with false and the index needing a rebuild: start it anew
    // (Close, Open with mode 2) and insert instead.
    static constexpr int kBulkFill = 56;
    bool BeginBulk(int fill = kBulkFill);
    bool AppendInOrder(const KLXSortStruct& element);
    bool EndBulk();

    // Set when damage was met or a change failed half-way: the index must be
    // rebuilt before it is used further or saved; until then it takes no
    // inserts or removals. Cleared by Open.
    bool NeedsRebuild() const { return damaged_; }

    // Walks the whole tree, checking the invariants above (the order of the
    // keys only when asked: it costs a comparison per element); visit, when
    // given, sees every element in order. False (with the reason) on the
    // first violation.
    bool CheckTree(std::string& why, const std::function<void(const KLXSortStruct&)>& visit = {},
                   bool checkOrder = true);

    struct ChildEntry {
        std::int32_t node = 0;
        std::int32_t count = 0;  // elements in the child's subtree
    };

    // Walks the elements in order, each node fetched once, giving each
    // one's position, file position and selection mark without loading it
    // whole. False, as Read would be, on a node that fails its check (the
    // elements before it have been seen).
    using PlaceVisit = std::function<void(std::int32_t position, std::int32_t filePos, std::uint8_t selected)>;
    bool ReadPlaces(const PlaceVisit& visit);
    // Sets the marks of the changes (positions ascending, each inside the
    // tree) in one walk: each node holding one fetched once, a mark written
    // only where it differs, the marks of nodes close together in the file
    // in one write. False on a change out of order or out of the tree
    // (nothing set), on a write that fails (the marks it held keep their
    // old values) or, as Replace would be, on a node that fails its check
    // (those before it are set).
    bool SetMarksInOrder(const std::vector<KLXMarkChange>& changes);
    // Makes the changes (positions ascending, each inside the tree) in one
    // walk, each node holding one fetched once, each element written as
    // Replace writes it, a node's changed span through PutBytes, the spans
    // of nodes close together in the file in one write. Change k is made
    // when its element holds its old offset and take(k) agrees; the first
    // that is not so ends the walk. How many were made from the first on:
    // none for a list out of order or out of the tree; none of a node that
    // fails its check, nor of a write that fails (all gathered since the
    // last that went out; take was asked for those: the caller takes back
    // what it did for them). Where a failed write cannot be taken back,
    // the index needs rebuilding.
    std::size_t MovePlacesInOrder(const std::vector<KLXPlaceChange>& changes,
                                  const std::function<bool(std::size_t k)>& take);

private:
    // The walk of the three above: visit sees every element of the subtrees
    // wanted (given their first position and element count) admits, in
    // order, count at a time from element first of node (a leaf's all at
    // once), the first of them at position. It puts what it changes
    // through PutBytes and says whether that went well.
    using ElementsVisit = std::function<bool(BtNode* node, int first, int count, std::int32_t position)>;
    using RangeTest = std::function<bool(std::int32_t first, std::int32_t count)>;
    bool VisitInOrder(const ElementsVisit& visit, const RangeTest& wanted);
    struct PathEntry {
        BtNode* node;
        std::int16_t index;
    };
    enum class SearchMode { Find, Insert };
    enum class Outcome { Found, Missing, Failed };
    struct TreeWalk {
        std::string& why;
        const std::function<void(const KLXSortStruct&)>& visit;
        bool checkOrder;
        int leafDepth = -1;
        std::optional<KLXSortStruct> previous;
        std::unordered_set<std::int32_t> seen;
    };

    BtNode* GetTreeNode(std::int32_t n, std::int32_t expectedCount, bool isRoot);
    bool CheckNode(BtNode* node, std::int32_t expectedCount, bool isRoot);
    void ReportDamage();
    bool Push(BtNode* node, int index);
    PathEntry Pop() { return path_[--depth_]; }
    bool ReleasePath();
    bool Fail();
    bool Finish();
    bool StoreRootAndCount();

    Outcome Search(const KLXSortStruct& e, SearchMode mode);
    std::int32_t PathPosition() const;
    bool Locate(std::int32_t position);
    // As Locate, through the leaf of the last one when position is there.
    bool LocateNear(std::int32_t position);
    // The path's top at the element at position, the path held until
    // Finish; null when position is outside the tree or cannot be reached.
    const PathEntry* PathTo(std::int32_t position);
    bool InsertAtPath(const KLXSortStruct& element);
    void SplitNode(BtNode* node, int i, BtNode* right);
    bool NewRoot();
    bool RemoveAtPath();
    bool ShrinkRoot(BtNode* root);
    bool Rebalance(BtNode*& node, bool& balanced);
    bool CheckSubtree(TreeWalk& walk, std::int32_t n, std::int32_t expected, int depth);
    bool BulkAdd(std::size_t level, ChildEntry left, const std::uint8_t* element);
    bool BulkFinishLevel(std::size_t level, ChildEntry& last);
    bool BulkEvenOut(std::size_t level, ChildEntry& last);
    bool BulkFail();

    std::int32_t root_ = 0;
    std::int32_t count_ = 0;
    bool damaged_ = false;
    PathEntry path_[kMaxPath] = {};
    int depth_ = 0;
    // The leaf LocateNear reached last: its elements are those at positions
    // first .. first + count - 1 until an insertion or removal (which clear
    // it), so that reading position after position goes down the tree once
    // per leaf.
    struct LeafCursor {
        std::int32_t node = 0;  // 0: none
        std::int32_t first = 0;
        std::int32_t count = 0;
        bool isRoot = false;
    };
    LeafCursor cursor_;

    // A bulk build, level by level from the leaves up. On each level the
    // node being filled is held; the one done before it waits, released,
    // with the element after it, until the next one is done too: the last
    // two of a level may have to share their elements at the end.
    struct BulkLevel {
        BtNode* node = nullptr;   // being filled; null before its first element
        std::int32_t count = 0;   // elements in its subtree so far
        ChildEntry previous;      // node 0: none yet
        std::uint8_t separator[KLXSortStruct::kStoredSize] = {};
    };
    bool bulk_ = false;
    int bulkFill_ = kBulkFill;
    std::vector<BulkLevel> bulkLevels_;
    std::optional<KLXSortStruct> bulkLast_;

    // Work areas of an insertion: the element going up, the child entry
    // that goes with it, and a node's content with the new element in place.
    std::uint8_t upElement_[KLXSortStruct::kStoredSize] = {};
    ChildEntry upChild_;
    bool splitBelow_ = false;
    std::uint8_t wideElements_[(kMaxElements + 1) * KLXSortStruct::kStoredSize] = {};
    ChildEntry wideChildren_[kMaxElements + 2] = {};
};
