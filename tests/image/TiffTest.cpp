// TIFF reader: the public suites, and files built here from the directory
// layout (8-byte header, strips, then the directory and its arrays).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "FormatSuite.h"
#include "image/Dib.h"
#include "image/Tiff.h"

namespace {

// Checks the TIFF reader against sample files and against files assembled in memory, whose
// directory entries, byte order and strip data each test picks. TiffBuilder::Picture gives a
// one-strip picture, Set replaces or adds entries, and Build works out the offsets and writes the
// bytes that Decode and DecodeOk give to a new reader. The LZW and PackBits helpers code strip
// data before it enters the builder, so a compressed picture can be compared with the same pixels
// stored plainly. Strip data starts at offset 8, and tests with several strips compute their
// offsets from there.
enum : uint16_t { Short = 3, Long = 4, Rational = 5 };

// Holds a picture as strip bytes plus a list of directory entries. Nothing is derived after Set: a
// test that changes the strips or the compression must set the matching offsets and counts itself.
struct TiffBuilder {
    bool little = true;
    uint16_t magic = 42;
    std::vector<uint8_t> strips;   // at offset 8
    // The type decides how wide each value is written: 2 bytes for Short, 4 for the others. A
    // Short keeps the low 16 bits of its value, so 70000 would be stored as 4464; larger numbers
    // need Long.
    struct Entry {
        uint16_t tag, type;
        std::vector<uint32_t> values;   // RATIONAL: numerator, denominator pairs
    };
    // Written in this order, which is the order of the first Set for each tag and not ascending by
    // tag: Picture puts 262 before 258.
    std::vector<Entry> entries;

    // Keeps one entry per tag. A tag that is already present is replaced where it stands, so
    // positions in the list stay fixed, and a new tag goes to the end. Returns the builder so that
    // calls can be chained.
    TiffBuilder& Set(uint16_t tag, uint16_t type, std::vector<uint32_t> values)
    {
        for (Entry& e : entries)
            if (e.tag == tag) {
                e = Entry{tag, type, std::move(values)};
                return *this;
            }
        entries.push_back(Entry{tag, type, std::move(values)});
        return *this;
    }
    // A picture of one strip at offset 8.
    static TiffBuilder Picture(uint32_t width, uint32_t height, uint32_t bits, uint32_t samples, uint32_t photometric,
                               std::vector<uint8_t> data)
    {
        // Compression (259) and rows per strip (278) are left out, so the plain picture also
        // exercises what the reader assumes when they are absent. The byte count in 279 is the
        // size of the data as passed in, coded or not.
        TiffBuilder b;
        b.strips = std::move(data);
        b.Set(256, Long, {width}).Set(257, Short, {height}).Set(262, Short, {photometric});
        if (samples == 1)
            b.Set(258, Short, {bits});
        else
            b.Set(258, Short, std::vector<uint32_t>(samples, bits));
        // BitsPerSample has one value per sample: an RGB picture gets {8, 8, 8}, whose 6 bytes no
        // longer fit in the entry and go to an array behind the directory.
        b.Set(277, Short, {samples}).Set(273, Long, {8}).Set(279, Long, {uint32_t(b.strips.size())});
        return b;
    }

    // Writes the low bytes of v into space that must already exist; f is not grown here. For
    // 0x1234 in two bytes, little-endian order shifts by 0 and then 8 and gives 34 12, big-endian
    // order shifts by 8 and then 0 and gives 12 34.
    void Put(std::vector<uint8_t>& f, size_t at, uint32_t v, int bytes) const
    {
        for (int i = 0; i < bytes; ++i) f[at + size_t(i)] = uint8_t(v >> (8 * (little ? i : bytes - 1 - i)));
    }
    // Places header, strips, directory and value arrays one after another. Positions are kept as
    // offsets and not as pointers, because f grows while entries are written and its storage may
    // move.
    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> f(8);
        // The two letters name the byte order that Put uses for the numbers in the header, the
        // directory and the arrays; the strips are copied as they are.
        f[0] = f[1] = little ? 'I' : 'M';
        Put(f, 2, magic, 2);
        f.insert(f.end(), strips.begin(), strips.end());
        // The directory has to start at an even offset. Its own length and that of every array are
        // even as well, so the arrays behind it need no padding.
        if (f.size() % 2) f.push_back(0);
        const size_t directory = f.size();
        Put(f, 4, uint32_t(directory), 4);
        // A 2-byte entry count, 12 bytes per entry, and 4 bytes for the offset of the next
        // directory, which stay 0 because there is none.
        f.resize(directory + 2 + 12 * entries.size() + 4);
        Put(f, directory, uint32_t(entries.size()), 2);
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            const size_t at = directory + 2 + 12 * i;
            const int size = e.type == Short ? 2 : 4;
            // A Rational counts as one value but is held as two numbers here, so {300, 1} is
            // written with count 1 and takes 8 bytes.
            const uint32_t count = uint32_t(e.type == Rational ? e.values.size() / 2 : e.values.size());
            Put(f, at, e.tag, 2);
            Put(f, at + 2, e.type, 2);
            Put(f, at + 4, count, 4);
            // Up to 4 bytes of values sit in the entry itself, from its first byte on: two Shorts
            // fit, three do not. A single Short fills the first two bytes in either byte order,
            // and the rest stays 0. An empty list also ends here, with count 0 and a zero value
            // field.
            if (e.type != Rational && size * e.values.size() <= 4) {
                for (size_t k = 0; k < e.values.size(); ++k) Put(f, at + 8 + size * k, e.values[k], size);
                continue;
            }
            // The values go to the current end of the file, and the entry keeps their offset. The
            // end must be noted before the resize, or the entry would point past its own array.
            const size_t array = f.size();
            Put(f, at + 8, uint32_t(array), 4);
            f.resize(array + size * e.values.size());
            for (size_t k = 0; k < e.values.size(); ++k) Put(f, array + size * k, e.values[k], size);
        }
        return f;
    }
};

