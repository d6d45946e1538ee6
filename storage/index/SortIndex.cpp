#include "storage/index/SortIndex.h"
#include "storage/index/SortIndexNode.h"

#include "support/ByteOrder.h"
#include "storage/utils/PackedDate.h"
#include "support/Collate.h"
#include "support/Number.h"

#include <algorithm>
#include <bit>
#include <cstring>

using SortIndex = BTREE<KLXSortStruct>;


using namespace sort_index_node;

namespace {

constexpr int kMaxElements = SortIndex::kMaxElements;

// Field type codes of the data file's field layouts.
enum FieldType : std::int16_t {
    kText = 0, kTextDocument = 1, kLogical = 2, kNumber = 3, kPicture = 4, kDate = 5, kList = 6
};
constexpr int kFields = 64;

// ---- node layout

using Child = SortIndex::ChildEntry;

void SetElementCount(std::uint8_t* d, int c) { PutI16(d, std::int16_t(c)); }

void SetChild(std::uint8_t* d, int j, Child c)
{
    std::uint8_t* p = d + kChildrenAt + j * kChildSize;
    PutI32(p, c.node);
    PutI32(p + 4, c.count);
}

std::int32_t ChildCount(const std::uint8_t* d, int j) { return GetChild(d, j).count; }
void AddToChildCount(std::uint8_t* d, int j, std::int32_t delta)
{
    Child c = GetChild(d, j);
    c.count += delta;
    SetChild(d, j, c);
}


void MoveElements(std::uint8_t* d, int from, int to, int n)
{
    if (n > 0)
        std::memmove(Element(d, to), Element(d, from), std::size_t(n) * kElementSize);
}

void MoveChildren(std::uint8_t* d, int from, int to, int n)
{
    if (n > 0)
        std::memmove(d + kChildrenAt + to * kChildSize, d + kChildrenAt + from * kChildSize,
                     std::size_t(n) * kChildSize);
}

// Elements in the subtree of a node: its own plus its children's.
std::int64_t SubtreeCount(const std::uint8_t* d)
{
    int c = ElementCount(d);
    std::int64_t total = c;
    if (!IsLeaf(d))
        for (int j = 0; j <= c; ++j)
            total += ChildCount(d, j);
    return total;
}

// ---- key order

const char* KeyOf(const std::uint8_t* element, int k)
{
    return reinterpret_cast<const char*>(element + k * KLXSortStruct::kKeySize);
}

constexpr int kKeyChars = KLXSortStruct::kKeySize - 1;

// Eight bytes of a key as a number whose lowest byte is the first.
std::uint64_t KeyWord(const char* key, int w)
{
    std::uint64_t v;
    std::memcpy(&v, key + 8 * w, sizeof v);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap64(v);
    return v;
}

// Bit 7 of the lowest zero byte of v is set, and no bit below it.
std::uint64_t ZeroBytes(std::uint64_t v)
{
    return (v - 0x0101010101010101u) & ~v & 0x8080808080808080u;
}

// How many characters the texts of two stored keys share before they
// differ, or -1 when they are the same text: their first 31 characters
// agree, or both end at the same place before. a is the caller's key,
// ended inside its 32 bytes; b may be the file's bytes, with or without a
// terminator.
int SharedStart(const char* a, const char* b)
{
    for (int w = 0; w < KLXSortStruct::kKeySize / 8; ++w) {
        const std::uint64_t x = KeyWord(a, w);
        const std::uint64_t events = (x ^ KeyWord(b, w)) | ZeroBytes(x);
        if (events == 0)
            continue;
        const int at = 8 * w + std::countr_zero(events) / 8;
        return at >= kKeyChars || (a[at] == 0 && b[at] == 0) ? -1 : at;
    }
    return -1;
}

// The text of a stored key from character from on, up to its terminator or
// its 31st character.
std::string_view KeyTail(const char* key, int from)
{
    const char* start = key + from;
    const void* end = std::memchr(start, 0, std::size_t(kKeyChars - from));
    return {start, end ? std::size_t(static_cast<const char*>(end) - start) : std::size_t(kKeyChars - from)};
}

// The element searched for or inserted, the one whose flags decide, with
// its numeric keys converted once for all the comparisons of a descent.
class KeyProbe {
public:
    explicit KeyProbe(const KLXSortStruct& e) : e_(e) {}
    const KLXSortStruct& Element() const { return e_; }
    long double Number(int k) const
    {
        if (!parsed_[k]) {
            number_[k] = ParseDecimal(e_.key[k]);
            parsed_[k] = true;
        }
        return number_[k];
    }

private:
    const KLXSortStruct& e_;
    mutable long double number_[KLXSortStruct::kKeys] = {};
    mutable bool parsed_[KLXSortStruct::kKeys] = {};
};

// Key k of the probe against the text of another element: negative, 0,
// positive as it sorts before, equal to, after it. The same text is the
// same number and collates equal, whatever the flags.
int CompareKey(const KeyProbe& probe, int k, const char* other)
{
    const KLXSortStruct& e = probe.Element();
    const int same = SharedStart(e.key[k], other);
    if (same < 0)
        return 0;
    int order;
    if (e.numeric[k]) {
        char text[KLXSortStruct::kKeySize];
        std::memcpy(text, other, kKeyChars);
        text[kKeyChars] = 0;
        const long double x = probe.Number(k);
        const long double y = ParseDecimal(text);
        order = x < y ? -1 : x > y ? 1 : 0;
    } else {
        // Every byte collates on its own (no byte's weights depend on its
        // neighbours), so a common start decides nothing on any level; most
        // often the first bytes that differ decide alone.
        order = CollateLeadOrder(std::uint8_t(e.key[k][same]), std::uint8_t(other[same]));
        if (order == 0)
            order = CollateCompare(KeyTail(e.key[k], same), KeyTail(other, same));
    }
    return e.ascending[k] ? order : -order;
}

int CompareToKeys(const KeyProbe& probe, const char* const (&keys)[KLXSortStruct::kKeys])
{
    for (int k = 0; k < KLXSortStruct::kKeys; ++k)
        if (int order = CompareKey(probe, k, keys[k]))
            return order;
    return 0;
}

int CompareToElement(const KeyProbe& probe, const std::uint8_t* element)
{
    const char* const keys[] = {KeyOf(element, 0), KeyOf(element, 1), KeyOf(element, 2), KeyOf(element, 3)};
    return CompareToKeys(probe, keys);
}

int Compare(const KLXSortStruct& a, const KLXSortStruct& b)
{
    const char* const keys[] = {b.key[0], b.key[1], b.key[2], b.key[3]};
    return CompareToKeys(KeyProbe(a), keys);
}

// The caller's element with every key ended inside its 32 bytes.
KLXSortStruct Terminated(KLXSortStruct e)
{
    e.EndKeys();
    return e;
}

void ReportDamagedData()
{
    IndexDiagnostic("INTERNAL_ERR", "damaged index-data in indexfile");
}

} // namespace

