// BMP and DIB files, through the loading entry's reader and through Load
// with every reader option.
#include <cstdint>
#include <cstdio>

#include "FuzzInput.h"
#include "image/Bmp.h"
#include "image/Dib.h"
#include "image/TDib.h"

// Each input is written to a scratch file and loaded by two fresh readers, once by path and once
// from an open TFile with options. Check passes over refusals and traps on a loaded bitmap that is
// unsound or whose header gives another image size.
static void Check(_TDIB& reader, ImageResult code)
{
    if (code != ImageOk)
        return;
    TDib dib(reader.TakeDib());
    if (!dib.IsOk() || dib.Info().sizeImage != dib.Block().Size())
        __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DibBlock::SetSizeLimit(16u << 20);
    std::string path = FuzzInputFile("bmp.bmp", data, size);
    {
        _TDIB reader;
        Check(reader, reader.LoadFile(path.c_str()));
    }
    {
        TFile file(path.c_str(), TFile::ReadOnly);
        _TDIB reader;
        Check(reader, reader.Load(file, "inv invb index=1"));
    }
    std::remove(path.c_str());
    return 0;
}
