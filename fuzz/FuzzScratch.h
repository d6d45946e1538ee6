// A scratch directory for one fuzz process, removed when it ends, and the
// input written to a file in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

class FuzzScratch {
public:
    // The process id keeps parallel runs apart: the name "x" in process 42 gives the directory
    // "x_42".
    explicit FuzzScratch(const char* name)
        : dir_(std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(dir_);
    }
    ~FuzzScratch() { std::filesystem::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }

    std::string Write(const char* name, const std::uint8_t* data, std::size_t size) const
    {
        std::string path = Path(name);
        // Truncating keeps the tail of a longer earlier input out of the file. The stream closes
        // on return, before the caller can open the path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        return path;
    }

    // A file that cannot be opened gives an empty vector, the same result as an empty file.
    std::vector<char> Read(const char* name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path dir_;
};
