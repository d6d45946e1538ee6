// A fuzzed index file given to the sort index: open, check, read, find,
// insert and remove, close and open again. Nothing may crash or reach
// outside a node.
//
// Input: byte 0 chooses the form. Even: the rest is the index file. Odd: the
// file is a valid index of 8 x byte 1 elements, damaged by the rest taken as
// patches of 5 bytes (u32 offset into the file, u8 value), so that the
// damage lands inside well-formed nodes. Bit 1 of byte 0 picks a cache
// budget of 0 (every node read anew) instead of the default.
#include "storage/index/SortIndex.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using SortIndex = BTREE<KLXSortStruct>;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMaxInput = 1 << 20;

std::string TempPath()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("fuzz_storage_index_" + std::to_string(::getpid()) + ".kli"))
            .string();
    return path;
}

void WriteFile(const Bytes& bytes)
{
    std::ofstream out(TempPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

KLXSortStruct Element(int i)
{
    KLXSortStruct e;
    e.SetKey(0, "key" + std::to_string(i % 97));
    e.SetKey(1, std::to_string(i % 13));
    e.numeric[1] = 1;
    e.ascending[1] = 0;
    e.filePos = i;
    return e;
}

// A valid index of n elements, built once per n.
const Bytes& ValidIndex(int n)
{
    static std::map<int, Bytes> built;
    auto it = built.find(n);
    if (it != built.end())
        return it->second;
    {
        SortIndex index(TempPath().c_str(), 2);
        std::int32_t pos = 0;
        for (int i = 0; i < n; ++i)
            index.Insert(Element(i * 7919), pos);
    }
    std::ifstream in(TempPath(), std::ios::binary);
    return built[n] = Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes PatchedIndex(const std::uint8_t* data, std::size_t size)
{
    Bytes file = ValidIndex(size > 1 ? data[1] * 8 : 0);
    for (std::size_t at = 2; at + 5 <= size; at += 5) {
        std::uint32_t offset = data[at] | data[at + 1] << 8 | data[at + 2] << 16 | std::uint32_t(data[at + 3]) << 24;
        file[offset % file.size()] = data[at + 4];
    }
    return file;
}

void Exercise(SortIndex& index)
{
    std::string why;
    // A tree whose shape holds must keep it through every change, unless a
    // change met damage and asked for a rebuild.
    bool wellFormed = index.CheckTree(why, {}, false);
    std::int64_t count = index.Count();  // from the file: may be anything
    KLXSortStruct e, found;
    std::int32_t pos = 0;
    std::int64_t step = count > 300 ? count / 300 : 1;
    for (std::int64_t p = 0; p < count; p += step)
        if (index.Read(std::int32_t(p), e))
            index.Find(e, found, pos);
    index.Replace(std::int32_t(count / 2), e);
    for (int i = 0; i < 80; ++i)
        index.Insert(Element(i * 31), pos);
    for (int i = 0; i < 80; ++i)
        index.Remove(i % 3 == 0 ? -1 : std::int32_t((i * 17) % (std::max<std::int64_t>(index.Count(), 0) + 1)), &e);
    if (!index.CheckReturned())
        std::abort();
    if (wellFormed && !index.NeedsRebuild() && !index.CheckTree(why, {}, false))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > kMaxInput)
        return 0;
    WriteFile(data[0] & 1 ? PatchedIndex(data, size) : Bytes(data + 1, data + size));
    std::int32_t budget = data[0] & 2 ? 0 : 200000;
    {
        SortIndex index(TempPath().c_str(), 0);
        if (index.IsOpen()) {
            index.SetBudget(budget);
            Exercise(index);
        }
    }
    {
        SortIndex again(TempPath().c_str(), 0);
        std::string why;
        if (again.IsOpen())
            again.CheckTree(why);
    }
    ClearIndexDiagnostics();
    return 0;
}
