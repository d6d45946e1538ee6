// PCX files, plain and with the option that drops runs at line ends.
#include "FuzzReader.h"
#include "image/Pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReader<TPCX>(data, size, "f.pcx", "trunc",
                     {ImageNoMemory, ImageNotThisFormat, ImageBadSize, ImageReadError, ImageUnsupportedVersion,
                      ImageUnsupportedEncoding, ImageUnsupportedLayout, ImageUnsupportedCompression});
    return 0;
}
