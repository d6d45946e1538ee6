// The Win32 edge of the image library: the exported loading entry, the
// fixed palette as a window-system palette, packed bitmaps from device
// bitmaps, and drawing with a transparent colour.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "../BmpBuilder.h"
#include "../ImageTestUtil.h"
#include "image/Bmp.h"
#include "image/Dib.h"
#include "image/win32/GlobalDib.h"
#include "image/win32/OrthoPal.h"
#include "image/win32/PaintDib.h"

namespace {

using LoadEntry = HGLOBAL(WINAPI*)(LPSTR);

LoadEntry ExportedEntry(LPCSTR nameOrOrdinal)
{
    // GetModuleHandleA(nullptr) is the running program itself, so the entry has to be among the
    // exports of the test executable, not of a separate library.
    return reinterpret_cast<LoadEntry>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), nameOrOrdinal)));
}

// A 32-bit top-down DIB section to draw on, filled with one colour.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t* pixels = nullptr;
    int width, height;

    Canvas(int w, int h, uint32_t fill) : width(w), height(h)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        // A negative height makes the section top-down, so pixels[0] is the top left pixel. Rows
        // of 32-bit pixels need no padding, which is why the fill below can treat the bits as one
        // run of w * h values.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<uint32_t*>(bits);
        previous = SelectObject(dc, bitmap);
        for (int i = 0; i < w * h; ++i)
            pixels[i] = fill;
    }
    ~Canvas()
    {
        // GDI does not delete a bitmap that is still selected into a device context, so the old
        // one goes back in first, and the context goes last.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// The work bitmap's pixels as 0x00RRGGBB, top row first.
std::vector<uint32_t> FramePixels(HDC reference, HBITMAP work, int w, int h)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> px(size_t(w) * h);
    // GetDIBits requires that the bitmap is not selected into any device context, so this works on
    // the work bitmap just as long as PaintDib has deselected it before returning. The context
    // passed here merely serves as a reference.
    GetDIBits(reference, work, 0, UINT(h), px.data(), &info, DIB_RGB_COLORS);
    // The top byte of a 32-bit pixel carries no colour and may hold anything, so it is cleared to
    // let frames be compared as plain numbers.
    for (uint32_t& p : px)
        p &= 0xFFFFFF;
    return px;
}

} // namespace

TEST(ImageWin32, LoadingEntryIsExportedByNameAtOrdinalOne)
{
    LoadEntry byName = ExportedEntry("GETHANDLEFROMFILE");
    // MAKEINTRESOURCEA puts the ordinal into the low word of the pointer, which is how
    // GetProcAddress tells an ordinal from a name.
    LoadEntry byOrdinal = ExportedEntry(MAKEINTRESOURCEA(1));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName, byOrdinal);

    BmpBuilder b;
    b.width = 3;
    b.height = 2;
    // Three pixels of 3 bytes make 9, padded to a multiple of four gives 12 bytes a row, and two
    // rows give the 24 bytes counted below.
    b.pixels.assign(2 * 12, 0x5A);
    std::string path = ScratchPath("export.bmp");
    WriteFileBytes(path, b.Build());
    // The entry takes a writable LPSTR and turns the name into capitals in place, so it gets a
    // copy with its own terminator. The path stays as it was for the comparison further down.
    std::vector<char> name(path.begin(), path.end());
    name.push_back(0);
    HGLOBAL global = byName(name.data());
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(GlobalFlags(global) & GMEM_LOCKCOUNT, 0u) << "handed out unlocked";
    EXPECT_EQ(GlobalSize(global), 40u + 24u);
    const uint8_t* p = static_cast<const uint8_t*>(GlobalLock(global));
    ASSERT_NE(p, nullptr);
    DibInfoHeader h = DibInfoHeader::Read(p);
    EXPECT_EQ(h.width, 3);
    EXPECT_EQ(h.height, 2);
    // The size field counts the whole block, 40 bytes of header plus 24 of pixels, and not the
    // pixels alone.
    EXPECT_EQ(h.sizeImage, 64u);
    EXPECT_EQ(p[40], 0x5A);
    GlobalUnlock(global);
    EXPECT_EQ(GlobalFree(global), nullptr);
    EXPECT_EQ(std::string(name.data()), std::string(CharUpperA(path.data())));

    // A name that is refused is still turned into capitals, so this must be a writable array and
    // not a pointer to a literal.
    char jpg[] = "picture.jpg";
    EXPECT_EQ(byName(jpg), nullptr);
    EXPECT_STREQ(jpg, "PICTURE.JPG");
    EXPECT_EQ(byName(nullptr), nullptr);
    std::filesystem::remove(name.data());
}

TEST(ImageWin32, GlobalBlocksBothWays)
{
    EXPECT_EQ(GlobalFromDibBlock(DibBlock()), nullptr);
    EXPECT_FALSE(DibBlockFromGlobal(nullptr));
    // 70000 bytes is more than 16 bits can count, and the mark sits in the very last byte, so a
    // size cut to 16 bits or a short copy would lose it.
    DibBlock block = DibBlock::Allocate(70000, true);
    block.Data()[69999] = 7;
    HGLOBAL global = GlobalFromDibBlock(block);
    ASSERT_NE(global, nullptr);
    DibBlock back = DibBlockFromGlobal(global);
    // The global block is freed before the result is looked at, so the returned DibBlock has to
    // hold its own copy.
    GlobalFree(global);
    ASSERT_TRUE(back);
    // GlobalAlloc may round a size up, so the way back may yield more than was asked for, but not
    // less.
    ASSERT_GE(back.Size(), 70000u);
    EXPECT_EQ(back.Data()[69999], 7);
}

