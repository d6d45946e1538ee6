// GIF files; every picture read is written by the GIF writer and must read
// back to the same bitmap (up to a million pixels, which the reader's pixel
// buffer of one byte per pixel takes within the fuzzing size limit).
#include <cstring>

#include "FuzzReader.h"
#include "image/Gif.h"

static void WriteAndReadBack(const DibBlock& block)
{
    DibBlock copy = DuplicateGlobal(block);
    TDib dib(std::move(copy));
    if (int64_t(dib.Width()) * dib.Height() > 1000000)
        return;
    const std::string path = "/tmp/kx-fuzz-" + std::to_string(getpid()) + "-back.gif";
    {
        TFile file(path.c_str(), TFile::Create);
        TGIF writer;
        GifFrameInfo frame;
        if (writer.WriteHeader(file, dib.Width(), dib.Height(), dib.BitsPerPixel(), dib) != ImageOk ||
            writer.WriteImage(file, frame, dib) != ImageOk || writer.WriteTrailer(file) != ImageOk)
            __builtin_trap();
    }
    TGIF reader;
    if (reader.LoadFile(path.c_str()) != ImageOk)
        __builtin_trap();
    const DibBlock& back = reader.Dib();
    if (back.Size() != block.Size() || std::memcmp(back.Data(), block.Data(), block.Size()) != 0)
        __builtin_trap();
    std::remove(path.c_str());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReader<TGIF>(data, size, "f.gif", nullptr,
                     {ImageNoMemory, ImageNotThisFormat, ImageBadSize, ImageReadError, ImageUnsupportedEncoding,
                      ImageNotFound, ImageBadData, ImageOutsideScreen, ImageNoImage},
                     WriteAndReadBack);
    return 0;
}
