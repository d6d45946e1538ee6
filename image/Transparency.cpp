/*
 * The constructor copies what the passes will overwrite, and each pass rewrites the live picture
 * from that copy. The passes therefore do not depend on each other's result and may be repeated.
 * The picture is held by reference and must outlive the object, whose destructor puts the copy
 * back.
 */
#include "image/Transparency.h"

#include <cstring>

namespace {
constexpr RgbQuad White{255, 255, 255, 0};
constexpr RgbQuad Black{0, 0, 0, 0};

// The fourth byte is left out, so it cannot prevent a match.
bool SameColour(RgbQuad a, RgbQuad b) { return a.blue == b.blue && a.green == b.green && a.red == b.red; }
}

TransparencyPasses::TransparencyPasses(TDib& dib, RgbQuad transparent) : dib_(dib), transparent_(transparent)
{
    // supported_ stays false, which turns both passes into no-ops.
    if (!dib.IsOk())
        return;
    int bits = dib.BitsPerPixel();
    if (bits <= 8) {
        for (uint32_t i = 0; i < dib.NumColors(); ++i)
            table_.push_back(dib.GetColor(i));
        supported_ = true;
    } else if (bits == 24 || bits == 32) {
        const uint8_t* p = dib.Bits();
        // Whole rows are copied, padding included, so one byte offset fits both the copy and the
        // picture.
        pixels_.assign(p, p + uint64_t(dib.RowBytes()) * dib.Height());
        supported_ = true;
    }
}

bool TransparencyPasses::IsTransparent(const uint8_t* p) const
{
    return p[0] == transparent_.blue && p[1] == transparent_.green && p[2] == transparent_.red;
}

// `change` gets each pixel's bytes in the picture and whether the original
// pixel was transparent.
template <typename Change>
void TransparencyPasses::ForEachPixel(Change change)
{
    const uint32_t step = uint32_t(dib_.BitsPerPixel() / 8);
    for (int32_t y = 0; y < dib_.Height(); ++y) {
        uint64_t row = uint64_t(y) * dib_.RowBytes();
        for (int32_t x = 0; x < dib_.Width(); ++x) {
            uint64_t at = row + uint64_t(x) * step;
            // The test looks at the copy, because an earlier pass may have changed the picture's
            // own pixel.
            change(dib_.Bits() + at, IsTransparent(pixels_.data() + at));
        }
    }
}

void TransparencyPasses::MaskPass()
{
    if (!supported_)
        return;
    changed_ = true;
    if (dib_.BitsPerPixel() <= 8) {
        // Equal entries all turn white, so a colour that occurs twice in the table is transparent
        // in both places.
        for (uint32_t i = 0; i < table_.size(); ++i)
            dib_.SetColor(i, SameColour(table_[i], transparent_) ? White : Black);
        return;
    }
    // Only three bytes are set; the fourth byte of a 32-bit pixel keeps its value.
    ForEachPixel([](uint8_t* p, bool transparent) { std::memset(p, transparent ? 255 : 0, 3); });
}

void TransparencyPasses::ColourPass()
{
    if (!supported_)
        return;
    changed_ = true;
    if (dib_.BitsPerPixel() <= 8) {
        for (uint32_t i = 0; i < table_.size(); ++i)
            dib_.SetColor(i, SameColour(table_[i], transparent_) ? Black : table_[i]);
        return;
    }
    const uint8_t* original = pixels_.data();
    uint8_t* bits = dib_.Bits();
    ForEachPixel([&](uint8_t* p, bool transparent) {
        // The distance p - bits finds the same pixel in the copy.
        if (transparent)
            std::memset(p, 0, 3);
        else
            std::memcpy(p, original + (p - bits), 3);
    });
}

void TransparencyPasses::Restore()
{
    // After an explicit call the destructor finds changed_ false and writes nothing.
    if (!changed_)
        return;
    changed_ = false;
    if (dib_.BitsPerPixel() <= 8) {
        for (uint32_t i = 0; i < table_.size(); ++i)
            dib_.SetColor(i, table_[i]);
    } else {
        std::memcpy(dib_.Bits(), pixels_.data(), pixels_.size());
    }
}
