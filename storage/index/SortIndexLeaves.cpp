// Walks over the sort index in element order that read or set only the file
// position and selection mark of each element, every node fetched once.
#include "storage/index/SortIndex.h"

#include "support/ByteOrder.h"

using SortIndex = BTREE<KLXSortStruct>;

namespace {

// Within a node: the element count, the elements from byte 2, the child
// entries from byte 9538 (see the node layout in SortIndex.h).
constexpr int kElementsAt = 2;
constexpr int kChildrenAt = kElementsAt + SortIndex::kMaxElements * KLXSortStruct::kStoredSize;
constexpr int kChildSize = 8;
// Within an element.
constexpr int kFilePosAt = 144;
constexpr int kSelectedAt = 148;

std::uint8_t* ElementIn(std::uint8_t* d, int i) { return d + kElementsAt + i * KLXSortStruct::kStoredSize; }

SortIndex::ChildEntry ChildIn(const std::uint8_t* d, int j)
{
    const std::uint8_t* p = d + kChildrenAt + j * kChildSize;
    return {GetI32(p), GetI32(p + 4)};
}

} // namespace

// The path holds the nodes from the root down to the one being walked, each
// with its step: 2j goes into child j next, 2j + 1 visits element j next.
// A leaf's elements are visited at once.
bool SortIndex::VisitInOrder(const ElementVisit& visit, const RangeTest& wanted)
{
    if (!IsOpen())
        return false;
    if (root_ == 0)
        return true;
    ReleasePath();
    BtNode* node = GetTreeNode(root_, count_, true);
    if (!node || !Push(node, 0))
        return Fail();
    std::int32_t position = 0;
    while (depth_ > 0) {
        PathEntry& top = path_[depth_ - 1];
        std::uint8_t* d = top.node->Data();
        const int c = GetI16(d);
        if (ChildIn(d, 0).node == 0) {
            bool changed = false;
            for (int i = 0; i < c; ++i)
                changed = visit(ElementIn(d, i), position + i) || changed;
            position += c;
            if (changed)
                MarkDirty(top.node);
            if (!ReleaseNode(Pop().node, false))
                return Fail();
            continue;
        }
        const int step = top.index++;
        if (step == 2 * c + 1) {
            --top.index;
            if (!ReleaseNode(Pop().node, false))
                return Fail();
            continue;
        }
        if (step % 2 == 1) {
            if (visit(ElementIn(d, step / 2), position))
                MarkDirty(top.node);
            ++position;
            continue;
        }
        const ChildEntry child = ChildIn(d, step / 2);
        if (!wanted(position, child.count)) {
            position += child.count;
            continue;
        }
        node = GetTreeNode(child.node, child.count, false);
        if (!node || !Push(node, 0))
            return Fail();
    }
    return true;
}

bool SortIndex::ReadPlaces(const PlaceVisit& visit)
{
    return VisitInOrder(
        [&visit](std::uint8_t* element, std::int32_t position) {
            visit(position, GetI32(element + kFilePosAt), element[kSelectedAt]);
            return false;
        },
        [](std::int32_t, std::int32_t) { return true; });
}

bool SortIndex::SetMarksInOrder(const std::vector<KLXMarkChange>& changes)
{
    for (std::size_t k = 0; k < changes.size(); ++k)
        if (changes[k].position < 0 || changes[k].position >= count_ ||
            (k > 0 && changes[k].position <= changes[k - 1].position))
            return false;
    std::size_t next = 0;
    return VisitInOrder(
        [&](std::uint8_t* element, std::int32_t position) {
            if (next == changes.size() || changes[next].position != position)
                return false;
            const std::uint8_t mark = changes[next++].mark;
            if (element[kSelectedAt] == mark)
                return false;
            element[kSelectedAt] = mark;
            return true;
        },
        [&](std::int32_t first, std::int32_t count) {
            return next < changes.size() && changes[next].position < std::int64_t(first) + count;
        });
}

std::size_t SortIndex::MovePlacesInOrder(const std::vector<KLXPlaceChange>& changes,
                                         const std::function<bool(std::size_t k)>& take)
{
    for (std::size_t k = 0; k < changes.size(); ++k)
        if (changes[k].position < 0 || changes[k].position >= count_ ||
            (k > 0 && changes[k].position <= changes[k - 1].position))
            return 0;
    std::size_t done = 0;
    bool ended = false;
    VisitInOrder(
        [&](std::uint8_t* element, std::int32_t position) {
            if (ended || done == changes.size() || changes[done].position != position)
                return false;
            const KLXPlaceChange& change = changes[done];
            if (GetI32(element + kFilePosAt) != change.old || !take(done)) {
                ended = true;
                return false;
            }
            KLXSortStruct moved = KLXSortStruct::Load(element);
            moved.filePos = change.offset;
            moved.Store(element);
            ++done;
            return true;
        },
        [&](std::int32_t first, std::int32_t count) {
            return !ended && done < changes.size() && changes[done].position < std::int64_t(first) + count;
        });
    return done;
}
