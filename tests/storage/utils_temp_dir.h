// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include "support/string.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class TempDir {
public:
    TempDir()
    {
        std::random_device seed;
        dir_ = std::filesystem::temp_directory_path() / ("kx_utils_" + std::to_string(seed()));
        std::filesystem::create_directories(dir_);
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }

    // The full path of name in the directory, with the system's separators.
    std::string Path(const std::string& name = "") const { return (name.empty() ? dir_ : dir_ / name).string(); }
    // The directory with a trailing separator.
    std::string Prefix() const { return (dir_ / "").string(); }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    std::string Read(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path dir_;
};