// ---- elements and sort order

void KLXSortOrder::Store(std::uint8_t* out) const
{
    for (int k = 0; k < 4; ++k) {
        PutI16(out + 2 * k, std::int16_t(field[k]));
        PutI16(out + 8 + 2 * k, std::int16_t(descending[k]));
    }
}

KLXSortOrder KLXSortOrder::Load(const std::uint8_t* in)
{
    KLXSortOrder order;
    for (int k = 0; k < 4; ++k) {
        order.field[k] = std::uint16_t(GetI16(in + 2 * k));
        order.descending[k] = std::uint16_t(GetI16(in + 8 + 2 * k));
    }
    return order;
}

void KLXSortStruct::SetKey(int k, std::string_view text)
{
    std::memset(key[k], 0, kKeySize);
    std::memcpy(key[k], text.data(), std::min(text.size(), std::size_t(kKeySize - 1)));
}

void KLXSortStruct::EndKeys()
{
    for (auto& k : key)
        k[kKeySize - 1] = 0;
}

void KLXSortStruct::Store(std::uint8_t* out) const
{
    std::memcpy(out, key, sizeof key);
    for (int k = 0; k < kKeys; ++k) {
        out[k * kKeySize + kKeySize - 1] = 0;  // a key has at most 31 characters
        PutI16(out + 128 + 2 * k, numeric[k]);
        PutI16(out + 136 + 2 * k, ascending[k]);
    }
    PutI32(out + kFilePosAt, filePos);
    out[kSelectedAt] = selected;
}

KLXSortStruct KLXSortStruct::Load(const std::uint8_t* in)
{
    KLXSortStruct e;
    std::memcpy(e.key, in, sizeof e.key);
    for (int k = 0; k < kKeys; ++k) {
        e.key[k][kKeySize - 1] = 0;  // a key has at most 31 characters
        e.numeric[k] = GetI16(in + 128 + 2 * k);
        e.ascending[k] = GetI16(in + 136 + 2 * k);
    }
    e.filePos = GetI32(in + kFilePosAt);
    e.selected = in[kSelectedAt];
    return e;
}

bool KeysEqual(const KLXSortStruct& a, const KLXSortStruct& b) { return Compare(Terminated(a), Terminated(b)) == 0; }
bool SortsAfter(const KLXSortStruct& a, const KLXSortStruct& b) { return Compare(Terminated(a), Terminated(b)) > 0; }
bool SortsBeforeOrEqual(const KLXSortStruct& a, const KLXSortStruct& b)
{
    return Compare(Terminated(a), Terminated(b)) <= 0;
}
int KeyOrder(const KLXSortStruct& a, const KLXSortStruct& b) { return Compare(a, b); }

KLXSortStruct MakeSortStruct(const KLXSortOrder& order, const KLXSortFieldSource& source)
{
    KLXSortStruct e;
    for (int k = 0; k < KLXSortStruct::kKeys; ++k) {
        e.ascending[k] = order.descending[k] == 0;
        // A field number outside the layouts (a damaged header) gives an empty key.
        if (order.field[k] >= kFields)
            continue;
        KLXSortField field = source(order.field[k]);
        const char* text = field.text ? field.text : "";
        const char* name = field.fileName ? field.fileName : "";
        switch (field.type) {
        case kText:
        case kList:
            e.SetKey(k, text);
            break;
        case kLogical:
        case kNumber:
            e.SetKey(k, text);
            e.numeric[k] = 1;
            break;
        case kDate:
            e.SetKey(k, std::to_string(TextToDate(text)));  // -1 when no date
            e.numeric[k] = 1;
            break;
        case kTextDocument:
        case kPicture:
            if (std::strlen(name) < std::size_t(KLXSortStruct::kKeySize))
                e.SetKey(k, name);
            break;
        default:
            break;
        }
    }
    return e;
}

