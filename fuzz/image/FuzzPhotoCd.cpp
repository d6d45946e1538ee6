// Photo CD image packs at the smallest and the largest resolution. The
// fields stand at fixed offsets far into the file: a short input becomes a
// pack with the signature, its first byte the orientation, and the input
// the pixels of the smallest resolution and the start of the largest; a
// longer input is the whole file.
#include <algorithm>
#include <vector>

#include "FuzzReader.h"
#include "image/PhotoCd.h"

template <int16_t At>
struct TPCDAt : TPCD {
    TPCDAt() : TPCD(At) {}
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr size_t Base16Start = 8192, BaseStart = 196608;
    std::vector<uint8_t> pack(data, data + size);
    if (size < 2048) {
        pack.assign(BaseStart + size, 0);
        std::copy_n("PCD_IPI", 7, pack.begin() + 2048);
        pack[194635] = size ? data[0] : 0;
        std::copy_n(data, size, pack.begin() + Base16Start);
        std::copy_n(data, size, pack.begin() + BaseStart);
    }
    const std::initializer_list<ImageResult> refusals = {ImageNoMemory, ImageNotThisFormat, ImageReadError,
                                                         ImageUnsupportedEncoding};
    FuzzReader<TPCDAt<0>>(pack.data(), pack.size(), "f0.pcd", nullptr, refusals);
    FuzzReader<TPCDAt<2>>(pack.data(), pack.size(), "f2.pcd", nullptr, refusals);
    return 0;
}
