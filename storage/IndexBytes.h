// Little-endian values in the index file's byte images.
#pragma once

#include <cstdint>

namespace index_bytes {

inline void PutI16(std::uint8_t* p, std::int16_t v)
{
    // Shifted as unsigned, so that negative values keep their bit pattern: -2 is 0xFFFE, stored as
    // FE FF.
    auto u = static_cast<std::uint16_t>(v);
    p[0] = std::uint8_t(u);
    p[1] = std::uint8_t(u >> 8);
}

inline void PutI32(std::uint8_t* p, std::int32_t v)
{
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(u >> (8 * i));
}

inline std::int16_t GetI16(const std::uint8_t* p)
{
    // The bytes FE FF join to 0xFFFE, which the signed cast turns back into -2.
    return static_cast<std::int16_t>(std::uint16_t(p[0] | p[1] << 8));
}

inline std::int32_t GetI32(const std::uint8_t* p)
{
    std::uint32_t u = 0;
    // Widened before the shift: a byte promoted to int could run into the sign bit at 24.
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

} // namespace index_bytes