// ---- the tree: opening and closing

SortIndex::BTREE(const char* path, std::int16_t mode) : BT_CACHE(kNodeSize, kInitialBudget, kGrowth)
{
    Open(path, mode);
}

SortIndex::~BTREE()
{
    if (bulk_)
        BulkFail();
    ReleasePath();
    BT_CACHE::Close();
}

bool SortIndex::Open(const char* path, std::int16_t mode)
{
    if (IsOpen())
        return BT_CACHE::Open(path, mode);  // refused and reported; the open tree stays as it is
    damaged_ = false;
    depth_ = 0;
    cursor_ = {};
    root_ = count_ = 0;
    if (!BT_CACHE::Open(path, mode))
        return false;
    GetUserValues(root_, count_);
    // An empty tree has no root; any other has a root inside the file.
    if (count_ < 0 || root_ < 0 || root_ > NodeCount() || (root_ == 0) != (count_ == 0))
        ReportDamage();
    return true;
}

bool SortIndex::Close()
{
    if (!IsOpen())
        return true;
    if (bulk_)
        BulkFail();  // the tree stays empty
    ReleasePath();
    cursor_ = {};
    SetUserValues(root_, count_);
    return BT_CACHE::Close();
}

void SortIndex::ReportDamage()
{
    ReportDamagedData();
    damaged_ = true;
}

// ---- nodes and the path

// The node n, checked: 1..64 elements (32..64 below the root); a leaf has
// only zero child entries, an inner node's children lie inside the file
// with counts of 0 or more; and its subtree holds the count its parent's
// entry (or the header) gives. A key text need not end inside its 32 bytes:
// it is read as its first 31 characters wherever it is read.
bool SortIndex::CheckNode(BtNode* node, std::int32_t expectedCount, bool isRoot)
{
    std::uint8_t* d = node->Data();
    int c = ElementCount(d);
    if (c < (isRoot ? 1 : kMinElements) || c > kMaxElements)
        return false;
    // Once checked, the tree's own changes keep the node and its entry in
    // the parent agreeing.
    if (node->checked)
        return true;
    bool leaf = IsLeaf(d);
    for (int j = 0; j <= c; ++j) {
        Child child = GetChild(d, j);
        if (leaf ? child.node != 0 || child.count != 0
                 : child.node < 1 || child.node > NodeCount() || child.count < 0)
            return false;
    }
    if (SubtreeCount(d) != expectedCount)
        return false;
    node->checked = true;
    return true;
}

BtNode* SortIndex::GetTreeNode(std::int32_t n, std::int32_t expectedCount, bool isRoot)
{
    BtNode* node = GetNode(n);
    if (!node) {
        // Out of the file, already on the path or unreadable: the index is unusable.
        damaged_ = true;
        return nullptr;
    }
    if (!CheckNode(node, expectedCount, isRoot)) {
        ReleaseNode(node, false);
        ReportDamage();
        return nullptr;
    }
    return node;
}

bool SortIndex::Push(BtNode* node, int index)
{
    if (depth_ == kMaxPath) {
        ReleaseNode(node, false);
        IndexDiagnostic("DEEP_ERR", "tree too deep");
        damaged_ = true;
        return false;
    }
    path_[depth_++] = {node, std::int16_t(index)};
    return true;
}

bool SortIndex::ReleasePath()
{
    bool released = true;
    while (depth_ > 0)
        released = ReleaseNode(Pop().node, false) && released;
    return released;
}

bool SortIndex::Fail()
{
    ReleasePath();
    CheckReturned();
    return false;
}

bool SortIndex::Finish()
{
    if (ReleasePath())
        return true;
    CheckReturned();
    return false;
}

bool SortIndex::StoreRootAndCount()
{
    return SetUserValues(root_, count_);
}

// ---- searching

namespace {

// The place of e in one node: in find mode the first element that does not
// sort before it, in insert mode the last element equal to it or else that
// first one; c when every element sorts before it.
int NodeSearch(const KeyProbe& e, const std::uint8_t* d, bool insert)
{
    int c = ElementCount(d);
    int last = c - 1;
    // The keys the first steps of the search compare and, above the
    // leaves, the child entries, fetched together rather than one after
    // the other.
    for (int i : {last, 0, last / 2, last / 4, 3 * last / 4, last / 8, 3 * last / 8, 5 * last / 8, 7 * last / 8})
        __builtin_prefetch(Element(d, i));
    if (!IsLeaf(d))
        for (int j = 0; j <= c; j += 8)
            __builtin_prefetch(d + kChildrenAt + j * kChildSize);
    if (CompareToElement(e, Element(d, last)) > 0)
        return c;
    int i = 0;
    if (CompareToElement(e, Element(d, 0)) <= 0) {
        if (!insert)
            return 0;
    } else {
        // Element lo sorts before e, element hi does not.
        int lo = 0, hi = last;
        while (hi - lo > 1) {
            int mid = (hi + lo) / 2;
            if (CompareToElement(e, Element(d, mid)) <= 0)
                hi = mid;
            else
                lo = mid;
        }
        i = hi;
    }
    if (insert)
        while (i < last && CompareToElement(e, Element(d, i + 1)) == 0)
            ++i;
    return i;
}

} // namespace

