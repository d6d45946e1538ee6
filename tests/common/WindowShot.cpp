/*
 * Copies a window's pixels into a memory bitmap, reads them back as 32-bit rows and repacks them
 * into the RGB bytes that SaveShot writes as a PNG below KX_SHOTS. A window without a rectangle or
 * area, an incomplete read of the bitmap and a failed write all end in an empty path.
 */
#include "common/WindowShot.h"
#include "common/PngWriter.h"

#include <filesystem>
#include <vector>

std::string SaveWindowShot(HWND window, const std::string& name)
{
    RECT box;
    if (!GetWindowRect(window, &box))
        return {};
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (width <= 0 || height <= 0)
        return {};

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The screen shows the frame as drawn; PrintWindow serves hidden windows.
    if (!IsWindowVisible(window) || !BitBlt(memory, 0, 0, width, height, screen, box.left, box.top, SRCCOPY))
        PrintWindow(window, memory, 0);
    // GetDIBits wants a bitmap that is selected into no device context, so it is taken out before
    // the read.
    SelectObject(memory, old);

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Rows of 32-bit pixels are a multiple of four bytes at any width, so no padding has to be
    // counted.
    std::vector<uint8_t> bgra(size_t(width) * height * 4);
    const int rows = GetDIBits(memory, bitmap, 0, height, bgra.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (rows != height)
        return {};

    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
        // GDI keeps blue first: the bytes 10 20 30 become 30 20 10, and the fourth is dropped.
        rgb[i * 3 + 0] = bgra[i * 4 + 2];
        rgb[i * 3 + 1] = bgra[i * 4 + 1];
        rgb[i * 3 + 2] = bgra[i * 4 + 0];
    }
    return SaveShot(name, width, height, rgb);
}

std::string SaveShot(const std::string& name, int width, int height, const std::vector<uint8_t>& rgb)
{
    const std::filesystem::path dir = KX_SHOTS;
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    const std::string path = (dir / (name + ".png")).string();
    return WritePng(path, width, height, rgb) ? path : std::string();
}
