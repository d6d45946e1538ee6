#include "ImageTestUtil.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "support/ByteOrder.h"
#include "tests/support/TempDir.h"

DecodeResult DecodeWith(TBitmap_Base& reader, const std::string& path)
{
    DecodeResult result;
    result.code = reader.LoadFile(path.c_str());
    if (result.code == ImageOk)
        result.dib = reader.TakeDib();
    return result;
}

namespace {

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits as
// ImageMagick does: a channel of n < 8 bits has its bits repeated from the
// top (5 bits abcde give abcdeabc), a wider one keeps its top 8 bits.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(uint32_t m) : mask(m)
    {
        if (!m)
            return;
        while (!((m >> shift) & 1))
            ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1))
            ++bits;
    }
    uint8_t Of(uint32_t pixel) const
    {
        if (!bits)
            return 0;
        uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8)
            return uint8_t(v >> (bits - 8));
        uint32_t out = 0;
        for (int filled = 0; filled < 8; filled += bits)
            out |= (v << (8 - bits)) >> filled;
        return uint8_t(out);
    }
};

} // namespace

std::vector<uint8_t> RgbPixels(const TDib& dib)
{
    std::vector<uint8_t> rgb;
    if (!dib.IsOk())
        return rgb;
    const int bits = dib.BitsPerPixel();
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (bits == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (dib.Compression() == DibCompressionMasks) {
        const uint8_t* m = dib.Block().Data() + DibInfoHeaderSize;
        for (int k = 0; k < 3; ++k)
            masks[k] = GetU32(m + 4 * k);
    }
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
    rgb.reserve(size_t(dib.Width()) * dib.Height() * 3);
    for (int32_t y = 0; y < dib.Height(); ++y) {
        int32_t row = dib.TopDown() ? y : dib.Height() - 1 - y;
        const uint8_t* p = dib.Bits() + uint64_t(row) * dib.RowBytes();
        for (int32_t x = 0; x < dib.Width(); ++x) {
            if (bits <= 8) {
                uint32_t bit = uint32_t(x) * bits;
                uint32_t index = (p[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                RgbQuad c = dib.GetColor(index);
                rgb.insert(rgb.end(), {c.red, c.green, c.blue});
            } else if (bits == 24) {
                rgb.insert(rgb.end(), {p[3 * x + 2], p[3 * x + 1], p[3 * x]});
            } else {
                uint32_t v = bits == 16 ? GetU16(p + 2 * x) : GetU32(p + 4 * x);
                rgb.insert(rgb.end(), {red.Of(v), green.Of(v), blue.Of(v)});
            }
        }
    }
    return rgb;
}

std::string Cksum(const std::vector<uint8_t>& bytes)
{
    // CRC-32 with the polynomial 0x04C11DB7, most significant bit first,
    // over the bytes and then the length (least significant byte first,
    // as few bytes as it needs), complemented.
    static const auto table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i << 24;
            for (int k = 0; k < 8; ++k)
                c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0;
    auto feed = [&](uint8_t b) { crc = (crc << 8) ^ table[((crc >> 24) ^ b) & 0xFF]; };
    for (uint8_t b : bytes)
        feed(b);
    for (uint64_t n = bytes.size(); n; n >>= 8)
        feed(uint8_t(n));
    return std::to_string(~crc) + " " + std::to_string(bytes.size());
}

std::string PixelCksum(const TDib& dib) { return Cksum(RgbPixels(dib)); }

std::map<std::string, std::string> LoadReferences(const std::string& path)
{
    std::map<std::string, std::string> refs;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        auto tab = line.find('\t');
        if (tab != std::string::npos)
            refs[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return refs;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out)
        ADD_FAILURE() << "cannot write the scratch file " << path;
    return bool(out);
}

std::string ScratchPath(const std::string& name)
{
    // A directory of this run's own: test programs running at the same time
    // (the other build tree, other checkouts on the machine) never share a
    // scratch file.
    static const TempDir dir;
    return dir.Path(name);
}
