// A file offered as a .HED document: the header against the file's size,
// then the start of the body.
#include "highedit/control/HedFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (CheckHedHeader(data, size, size) != HedCheck::Ok)
        return 0;
    // A document of ours fills the file exactly behind its header.
    if (size < HedHeaderSize)
        std::abort();
    StartsAsRtf(reinterpret_cast<const char*>(data + HedHeaderSize), size - HedHeaderSize);
    return 0;
}
