// Which records of a form-letter run print: the print dialog's page range
// read as record numbers from 1. A bound of 1 or less counts as no bound.
#pragma once

#include <cstdint>

struct TLetterRange {
    std::uint32_t First; // record index from 0
    std::uint32_t Last;  // included; may equal the record count (no record there)
    bool Contains(std::uint32_t index) const { return index >= First && index <= Last; }
};

TLetterRange LetterRange(unsigned from, unsigned to, std::uint32_t records);
