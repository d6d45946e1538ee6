#pragma once
// Result codes of the picture readers and writers: a signed 16-bit number,
// 0 for success. The codes 3, 4 and 11 are not used.
#include <cstdint>

using ImageResult = int16_t;

enum : ImageResult {
    ImageOk = 0,
    ImageNoMemory = 1,              // a block or buffer could not be allocated
    ImageUnsupportedFeature = 2,    // a TIFF feature the reader does not support
    ImageNotThisFormat = 5,         // wrong signature or magic number
    ImageBadSize = 6,               // zero, negative or too large width or height
    ImageReadError = 7,             // short read, end of file inside the data, failed seek
    ImageCannotOpen = 8,            // the file cannot be opened, or is not open
    ImageWriteError = 9,            // fewer bytes written than the bitmap holds
    ImageNoBitmap = 10,             // no bitmap to write
    ImageUnsupportedVersion = 12,   // version, number of planes or pixel depth
    ImageUnsupportedEncoding = 13,  // bit count, encoding, image type, GIF block, Photo CD resolution
    ImageUnsupportedLayout = 14,    // PCX bits and planes, TGA colour-map entry size
    ImageUnsupportedCompression = 15, // BMP compression, PCX palette without its marker 12
    ImageNotFound = 16,             // bitmap-array index, TIFF depth, GIF colour table
    ImageBadData = 17,              // GIF compressed data broken
    ImageOutsideScreen = 18,        // GIF image wholly outside the logical screen
    ImageNoImage = 19,              // TIFF without byte-order mark; GIF trailer before an image
};
