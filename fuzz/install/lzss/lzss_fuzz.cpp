// The expander on any bytes never reads or writes outside its ring and
// gives at most 18 bytes per two input bytes; the encoder's output of any
// bytes expands back to them.
#include "install/lzss/Lzss.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1 << 20))
        return 0;
    std::span<const std::uint8_t> input(data, size);
    std::vector<std::uint8_t> expanded = LzssDecodeBytes(input);
    if (expanded.size() > 9 * size)
        std::abort();
    std::vector<std::uint8_t> coded = LzssEncodeBytes(input);
    if (LzssDecodeBytes(coded) != std::vector<std::uint8_t>(input.begin(), input.end()))
        std::abort();
    return 0;
}
