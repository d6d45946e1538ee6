#pragma once
// The embedded bitmap: a picture stored inside the program's own files (a
// picture field of a record, a background), at the file's current position:
//
//   offset size field
//    0     2    type          "BM"
//    2     4    size          N + 40, where N is the number of bytes that follow
//                             (N + 40, not N + 14: stored files hold it so)
//    6     2    reserved      0
//    8     2    reserved      0
//   10     4    pixel offset  54 + 4 x the entries the bit count implies (ignored on reading)
//   14     N    the whole packed bitmap block
#include "image/DibBlock.h"
#include "image/TDib.h"
#include "support/TFile.h"

constexpr uint32_t EmbeddedHeaderSize = 14;
constexpr uint32_t EmbeddedSizeBias = 40;

// Writes the picture in the embedded form. Null (or a TDib without a
// block): writes nothing and returns false. True when every byte was
// written. The caller keeps its picture.
bool WriteEmbeddedBitmap(TFile& file, const TDib* dib);

// Reads an embedded bitmap at the file's current position and returns a new
// block holding the packed bitmap, or an empty block when the type is not
// "BM", the size does not fit the file, the bytes cannot all be read, the
// block is not a packed bitmap whose header, colour table and rows lie
// inside it, or the memory is not there. The 14 header bytes are consumed in
// every case; when the size fits the file the file stands behind the N bytes
// afterwards, whatever the outcome.
DibBlock ReadEmbeddedBitmap(TFile& file);
