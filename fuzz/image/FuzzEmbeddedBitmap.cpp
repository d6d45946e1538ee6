// A run of embedded bitmaps as the data file holds them: each one read must
// be a packed bitmap, and must write back to the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "FuzzInput.h"
#include "image/EmbeddedBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DibBlock::SetSizeLimit(16u << 20);
    std::string path = FuzzInputFile("embedded.klx", data, size);
    std::string copyPath = path + ".copy";
    TFile file(path.c_str(), TFile::ReadOnly);
    for (int n = 0; n < 16; ++n) {
        DibBlock block = ReadEmbeddedBitmap(file);
        if (!block)
            break;
        TDib dib(std::move(block));
        if (!dib.IsOk())
            __builtin_trap();
        TFile out(copyPath.c_str(), TFile::Create);
        if (!WriteEmbeddedBitmap(out, &dib) || !out.Seek(0))
            __builtin_trap();
        DibBlock back = ReadEmbeddedBitmap(out);
        if (!back || back.Size() != dib.Block().Size()
            || std::memcmp(back.Data(), dib.Block().Data(), back.Size()) != 0)
            __builtin_trap();
    }
    file.Close();
    std::remove(path.c_str());
    std::remove(copyPath.c_str());
    return 0;
}
