// The public BMP suite (tests/fixtures/testdata/bmp): every file decodes to
// the result code of the table, and accepted files give the pixels of the
// reference decode (tests/fixtures/image/bmp-reference.txt, ImageMagick).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "ImageTestUtil.h"
#include "image/Bmp.h"
#include "support/ByteOrder.h"
#include "image/Dib.h"

namespace fs = std::filesystem;

namespace {

// The switch in EveryFileAsTheTableSays reads this after the decode has returned ImageOk. Refused
// files leave the loop before it, so their rows carry None.
enum class Check {
    Reference,   // the file's own reference checksum
    SameAs,      // the reference of another file of the suite (`other`)
    FileBytes,   // the pixel bytes as they stand in the file
    None,        // accepted, pixels not compared (see the reason)
};

// `other` is read for SameAs alone and must then name a file that has an entry in the reference
// list; elsewhere it is nullptr. `reason` must not be null, because the test reads its first
// character to decide whether to show it; use "" when there is nothing to explain.
struct SuiteCase {
    const char* file;
    ImageResult code;
    Check check;
    const char* other;
    const char* reason;   // why, where the code or the check differs from what general decoders do
};

// Names are relative to the bmp directory, with forward slashes, and are compared as exact strings
// with what TableCoversTheWholeSuite finds on disk. Adding or removing a file in the suite
// therefore needs the same change here. The order of the rows has no meaning.
const SuiteCase Cases[] = {
    // bad files
    {"b/badbitcount.bmp", ImageUnsupportedEncoding, Check::None, nullptr, "a bit count none of 1, 4, 8, 16, 24, 32"},
    {"b/badbitssize.bmp", ImageOk, Check::Reference, nullptr, "the image-size field is not used"},
    {"b/baddens1.bmp", ImageOk, Check::Reference, nullptr, "resolutions are taken over as they stand"},
    {"b/baddens2.bmp", ImageOk, Check::Reference, nullptr, "resolutions are taken over as they stand"},
    {"b/badfilesize.bmp", ImageOk, Check::SameAs, "g/pal1.bmp", "the file header's total size is not used (ImageMagick refuses it)"},
    {"b/badheadersize.bmp", ImageUnsupportedVersion, Check::None, nullptr, "an info-header length none of 12, 16..64 in steps of 4, 42, 46"},
    {"b/badpalettesize.bmp", ImageOk, Check::SameAs, "g/pal8.bmp", "colours used above 2^bit count is cut to 256 (ImageMagick refuses it)"},
    {"b/badplanes.bmp", ImageUnsupportedVersion, Check::None, nullptr, "planes not 1"},
    {"b/badrle.bmp", ImageOk, Check::None, nullptr, "runs past a row's end go on into the next row, cut at the end of the picture; ImageMagick cuts them at the row's end"},
    {"b/badwidth.bmp", ImageBadSize, Check::None, nullptr, "negative width"},
    {"b/pal8badindex.bmp", ImageOk, Check::None, nullptr, "indices beyond the colour table are kept; what they show is the viewer's business"},
    {"b/reallybig.bmp", ImageBadSize, Check::None, nullptr, "width and height above 32767"},
    {"b/rletopdown.bmp", ImageUnsupportedCompression, Check::None, nullptr, "run-length data is stored bottom-up only (ImageMagick reads it)"},
    {"b/shortfile.bmp", ImageReadError, Check::None, nullptr, "pixel data cut short"},
    // good files
    {"g/pal1.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal1bg.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal1wb.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal4.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal4rle.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal8-0.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal8.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal8nonsquare.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal8os2.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal8rle.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal8topdown.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal8v4.bmp", ImageUnsupportedVersion, Check::None, nullptr, "108-byte (V4) info header: not among the accepted lengths"},
    {"g/pal8v5.bmp", ImageUnsupportedVersion, Check::None, nullptr, "124-byte (V5) info header: not among the accepted lengths"},
    {"g/pal8w124.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal8w125.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/pal8w126.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/rgb16-565.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/rgb16-565pal.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/rgb16.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/rgb24.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/rgb24pal.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/rgb32.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"g/rgb32bf.bmp", ImageOk, Check::Reference, nullptr, ""},
    // questionable files
    {"q/pal1p1.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"q/pal2.bmp", ImageUnsupportedEncoding, Check::None, nullptr, "2 bits per pixel"},
    {"q/pal4rletrns.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"q/pal8offs.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"q/pal8os2sp.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"q/pal8os2v2-16.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"q/pal8os2v2.bmp", ImageOk, Check::SameAs, "g/pal8.bmp", "64-byte OS/2 2.0 header with a 4-byte colour table; ImageMagick reads it otherwise"},
    {"q/pal8oversizepal.bmp", ImageOk, Check::SameAs, "g/pal8.bmp", "colours used 300 on 8 bits is cut to 256 (ImageMagick refuses it)"},
    {"q/pal8rletrns.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"q/rgb16-231.bmp", ImageOk, Check::FileBytes, nullptr, "2-3-1 bit masks: ImageMagick widens such channels its own way; the pixels are the file's"},
    {"q/rgb24jpeg.bmp", ImageUnsupportedVersion, Check::None, nullptr, "V5 header (and embedded JPEG)"},
    {"q/rgb24largepal.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"q/rgb24lprof.bmp", ImageUnsupportedVersion, Check::None, nullptr, "V5 header (colour profile)"},
    {"q/rgb24png.bmp", ImageUnsupportedVersion, Check::None, nullptr, "V5 header (and embedded PNG)"},
    {"q/rgb24prof.bmp", ImageUnsupportedVersion, Check::None, nullptr, "V5 header (colour profile)"},
    {"q/rgb32-111110.bmp", ImageOk, Check::FileBytes, nullptr, "11-11-10 bit masks: ImageMagick narrows such channels its own way; the pixels are the file's"},
    {"q/rgb32bf-xbgr.bmp", ImageUnsupportedVersion, Check::None, nullptr, "V4 header"},
    {"q/rgb32fakealpha.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"q/rgb32h52.bmp", ImageOk, Check::Reference, nullptr, ""},
    {"q/rgba16-4444.bmp", ImageUnsupportedVersion, Check::None, nullptr, "V5 header"},
    {"q/rgba32.bmp", ImageUnsupportedVersion, Check::None, nullptr, "V5 header"},
    {"q/rgba32abf.bmp", ImageUnsupportedCompression, Check::None, nullptr, "compression 6 (masks with alpha)"},
    {"q/rgba32h56.bmp", ImageOk, Check::Reference, nullptr, ""},
    // a headerless clipboard bitmap: see ClipboardBitmap below
    {"clipboard.dib", ImageNotThisFormat, Check::None, nullptr, "no bitmap file header (\"BM\"): a clipboard CF_DIB, not a file"},
};

std::string SuitePath(const std::string& file) { return std::string(KX_TESTDATA) + "/bmp/" + file; }

const std::map<std::string, std::string>& References()
{
    // Loaded at the first call and kept until the program ends, so the many lookups in the loop
    // parse the list once and the returned reference stays valid.
    static const auto refs = LoadReferences(std::string(KX_FIXTURES) + "/image/bmp-reference.txt");
    return refs;
}

// The file's pixel bytes, as the info header places them.
std::vector<uint8_t> FilePixels(const std::string& file, uint64_t bytes)
{
    std::vector<uint8_t> f = ReadFileBytes(SuitePath(file));
    // The offset is the little field at byte 10 of the 14-byte file header. A file too short to
    // hold that header counts as offset 0, and the range check below then decides.
    uint32_t offset = f.size() >= 14 ? GetU32(&f[10]) : 0;
    // The sum is formed in 64 bits because `bytes` is uint64_t, so a large 32-bit offset cannot
    // wrap round and pass. A range that does not fit gives an empty vector, which the caller
    // notices by its size.
    if (offset + bytes > f.size())
        return {};
    return {f.begin() + offset, f.begin() + offset + bytes};
}

} // namespace

// Each file goes through a fresh reader, then the result code, the form of the block and finally
// the pixels are compared. The ASSERT checks end the whole test at the first failing file, so the
// rows behind it are not tried in that run; the EXPECT checks let the loop go on.
TEST(BmpSuite, EveryFileAsTheTableSays)
{
    for (const SuiteCase& c : Cases) {
        SCOPED_TRACE(std::string(c.file) + (c.reason[0] ? std::string(": ") + c.reason : ""));
        _TDIB reader;
        DecodeResult r = DecodeWith(reader, SuitePath(c.file));
        ASSERT_EQ(r.code, c.code);
        // A refusal must also leave no picture behind: the result may not carry a block next to an
        // error code.
        if (r.code != ImageOk) {
            EXPECT_FALSE(r.dib);
            continue;
        }
        // The block moves from the result into the TDib, so r.dib must not be used after this
        // line.
        TDib dib(std::move(r.dib));
        ASSERT_TRUE(dib.IsOk());
        // Decoded rows are expected bottom-up whatever the file had. g/pal8topdown.bmp passes here
        // too, although its rows are stored from the top.
        EXPECT_FALSE(dib.TopDown());
        DibInfoHeader h = DibInfoHeader::Read(dib.Block().Data());
        // sizeImage is compared with the size of the whole block, which starts with the info
        // header, and not with the pixel bytes alone.
        EXPECT_EQ(h.sizeImage, dib.Block().Size());
        switch (c.check) {
        case Check::Reference:
            // Looking the name up first turns a missing reference into a plain test failure; at()
            // on its own would throw std::out_of_range.
            ASSERT_TRUE(References().count(c.file));
            EXPECT_EQ(PixelCksum(dib), References().at(c.file));
            break;
        case Check::SameAs:
            // The checksum covers a different file's picture, so both files must decode to the
            // same pixels. For example b/badpalettesize.bmp has to match the entry of g/pal8.bmp.
            EXPECT_EQ(PixelCksum(dib), References().at(c.other));
            break;
        case Check::FileBytes: {
            // The cast makes the product 64 bits wide. It counts whole rows with their padding, as
            // the file stores them.
            uint64_t bytes = uint64_t(dib.RowBytes()) * dib.Height();
            std::vector<uint8_t> file = FilePixels(c.file, bytes);
            // This has to come before memcmp: FilePixels returns an empty vector when the range
            // lies outside the file, and comparing `bytes` bytes of it would read past its end.
            ASSERT_EQ(file.size(), bytes);
            // A straight comparison works because file and block share row order, row length and
            // pixel layout. A top-down or run-length file could not use FileBytes.
            EXPECT_EQ(0, std::memcmp(dib.Bits(), file.data(), bytes));
            break;
        }
        // The pixels go unchecked, but the result code, the row direction and sizeImage have been
        // checked above.
        case Check::None:
            break;
        }
    }
}

// Two checks together make table and directory match one to one. Paths on disk are distinct, so if
// each of them has a row and the counts are equal, no row is left over for a deleted file or a
// duplicate.
TEST(BmpSuite, TableCoversTheWholeSuite)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(KX_TESTDATA) + "/bmp")) {
        std::string ext = entry.path().extension().string();
        // The comparison is case-sensitive, so a file ending in ".BMP" would not be counted. Other
        // files in the directory, such as notes, are passed over.
        if (entry.is_regular_file() && (ext == ".bmp" || ext == ".dib"))
            files.push_back(fs::relative(entry.path(), std::string(KX_TESTDATA) + "/bmp").generic_string());
    }
    EXPECT_EQ(files.size(), std::size(Cases));
    for (const std::string& f : files)
        EXPECT_TRUE(std::any_of(std::begin(Cases), std::end(Cases), [&](const SuiteCase& c) { return f == c.file; })) << f;
}

// The same file that the table expects the file reader to refuse is used here as a ready block:
// its bytes are copied in unchanged and TDib interprets them without a decoding step.
TEST(BmpSuite, ClipboardBitmap)
{
    // CF_DIB: a 40-byte info header, three masks, 32-bit rows.
    std::vector<uint8_t> bytes = ReadFileBytes(SuitePath("clipboard.dib"));
    DibBlock block = DibBlock::Allocate(bytes.size(), false);
    ASSERT_TRUE(block);
    std::memcpy(block.Data(), bytes.data(), bytes.size());
    TDib dib(std::move(block));
    ASSERT_TRUE(dib.IsOk());
    EXPECT_EQ(dib.Width(), 296);
    EXPECT_EQ(dib.Height(), 176);
    EXPECT_EQ(dib.BitsPerPixel(), 32);
    EXPECT_EQ(dib.Compression(), DibCompressionMasks);
    // The reference stands under the name of the PNG that shows the same picture, not under
    // "clipboard.dib". The rows need no padding, since 296 pixels of 4 bytes make 1184 bytes.
    EXPECT_EQ(PixelCksum(dib), References().at("clipboard_target.png"));
}
