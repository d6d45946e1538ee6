/*
 * Checks the PNG writer by having the convert program decode a picture and comparing the bytes,
 * and by offering it sizes it must refuse. On Windows a real window is shot through SaveWindowShot
 * instead of the decoding test.
 */
#include <gtest/gtest.h>
#include "common/PngWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#ifdef _WIN32
#include "common/WindowShot.h"
#endif

namespace fs = std::filesystem;

#ifndef _WIN32
// A well-known decoder reads back exactly the pixels written.
TEST(PngWriter, DecodesToTheSamePixels)
{
    const fs::path dir = fs::temp_directory_path() / "kx_png_test";
    fs::create_directories(dir);
    // 225000 bytes of RGB, while a stored deflate block holds at most 65535.
    const int width = 300, height = 250; // more than one stored block
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    // Pixel p gets 22p, 22p + 7 and 22p + 14 modulo 256, so swapped channels would show.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(i * 7 + i / 3);
    ASSERT_TRUE(WritePng((dir / "t.png").string(), width, height, rgb));

    const std::string command = "convert " + (dir / "t.png").string() + " -depth 8 rgb:" +
                                (dir / "t.rgb").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir / "t.rgb", std::ios::binary);
    std::vector<uint8_t> back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, rgb);
    fs::remove_all(dir);
}
#endif

TEST(PngWriter, RefusesPixelsThatDoNotFitTheSize)
{
    // Two by two pixels need 12 bytes; 11 is one short. In the next case the empty data matches
    // the width of 0, yet it is refused.
    EXPECT_FALSE(WritePng("never.png", 2, 2, std::vector<uint8_t>(11)));
    EXPECT_FALSE(WritePng("never.png", 0, 2, {}));
}

#ifdef _WIN32
TEST(WindowShot, SavesAShownWindow)
{
    HWND window = CreateWindowA("STATIC", "Bild", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 120,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    UpdateWindow(window);
    const std::string path = SaveWindowShot(window, "test_common_window");
    DestroyWindow(window);
    ASSERT_FALSE(path.empty());
    EXPECT_GT(fs::file_size(path), 200u * 120 * 3);
}
#endif
