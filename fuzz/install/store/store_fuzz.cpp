// The store reader on any bytes as INSTALL.DAT: it accepts the file whole
// or refuses it and keeps nothing, and what it accepts writes back into a
// file that reads as the same project.
#include "fuzz/FuzzScratch.h"
#include "install/store/ProjectStore.h"

#include <cstdint>
#include <cstdlib>

namespace {

const FuzzScratch& Scratch()
{
    static const FuzzScratch scratch("kx_fuzz_install_store");
    return scratch;
}

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1 << 20))
        return 0;
    Scratch().Write("INSTALL.DAT", data, size);
    TProjectStore store(Scratch().Path(""));
    if (store.LoadResult() != StoreResult::Ok) {
        Check(store.CategoryCount() == 0);
        return 0;
    }
    std::vector<std::uint8_t> written = WriteInstallDat(store);
    Scratch().Write("INSTALL.DAT", written.data(), written.size());
    TProjectStore reread(Scratch().Path(""));
    Check(reread.LoadResult() == StoreResult::Ok);
    Check(WriteInstallDat(reread) == written);
    return 0;
}
