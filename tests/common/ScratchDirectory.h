// A fresh scratch directory for a test, fuzz target or benchmark, with a
// "work" directory inside it that serves as the system's temporary
// directory while it lives (the documents' work copies land there).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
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
    explicit ScratchDirectory(const char* prefix = "kx_scratch_")
    {
        std::random_device seed;
        old_ = std::filesystem::temp_directory_path().string();
        dir_ = std::filesystem::temp_directory_path() / (prefix + std::to_string(seed()));
        std::filesystem::create_directories(dir_ / "work");
        SetTempDirectory((dir_ / "work").string());
    }
    ~ScratchDirectory()
    {
        SetTempDirectory(old_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // The files now in the work directory.
    std::vector<std::string> WorkFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "work"))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path dir_;
    std::string old_;
};

} // namespace kx_test
