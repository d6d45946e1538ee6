#pragma once
// Device-independent bitmap files (.BMP, .DIB): OS/2 1.x, OS/2 2.0 and
// Windows 3.0 bitmaps and OS/2 bitmap arrays, plain or 8-bit/4-bit
// run-length encoded; and the writer of the embedded form
// (image/EmbeddedBitmap.h).
//
// Bitmap file header, 14 bytes:
//   0 type "BM" ("BA" at the start of a file: a bitmap array)
//   2 total size (kept, not used)   6, 8 reserved   10 pixel offset from the start of the file
// Bitmap-array element: 0 "BA", 2 header size, 6 next element (0 = last),
//   10 display width, 12 display height, 14 a bitmap file header and info header.
// Info header, after its 4-byte length:
//   length 12 (OS/2 1.x): u16 width, u16 height, planes, bit count;
//     colour table of 3-byte entries blue, green, red.
//   lengths 16..64 in steps of 4, and 42, 46: i32 width, i32 height,
//     planes, bit count, then what the length covers: compression (16),
//     image size (20), x and y resolution (24, 28), colours used (32),
//     important colours (36), OS/2 2.0 fields (40..63, ignored);
//     colour table of 4-byte entries blue, green, red, reserved.
#include <cstdint>

#include "image/BitmapBase.h"

struct HBITMAP__;
struct HPALETTE__;

class _TDIB : public TBitmap_Base {
public:
    _TDIB();
    // An empty packed bitmap: all pixels 0, a colour table of
    // PaletteEntries(bit count) entries, all 0; no bitmap when the size is
    // not allowed or the memory is not there.
    _TDIB(int32_t width, int32_t height, int16_t bitCount);
#ifdef _WIN32
    // A packed bitmap copied from a device-dependent Windows bitmap
    // (image/win32/DibFromBitmap.cpp); no bitmap when it cannot be made.
    _TDIB(HBITMAP__* bitmap, HPALETTE__* palette);
#endif

    ImageResult ReadHeader(TFile& file, const char* options) override;
    ImageResult ReadPalette(TFile& file, uint8_t* colourTable) override;
    ImageResult ReadData(TFile& file, uint8_t* pixels) override;
    // Writes the embedded form of a packed bitmap at the file's current
    // position: 10 for no bitmap, 9 when a write comes up short, else 0.
    ImageResult WriteDib(TFile& file, const DibBlock* dib) override;

private:
    ImageResult ReadInfoHeader(TFile& file);
    ImageResult DecodeRle8(TFile& file, uint8_t* pixels);
    ImageResult DecodeRle4(TFile& file, uint8_t* pixels);

    int32_t HeaderPosition = 0;
    int32_t Compression = 0;
    int32_t ColoursUsed = 0;
    int32_t PixelOffset = 0;
    bool InvertPalette = false;
    bool InvertPixels = false;
    int16_t HeaderKind = 0;
    bool TopDown = false;
};
