// Walks over the sort index in element order that read or set only the file
// position and selection mark of each element, every node fetched once.
#include "storage/index/SortIndex.h"

#include "storage/index/SortIndexNode.h"
#include "support/ByteOrder.h"

#include <cstddef>
#include <vector>

using SortIndex = BTREE<KLXSortStruct>;
using namespace sort_index_node;

namespace {

// Whether the changes name places of a tree of count elements, each after
// the one before.
template <class Change>
bool InStrictOrder(const std::vector<Change>& changes, std::int32_t count)
{
    for (std::size_t k = 0; k < changes.size(); ++k)
        if (changes[k].position < 0 || changes[k].position >= count ||
            (k > 0 && changes[k].position <= changes[k - 1].position))
            return false;
    return true;
}

// A node's bytes from the first that change (from; -1 before any) up to
// the changed bytes at at, which the caller appends next: the bytes
// between stay as they are, and the whole span goes out as one piece.
void ExtendSpan(std::vector<std::uint8_t>& span, int& from, const std::uint8_t* d, int at)
{
    if (from < 0)
        from = at;
    else
        span.insert(span.end(), d + from + std::ptrdiff_t(span.size()), d + at);
}

} // namespace

// The path holds the nodes from the root down to the one being walked, each
// with its step: 2j goes into child j next, 2j + 1 visits element j next.
// A leaf's elements are visited at once.
bool SortIndex::VisitInOrder(const ElementsVisit& visit, const RangeTest& wanted)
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
        if (IsLeaf(d)) {
            if (!visit(top.node, 0, c, position))
                return Fail();
            position += c;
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
            if (!visit(top.node, step / 2, 1, position))
                return Fail();
            ++position;
            continue;
        }
        const ChildEntry child = GetChild(d, step / 2);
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
        [&visit](BtNode* node, int first, int count, std::int32_t position) {
            for (int i = 0; i < count; ++i) {
                const std::uint8_t* element = node->Data() + ElementAt(first + i);
                visit(position + i, GetI32(element + kFilePosAt), element[kSelectedAt]);
            }
            return true;
        },
        [](std::int32_t, std::int32_t) { return true; });
}

// Each mark that changes is put on its own: the marks of nodes close
// together in the file go out in one write (rule 9 of the node store),
// the bytes between as the file holds them; a mark left half-set is old or
// new, which is either mark.
bool SortIndex::SetMarksInOrder(const std::vector<KLXMarkChange>& changes)
{
    if (!InStrictOrder(changes, count_))
        return false;
    std::size_t next = 0;
    BeginGather();
    const bool walked = VisitInOrder(
        [&](BtNode* node, int first, int count, std::int32_t position) {
            const std::uint8_t* d = node->Data();
            for (; next < changes.size() && changes[next].position < std::int64_t(position) + count; ++next) {
                const int at = ElementAt(first + changes[next].position - position) + kSelectedAt;
                if (d[at] != changes[next].mark && !PutBytes(node, at, &changes[next].mark, 1))
                    return false;
            }
            return !GatherFull() || SendGathered() == Sent::Whole;
        },
        [&](std::int32_t first, std::int32_t count) {
            return next < changes.size() && changes[next].position < std::int64_t(first) + count;
        });
    return EndGather() == Sent::Whole && walked;
}

std::size_t SortIndex::MovePlacesInOrder(const std::vector<KLXPlaceChange>& changes,
                                         const std::function<bool(std::size_t k)>& take)
{
    if (!InStrictOrder(changes, count_))
        return 0;
    // Changes gathered (rule 9 of the node store) are made only once they
    // went out; a send that fails takes back what it wrote, and where it
    // cannot, the nodes it wrote may hold offsets of versions the caller
    // takes back: the index needs rebuilding.
    std::size_t done = 0;
    std::size_t sent = 0;
    bool ended = false;
    const auto send = [&](Sent result) {
        if (result == Sent::Whole) {
            sent = done;
            return true;
        }
        damaged_ = damaged_ || result == Sent::Part;
        done = sent;
        ended = true;
        return false;
    };
    std::vector<std::uint8_t> span;
    BeginGather();
    VisitInOrder(
        [&](BtNode* node, int first, int count, std::int32_t position) {
            // Once ended, the elements of the nodes on the path still come
            // by, past changes not made.
            if (ended)
                return true;
            const std::uint8_t* d = node->Data();
            const std::size_t start = done;
            int from = -1;
            span.clear();
            for (; done < changes.size() && changes[done].position < std::int64_t(position) + count; ++done) {
                const KLXPlaceChange& change = changes[done];
                const int at = ElementAt(first + change.position - position);
                if (GetI32(d + at + kFilePosAt) != change.old || !take(done)) {
                    ended = true;
                    break;
                }
                ExtendSpan(span, from, d, at);
                KLXSortStruct moved = KLXSortStruct::Load(d + at);
                moved.filePos = change.offset;
                span.resize(span.size() + KLXSortStruct::kStoredSize);
                moved.Store(span.data() + span.size() - KLXSortStruct::kStoredSize);
            }
            if (from >= 0 && !PutBytes(node, from, span.data(), int(span.size()))) {
                done = start;
                ended = true;
                return false;
            }
            return !GatherFull() || send(SendGathered());
        },
        [&](std::int32_t first, std::int32_t count) {
            return !ended && done < changes.size() && changes[done].position < std::int64_t(first) + count;
        });
    send(EndGather());
    return sent;
}
