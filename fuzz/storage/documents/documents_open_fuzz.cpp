// Opening a document on any bytes as its data file: the header, the
// conversion of older files, the index rebuild, then every record in index
// order, a save and a close. Nothing may crash, and a document that opened
// must save.
#include "fuzz/FuzzScratch.h"
#include "storage/documents/DataManager.h"
#include "storage/documents/DocumentHost.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// One scratch directory per process for the document's file set.
const FuzzScratch& TheScratch()
{
    static const FuzzScratch scratch("kx_fuzz_documents");
    return scratch;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256 * 1024)
        return 0;
    const std::string path = TheScratch().Path("Fuzz.KLX");
    for (const char* ext : {".KLI", ".DSK", ".CLC", ".RPT", ".PRN", ".CLP", ".FIL"}) {
        std::error_code ignored;
        std::filesystem::remove(TheScratch().Path((std::string("Fuzz") + ext).c_str()), ignored);
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   std::streamsize(size));
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    if (!manager.Open(nullptr))
        return 0;
    for (std::int32_t i = 0; i < manager.RecordCount(); ++i)
        manager.ReadRecord(i, false);
    if (!manager.Save())
        std::abort();
    return 0;
}
