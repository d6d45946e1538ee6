#pragma once
// The public test suites of the picture readers: every file of a suite is
// decoded and checked against a table of expectations, one row per file:
// the result code, and for accepted files the pixels against the reference
// checksum that tests/fixtures/image/make-format-references.sh made with
// netpbm or ImageMagick (tests/fixtures/image/<format>/reference.txt).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ImageTestUtil.h"
#include "image/BitmapBase.h"

enum class PixelCheck {
    Reference,    // the whole picture equals the reference decode
    EvenSamples,  // the pixels at even columns of even rows equal the reference
    None,         // accepted, but the pixels are not those of general decoders (the row says why)
};

struct SuiteCase {
    const char* file;       // relative to the suite's folder
    ImageResult expected;   // 0: accepted
    PixelCheck check;
    const char* why;        // why we refuse what general decoders read, or why the pixels differ
};

using ReaderFactory = std::function<std::unique_ptr<TBitmap_Base>()>;

// `format` names both tests/fixtures/testdata/<format> and
// tests/fixtures/image/<format>/reference.txt.
void RunSuite(const std::string& format, const ReaderFactory& makeReader, const std::vector<SuiteCase>& cases);

// Decodes a file made by a test: the bytes go through a scratch file.
DecodeResult DecodeBytes(TBitmap_Base& reader, const std::vector<uint8_t>& bytes, const std::string& name);

// A pixel of a decoded picture, x from the left, y from the top.
RgbQuad PixelAt(const TDib& dib, int32_t x, int32_t y);
