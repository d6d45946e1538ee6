// The list-file reader on any bytes, as every list type. A list that reads
// must write back a file that reads again to the same list.
#include "fuzz/FuzzScratch.h"
#include "storage/lists/KLXMapFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The scratch object is made on the first call and kept for the process, so each run writes over
// the same files.
std::string ScratchPath(const char* name)
{
    static const FuzzScratch scratch("kx_fuzz_lists");
    return scratch.Path(name);
}

std::vector<char> Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input = ScratchPath("input.lst");
    const std::string copy = ScratchPath("copy.lst");
    {
        // The end of this block closes the stream, so all bytes have reached the file before the
        // list reader opens it.
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    for (std::int16_t type : {KLXListCalc, KLXListPrint, KLXListNone, KLXListExport, KLXListClipboard}) {
        TKLXMapFile list(input.c_str(), type);
        // Refusing the bytes is a valid outcome; the next type still gets its turn.
        if (!list.Read()) continue;
        TKLXMapFile written(copy.c_str(), type);
        for (int i = 0; i < list.Count(); ++i) {
            auto entry = std::make_unique<TKLXMap>(type);
            entry->CopyFrom(*list.Entry(i));
            written.Insert(std::move(entry));
        }
        written.CurrentIndex = list.CurrentIndex;
        written.Changed = 1;
        if (!written.Write()) std::abort();
        // Taken now, because the list read back below writes to this same path.
        std::vector<char> first = Contents(copy);
        TKLXMapFile again(copy.c_str(), type);
        if (!again.Read() || again.Count() != list.Count()) std::abort();
        again.Changed = 1;
        // The second write is held against the first and not against the input, which may hold
        // bytes that read but are written differently.
        if (!again.Write() || Contents(copy) != first) std::abort();
    }
    return 0;
}