// From the root down. Find stops at the highest node holding an element with
// equal keys, at the leftmost such element there; insert goes on to the leaf
// place right of every element with equal keys. Found pushes that place.
SortIndex::Outcome SortIndex::Search(const KLXSortStruct& element, SearchMode mode)
{
    const KeyProbe e(element);
    BtNode* node = GetTreeNode(root_, count_, true);
    if (!node)
        return Outcome::Failed;
    for (;;) {
        const std::uint8_t* d = node->Data();
        int i = NodeSearch(e, d, mode == SearchMode::Insert);
        if (i < ElementCount(d) && CompareToElement(e, Element(d, i)) == 0) {
            if (mode == SearchMode::Find)
                return Push(node, i) ? Outcome::Found : Outcome::Failed;
            ++i;
        }
        if (IsLeaf(d)) {
            if (mode == SearchMode::Insert)
                return Push(node, i) ? Outcome::Found : Outcome::Failed;
            ReleaseNode(node, false);
            ReleasePath();
            return Outcome::Missing;
        }
        Child child = GetChild(d, i);
        if (!Push(node, i))
            return Outcome::Failed;
        node = GetTreeNode(child.node, child.count, false);
        if (!node)
            return Outcome::Failed;
    }
}

// Elements before the path's top: on every level those of the children left
// of the entry's index and the elements there; at an inner top also those
// of the child right before the element.
std::int32_t SortIndex::PathPosition() const
{
    std::int64_t position = 0;
    for (int k = 0; k < depth_; ++k) {
        const std::uint8_t* d = path_[k].node->Data();
        int i = path_[k].index;
        for (int j = 0; j < i; ++j)
            position += ChildCount(d, j);
        position += i;
        if (k == depth_ - 1 && !IsLeaf(d))
            position += ChildCount(d, i);
    }
    return std::int32_t(position);
}

// Pushes the path to the element at position p (0 <= p < count), following
// the subtree counts.
bool SortIndex::Locate(std::int32_t p)
{
    BtNode* node = GetTreeNode(root_, count_, true);
    if (!node)
        return false;
    for (;;) {
        const std::uint8_t* d = node->Data();
        int c = ElementCount(d);
        if (IsLeaf(d)) {
            if (p < c)
                return Push(node, p);
            break;
        }
        for (int k = 0; k <= c; k += 8)
            __builtin_prefetch(d + kChildrenAt + k * kChildSize);
        int j = 0;
        for (; j <= c; ++j) {
            std::int32_t inChild = ChildCount(d, j);
            if (p < inChild)
                break;
            p -= inChild;
            if (j == c)
                break;
            if (p == 0)
                return Push(node, j);
            p -= 1;
        }
        if (j > c || p >= ChildCount(d, j))
            break;
        Child child = GetChild(d, j);
        if (!Push(node, j))
            return false;
        node = GetTreeNode(child.node, child.count, false);
        if (!node)
            return false;
    }
    ReleaseNode(node, false);
    ReportDamage();
    return false;
}

bool SortIndex::LocateNear(std::int32_t p)
{
    const LeafCursor c = cursor_;
    if (c.node != 0 && p >= c.first && p - c.first < c.count) {
        BtNode* leaf = GetTreeNode(c.node, c.count, c.isRoot);
        if (!leaf)
            return false;
        if (IsLeaf(leaf->Data()))
            return Push(leaf, p - c.first);
        ReleaseNode(leaf, false);
        ReportDamage();
        return false;
    }
    cursor_ = {};
    if (!Locate(p))
        return false;
    const PathEntry& top = path_[depth_ - 1];
    if (IsLeaf(top.node->Data()))
        cursor_ = {top.node->Number(), p - top.index, ElementCount(top.node->Data()), depth_ == 1};
    return true;
}

// ---- operations

bool SortIndex::Insert(const KLXSortStruct& element, std::int32_t& position)
{
    if (!IsOpen() || damaged_ || bulk_)
        return false;
    cursor_ = {};
    const KLXSortStruct e = Terminated(element);
    std::int32_t at = 0;
    if (root_ != 0) {
        if (Search(e, SearchMode::Insert) != Outcome::Found)
            return Fail();
        at = PathPosition();
    }
    if (!InsertAtPath(e)) {
        damaged_ = true;  // nodes may be half-changed
        return Fail();
    }
    position = at;
    return true;
}

bool SortIndex::Find(const KLXSortStruct& key, KLXSortStruct& found, std::int32_t& position)
{
    if (!IsOpen() || root_ == 0)
        return false;
    switch (Search(Terminated(key), SearchMode::Find)) {
    case Outcome::Missing: return false;
    case Outcome::Failed: return Fail();
    case Outcome::Found: break;
    }
    const PathEntry& top = path_[depth_ - 1];
    found = KLXSortStruct::Load(Element(top.node->Data(), top.index));
    position = PathPosition();
    return Finish();
}

const SortIndex::PathEntry* SortIndex::PathTo(std::int32_t position)
{
    if (!IsOpen() || position < 0 || position >= count_)
        return nullptr;
    if (!LocateNear(position)) {
        Fail();
        return nullptr;
    }
    return &path_[depth_ - 1];
}

