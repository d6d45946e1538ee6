// A picture written as a standard bitmap file, as every program reads it:
//
//   offset size field
//    0     2    type          "BM"
//    2     4    file size     14 + the packed bitmap's size
//    6     4    reserved      0
//   10     4    pixel offset  14 + the offset of the rows in the packed bitmap
//   14     ...  the whole packed bitmap (image/DibBlock.h)
//
// (The embedded form inside the program's own files differs in its size
// field: image/EmbeddedBitmap.h.)
#pragma once

#include "image/TDib.h"

#include <cstdint>

constexpr std::uint32_t BmpFileHeaderSize = 14;

// Writes the file beside path and puts it in place whole; false (the old
// file kept) for a picture that is not ok or a failed write.
bool WriteBmpFile(const TDib& dib, const char* path);
