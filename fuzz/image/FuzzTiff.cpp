// TIFF files.
#include "FuzzReader.h"
#include "image/Tiff.h"

// Loads the input once through TTIF; null options skip the second load, and a failure code not
// listed traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReader<TTIF>(data, size, "f.tif", nullptr,
                     {ImageNoMemory, ImageUnsupportedFeature, ImageNotThisFormat, ImageBadSize, ImageReadError,
                      ImageUnsupportedEncoding, ImageNotFound, ImageNoImage});
    return 0;
}
