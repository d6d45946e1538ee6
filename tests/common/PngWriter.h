// Writes 24-bit RGB pictures as PNG files, uncompressed: enough for
// screenshots that people look at, with no library behind it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// rgb holds height rows of width pixels, top row first, 3 bytes a pixel.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
