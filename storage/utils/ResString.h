// The program's texts by id. They are typed once, in the .def files of the
// string table; the Win32 programs load them from their STRINGTABLE, the
// portable build from the compiled table.
#pragma once

#include "support/string.h"

#include <cstddef>
#include <cstdint>
#include <span>

// A text of the string table holds at most this many characters.
constexpr std::size_t MaxResStringLength = 255;

// out becomes the text with that id, empty when there is none; gives out.
string& LoadResString(string& out, std::uint16_t id);
string LoadResString(std::uint16_t id);

// The compiled table, ordered by id.
struct StringTableEntry {
    std::uint16_t id;
    const char* text;
};
std::span<const StringTableEntry> CompiledStringTable();
// The compiled text with that id, or null.
const char* FindCompiledString(std::uint16_t id);
