// NeuQuant: a one-dimensional self-organising network of colour neurons,
// trained on samples of the picture, then searched through an index sorted
// by green. Constants are those of the published algorithm.
#include "image/Quantiser.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "image/TDib.h"

namespace {

constexpr int Cycles = 100;
constexpr int Primes[4] = {499, 491, 487, 503};
constexpr int NetBiasShift = 4;          // colour values biased by 4 bits during learning
constexpr int IntBiasShift = 16;
constexpr int IntBias = 1 << IntBiasShift;
constexpr int GammaShift = 10;
constexpr int BetaShift = 10;
constexpr int Beta = IntBias >> BetaShift;                       // 64
constexpr int BetaGamma = IntBias << (GammaShift - BetaShift);   // 65536
constexpr int RadiusBiasShift = 6;
constexpr int RadiusBias = 1 << RadiusBiasShift;
constexpr int RadiusDecrease = 30;
constexpr int AlphaBiasShift = 10;
constexpr int InitialAlpha = 1 << AlphaBiasShift;                // 1024
constexpr int RadBiasShift = 8;
constexpr int RadBias = 1 << RadBiasShift;
constexpr int AlphaRadBias = 1 << (AlphaBiasShift + RadBiasShift);
constexpr int MaxNeurons = 256;

// Train() must run before PaletteEntry() or Search() is used. During learning a neuron's place in
// net_ is its place in the network, and its colours carry 4 extra bits. Afterwards net_ holds
// 8-bit colours sorted by green, and the fourth value leads back to the palette entry. The picture
// is held by reference and must outlive the object.
class TNeuQuant {
public:
    TNeuQuant(const TDib& picture, int networkSize, int samplingFactor)
        : picture_(picture), size_(networkSize), last_(networkSize - 1),
          pictureLength_(uint64_t(picture.Width()) * uint64_t(picture.Height()) * 3),
          sampling_(samplingFactor)
    {
    }

    void Train()
    {
        Initialise();
        Learn();
        Unbias();
        // The palette is filled before BuildGreenIndex() sorts net_, while position i still equals
        // the index that Unbias() stored in net_[i][3].
        for (int i = 0; i < size_; ++i)
            palette_[i] = {Clamp(net_[i][0]), Clamp(net_[i][1]), Clamp(net_[i][2]), 0};
        BuildGreenIndex();
    }

    RgbQuad PaletteEntry(int i) const { return palette_[i]; }
    int Search(int b, int g, int r) const;

private:
    static uint8_t Clamp(int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); }

    // Byte k of the picture seen as one sequence of width x height pixels;
    // the padding at the end of each packed row is not part of it.
    const uint8_t* PixelAt(uint64_t byte) const
    {
        // The position counts pixel bytes without padding, so the row stride comes in only here:
        // with width 5 and rows of 16 bytes, byte 18 is pixel 6, row 1, column 1, at offset 16 + 3
        // = 19.
        uint64_t pixel = byte / 3;
        uint64_t w = uint64_t(picture_.Width());
        int64_t row = int64_t(pixel / w);
        // Row order as stored; the order of samples does not depend on it.
        return picture_.Bits() + uint64_t(row) * picture_.RowBytes() + (pixel % w) * 3;
    }

    void Initialise();
    void Learn();
    void Unbias();
    void BuildGreenIndex();
    int Contest(int b, int g, int r);
    void AlterSingle(int alpha, int i, int b, int g, int r);
    void AlterNeighbours(int rad, int i, int b, int g, int r);
    void SetRadiusPowers(int rad, int alpha);

    const TDib& picture_;
    int size_;
    int last_;
    uint64_t pictureLength_;
    int sampling_;
    std::array<std::array<int, 4>, MaxNeurons> net_{};   // blue, green, red, index
    std::array<int, 256> greenIndex_{};
    std::array<int, MaxNeurons> bias_{};
    std::array<int, MaxNeurons> frequency_{};
    std::array<int, 32> radiusPowers_{};
    std::array<RgbQuad, MaxNeurons> palette_{};
};

void TNeuQuant::Initialise()
{
    for (int i = 0; i < size_; ++i) {
        // The network starts as a grey ramp in biased units. With 16 neurons, neuron 1 gets 4096 /
        // 16 = 256, which is grey 16 once the 4 extra bits are gone.
        int v = (i << (NetBiasShift + 8)) / size_;
        net_[i] = {v, v, v, 0};
        frequency_[i] = IntBias / size_;
        bias_[i] = 0;
    }
}

void TNeuQuant::SetRadiusPowers(int rad, int alpha)
{
    // Strength falls with the square of the distance from the winner: for rad 4 and alpha 1024,
    // distance 2 gives 1024 * 192 = 196608, three quarters of AlphaRadBias. A rad of 0 skips the
    // loop and with it the division; the largest, 256 >> 3 = 32, just fits radiusPowers_.
    for (int i = 0; i < rad; ++i)
        radiusPowers_[i] = alpha * (((rad * rad - i * i) * RadBias) / (rad * rad));
}

