// TGA files.
#include "FuzzReader.h"
#include "image/Tga.h"

// Loads the input through TTGA by path alone, trapping on codes outside the list,
// ImageNotThisFormat among them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReader<TTGA>(data, size, "f.tga", nullptr,
                     {ImageNoMemory, ImageBadSize, ImageReadError, ImageUnsupportedVersion, ImageUnsupportedEncoding,
                      ImageUnsupportedLayout});
    return 0;
}