bool SortIndex::Read(std::int32_t position, KLXSortStruct& element)
{
    const PathEntry* top = PathTo(position);
    if (!top)
        return false;
    element = KLXSortStruct::Load(Element(top->node->Data(), top->index));
    return Finish();
}

bool SortIndex::ReadFilePos(std::int32_t position, std::int32_t& filePos)
{
    const PathEntry* top = PathTo(position);
    if (!top)
        return false;
    filePos = GetI32(Element(top->node->Data(), top->index) + kFilePosAt);
    return Finish();
}

bool SortIndex::Replace(std::int32_t position, const KLXSortStruct& element)
{
    const PathEntry* top = PathTo(position);
    if (!top)
        return false;
    element.Store(Element(top->node->Data(), top->index));
    MarkDirty(top->node);
    return Finish();
}

bool SortIndex::Remove(std::int32_t position, KLXSortStruct* removed)
{
    if (!IsOpen() || damaged_ || bulk_)
        return false;
    if (position == -1)
        position = count_ - 1;
    if (position < 0 || position >= count_)
        return false;
    cursor_ = {};
    if (!Locate(position))
        return Fail();
    if (removed) {
        const PathEntry& top = path_[depth_ - 1];
        *removed = KLXSortStruct::Load(Element(top.node->Data(), top.index));
    }
    if (!RemoveAtPath()) {
        damaged_ = true;  // nodes may be half-changed
        return Fail();
    }
    return true;
}

// ---- inserting

bool SortIndex::InsertAtPath(const KLXSortStruct& element)
{
    element.Store(upElement_);
    upChild_ = {};
    splitBelow_ = false;
    while (depth_ > 0) {
        auto [node, i] = Pop();
        std::uint8_t* d = node->Data();
        int c = ElementCount(d);
        // The child split below kept only what did not go up or right.
        if (splitBelow_)
            AddToChildCount(d, i, -upChild_.count);
        if (c < kMaxElements) {
            MoveElements(d, i, i + 1, c - i);
            MoveChildren(d, i + 1, i + 2, c - i);
            std::memcpy(Element(d, i), upElement_, kElementSize);
            SetChild(d, i + 1, upChild_);
            SetElementCount(d, c + 1);
            if (!ReleaseNode(node, true))
                return false;
            while (depth_ > 0) {
                auto [parent, j] = Pop();
                AddToChildCount(parent->Data(), j, 1);
                if (!ReleaseNode(parent, true))
                    return false;
            }
            ++count_;
            return StoreRootAndCount();
        }
        std::int32_t number = 0;
        BtNode* right = NewNode(number);
        if (!right) {
            ReleaseNode(node, false);
            return false;
        }
        SplitNode(node, i, right);
        bool released = ReleaseNode(node, true);
        if (!ReleaseNode(right, true) || !released)
            return false;
    }
    return NewRoot();
}

// A full node with the element going up put in at i: the first 32 elements
// stay, the 33rd goes up, the last 32 move to the new right node, whose
// entry goes up with it.
void SortIndex::SplitNode(BtNode* node, int i, BtNode* right)
{
    std::uint8_t* d = node->Data();
    std::uint8_t* r = right->Data();
    std::memcpy(wideElements_, Element(d, 0), std::size_t(i) * kElementSize);
    std::memcpy(wideElements_ + i * kElementSize, upElement_, kElementSize);
    std::memcpy(wideElements_ + (i + 1) * kElementSize, Element(d, i),
                std::size_t(kMaxElements - i) * kElementSize);
    for (int j = 0; j <= kMaxElements; ++j)
        wideChildren_[j <= i ? j : j + 1] = GetChild(d, j);
    wideChildren_[i + 1] = upChild_;

    constexpr int kHalf = kMaxElements / 2;
    std::memcpy(Element(d, 0), wideElements_, kHalf * kElementSize);
    for (int j = 0; j <= kMaxElements; ++j)
        SetChild(d, j, j <= kHalf ? wideChildren_[j] : Child{});
    SetElementCount(d, kHalf);

    std::memcpy(Element(r, 0), wideElements_ + (kHalf + 1) * kElementSize, kHalf * kElementSize);
    std::int64_t total = kHalf;
    for (int j = 0; j <= kHalf; ++j) {
        SetChild(r, j, wideChildren_[kHalf + 1 + j]);
        total += wideChildren_[kHalf + 1 + j].count;
    }
    SetElementCount(r, kHalf);

    std::memcpy(upElement_, wideElements_ + kHalf * kElementSize, kElementSize);
    upChild_ = {right->Number(), std::int32_t(total)};
    splitBelow_ = true;
}

// A new root over the old one split in two, or the first node of an empty tree.
bool SortIndex::NewRoot()
{
    std::int32_t number = 0;
    BtNode* node = NewNode(number);
    if (!node)
        return false;
    std::uint8_t* d = node->Data();
    SetElementCount(d, 1);
    std::memcpy(Element(d, 0), upElement_, kElementSize);
    SetChild(d, 0, splitBelow_ ? Child{root_, count_ - upChild_.count} : Child{});
    SetChild(d, 1, upChild_);
    root_ = number;
    ++count_;
    if (!ReleaseNode(node, true))
        return false;
    return StoreRootAndCount();
}

// ---- removing

