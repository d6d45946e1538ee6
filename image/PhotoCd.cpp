#include "image/PhotoCd.h"

#include <cstring>
#include <vector>

namespace {

constexpr int64_t SignatureOffset = 2048;
constexpr int64_t OrientationOffset = 194635;

struct StoredResolution {
    int16_t width, height;
    int64_t start;
};
constexpr StoredResolution Resolutions[3] = {
    {192, 128, 8192},
    {384, 256, 47104},
    {768, 512, 196608},
};

uint8_t Limit(double value)
{
    const int truncated = int(value);
    return uint8_t(truncated < 0 ? 0 : truncated > 255 ? 255 : truncated);
}

} // namespace

TPCD::TPCD(int16_t resolution) : TBitmap_Base("Kodak PCD", "PCD"), Resolution(resolution) {}

ImageResult TPCD::ReadHeader(TFile& file, const char* options)
{
    char signature[7];
    if (!file.Seek(SignatureOffset) || file.Read(signature, sizeof signature) != sizeof signature)
        return ImageReadError;
    if (std::memcmp(signature, "PCD_IPI", sizeof signature) != 0)
        return ImageNotThisFormat;
    if (!file.Seek(OrientationOffset) || file.Read(&Orientation, 1) != 1)
        return ImageReadError;
    if (Resolution < 0 || Resolution > 2)
        return ImageUnsupportedEncoding;
    StoredWidth = Resolutions[Resolution].width;
    StoredHeight = Resolutions[Resolution].height;
    Width = Portrait() ? StoredHeight : StoredWidth;
    Height = Portrait() ? StoredWidth : StoredHeight;
    BitCount = 24;
    ColourCount = 0;
    ComputeSizes();
    return ImageOk;
}

ImageResult TPCD::ReadPalette(TFile& file, uint8_t* colourTable)
{
    return ImageOk;
}

// Landscape: stored row s is picture row s from the top. Portrait: the
// stored picture turns a quarter counter-clockwise, its top edge becoming
// the left edge: stored (x, s) is column s of bitmap row x from the bottom.
void TPCD::StorePixel(int32_t x, int32_t s, int y, int c1, int c2)
{
    const double luminance = 1.3584 * y;
    const double d1 = c1 - 156, d2 = c2 - 137;
    uint8_t* pixel = Portrait() ? RowAddress(x) + 3 * s : RowAddress(Height - 1 - s) + 3 * x;
    pixel[0] = Limit(luminance + 2.2179 * d1);
    pixel[1] = Limit(luminance - 0.9271435 * d2 - 0.4302726 * d1);
    pixel[2] = Limit(luminance + 1.8215 * d2);
}

ImageResult TPCD::ReadData(TFile& file, uint8_t* pixels)
{
    if (Resolution < 0 || Resolution > 2)
        return ImageUnsupportedEncoding;
    const int32_t x = StoredWidth, half = StoredWidth / 2;
    const int64_t start = Resolutions[Resolution].start;
    const int64_t pairBytes = 3 * int64_t(x);
    // Luminance of both rows; chrominance 1 and 2 of this pair and the
    // next, each with its last sample repeated behind it.
    std::vector<uint8_t> y1(x), y2(x);
    std::vector<uint8_t> c1(half + 1), c2(half + 1), n1(half + 1), n2(half + 1);
    auto readChroma = [&](std::vector<uint8_t>& a, std::vector<uint8_t>& b) {
        const bool ok = file.Read(a.data(), half) == size_t(half) && file.Read(b.data(), half) == size_t(half);
        a[half] = a[half - 1];
        b[half] = b[half - 1];
        return ok;
    };

    for (int32_t p = 0; 2 * p < StoredHeight; ++p) {
        const bool last = 2 * (p + 1) >= StoredHeight;
        if (!file.Seek(start + p * pairBytes) || file.Read(y1.data(), x) != size_t(x) ||
            file.Read(y2.data(), x) != size_t(x) || !readChroma(c1, c2))
            return ImageReadError;
        if (!file.Seek(start + (last ? p : p + 1) * pairBytes + 2 * x) || !readChroma(n1, n2))
            return ImageReadError;

        for (int32_t k = 0; k < half; ++k) {
            // First row: the pair's own chrominance, averaged across; second
            // row: averaged with the next pair's.
            StorePixel(2 * k, 2 * p, y1[2 * k], c1[k], c2[k]);
            StorePixel(2 * k + 1, 2 * p, y1[2 * k + 1], (c1[k] + c1[k + 1]) / 2, (c2[k] + c2[k + 1]) / 2);
            StorePixel(2 * k, 2 * p + 1, y2[2 * k], (c1[k] + n1[k]) / 2, (c2[k] + n2[k]) / 2);
            StorePixel(2 * k + 1, 2 * p + 1, y2[2 * k + 1], (c1[k] + c1[k + 1] + n1[k] + n1[k + 1]) / 4,
                       (c2[k] + c2[k + 1] + n2[k] + n2[k + 1]) / 4);
        }
    }
    return ImageOk;
}
