#pragma once
// Shared helpers of the picture tests: decode a file with a reader, turn the
// packed bitmap into plain RGB (8 bits per channel, top row first, as
// ImageMagick's "rgb:" output) and compare it with a reference checksum.
//
// References are POSIX `cksum` values ("CRC LENGTH") of a reference decode
// made with ImageMagick, one line per file: "relative/path<TAB>CRC LENGTH",
// or "relative/path<TAB>-" where ImageMagick reads nothing. Regenerate with
//
//   tests/fixtures/image/make-references.sh <testdata folder> <pattern>...
//       > tests/fixtures/image/<folder>-reference.txt
//
// e.g. `make-references.sh bmp '*.bmp'` (run from the repository root; it
// runs `convert FILE[0] -depth 8 rgb:- | cksum` for every matching file; the
// environment variable KX_CONVERT_OPTIONS adds options before "-depth").
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "image/BitmapBase.h"
#include "image/DibBlock.h"
#include "image/TDib.h"

struct DecodeResult {
    ImageResult code = ImageOk;
    DibBlock dib;   // the bitmap when code is 0
};

// Loads the file with the reader (LoadFile) and takes its bitmap.
DecodeResult DecodeWith(TBitmap_Base& reader, const std::string& path);

// The picture as RGB triples, top row first; empty when the TDib is not ok.
// Colour-table pictures through their table, 16-bit ones as 5-5-5 (or by
// their masks), 32-bit ones as blue, green, red, x (or by their masks); a
// channel of fewer than 8 bits is widened by repeating its bits, as
// ImageMagick does (5 bits abcde give abcdeabc).
std::vector<uint8_t> RgbPixels(const TDib& dib);

// POSIX cksum of a byte string: "CRC LENGTH".
std::string Cksum(const std::vector<uint8_t>& bytes);
// Cksum of RgbPixels, the form the reference files hold.
std::string PixelCksum(const TDib& dib);

// The reference file as a map from relative path to "CRC LENGTH" (or "-").
std::map<std::string, std::string> LoadReferences(const std::string& path);

std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Writes the file; a failure to write it is a test failure that names the file.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// A file name in a scratch directory of this run of the test program (its
// own, removed when the program ends; the caller may remove the file sooner).
std::string ScratchPath(const std::string& name);
