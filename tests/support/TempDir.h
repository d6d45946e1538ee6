// A fresh directory for one test's files, removed with everything in it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class TempDir {
public:
    TempDir()
    {
        // A random name: test programs that run at the same time never share one.
        std::random_device seed;
        path_ = std::filesystem::temp_directory_path() / ("kx_test_" + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ignored;
        // A test may have taken the write permission away.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The full path of name in the directory (the directory itself for
    // none), with the system's separators.
    std::string Path(const std::string& name = "") const { return (name.empty() ? path_ : path_ / name).string(); }
    std::string File(const char* name) const { return Path(name); }
    // The directory with a trailing separator.
    std::string Prefix() const { return (path_ / "").string(); }

    // Writes the bytes as the file name; gives its path.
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
    std::filesystem::path path_;
};