TEST(ImageWin32, OrthoPaletteHandle)
{
    TOrthoPal palette;
    ASSERT_NE(palette.GetHandle(), nullptr);
    PALETTEENTRY entries[256];
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
    // The expected values fit an index of three bits red, three green and two blue. 100 is 011 001
    // 00, so red is 3 * 255 / 7 = 109, green 255 / 7 = 36 and blue 0. 224 is 111 000 00, pure red.
    EXPECT_EQ(entries[100].peRed, 109);
    EXPECT_EQ(entries[100].peGreen, 36);
    EXPECT_EQ(entries[100].peBlue, 0);
    EXPECT_EQ(entries[255].peRed, 255);
    PaletteTable table = PaletteTableFromHandle(palette);
    EXPECT_EQ(table.count, 256u);
    EXPECT_EQ(table.entries[224], (RgbColour{255, 0, 0}));
}

TEST(ImageWin32, PackedBitmapFromMonochromeBitmap)
{
    // 16 x 2, rows of 2 bytes (device bitmaps pad rows to 16 bits).
    const uint8_t rows[] = {0xF0, 0x0F, 0xAA, 0x55};
    HBITMAP bitmap = CreateBitmap(16, 2, 1, 1, rows);
    ASSERT_NE(bitmap, nullptr);
    _TDIB dib(bitmap, nullptr);
    // The device bitmap goes away before the checks, so the packed bitmap must not depend on it
    // any more.
    DeleteObject(bitmap);
    ASSERT_TRUE(dib.Dib());
    TDib view = TDib::Borrow(const_cast<DibBlock&>(dib.Dib()));
    ASSERT_TRUE(view.IsOk());
    EXPECT_EQ(view.BitsPerPixel(), 1);
    EXPECT_EQ(view.NumColors(), 2u);
    EXPECT_EQ(view.Info().sizeImage, dib.Dib().Size());
    // 2953 pixels per metre is 75 dots per inch: 75 / 0.0254 = 2952.8, rounded.
    EXPECT_EQ(view.Info().xPelsPerMeter, 2953);
    EXPECT_EQ(view.GetColor(0), (RgbQuad{0, 0, 0, 0}));
    EXPECT_EQ(view.GetColor(1), (RgbQuad{255, 255, 255, 0}));
    // The top row of the device bitmap is the last row in memory.
    EXPECT_EQ(view.Bits()[4], 0xF0);
    EXPECT_EQ(view.Bits()[5], 0x0F);
    EXPECT_EQ(view.Bits()[0], 0xAA);
}

TEST(ImageWin32, DrawingWithATransparentColour)
{
    // A 4 x 2 picture of 8 bits: index 1 (pure green) is transparent.
    _TDIB source(4, 2, 8);
    DibBlock block = source.TakeDib();
    TDib dib(std::move(block));
    ASSERT_TRUE(dib.IsOk());
    dib.SetColor(1, {0, 255, 0, 0});
    dib.SetColor(2, {255, 0, 0, 0});   // pure blue
    // Four pixels of one byte fill a row exactly, so there is no padding. The first four values
    // are the bottom row, the last four the top one.
    const uint8_t px[8] = {1, 2, 1, 2, 2, 2, 1, 1};
    std::memcpy(dib.Bits(), px, 4);
    std::memcpy(dib.Bits() + 4, px + 4, 4);
    std::vector<uint8_t> before(dib.Block().Data(), dib.Block().Data() + dib.Block().Size());

    Canvas canvas(4, 2, 0x00C08040);
    HBITMAP work = nullptr, kept = nullptr;
    std::vector<uint32_t> frames[2];
    // The first pass starts without a work bitmap and the second is handed the one the first left
    // behind. Both must give the same picture, so nothing of the first drawing may show through in
    // the second.
    for (auto& frame : frames) {
        PaintDib(canvas.dc, SIZE{4, 2}, SIZE{4, 2}, POINT{0, 0}, POINT{0, 0}, RGB(0, 255, 0), false, true, work, kept, dib);
        ASSERT_NE(work, nullptr);
        frame = FramePixels(canvas.dc, work, 4, 2);
    }
    EXPECT_EQ(frames[0], frames[1]);
    // Top row (memory row 1) is 2 2 1 1: blue, blue, background, background.
    const std::vector<uint32_t> expected = {0x0000FF, 0x0000FF, 0xC08040, 0xC08040,
                                            0xC08040, 0x0000FF, 0xC08040, 0x0000FF};
    EXPECT_EQ(frames[0], expected);
    EXPECT_EQ(std::vector<uint8_t>(dib.Block().Data(), dib.Block().Data() + dib.Block().Size()), before)
        << "the colour table is as before";

    // Without the transparent flag the colour is drawn as it is.
    PaintDib(canvas.dc, SIZE{4, 2}, SIZE{4, 2}, POINT{0, 0}, POINT{0, 0}, RGB(0, 255, 0), false, false, work, kept, dib);
    const std::vector<uint32_t> plain = {0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00,
                                         0x00FF00, 0x0000FF, 0x00FF00, 0x0000FF};
    EXPECT_EQ(FramePixels(canvas.dc, work, 4, 2), plain);
    // PaintDib hands the work bitmap out through its reference parameter and it lives on between
    // calls, so the caller deletes it.
    DeleteObject(work);
}
