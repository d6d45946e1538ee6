// A fresh scratch directory for a test, fuzz target or benchmark, with a
// "work" directory inside it that serves as the system's temporary
// directory while it lives (the documents' work copies land there).
#pragma once

#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kx_test {

inline void SetTempDirectory(const std::string& dir)
{
#ifdef _WIN32
    _putenv_s("TMP", dir.c_str());
    _putenv_s("TEMP", dir.c_str());
#else
    setenv("TMPDIR", dir.c_str(), 1);
#endif
}

class ScratchDirectory {
public:
    ScratchDirectory() : old_(std::filesystem::temp_directory_path().string())
    {
        std::filesystem::create_directories(dir_.Path("work"));
        SetTempDirectory(dir_.Path("work"));
    }
    ~ScratchDirectory() { SetTempDirectory(old_); }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string Path(const std::string& name) const { return dir_.Path(name); }
    // The files now in the work directory.
    std::vector<std::string> WorkFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.Path("work")))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    // Made before the temporary directory moves into it, removed after it moved back.
    TempDir dir_;
    std::string old_;
};

} // namespace kx_test
