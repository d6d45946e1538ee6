// The texts of tests/fixtures/storage/strings/test.def, byte for byte in
// Windows-1252, and the table the build makes of that file.
#pragma once

#include "storage/utils/ResString.h"

#include <string>

struct FixtureString {
    std::uint16_t id;
    std::string bytes;
    std::wstring unicode;  // what the bytes mean in code page 1252
};

inline const FixtureString fixtureStrings[] = {
    {65000, "Gr\xF6\xDF" "e \xE4ndern: \xC4\xD6\xDC \xE4\xF6\xFC \xDF",
     L"Gr\u00F6\u00DFe \u00E4ndern: \u00C4\u00D6\u00DC \u00E4\u00F6\u00FC \u00DF"},
    {65001, "Zeile 1\nZeile 2", L"Zeile 1\nZeile 2"},
    {65002, "\"zitiert\"; [Klammer] \\ Tab\tEnde", L"\"zitiert\"; [Klammer] \\ Tab\tEnde"},
    {65003, "\x80 \x84\x93\x94 \xA7 \xB0 \xE9\xFF", L"\u20AC \u201E\u201C\u201D \u00A7 \u00B0 \u00E9\u00FF"},
    {65004, std::string(254, 'L') + "\xE4", std::wstring(254, L'L') + L"\u00E4"},
};

inline constexpr StringTableEntry fixtureTable[] = {
#define KX_STRING(id, text) {id, text},
#include "kx_test_strings.inc"
#undef KX_STRING
};
