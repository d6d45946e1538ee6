/*
 * Turns record numbers into indexes: 2 to 4 of 9 gives 1 to 3.
 */
#include "editor/LetterRange.h"

#include <algorithm>

TLetterRange LetterRange(unsigned from, unsigned to, std::uint32_t records)
{
    const std::uint32_t first = from > 1 ? from - 1 : 0;
    const std::uint32_t last = to > 1 ? std::min<std::uint32_t>(to - 1, records) : records;
    return {first, last};
}