// The path's top element goes: an inner node's element is first overwritten
// by its predecessor, the last element of the leaf below it, which goes
// instead. Until the end the entries on the path still count it.
bool SortIndex::RemoveAtPath()
{
    auto [node, i] = Pop();
    if (!IsLeaf(node->Data())) {
        std::uint8_t* inner = node->Data();
        path_[depth_++] = {node, i};
        Child child = GetChild(inner, i);
        BtNode* below = GetTreeNode(child.node, child.count, false);
        while (below && !IsLeaf(below->Data())) {
            int c = ElementCount(below->Data());
            Child last = GetChild(below->Data(), c);
            below = Push(below, c) ? GetTreeNode(last.node, last.count, false) : nullptr;
        }
        if (!below)
            return false;
        int last = ElementCount(below->Data()) - 1;
        std::memcpy(Element(inner, i), Element(below->Data(), last), kElementSize);
        node = below;
        i = std::int16_t(last);
    }
    std::uint8_t* d = node->Data();
    int c = ElementCount(d);
    MoveElements(d, i + 1, i, c - i - 1);
    SetElementCount(d, c - 1);

    while (ElementCount(node->Data()) < kMinElements) {
        if (depth_ == 0)
            return ShrinkRoot(node);
        bool balanced = false;
        if (!Rebalance(node, balanced))
            return false;
        if (balanced)
            break;
    }
    if (!ReleaseNode(node, true))
        return false;
    while (depth_ > 0) {
        auto [parent, j] = Pop();
        AddToChildCount(parent->Data(), j, -1);
        if (!ReleaseNode(parent, true))
            return false;
    }
    --count_;
    return StoreRootAndCount();
}

// The root after a removal: kept while it holds elements; an empty root
// gives way to its only child (or, for a leaf, to the empty tree).
bool SortIndex::ShrinkRoot(BtNode* root)
{
    const std::uint8_t* d = root->Data();
    if (ElementCount(d) > 0) {
        if (!ReleaseNode(root, true))
            return false;
        --count_;
        return StoreRootAndCount();
    }
    Child only = GetChild(d, 0);
    if (!FreeNode(root))
        return false;
    root_ = only.node;
    count_ = only.count;
    return StoreRootAndCount();
}

// node has fewer than 32 elements: a sibling with more than 32 lends one
// through the parent (balanced), else the pair merges into one node and the
// parent, which lost an element, becomes node.
bool SortIndex::Rebalance(BtNode*& node, bool& balanced)
{
    auto [parent, j] = Pop();
    std::uint8_t* p = parent->Data();
    int pc = ElementCount(p);
    bool fromRight = j < pc;
    int s = fromRight ? j + 1 : j - 1;
    Child entry = GetChild(p, s);
    BtNode* sibling = s >= 0 ? GetTreeNode(entry.node, entry.count, false) : nullptr;
    if (!sibling) {
        ReleaseNode(node, false);
        ReleaseNode(parent, false);
        return false;
    }
    std::uint8_t* d = node->Data();
    std::uint8_t* sd = sibling->Data();
    int nc = ElementCount(d);
    int sc = ElementCount(sd);

    if (sc > kMinElements) {
        if (fromRight) {
            std::memcpy(Element(d, nc), Element(p, j), kElementSize);
            Child moved = GetChild(sd, 0);
            SetChild(d, nc + 1, moved);
            std::memcpy(Element(p, j), Element(sd, 0), kElementSize);
            AddToChildCount(p, j, moved.count);
            AddToChildCount(p, j + 1, -(moved.count + 1));
            MoveElements(sd, 1, 0, sc - 1);
            MoveChildren(sd, 1, 0, sc);
        } else {
            MoveElements(d, 0, 1, nc);
            MoveChildren(d, 0, 1, nc + 1);
            std::memcpy(Element(d, 0), Element(p, j - 1), kElementSize);
            Child moved = GetChild(sd, sc);
            SetChild(d, 0, moved);
            std::memcpy(Element(p, j - 1), Element(sd, sc - 1), kElementSize);
            AddToChildCount(p, j - 1, -(moved.count + 1));
            AddToChildCount(p, j, moved.count);
        }
        SetChild(sd, sc, {});
        SetElementCount(sd, sc - 1);
        SetElementCount(d, nc + 1);
        bool released = ReleaseNode(node, true);
        released = ReleaseNode(sibling, true) && released;
        node = parent;
        balanced = true;
        return released;
    }

    BtNode* left = fromRight ? node : sibling;
    BtNode* right = fromRight ? sibling : node;
    int k = fromRight ? j : j - 1;
    std::uint8_t* ld = left->Data();
    std::uint8_t* rd = right->Data();
    int lc = ElementCount(ld);
    int rc = ElementCount(rd);
    // Siblings of unequal depth, or too many together: a damaged tree.
    if (lc + 1 + rc > kMaxElements || IsLeaf(ld) != IsLeaf(rd)) {
        ReleaseNode(node, false);
        ReleaseNode(sibling, false);
        ReleaseNode(parent, false);
        ReportDamage();
        return false;
    }
    std::memcpy(Element(ld, lc), Element(p, k), kElementSize);
    std::memcpy(Element(ld, lc + 1), Element(rd, 0), std::size_t(rc) * kElementSize);
    for (int t = 0; t <= rc; ++t)
        SetChild(ld, lc + 1 + t, GetChild(rd, t));
    SetElementCount(ld, lc + 1 + rc);
    AddToChildCount(p, k, ChildCount(p, k + 1));
    MoveElements(p, k + 1, k, pc - k - 1);
    MoveChildren(p, k + 2, k + 1, pc - k - 1);
    SetChild(p, pc, {});
    SetElementCount(p, pc - 1);
    bool freed = FreeNode(right);
    bool released = ReleaseNode(left, true);
    node = parent;
    return freed && released;
}

