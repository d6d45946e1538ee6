#pragma once
// The picture readers read files: each input is written to a scratch file
// of this process first.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

inline std::string FuzzInputFile(const char* name, const uint8_t* data, size_t size)
{
    std::string path = "/tmp/kx-fuzz-" + std::to_string(getpid()) + "-" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}
