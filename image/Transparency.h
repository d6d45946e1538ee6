#pragma once
// Drawing a picture with one colour transparent takes two passes over the
// background: first a mask drawn with AND (the transparent colour white,
// every other colour black), then the picture drawn with OR (the transparent
// colour black, the others their own). Pictures of up to 8 bits change their
// colour table for the passes, 24- and 32-bit ones their pixels; Restore
// puts back what the picture held. 16-bit pictures are drawn without
// transparency (Supported is false).
#include <vector>

#include "image/TDib.h"

class TransparencyPasses {
public:
    TransparencyPasses(TDib& dib, RgbQuad transparent);
    ~TransparencyPasses() { Restore(); }
    TransparencyPasses(const TransparencyPasses&) = delete;
    TransparencyPasses& operator=(const TransparencyPasses&) = delete;

    bool Supported() const { return supported_; }
    void MaskPass();
    void ColourPass();
    void Restore();

private:
    bool IsTransparent(const uint8_t* pixel) const;
    template <typename Change> void ForEachPixel(Change change);

    TDib& dib_;
    RgbQuad transparent_;
    bool supported_ = false;
    bool changed_ = false;
    std::vector<RgbQuad> table_;
    std::vector<uint8_t> pixels_;
};