// The neuron nearest to the colour wins (its frequency and bias are raised);
// the one with the best biased distance is returned.
int TNeuQuant::Contest(int b, int g, int r)
{
    int bestDistance = INT32_MAX, bestBiasDistance = INT32_MAX;
    int bestPosition = 0, bestBiasPosition = 0;
    for (int i = 0; i < size_; ++i) {
        int distance = std::abs(net_[i][0] - b) + std::abs(net_[i][1] - g) + std::abs(net_[i][2] - r);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestPosition = i;
        }
        // The bias is scaled down by 12 bits to the units of the distance. One win costs 65536,
        // which is 16 here, so the neuron looks one colour level farther away next time.
        int biasDistance = distance - (bias_[i] >> (IntBiasShift - NetBiasShift));
        if (biasDistance < bestBiasDistance) {
            bestBiasDistance = biasDistance;
            bestBiasPosition = i;
        }
        // Each neuron loses 1/1024 of its frequency per sample and gets bias in return, so neurons
        // that seldom win become easier to choose. Throughout, bias_[i] equals 1024 * (IntBias /
        // size_ - frequency_[i]); at frequency 2048 a sample takes 2 and adds 2048 to the bias.
        int betaFrequency = frequency_[i] >> BetaShift;
        frequency_[i] -= betaFrequency;
        bias_[i] += betaFrequency << GammaShift;
    }
    // Only the nearest neuron pays for the win, though another may be returned: 64 more frequency
    // and 64 * 1024 less bias keep the balance of the loop above.
    frequency_[bestPosition] += Beta;
    bias_[bestPosition] -= BetaGamma;
    return bestBiasPosition;
}

void TNeuQuant::AlterSingle(int alpha, int i, int b, int g, int r)
{
    auto& n = net_[i];
    n[0] -= (alpha * (n[0] - b)) / InitialAlpha;
    n[1] -= (alpha * (n[1] - g)) / InitialAlpha;
    n[2] -= (alpha * (n[2] - r)) / InitialAlpha;
}

void TNeuQuant::AlterNeighbours(int rad, int i, int b, int g, int r)
{
    // Both bounds are exclusive and the winner itself is left out. With i 10 and rad 3, neurons 11
    // and 9 move by radiusPowers_[1], then 12 and 8 by radiusPowers_[2]; near an end of the
    // network one side stops early.
    int lo = i - rad < -1 ? -1 : i - rad;
    int hi = i + rad > size_ ? size_ : i + rad;
    int j = i + 1, k = i - 1, q = 0;
    auto move = [&](std::array<int, 4>& n, int a) {
        n[0] -= (a * (n[0] - b)) / AlphaRadBias;
        n[1] -= (a * (n[1] - g)) / AlphaRadBias;
        n[2] -= (a * (n[2] - r)) / AlphaRadBias;
    };
    while (j < hi || k > lo) {
        int a = radiusPowers_[++q];
        if (j < hi)
            move(net_[j++], a);
        if (k > lo)
            move(net_[k--], a);
    }
}

void TNeuQuant::Learn()
{
    int alphaDecrease = 30 + (sampling_ - 1) / 3;
    // One pixel in sampling_ is learnt: 640 x 480 with a factor of 10 gives 30720 samples and a
    // delta of 307. Below 100 samples delta is raised to 1, as the loop takes a remainder by it.
    uint64_t samples = pictureLength_ / (3 * uint64_t(sampling_));
    uint64_t delta = samples / Cycles;
    if (delta == 0)
        delta = 1;
    int alpha = InitialAlpha;
    int radius = (size_ >> 3) * RadiusBias;
    int rad = radius >> RadiusBiasShift;
    if (rad <= 1)
        rad = 0;
    SetRadiusPowers(rad, alpha);

    uint64_t step = 3 * uint64_t(Primes[3]);
    // A prime that does not divide the pixel count lets the walk visit each pixel once before it
    // repeats. For 499 x 10 pixels 499 is ruled out and 491 taken. The factor 3 keeps position on
    // a pixel's first byte, also after the wrap.
    for (int prime : Primes) {
        if (pictureLength_ % prime != 0) {
            step = 3 * uint64_t(prime);
            break;
        }
    }
    uint64_t position = 0;
    for (uint64_t i = 0; i < samples;) {
        const uint8_t* p = PixelAt(position);
        int b = p[0] << NetBiasShift, g = p[1] << NetBiasShift, r = p[2] << NetBiasShift;
        int j = Contest(b, g, r);
        AlterSingle(alpha, j, b, g, r);
        if (rad)
            AlterNeighbours(rad, j, b, g, r);
        position = (position + step) % pictureLength_;
        if (++i % delta == 0) {
            alpha -= alpha / alphaDecrease;
            radius -= radius / RadiusDecrease;
            rad = radius >> RadiusBiasShift;
            if (rad <= 1)
                rad = 0;
            SetRadiusPowers(rad, alpha);
        }
    }
}

