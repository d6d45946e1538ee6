// The scratch directory of a benchmark.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

// A directory of the system's temporary one that takes the benchmark's files
// and the documents' work copies while it lives, removed with everything in
// it afterwards. One per process, so that benchmarks running side by side
// do not remove each other's files.
struct TBenchDirectory {
    explicit TBenchDirectory(const char* name)
        : path(std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path);
        setenv("TMPDIR", path.string().c_str(), 1);
    }
    ~TBenchDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    const std::filesystem::path path;
};
