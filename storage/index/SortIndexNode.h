// The bytes of one sort index node, for the code that reads and changes
// them in place (the offset tables are in SortIndex.h).
#pragma once

#include "storage/index/SortIndex.h"
#include "support/ByteOrder.h"

#include <cstdint>

namespace sort_index_node {

constexpr int kElementSize = KLXSortStruct::kStoredSize;
constexpr int kElementsAt = 2;
constexpr int kChildrenAt = kElementsAt + BTREE<KLXSortStruct>::kMaxElements * kElementSize;
constexpr int kChildSize = 8;
static_assert(kChildrenAt == 9538);
static_assert(kChildrenAt + (BTREE<KLXSortStruct>::kMaxElements + 1) * kChildSize ==
              BTREE<KLXSortStruct>::kNodeSize);
// Within an element.
constexpr int kFilePosAt = 144;
constexpr int kSelectedAt = 148;

// Where element i starts within the node.
constexpr int ElementAt(int i) { return kElementsAt + i * kElementSize; }

inline int ElementCount(const std::uint8_t* d) { return GetI16(d); }
inline std::uint8_t* Element(std::uint8_t* d, int i) { return d + ElementAt(i); }
inline const std::uint8_t* Element(const std::uint8_t* d, int i) { return d + ElementAt(i); }

inline BTREE<KLXSortStruct>::ChildEntry GetChild(const std::uint8_t* d, int j)
{
    const std::uint8_t* p = d + kChildrenAt + j * kChildSize;
    return {GetI32(p), GetI32(p + 4)};
}

inline bool IsLeaf(const std::uint8_t* d) { return GetChild(d, 0).node == 0; }

} // namespace sort_index_node
