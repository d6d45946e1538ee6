// Sorting a million file offsets or index positions: three passes of 11
// bits each over them take a fraction of a sort by comparisons.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

// Sorts items by key(item), a 32-bit unsigned number, keeping the order of
// items with equal keys. Without room for a second list, a stable sort by
// comparisons.
template <class T, class Key>
void SortByKey(std::vector<T>& items, Key key)
{
    constexpr int Bits = 11;
    constexpr std::size_t Buckets = std::size_t(1) << Bits;
    std::vector<T> other;
    try {
        other.resize(items.size());
    } catch (const std::bad_alloc&) {
        std::stable_sort(items.begin(), items.end(),
                         [&key](const T& a, const T& b) { return std::uint32_t(key(a)) < std::uint32_t(key(b)); });
        return;
    }
    for (int shift = 0; shift < 32; shift += Bits) {
        const auto digit = [&key, shift](const T& item) { return std::uint32_t(key(item)) >> shift & (Buckets - 1); };
        std::size_t start[Buckets + 1] = {};
        for (const T& item : items)
            ++start[digit(item) + 1];
        for (std::size_t d = 1; d <= Buckets; ++d)
            start[d] += start[d - 1];
        for (const T& item : items)
            other[start[digit(item)]++] = item;
        items.swap(other);
    }
}