DecodeResult Decode(const TiffBuilder& b)
{
    TTIF reader;
    return DecodeBytes(reader, b.Build(), "t.tif");
}
// A failed decode is reported without ending the test, since a function with a return value cannot
// use ASSERT_EQ.
TDib DecodeOk(const TiffBuilder& b)
{
    DecodeResult r = Decode(b);
    EXPECT_EQ(r.code, ImageOk);
    return TDib(std::move(r.dib));
}

// LZW of the bytes as single-byte codes of 9 bits, most significant bit
// first, between a clear code and the end of information (fewer than 253
// bytes, so that the code size stays 9).
std::vector<uint8_t> LiteralLzw(const std::vector<uint8_t>& bytes, bool clearFirst = true)
{
    // Without the clear code the stream starts with a literal, which the tests use for input that
    // opens that way. An empty input still gives a valid stream of control codes.
    std::vector<int> codes;
    if (clearFirst) codes.push_back(256);
    codes.insert(codes.end(), bytes.begin(), bytes.end());
    codes.push_back(257);
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        bits = (bits << 9) | uint32_t(code);
        // At most 7 bits are pending when a code arrives, so at most 16 wait here and the loop
        // sends one or two bytes. Bits already sent drift off the top of the word without harm,
        // because the cast keeps the low 8 after the shift.
        for (count += 9; count >= 8; count -= 8) out.push_back(uint8_t(bits >> (count - 8)));
    }
    // The last bits are moved to the top of their byte and filled up with zeros: {1, 2, 3, 4}
    // gives 6 codes, 54 bits, and so 7 bytes with 2 filler bits.
    if (count > 0) out.push_back(uint8_t(bits << (8 - count)));
    return out;
}

// LZW as a TIFF writer makes it: a clear code first, the longest string of
// the table each time, a clear code whenever the table reaches 4094 entries,
// the end of information last. The code size is the one the reader uses at
// that point: it defines its entries one code later than the writer.
std::vector<uint8_t> EncodeLzw(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out;
    uint64_t bits = 0;
    int count = 0;
    // Codes written since the last clear code. The code width is worked out from this count and
    // not from next, which runs ahead of the reader's table.
    int sinceClear = 0;
    auto put = [&](int code) {
        // The first code after a clear defines nothing for the reader, and each later one adds an
        // entry, so n codes leave it at 258 + n - 1. Codes become 10 bits wide once that reaches
        // 511, after 254 codes, one entry before 9 bits are used up; the same holds at 1023 and
        // 2047, and 12 bits is the limit.
        const int readerNext = 258 + (sinceClear > 1 ? sinceClear - 1 : 0);
        int size = 9;
        while (size < 12 && readerNext >= (1 << size) - 1) ++size;
        bits = (bits << size) | uint32_t(code);
        for (count += size; count >= 8; count -= 8) out.push_back(uint8_t(bits >> (count - 8)));
        ++sinceClear;
    };
    // Maps a known string, given by its code, plus one more byte to the code of the longer string.
    // Single bytes are their own codes 0 to 255 and need no entry.
    std::map<std::pair<int, uint8_t>, int> table;
    int next = 258;
    // The clear code itself still has the width of the old table, so it must be written before the
    // count is reset. put also counts it, which is why the reset to 0 comes after.
    auto clear = [&]() {
        put(256);
        sinceClear = 0;
        table.clear();
        next = 258;
    };
    clear();
    // Code of the string matched so far; -1 means that none has been started.
    int string = -1;
    for (uint8_t b : bytes) {
        if (string < 0) {
            string = b;
            continue;
        }
        auto found = table.find({string, b});
        if (found != table.end()) {
            string = found->second;
            continue;
        }
        // The longest match ends here: its code goes out, the match plus b becomes a new entry,
        // and b starts the next match. For 7, 7, 7 this writes 7, defines 258 as "7 7", matches it
        // at once and ends with 258, a code the reader meets before it has completed that entry.
        put(string);
        table[{string, b}] = next++;
        string = b;
        if (next == 4094) {
            // b has already started a new string, so it is written on its own before the table
            // goes; otherwise that byte would be lost. The next byte then starts from an empty
            // table.
            put(string);
            clear();
            string = -1;
        }
    }
    // Writes the match still open at the end. Empty input has none and gives just the clear code
    // and the end of information.
    if (string >= 0) put(string);
    put(257);
    if (count > 0) out.push_back(uint8_t(bits << (8 - count)));
    return out;
}

// Bytes from a seeded generator, in runs now and then (long table strings
// and codes used as they are being defined).
std::vector<uint8_t> SampleBytes(size_t n, uint32_t seed)
{
    std::vector<uint8_t> bytes;
    while (bytes.size() < n) {
        // Unsigned arithmetic wraps at 32 bits, so a seed gives the same bytes on every run and
        // platform. The values below are taken from the upper bits.
        seed = seed * 1103515245u + 12345u;
        const uint8_t value = uint8_t(seed >> 16);
        // A quarter of the draws make a run. Their top four bits are below 4, so seed >> 24 is 0
        // to 63 and the run is 1 to 40 bytes long; the other draws give a single byte.
        const size_t run = (seed >> 28) < 4 ? (seed >> 24) % 40 + 1 : 1;
        // The run is trimmed so that exactly n bytes come out. Three quarters of the values are
        // reduced to 0 to 11, which makes strings repeat often enough for the LZW table to be
        // used; the rest keep their full range.
        bytes.insert(bytes.end(), std::min(run, n - bytes.size()), value % 16 < 12 ? value % 16 : value);
    }
    return bytes;
}

