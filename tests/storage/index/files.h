// Temporary index files and byte helpers for the sort index tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Little-endian values put into a byte image at an offset.
inline void Put16(Bytes& b, std::size_t at, int v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(unsigned(v) >> 8);
}

inline void Put32(Bytes& b, std::size_t at, std::int64_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(std::uint64_t(v) >> (8 * i));
}

inline std::int32_t Get32(const Bytes& b, std::size_t at)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= std::uint32_t(b[at + i]) << (8 * i);
    return std::int32_t(u);
}

inline int Get16(const Bytes& b, std::size_t at)
{
    return std::int16_t(std::uint16_t(b[at] | b[at + 1] << 8));
}

// A directory of its own for each test and process (other builds may run
// the same tests at the same time), removed afterwards.
class IndexFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A random part too: runs side by side never share a directory.
        std::string name = "kx_index_" + std::to_string(std::random_device()()) + "_" +
                           std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};
