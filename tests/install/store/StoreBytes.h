// Stored forms built by hand from the offset tables, for the store tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace store_bytes {

using Bytes = std::vector<std::uint8_t>;

inline void U16(Bytes& b, std::uint16_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

inline void U32(Bytes& b, std::uint32_t v)
{
    U16(b, std::uint16_t(v));
    U16(b, std::uint16_t(v >> 16));
}

// The text in a field of that width, zeros behind it.
inline void Text(Bytes& b, const std::string& text, std::size_t width)
{
    std::size_t at = b.size();
    b.resize(at + width, 0);
    std::memcpy(&b[at], text.data(), std::min(text.size(), width));
}

inline void Category(Bytes& b, const std::string& name, const std::string& path, const std::string& description,
                     std::uint16_t files)
{
    Text(b, name, 35);
    Text(b, path, 80);
    Text(b, description, 35);
    U16(b, files);
}

inline void File(Bytes& b, const std::string& path, std::uint16_t item, const std::string& title,
                 std::uint16_t ask, std::uint16_t compressed)
{
    Text(b, path, 80);
    U16(b, item);
    Text(b, title, 32);
    U16(b, ask);
    U16(b, compressed);
    b.resize(b.size() + 12, 0);
}

}  // namespace store_bytes