// One literal packet: the header is the byte count less one, so 9 bytes get header 8. The input
// must have 1 to 128 bytes, as larger header values mean a run or no operation.
std::vector<uint8_t> LiteralPackBits(const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out = {uint8_t(bytes.size() - 1)};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

TEST(TiffSuite, EveryFileAsTheTableSays)
{
    // Each row holds the path, the expected result, the kind of pixel check and a reason. Where a
    // file has several unsupported traits, the result belongs to the one the reader tests first:
    // separate planes, for example, are reported before the sample width.
    RunSuite("tiff", [] { return std::make_unique<TTIF>(); },
             {
                 {"libtiffpic/caspian.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes), 64-bit samples, deflate compression"},
                 {"libtiffpic/cramps-tile.tif", ImageUnsupportedFeature, PixelCheck::Reference, "tiled"},
                 {"libtiffpic/cramps.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"libtiffpic/depth/flower-minisblack-02.tif", ImageNotFound, PixelCheck::Reference, "grey with 2, 6, 10 or more bits per sample: bit counts 1, 4, 8 only"},
                 {"libtiffpic/depth/flower-minisblack-04.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"libtiffpic/depth/flower-minisblack-06.tif", ImageNotFound, PixelCheck::Reference, "grey with 2, 6, 10 or more bits per sample: bit counts 1, 4, 8 only"},
                 {"libtiffpic/depth/flower-minisblack-08.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"libtiffpic/depth/flower-minisblack-10.tif", ImageNotFound, PixelCheck::Reference, "grey with 2, 6, 10 or more bits per sample: bit counts 1, 4, 8 only"},
                 {"libtiffpic/depth/flower-minisblack-12.tif", ImageNotFound, PixelCheck::Reference, "grey with 2, 6, 10 or more bits per sample: bit counts 1, 4, 8 only"},
                 {"libtiffpic/depth/flower-minisblack-14.tif", ImageNotFound, PixelCheck::Reference, "grey with 2, 6, 10 or more bits per sample: bit counts 1, 4, 8 only"},
                 {"libtiffpic/depth/flower-minisblack-16.tif", ImageNotFound, PixelCheck::Reference, "grey with 2, 6, 10 or more bits per sample: bit counts 1, 4, 8 only"},
                 {"libtiffpic/depth/flower-minisblack-24.tif", ImageNotFound, PixelCheck::Reference, "grey with 2, 6, 10 or more bits per sample: bit counts 1, 4, 8 only"},
                 {"libtiffpic/depth/flower-minisblack-32.tif", ImageNotFound, PixelCheck::Reference, "grey with 2, 6, 10 or more bits per sample: bit counts 1, 4, 8 only"},
                 {"libtiffpic/depth/flower-palette-02.tif", ImageNotFound, PixelCheck::Reference, "palette of 2 bits per sample: 4 and 8 only"},
                 {"libtiffpic/depth/flower-palette-04.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"libtiffpic/depth/flower-palette-08.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"libtiffpic/depth/flower-palette-16.tif", ImageNotFound, PixelCheck::Reference, "palette of 16 bits per sample: 4 and 8 only"},
                 {"libtiffpic/depth/flower-rgb-contig-02.tif", ImageNotFound, PixelCheck::Reference, "RGB with other than 8 bits per sample"},
                 {"libtiffpic/depth/flower-rgb-contig-04.tif", ImageNotFound, PixelCheck::Reference, "RGB with other than 8 bits per sample"},
                 {"libtiffpic/depth/flower-rgb-contig-08.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"libtiffpic/depth/flower-rgb-contig-10.tif", ImageNotFound, PixelCheck::Reference, "RGB with other than 8 bits per sample"},
                 {"libtiffpic/depth/flower-rgb-contig-12.tif", ImageNotFound, PixelCheck::Reference, "RGB with other than 8 bits per sample"},
                 {"libtiffpic/depth/flower-rgb-contig-14.tif", ImageNotFound, PixelCheck::Reference, "RGB with other than 8 bits per sample"},
                 {"libtiffpic/depth/flower-rgb-contig-16.tif", ImageNotFound, PixelCheck::Reference, "RGB with other than 8 bits per sample"},
                 {"libtiffpic/depth/flower-rgb-contig-24.tif", ImageNotFound, PixelCheck::Reference, "RGB with other than 8 bits per sample"},
                 {"libtiffpic/depth/flower-rgb-contig-32.tif", ImageNotFound, PixelCheck::Reference, "RGB with other than 8 bits per sample"},
                 {"libtiffpic/depth/flower-rgb-planar-02.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"libtiffpic/depth/flower-rgb-planar-04.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"libtiffpic/depth/flower-rgb-planar-08.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"libtiffpic/depth/flower-rgb-planar-10.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"libtiffpic/depth/flower-rgb-planar-12.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"libtiffpic/depth/flower-rgb-planar-14.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"libtiffpic/depth/flower-rgb-planar-16.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"libtiffpic/depth/flower-rgb-planar-24.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"libtiffpic/depth/flower-rgb-planar-32.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"libtiffpic/depth/flower-separated-contig-08.tif", ImageUnsupportedFeature, PixelCheck::Reference, "separated (CMYK) picture"},
                 {"libtiffpic/depth/flower-separated-contig-16.tif", ImageUnsupportedFeature, PixelCheck::Reference, "separated (CMYK) picture"},
                 {"libtiffpic/depth/flower-separated-planar-08.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"libtiffpic/depth/flower-separated-planar-16.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"libtiffpic/dscf0013.tif", ImageUnsupportedFeature, PixelCheck::Reference, "YCbCr picture"},
                 {"libtiffpic/fax2d.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 3 compression, fill order 2"},
                 {"libtiffpic/g3test.g3", ImageNoImage, PixelCheck::Reference, "a raw fax file, not TIFF"},
                 {"libtiffpic/g3test.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 3 compression, fill order 2"},
                 {"libtiffpic/jello.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"libtiffpic/jim___ah.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"libtiffpic/jim___cg.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"libtiffpic/jim___dg.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"libtiffpic/jim___gg.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"libtiffpic/ladoga.tif", ImageNotFound, PixelCheck::Reference, "16 bits per sample"},
                 {"libtiffpic/off_l16.tif", ImageNotFound, PixelCheck::Reference, "LogL picture (photometric 32844)"},
                 {"libtiffpic/off_luv24.tif", ImageNotFound, PixelCheck::Reference, "LogLuv picture (photometric 32845)"},
                 {"libtiffpic/off_luv32.tif", ImageNotFound, PixelCheck::Reference, "LogLuv picture (photometric 32845)"},
                 {"libtiffpic/oxford.tif", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"libtiffpic/pc260001.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"libtiffpic/quad-jpeg.tif", ImageUnsupportedFeature, PixelCheck::Reference, "YCbCr picture, JPEG compression (7)"},
                 {"libtiffpic/quad-lzw.tif", ImageOk, PixelCheck::None, "old-style (pre-6.0) LZW, codes from the least significant bit: read as new-style LZW, which gives other pixels but never leaves the bitmap"},
                 {"libtiffpic/quad-tile.tif", ImageUnsupportedFeature, PixelCheck::Reference, "tiled"},
                 {"libtiffpic/smallliz.tif", ImageUnsupportedFeature, PixelCheck::Reference, "old-style JPEG compression (6)"},
                 {"libtiffpic/strike.tif", ImageUnsupportedFeature, PixelCheck::Reference, "extra samples (alpha)"},
                 {"libtiffpic/text.tif", ImageUnsupportedFeature, PixelCheck::Reference, "thunderscan compression (32809)"},
                 {"libtiffpic/ycbcr-cat.tif", ImageUnsupportedFeature, PixelCheck::Reference, "YCbCr picture"},
                 {"libtiffpic/zackthecat.tif", ImageUnsupportedFeature, PixelCheck::Reference, "old-style JPEG compression (6)"},
                 {"pillow/16bit.MM.cropped.tif", ImageNotFound, PixelCheck::Reference, "16 bits per sample"},
                 {"pillow/16bit.cropped.tif", ImageNotFound, PixelCheck::Reference, "16 bits per sample"},
                 {"pillow/16bit.r.tif", ImageUnsupportedFeature, PixelCheck::Reference, "fill order 2"},
                 {"pillow/8bit.s.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"pillow/compression.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT modified Huffman compression (2)"},
                 {"pillow/copyleft.tiff", ImageOk, PixelCheck::Reference, nullptr},
                 {"pillow/crash-0da013a13571cc8eb457a39fee8db18f8a3c7127.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/crash-74d2a78403a5a59db1fb0a2b8735ac068a75f6e3.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/g4-fillorder-test.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/g4-multi.tiff", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/g4_orientation_1.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/g4_orientation_2.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/g4_orientation_3.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/g4_orientation_4.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/g4_orientation_5.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/g4_orientation_6.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/g4_orientation_7.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/g4_orientation_8.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/hopper.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"pillow/hopper_g4.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/hopper_g4_500.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 4 compression (4)"},
                 {"pillow/hopper_lzw.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"pillow/multipage.tiff", ImageNotFound, PixelCheck::Reference, "palette of 1 bit per sample"},
                 {"pillow/oom-225817ca0f8c663be7ab4b9e717b02c661e66834.tif", ImageReadError, PixelCheck::Reference, "the directory runs past the end of the file"},
                 {"pillow/tiff_16bit_RGBa.tiff", ImageUnsupportedFeature, PixelCheck::Reference, "extra samples (alpha), 16 bits per sample"},
                 {"pillow/tiff_gray_2_4_bpp/hopper2.tif", ImageNotFound, PixelCheck::Reference, "grey with 2 bits per sample"},
                 {"pillow/tiff_gray_2_4_bpp/hopper2I.tif", ImageNotFound, PixelCheck::Reference, "grey with 2 bits per sample"},
                 {"pillow/tiff_gray_2_4_bpp/hopper2IR.tif", ImageUnsupportedFeature, PixelCheck::Reference, "fill order 2"},
                 {"pillow/tiff_gray_2_4_bpp/hopper2R.tif", ImageUnsupportedFeature, PixelCheck::Reference, "fill order 2"},
                 {"pillow/tiff_gray_2_4_bpp/hopper4.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"pillow/tiff_gray_2_4_bpp/hopper4I.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"pillow/tiff_gray_2_4_bpp/hopper4IR.tif", ImageUnsupportedFeature, PixelCheck::Reference, "fill order 2"},
                 {"pillow/tiff_gray_2_4_bpp/hopper4R.tif", ImageUnsupportedFeature, PixelCheck::Reference, "fill order 2"},
                 {"pillow/tiff_strip_planar_lzw.tiff", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"pillow/tiff_strip_raw.tif", ImageOk, PixelCheck::Reference, nullptr},
                 {"pillow/tiff_tiled_planar_lzw.tiff", ImageUnsupportedFeature, PixelCheck::Reference, "planar configuration 2 (separate planes)"},
                 {"pillow/tiff_tiled_raw.tif", ImageUnsupportedFeature, PixelCheck::Reference, "tiled"},
                 {"pillow/total-pages-zero.tif", ImageUnsupportedFeature, PixelCheck::Reference, "CCITT group 3 compression"},
             });
}

TEST(TiffHeader, RefusalsByField)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(TiffBuilder&);
        ImageResult expected;
    };
    // Each case alters one trait of a small grey picture. Erasing entry 5 removes tag 273, which
    // depends on the order in which Picture sets its tags. For 320 and 282 a single Long puts the
    // number straight into the value field, where the reader expects an offset: offset 8 lies
    // inside the file, but a map of 3 * 256 Shorts needs 1536 bytes and runs past its end.
    const Case cases[] = {
        {"43 instead of 42", [](TiffBuilder& b) { b.magic = 43; }, ImageNotThisFormat},
        {"palette of 1 bit", [](TiffBuilder& b) { b.Set(262, Short, {3}).Set(258, Short, {1}); }, ImageNotFound},
        {"RGB of 16 bits", [](TiffBuilder& b) { b.Set(262, Short, {2}).Set(277, Short, {3}).Set(258, Short, {16, 16, 16}); },
         ImageNotFound},
        {"grey of 2 bits", [](TiffBuilder& b) { b.Set(258, Short, {2}); }, ImageNotFound},
        {"photometric 9", [](TiffBuilder& b) { b.Set(262, Short, {9}); }, ImageNotFound},
        {"CMYK", [](TiffBuilder& b) { b.Set(262, Short, {5}).Set(277, Short, {4}); }, ImageUnsupportedFeature},
        {"YCbCr", [](TiffBuilder& b) { b.Set(262, Short, {6}); }, ImageUnsupportedFeature},
        {"tiled", [](TiffBuilder& b) { b.Set(322, Short, {16}).Set(323, Short, {16}); }, ImageUnsupportedFeature},
        {"compression 3", [](TiffBuilder& b) { b.Set(259, Short, {3}); }, ImageUnsupportedFeature},
        {"compression 7", [](TiffBuilder& b) { b.Set(259, Short, {7}); }, ImageUnsupportedFeature},
        {"fill order 2", [](TiffBuilder& b) { b.Set(266, Short, {2}); }, ImageUnsupportedFeature},
        {"planar configuration 2", [](TiffBuilder& b) { b.Set(284, Short, {2}); }, ImageUnsupportedFeature},
        {"extra samples", [](TiffBuilder& b) { b.Set(338, Short, {1}); }, ImageUnsupportedFeature},
        {"predictor at 4 bits", [](TiffBuilder& b) { b.Set(258, Short, {4}).Set(317, Short, {2}); }, ImageUnsupportedFeature},
        {"no strip offsets", [](TiffBuilder& b) { b.entries.erase(b.entries.begin() + 5); }, ImageUnsupportedFeature},
        // Mended: the bitmap keeps its dimensions in 16 bits.
        {"width 0", [](TiffBuilder& b) { b.Set(256, Long, {0}); }, ImageBadSize},
        {"width 40000", [](TiffBuilder& b) { b.Set(256, Long, {40000}); }, ImageUnsupportedFeature},
        {"length 70000", [](TiffBuilder& b) { b.Set(257, Long, {70000}); }, ImageUnsupportedFeature},
        // Mended: every offset taken from the file is checked against it.
        {"colour map beyond the file", [](TiffBuilder& b) { b.Set(262, Short, {3}).Set(258, Short, {8}).Set(320, Long, {1u << 30}); },
         ImageReadError},
        {"colour map cut by the end of the file",
         [](TiffBuilder& b) { b.Set(262, Short, {3}).Set(258, Short, {8}).Set(320, Long, {8}); }, ImageReadError},
        {"strip offsets without entries", [](TiffBuilder& b) { b.Set(273, Long, {}); }, ImageUnsupportedFeature},
        {"resolution beyond the file", [](TiffBuilder& b) { b.Set(282, Long, {0xFFFFFFF0u}); }, ImageReadError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 4 x 2 pixels of 8-bit grey, one byte each, with all 8 bytes present, so the picture
        // gives no reason for refusal before the change.
        TiffBuilder b = TiffBuilder::Picture(4, 2, 8, 1, 1, std::vector<uint8_t>(8, 0x40));
        c.change(b);
        EXPECT_EQ(Decode(b).code, c.expected);
    }

    std::vector<uint8_t> bad = TiffBuilder::Picture(1, 1, 8, 1, 1, {0}).Build();
    // The two byte-order letters now differ, "IM", which is neither order.
    bad[1] = 'M';
    // The temporary reader lives until the end of the full expression, so it is still there while
    // the result's code is read.
    EXPECT_EQ(DecodeBytes(*std::make_unique<TTIF>(), bad, "t.tif").code, ImageNoImage);
    std::vector<uint8_t> noDirectory = TiffBuilder::Picture(1, 1, 8, 1, 1, {0}).Build();
    // Bytes 4 to 7 hold the offset of the first directory, and 0 means that there is none.
    noDirectory[4] = noDirectory[5] = noDirectory[6] = noDirectory[7] = 0;
    EXPECT_EQ(DecodeBytes(*std::make_unique<TTIF>(), noDirectory, "t.tif").code, ImageNotThisFormat);
    std::vector<uint8_t> farDirectory = noDirectory;
    // The highest byte of the little-endian offset: the directory is now said to start at
    // 0x40000000, far past the end.
    farDirectory[7] = 0x40;
    EXPECT_EQ(DecodeBytes(*std::make_unique<TTIF>(), farDirectory, "t.tif").code, ImageReadError);
    // The file ends inside its 8-byte header, after the first byte of the magic number.
    EXPECT_EQ(DecodeBytes(*std::make_unique<TTIF>(), {'I', 'I', 42}, "t.tif").code, ImageReadError);
}

TEST(TiffPictures, ByteOrdersAndCompressionsGiveTheSameBitmap)
{
    // RGB 3 x 2, rows of 9 bytes.
    const std::vector<uint8_t> rgb = {10, 20, 30, 40, 50, 60, 70, 80, 90, 15, 25, 35, 45, 55, 65, 75, 85, 95};
    TiffBuilder plain = TiffBuilder::Picture(3, 2, 8, 3, 2, rgb);
    // The uncompressed little-endian picture is the yardstick for the variants below. File bytes
    // run red, green, blue, so 40, 50, 60 must come out as RgbQuad{60, 50, 40}.
    TDib reference = DecodeOk(plain);
    EXPECT_EQ(PixelAt(reference, 1, 0), (RgbQuad{60, 50, 40, 0}));
    EXPECT_EQ(PixelAt(reference, 2, 1), (RgbQuad{95, 85, 75, 0}));

    TiffBuilder big = plain;
    // Changes header, directory and arrays only; samples of 8 bits have no byte order.
    big.little = false;
    EXPECT_EQ(RgbPixels(DecodeOk(big)), RgbPixels(reference)) << "big-endian";

    // Picture takes the strip's byte count from the coded data: 18 literals and two control codes
    // of 9 bits make 180 bits, so 23 bytes.
    TiffBuilder lzw = TiffBuilder::Picture(3, 2, 8, 3, 2, LiteralLzw(rgb));
    lzw.Set(259, Short, {5});
    EXPECT_EQ(RgbPixels(DecodeOk(lzw)), RgbPixels(reference)) << "LZW";

    // Horizontal differencing: each byte is the difference to the same byte one pixel to the left.
    std::vector<uint8_t> differences = rgb;
    // The first pixel of each row is stored as it is, and nothing carries over from the row above.
    // Row 0 becomes 10, 20, 30 and then six times 30, since each channel rises by 30 per pixel.
    for (size_t row = 0; row < 2; ++row)
        for (size_t i = 8; i >= 3; --i) differences[row * 9 + i] = uint8_t(rgb[row * 9 + i] - rgb[row * 9 + i - 3]);
    TiffBuilder predicted = TiffBuilder::Picture(3, 2, 8, 3, 2, LiteralLzw(differences));
    predicted.Set(259, Short, {5}).Set(317, Short, {2});
    predicted.little = false;
    EXPECT_EQ(RgbPixels(DecodeOk(predicted)), RgbPixels(reference)) << "LZW with predictor";

    // PackBits in two strips of one row, with a run and a no-operation byte.
    std::vector<uint8_t> packed = LiteralPackBits({10, 20, 30, 40, 50, 60, 70, 80, 90});
    const size_t second = packed.size();
    // After the no-operation byte 0x80 come 3 literals, a run of 257 - 255 = 2 times 45, and 4
    // literals: 9 bytes, one row. The run puts 45 where the reference has 55, so pixel (1, 1) is
    // compared with its own value and the others with the reference.
    packed.insert(packed.end(), {0x80, 2, 15, 25, 35, 0xFF, 45, 3, 65, 75, 85, 95});
    TiffBuilder packBits = TiffBuilder::Picture(3, 2, 8, 3, 2, packed);
    packBits.Set(259, Short, {32773}).Set(278, Short, {1});
    // The first strip takes 1 + 9 = 10 bytes and the second 12, so the offsets are 8 and 18. With
    // one row per strip, each packet stream has to end with its row.
    packBits.Set(273, Short, {8, uint32_t(8 + second)}).Set(279, Short, {uint32_t(second), uint32_t(packed.size() - second)});
    TDib unpacked = DecodeOk(packBits);
    EXPECT_EQ(PixelAt(unpacked, 0, 0), PixelAt(reference, 0, 0));
    EXPECT_EQ(PixelAt(unpacked, 0, 1), PixelAt(reference, 0, 1));
    EXPECT_EQ(PixelAt(unpacked, 1, 1), (RgbQuad{65, 45, 45, 0}));
    EXPECT_EQ(PixelAt(unpacked, 2, 1), PixelAt(reference, 2, 1));
}

TEST(TiffPictures, PaletteAndGreyEntries)
{
    // Bilevel: photometric 0 makes entry 0 white, photometric 1 black.
    TDib whiteIsZero = DecodeOk(TiffBuilder::Picture(8, 1, 1, 1, 0, {0x0F}));
    EXPECT_EQ(whiteIsZero.GetColor(0), (RgbQuad{255, 255, 255, 0}));
    EXPECT_EQ(PixelAt(whiteIsZero, 7, 0), (RgbQuad{0, 0, 0, 0}));
    TDib blackIsZero = DecodeOk(TiffBuilder::Picture(8, 1, 1, 1, 1, {0x0F}));
    EXPECT_EQ(blackIsZero.GetColor(0), (RgbQuad{0, 0, 0, 0}));
    EXPECT_EQ(PixelAt(blackIsZero, 7, 0), (RgbQuad{255, 255, 255, 0}));

    // Sixteen greys are spread over the full range in steps of 255 / 15 = 17.
    TDib grey4 = DecodeOk(TiffBuilder::Picture(2, 1, 4, 1, 1, {0x1F}));
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(grey4.GetColor(i).red, 17 * i) << i;

    // Palette: 16 red, 16 green, 16 blue values; the high bytes count.
    std::vector<uint32_t> map;
    // All reds come first, then all greens, then all blues. The high byte is i * 16 + channel,
    // which tells the channels apart, and the low byte 0xFF must leave no trace: entry 14 is red
    // 224, green 225, blue 226.
    for (uint32_t channel = 0; channel < 3; ++channel)
        for (uint32_t i = 0; i < 16; ++i) map.push_back((i * 16 + channel) << 8 | 0xFF);
    // The high four bits are the left pixel, so 0x2E shows entry 2 and then entry 14.
    TiffBuilder palette = TiffBuilder::Picture(2, 1, 4, 1, 3, {0x2E});
    palette.Set(320, Short, map);
    TDib dib = DecodeOk(palette);
    EXPECT_EQ(dib.GetColor(14), (RgbQuad{14 * 16 + 2, 14 * 16 + 1, 14 * 16, 0}));
    EXPECT_EQ(PixelAt(dib, 0, 0), (RgbQuad{34, 33, 32, 0}));
}

TEST(TiffStrips, LayoutsThatLoad)
{
    // 500 rows of 1 byte with RowsPerStrip 65536 (one strip), and with 0.
    std::vector<uint8_t> rows(500);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uint8_t(i);
    for (uint32_t rowsPerStrip : {65536u, 0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(rowsPerStrip);
        TiffBuilder b = TiffBuilder::Picture(1, 500, 8, 1, 1, rows);
        // The value needs a Long: as a Short, 65536 would be stored as 0 and repeat the second
        // case.
        b.Set(278, Long, {rowsPerStrip});
        TDib dib = DecodeOk(b);
        // The last row holds 499 - 256 = 243. It shows that the single strip was read to its end
        // and not just for its first rows.
        EXPECT_EQ(PixelAt(dib, 0, 499), (RgbQuad{243, 243, 243, 0}));
    }

    // Two strips of 2 rows, their SHORT offsets stored in the entry itself;
    // a third strip without an entry stays 0; a strip beyond the file too.
    TiffBuilder b = TiffBuilder::Picture(2, 5, 8, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    // The offsets are swapped on purpose: strip 0 starts at 12 with the values 5 to 8, strip 1 at
    // 8 with 1 to 4. Five rows at two per strip make three strips, and the last has neither offset
    // nor byte count.
    b.Set(278, Short, {2}).Set(273, Short, {12, 8}).Set(279, Short, {4, 4});
    TDib dib = DecodeOk(b);
    EXPECT_EQ(PixelAt(dib, 0, 0).red, 5);
    EXPECT_EQ(PixelAt(dib, 1, 3).red, 4);
    EXPECT_EQ(PixelAt(dib, 0, 4).red, 0);
    // Three Longs no longer fit in the entry and move to an array. The byte counts are still the
    // two from before, so the third strip has an offset but no count; it starts at 9, one byte
    // into the data, and its single row is 2, 3.
    b.Set(273, Long, {8, 0x7FFFFFF0u, 9});
    TDib far = DecodeOk(b);
    EXPECT_EQ(PixelAt(far, 0, 0).red, 1);
    EXPECT_EQ(PixelAt(far, 0, 2).red, 0);
    EXPECT_EQ(PixelAt(far, 1, 4).red, 3);
}

TEST(TiffStrips, LzwWithTableCodesGivesTheRows)
{
    struct Case {
        const char* what;
        uint32_t width, height, samples, rowsPerStrip;
        bool predictor;
    };
    // Rows of 61 and 111 bytes are no multiple of 4, so the bitmap pads them while the file does
    // not. 50 rows in strips of 7 leave a last strip of 1 row, and 23 in strips of 5 leave one of
    // 3.
    const Case cases[] = {
        {"grey, one strip: the table fills and clears several times", 300, 200, 1, 200, false},
        {"grey, strips of 7 rows", 61, 50, 1, 7, false},
        {"RGB with horizontal differencing", 37, 23, 3, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t rowBytes = c.width * c.samples;
        const std::vector<uint8_t> pixels = SampleBytes(size_t(rowBytes) * c.height, c.width);
        TiffBuilder plain = TiffBuilder::Picture(c.width, c.height, 8, c.samples, c.samples == 3 ? 2 : 1, pixels);
        // The same pixels stored plainly in one strip, so any difference below comes from the LZW,
        // predictor or strip handling.
        TDib reference = DecodeOk(plain);

        std::vector<uint8_t> data;
        std::vector<uint32_t> offsets, counts;
        for (uint32_t top = 0; top < c.height; top += c.rowsPerStrip) {
            const uint32_t rows = std::min(c.rowsPerStrip, c.height - top);
            std::vector<uint8_t> strip(pixels.begin() + size_t(top) * rowBytes,
                                       pixels.begin() + size_t(top + rows) * rowBytes);
            // Works in place from right to left, so the byte to the left is still the original
            // value when it is subtracted. Going the other way would take differences of
            // differences. The first pixel of each row stays as it is.
            if (c.predictor)
                for (uint32_t r = 0; r < rows; ++r)
                    for (uint32_t i = rowBytes - 1; i >= c.samples; --i)
                        strip[r * rowBytes + i] = uint8_t(strip[r * rowBytes + i] - strip[r * rowBytes + i - c.samples]);
            // Every strip is coded on its own, with its own clear code and table, because the
            // reader starts each strip afresh.
            const std::vector<uint8_t> code = EncodeLzw(strip);
            // Must come before the insert: data.size() is then where this strip begins, counted
            // from offset 8.
            offsets.push_back(uint32_t(8 + data.size()));
            counts.push_back(uint32_t(code.size()));
            data.insert(data.end(), code.begin(), code.end());
        }
        TiffBuilder lzw = TiffBuilder::Picture(c.width, c.height, 8, c.samples, c.samples == 3 ? 2 : 1, data);
        lzw.Set(259, Short, {5}).Set(278, Long, {c.rowsPerStrip}).Set(273, Long, offsets).Set(279, Long, counts);
        if (c.predictor) lzw.Set(317, Short, {2});
        EXPECT_EQ(RgbPixels(DecodeOk(lzw)), RgbPixels(reference));
    }
}

TEST(TiffStrips, LzwGivingMoreThanItsStripIsCutAtTheWorkBlock)
{
    // Strips of 2 rows of 10 bytes (work block: 3 rows of 12 bytes), each
    // encoding 6 rows of long runs: the strings cross the block's end. The
    // strip's own rows come through; the next strip starts afresh.
    std::vector<uint8_t> first(60, 7), second(60, 9);
    // A marker at every 13th byte, out of step with rows of 10, gives each row its own pattern: it
    // stands in column 0 of a strip's first row and column 3 of its second.
    for (size_t i = 0; i < 60; i += 13) first[i] = 1, second[i] = 2;
    const std::vector<uint8_t> a = EncodeLzw(first), b = EncodeLzw(second);
    std::vector<uint8_t> data = a;
    data.insert(data.end(), b.begin(), b.end());
    TiffBuilder lzw = TiffBuilder::Picture(10, 4, 8, 1, 1, data);
    lzw.Set(259, Short, {5}).Set(278, Short, {2});
    // The byte counts cover all six coded rows, so the surplus is offered to the reader and it has
    // to stop by itself.
    lzw.Set(273, Long, {8, uint32_t(8 + a.size())}).Set(279, Long, {uint32_t(a.size()), uint32_t(b.size())});
    TDib dib = DecodeOk(lzw);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x) {
            const std::vector<uint8_t>& bytes = y < 2 ? first : second;
            // The first 20 of a strip's 60 bytes are expected. An 8-bit grey pixel has its stored
            // byte as its red value, so the two compare directly.
            EXPECT_EQ(PixelAt(dib, x, y).red, bytes[size_t(y % 2) * 10 + size_t(x)]) << x << "," << y;
        }
}

TEST(TiffStrips, BrokenLzwStopsTheStrip)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        std::vector<int> pixels;
    };
    // A strip that breaks off is no error: each case must decode with ImageOk, keep the pixels
    // written before the break and leave the others 0. In the last case 9 bits give the clear
    // code, the next 9 give the value 1, and the 6 that remain are too few for another code.
    const Case cases[] = {
        {"whole", LiteralLzw({1, 2, 3, 4}), {1, 2, 3, 4}},
        {"no clear first", LiteralLzw({1, 2, 3, 4}, false), {1, 2, 3, 4}},
        {"end of information early", LiteralLzw({1, 2}), {1, 2, 0, 0}},
        // Mended: a first code that is no single byte has no string.
        // clear (256), then 258: 1000 0000 0100 0000 1...
        {"first code a table code", {0x80, 0x40, 0x80, 0x40}, {0, 0, 0, 0}},
        {"input ends", {0x80, 0x00, 0x40}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiffBuilder b = TiffBuilder::Picture(4, 1, 8, 1, 1, c.data);
        b.Set(259, Short, {5});
        TDib dib = DecodeOk(b);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(dib, x, 0).red, c.pixels[size_t(x)]) << x;
    }
}

TEST(TiffResolution, PixelsPerMetre)
{
    struct Case {
        std::vector<uint32_t> resolution;
        int unit;   // 0: none given (inch)
        int32_t expected;
    };
    // Inches give 300 / 0.0254 = 11811 and centimetres 100 * 100 = 10000. 72 per inch is 2834.6
    // and is cut to 2834, not rounded; unit 1 is treated like inches. With no resolution, a zero
    // denominator or a result beyond 32 signed bits, the fixed value 2953 stands.
    const Case cases[] = {{{300, 1}, 2, 11811}, {{100, 1}, 3, 10000}, {{}, 0, 2953}, {{72, 1}, 1, 2834},
                          {{600, 2}, 0, 11811}, {{300, 0}, 2, 2953}, {{0xFFFFFFFFu, 1}, 3, 2953}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.resolution.empty() ? 0 : c.resolution[0]) << " unit " << c.unit);
        TiffBuilder b = TiffBuilder::Picture(1, 1, 8, 1, 1, {0});
        if (!c.resolution.empty()) b.Set(282, Rational, c.resolution).Set(283, Rational, c.resolution);
        // Unit 0 leaves tag 296 out altogether instead of storing a 0.
        if (c.unit) b.Set(296, Short, {uint32_t(c.unit)});
        // Uses Decode and not DecodeOk, because the header is read from the raw bitmap bytes in
        // the result, which DecodeOk would have moved away.
        DecodeResult r = Decode(b);
        // Ends the test on failure, so that no header is read from a bitmap that was not made.
        ASSERT_EQ(r.code, ImageOk);
        const DibInfoHeader h = DibInfoHeader::Read(r.dib.Data());
        EXPECT_EQ(h.xPelsPerMeter, c.expected);
        EXPECT_EQ(h.yPelsPerMeter, c.expected);
    }
}

} // namespace
