// The bytes of a hand-over file as a test expects them, built item by item
// as the layout lists them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MergeBytes {
    std::string bytes;
    MergeBytes& U16(unsigned v) { bytes += char(v & 0xFF); bytes += char(v >> 8); return *this; }
    MergeBytes& U32(std::uint32_t v) { U16(v & 0xFFFF); return U16(v >> 16); }
    MergeBytes& Str(const std::string& s) { U16(unsigned(s.size())); bytes += s; return *this; }
    MergeBytes& Entry(const std::string& s, unsigned number) { Str(s); return U16(number); }
    // A record block of values for the fields 0, 1, 2, ...
    MergeBytes& Record(const std::vector<std::string>& values)
    {
        for (unsigned f = 0; f < values.size(); ++f)
            Entry(values[f], f);
        return *this;
    }
};