// ---- building in bulk

bool SortIndex::BeginBulk(int fill)
{
    if (!IsOpen() || damaged_ || bulk_ || root_ != 0 || fill < kMinElements || fill > kMaxElements)
        return false;
    cursor_ = {};
    bulk_ = true;
    bulkFill_ = fill;
    bulkLevels_.clear();
    bulkLevels_.reserve(kMaxPath);  // references into it outlive the adds above
    bulkLast_.reset();
    // The nodes are appended in key order and leave the cache so.
    BeginAppendGather();
    return true;
}

bool SortIndex::AppendInOrder(const KLXSortStruct& element)
{
    if (!bulk_)
        return false;
    const KLXSortStruct e = Terminated(element);
    // With e's flags, as an insertion would compare it.
    if (bulkLast_ && Compare(e, *bulkLast_) < 0) {
        IndexDiagnostic("ORDER_ERR", "element out of order in a bulk build");
        return BulkFail();
    }
    std::uint8_t stored[kElementSize];
    e.Store(stored);
    if (!BulkAdd(0, {}, stored))
        return BulkFail();
    bulkLast_ = e;
    return true;
}

// An element for a level, with (above the leaves) the child entry before
// it. A node that already holds fill elements is done: the entry is its
// last child, the element goes up once the node after it is done too.
bool SortIndex::BulkAdd(std::size_t level, ChildEntry left, const std::uint8_t* element)
{
    if (level == bulkLevels_.size()) {
        if (level == kMaxPath) {
            IndexDiagnostic("DEEP_ERR", "tree too deep");
            return false;
        }
        bulkLevels_.emplace_back();
    }
    BulkLevel& lv = bulkLevels_[level];
    const bool inner = level > 0;
    if (lv.node && ElementCount(lv.node->Data()) == bulkFill_) {
        if (inner)
            SetChild(lv.node->Data(), bulkFill_, left);
        const ChildEntry done{lv.node->Number(), lv.count + left.count};
        BtNode* node = lv.node;
        lv.node = nullptr;
        lv.count = 0;
        if (!ReleaseNode(node, true))
            return false;
        if (lv.previous.node != 0 && !BulkAdd(level + 1, lv.previous, lv.separator))
            return false;
        lv.previous = done;
        std::memcpy(lv.separator, element, kElementSize);
        return true;
    }
    if (!lv.node) {
        std::int32_t number = 0;
        lv.node = AppendNode(number);
        if (!lv.node)
            return false;
    }
    std::uint8_t* d = lv.node->Data();
    const int c = ElementCount(d);
    if (inner)
        SetChild(d, c, left);
    std::memcpy(Element(d, c), element, kElementSize);
    SetElementCount(d, c + 1);
    lv.count += left.count + 1;
    return true;
}

bool SortIndex::EndBulk()
{
    if (!bulk_)
        return false;
    if (!EndAppendGather())
        return BulkFail();
    ChildEntry last{};
    for (std::size_t level = 0; level < bulkLevels_.size(); ++level)
        if (!BulkFinishLevel(level, last))
            return BulkFail();
    bulk_ = false;
    bulkLevels_.clear();
    bulkLast_.reset();
    root_ = last.node;
    count_ = last.count;
    return StoreRootAndCount();
}

// The right end of a level once every element is in: last (above the
// leaves the child entry after the level's last element) becomes the entry
// of the level's last node, for the level above or as the root.
bool SortIndex::BulkFinishLevel(std::size_t level, ChildEntry& last)
{
    BulkLevel& lv = bulkLevels_[level];
    const int c = lv.node ? ElementCount(lv.node->Data()) : 0;
    if (lv.previous.node != 0 && c < kMinElements)
        return BulkEvenOut(level, last);
    if (!lv.node) {
        last = {};  // no element at all: the empty tree
        return true;
    }
    if (level > 0)
        SetChild(lv.node->Data(), c, last);
    last = {lv.node->Number(), lv.count + last.count};
    BtNode* node = lv.node;
    lv.node = nullptr;
    if (!ReleaseNode(node, true))
        return false;
    return lv.previous.node == 0 || BulkAdd(level + 1, lv.previous, lv.separator);
}