void TNeuQuant::Unbias()
{
    for (int i = 0; i < size_; ++i) {
        for (int k = 0; k < 3; ++k)
            net_[i][k] >>= NetBiasShift;
        net_[i][3] = i;
    }
}

// Sorts the neurons by green; a green value that neurons have points to the
// middle of their run, any other to the first neuron above it, and values
// above the last neuron's green to the last position.
void TNeuQuant::BuildGreenIndex()
{
    int previous = 0, start = 0;
    // The sort and the index are made in one pass, since position i is final after its swap.
    // Greens 10, 10, 20 give index 0 for values 0 to 9, 1 for 10, and 2 from 11 up.
    for (int i = 0; i < size_; ++i) {
        int smallest = i;
        for (int j = i + 1; j < size_; ++j)
            if (net_[j][1] < net_[smallest][1])
                smallest = j;
        std::swap(net_[i], net_[smallest]);
        int value = std::clamp(net_[i][1], 0, 255);
        if (value != previous) {
            greenIndex_[previous] = (start + i) >> 1;
            for (int j = previous + 1; j < value; ++j)
                greenIndex_[j] = i;
            previous = value;
            start = i;
        }
    }
    greenIndex_[previous] = (start + last_) >> 1;
    for (int j = previous + 1; j < 256; ++j)
        greenIndex_[j] = last_;
}

int TNeuQuant::Search(int b, int g, int r) const
{
    int bestDistance = 1000, best = 0;
    int i = greenIndex_[g], j = i - 1;
    auto consider = [&](const std::array<int, 4>& n, int distance) {
        distance = std::abs(distance) + std::abs(n[0] - b);
        if (distance < bestDistance) {
            distance += std::abs(n[2] - r);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = n[3];
            }
        }
    };
    // The search walks outward from the green value in both directions. As net_ is sorted by
    // green, a side ends once its green difference alone reaches the best distance.
    while (i < size_ || j >= 0) {
        if (i < size_) {
            int distance = net_[i][1] - g;
            if (distance >= bestDistance)
                i = size_;
            else
                consider(net_[i++], distance);
        }
        if (j >= 0) {
            int distance = g - net_[j][1];
            if (distance >= bestDistance)
                j = -1;
            else
                consider(net_[j--], distance);
        }
    }
    return best;
}

} // namespace

DibBlock QuantizeDib(const DibBlock& source, int colourCount, int bitCount, int samplingFactor)
{
    if (!source || bitCount > 8 || colourCount < 1 || colourCount > MaxNeurons || samplingFactor < 1
        || samplingFactor > 30)
        return {};
    TDib picture = TDib::Borrow(const_cast<DibBlock&>(source));
    if (!picture.IsOk() || picture.BitsPerPixel() != 24 || picture.Compression() != DibCompressionNone)
        return {};

    DibInfoHeader h;
    h.width = picture.Info().width;
    // The sign of the height is kept, so the rows below can be written in stored order without a
    // flip.
    h.height = picture.Info().height;
    h.bitCount = 8;
    const uint64_t rowBytes = DibRowBytes(8, h.width);
    const uint64_t size = DibInfoHeaderSize + 1024 + rowBytes * uint64_t(picture.Height());
    // Zeroed memory supplies the row padding and the reserved byte of the table entries, which are
    // not written below.
    DibBlock result = DibBlock::Allocate(size, true);
    if (!result)
        return {};
    h.sizeImage = uint32_t(size);
    h.xPelsPerMeter = h.yPelsPerMeter = DibDefaultResolution;
    h.clrUsed = 256;
    h.Write(result.Data());

    auto network = std::make_unique<TNeuQuant>(picture, colourCount, samplingFactor);
    network->Train();
    uint8_t* table = result.Data() + DibInfoHeaderSize;
    for (int i = 0; i < colourCount; ++i) {
        RgbQuad c = network->PaletteEntry(i);
        table[4 * i] = c.blue;
        table[4 * i + 1] = c.green;
        table[4 * i + 2] = c.red;
    }
    uint8_t* pixels = table + 1024;
    for (int32_t y = 0; y < picture.Height(); ++y) {
        const uint8_t* from = picture.Bits() + uint64_t(y) * picture.RowBytes();
        uint8_t* to = pixels + uint64_t(y) * rowBytes;
        for (int32_t x = 0; x < picture.Width(); ++x)
            to[x] = uint8_t(network->Search(from[3 * x], from[3 * x + 1], from[3 * x + 2]));
    }
    return result;
}
