// The mask file's records and the background file on any bytes: templates
// are read one after another until one is invalid; a template that reads
// writes back a current one of 39332 bytes. Then the same bytes as a
// background block.
#include "fuzz/FuzzScratch.h"
#include "storage/documents/Background.h"
#include "storage/documents/MaskInfo.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

std::string ScratchPath(const char* name)
{
    static const FuzzScratch scratch("kx_fuzz_mask");
    return scratch.Path(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 512 * 1024)
        return 0;
    const std::string input = ScratchPath("input.msk");
    const std::string output = ScratchPath("output.msk");
    std::ofstream(input, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                    std::streamsize(size));
    TFile in(input.c_str(), TFile::ReadOnly);
    for (int n = 0; n < 64; ++n) {
        TKLXMaskInfo mask;
        if (!mask.Read(in))
            break;
        TFile out(output.c_str(), TFile::Create);
        if (!mask.Write(out) || out.Length() != std::int64_t(TKLXMaskInfo::StoredSize))
            std::abort();
    }
    in.Seek(0);
    TBackground background;
    if (background.Read(in)) {
        TFile out(output.c_str(), TFile::Create);
        if (!background.Write(out))
            std::abort();
    }
    return 0;
}