// The level's last node is short of 32 elements: it and the node before
// it, with the separator between them, become one node when at most 64
// elements are there, else two that share them evenly (32 or more each).
bool SortIndex::BulkEvenOut(std::size_t level, ChildEntry& last)
{
    BulkLevel& lv = bulkLevels_[level];
    BtNode* left = GetTreeNode(lv.previous.node, lv.previous.count, false);
    if (!left)
        return false;
    std::uint8_t* ld = left->Data();
    const int lc = ElementCount(ld);
    const int rc = lv.node ? ElementCount(lv.node->Data()) : 0;
    const int total = lc + 1 + rc;
    std::vector<std::uint8_t> elements(std::size_t(total) * kElementSize);
    std::vector<ChildEntry> children(std::size_t(total) + 1);
    std::memcpy(elements.data(), Element(ld, 0), std::size_t(lc) * kElementSize);
    std::memcpy(&elements[std::size_t(lc) * kElementSize], lv.separator, kElementSize);
    for (int j = 0; j <= lc; ++j)
        children[std::size_t(j)] = GetChild(ld, j);
    if (lv.node) {
        const std::uint8_t* rd = lv.node->Data();
        std::memcpy(&elements[std::size_t(lc + 1) * kElementSize], Element(rd, 0), std::size_t(rc) * kElementSize);
        for (int j = 0; j < rc; ++j)
            children[std::size_t(lc + 1 + j)] = GetChild(rd, j);
    }
    children[std::size_t(total)] = level > 0 ? last : ChildEntry{};

    const int kept = total <= kMaxElements ? total : (total - 1) / 2;
    const auto fill = [&](std::uint8_t* d, int from, int n) {
        std::memset(d, 0, std::size_t(kNodeSize));
        SetElementCount(d, n);
        std::memcpy(Element(d, 0), &elements[std::size_t(from) * kElementSize], std::size_t(n) * kElementSize);
        std::int64_t count = n;
        for (int j = 0; j <= n; ++j) {
            SetChild(d, j, children[std::size_t(from + j)]);
            count += children[std::size_t(from + j)].count;
        }
        return std::int32_t(count);
    };
    const ChildEntry leftEntry{left->Number(), fill(ld, 0, kept)};
    if (kept == total) {
        last = leftEntry;
        bool freed = !lv.node || FreeNode(lv.node);
        lv.node = nullptr;
        return ReleaseNode(left, true) && freed;
    }
    if (!lv.node) {
        std::int32_t number = 0;
        lv.node = AppendNode(number);
        if (!lv.node) {
            ReleaseNode(left, false);
            return false;
        }
    }
    BtNode* right = lv.node;
    lv.node = nullptr;
    last = {right->Number(), fill(right->Data(), kept + 1, total - kept - 1)};
    bool released = ReleaseNode(left, true);
    released = ReleaseNode(right, true) && released;
    return released && BulkAdd(level + 1, leftEntry, &elements[std::size_t(kept) * kElementSize]);
}

// Gives back what the build holds; the index needs a rebuild.
bool SortIndex::BulkFail()
{
    for (BulkLevel& lv : bulkLevels_)
        if (lv.node)
            ReleaseNode(lv.node, false);
    bulkLevels_.clear();
    bulkLast_.reset();
    bulk_ = false;
    damaged_ = true;
    EndAppendGather();
    CheckReturned();
    return false;
}

// ---- checking the whole tree

bool SortIndex::CheckTree(std::string& why, const std::function<void(const KLXSortStruct&)>& visit,
                          bool checkOrder)
{
    if (!IsOpen()) {
        why = "index not open";
        return false;
    }
    if (root_ == 0) {
        if (count_ == 0)
            return true;
        why = "no root but " + std::to_string(count_) + " elements";
        return false;
    }
    TreeWalk walk{why, visit, checkOrder, -1, {}, {}};
    return CheckSubtree(walk, root_, count_, 0);
}

bool SortIndex::CheckSubtree(TreeWalk& walk, std::int32_t n, std::int32_t expected, int depth)
{
    std::string where = "node " + std::to_string(n) + ": ";
    if (depth >= kMaxPath || !walk.seen.insert(n).second) {
        walk.why = where + "reached twice or too deep";
        return false;
    }
    BtNode* node = GetNode(n);
    if (!node) {
        walk.why = where + "not readable";
        return false;
    }
    std::vector<std::uint8_t> d(node->Data(), node->Data() + kNodeSize);
    ReleaseNode(node, false);

    int c = ElementCount(d.data());
    if (c < (depth == 0 ? 1 : kMinElements) || c > kMaxElements) {
        walk.why = where + std::to_string(c) + " elements";
        return false;
    }
    bool leaf = IsLeaf(d.data());
    if (leaf) {
        if (walk.leafDepth < 0)
            walk.leafDepth = depth;
        if (walk.leafDepth != depth) {
            walk.why = where + "leaf at another depth";
            return false;
        }
    }
    std::int64_t total = c;
    for (int j = 0; j <= c; ++j) {
        Child child = GetChild(d.data(), j);
        if (leaf && (child.node != 0 || child.count != 0)) {
            walk.why = where + "leaf with a child";
            return false;
        }
        if (!leaf) {
            if (child.node <= 0) {
                walk.why = where + "no node in child entry " + std::to_string(j);
                return false;
            }
            if (!CheckSubtree(walk, child.node, child.count, depth + 1))
                return false;
            total += child.count;
        }
        if (j == c)
            break;
        if (!walk.checkOrder && !walk.visit)
            continue;
        KLXSortStruct e = KLXSortStruct::Load(Element(d.data(), j));
        if (walk.checkOrder) {
            if (walk.previous && Compare(*walk.previous, e) > 0) {
                walk.why = where + "element " + std::to_string(j) + " out of order";
                return false;
            }
            walk.previous = e;
        }
        if (walk.visit)
            walk.visit(e);
    }
    if (total != expected) {
        walk.why = where + "holds " + std::to_string(total) + ", its entry counts " + std::to_string(expected);
        return false;
    }
    return true;
}
