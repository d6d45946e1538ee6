/*
 * Runs a picture reader over a folder of sample files and compares each result with a table of
 * expectations and a list of reference checksums. RunSuite first asks that every reference has a
 * row, then takes the rows in turn, decoding each with a new reader; a failed ASSERT ends the
 * whole run, not just the row. DecodeBytes and PixelAt serve tests that build their own files and
 * look at single pixels.
 */
#include "FormatSuite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "ImageTestUtil.h"

namespace {

// Odd sizes keep their last column and row: width 5 gives columns 0, 2 and 4, in the same order as
// the full picture.
std::vector<uint8_t> EvenSamples(const TDib& dib)
{
    const std::vector<uint8_t> rgb = RgbPixels(dib);
    std::vector<uint8_t> samples;
    const size_t width = size_t(dib.Width());
    for (size_t y = 0; y < size_t(dib.Height()); y += 2)
        for (size_t x = 0; x < width; x += 2)
            samples.insert(samples.end(), &rgb[3 * (y * width + x)], &rgb[3 * (y * width + x) + 3]);
    return samples;
}

} // namespace

void RunSuite(const std::string& format, const ReaderFactory& makeReader, const std::vector<SuiteCase>& cases)
{
    const auto references = LoadReferences(std::string(KX_FIXTURES) + "/image/" + format + "/reference.txt");
    ASSERT_FALSE(references.empty()) << format;

    // The table covers the suite exactly.
    std::set<std::string> listed;
    for (const SuiteCase& c : cases)
        listed.insert(c.file);
    for (const auto& [file, sum] : references)
        EXPECT_TRUE(listed.count(file)) << "no expectation for " << file;

    for (const SuiteCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.why ? std::string(": ") + c.why : std::string()));
        auto reference = references.find(c.file);
        ASSERT_NE(reference, references.end()) << "not in the suite";
        auto reader = makeReader();
        DecodeResult result = DecodeWith(*reader, std::string(KX_TESTDATA) + "/" + format + "/" + c.file);
        ASSERT_EQ(result.code, c.expected);
        // A refused file has no pixels to compare, so its PixelCheck is not looked at.
        if (result.code != ImageOk || c.check == PixelCheck::None)
            continue;
        TDib dib(std::move(result.dib));
        ASSERT_TRUE(dib.IsOk());
        const std::string sum = c.check == PixelCheck::EvenSamples ? Cksum(EvenSamples(dib)) : PixelCksum(dib);
        EXPECT_EQ(sum, reference->second);
    }
}

DecodeResult DecodeBytes(TBitmap_Base& reader, const std::vector<uint8_t>& bytes, const std::string& name)
{
    const std::string path = ScratchPath(name);
    DecodeResult result;
    if (!WriteFileBytes(path, bytes)) {
        result.code = ImageCannotOpen;
        return result;
    }
    result = DecodeWith(reader, path);
    std::remove(path.c_str());
    return result;
}

RgbQuad PixelAt(const TDib& dib, int32_t x, int32_t y)
{
    const std::vector<uint8_t> rgb = RgbPixels(dib);
    const size_t at = 3 * (size_t(y) * size_t(dib.Width()) + size_t(x));
    if (at + 3 > rgb.size())
        return RgbQuad{};
    // RgbPixels puts red first while RgbQuad begins with blue, so the ends are swapped.
    return RgbQuad{rgb[at + 2], rgb[at + 1], rgb[at], 0};
}
