#pragma once
// A picture in memory: a packed bitmap block (image/DibBlock.h) with access
// to its dimensions, colour table and pixels. A TDib either owns its block
// (it frees it) or is made on a block that someone else keeps (Borrow).
//
// A TDib is "ok" only when the block holds a header it can trust: a header
// of 40 to 124 bytes, width 1..32767, height -32767..32767 and not 0 (a
// negative height means rows stored top-down), planes 1, bit count 1, 4, 8,
// 16, 24 or 32, compression 0 or 3, and a colour table and rows that lie
// wholly inside the block. Every accessor is safe on a TDib that is not ok.
#include <cstdint>

#include "image/Dib.h"
#include "image/DibBlock.h"

struct RgbQuad {
    uint8_t blue = 0, green = 0, red = 0, reserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

class TDib {
public:
    TDib() = default;
    explicit TDib(DibBlock&& block);          // takes the block over
    static TDib Borrow(DibBlock& block);      // made on a block it does not own
    TDib(TDib&& other) noexcept;
    TDib& operator=(TDib&& other) noexcept;
    TDib(const TDib&) = delete;
    TDib& operator=(const TDib&) = delete;

    bool IsOk() const { return ok_; }
    bool OwnsBlock() const { return block_ == &owned_ && owned_; }
    const DibBlock& Block() const { return *block_; }
    DibBlock Release();                       // the owned block, handed out (an empty TDib remains)

    const DibInfoHeader& Info() const { return info_; }
    int32_t Width() const { return info_.width; }
    int32_t Height() const { return info_.height < 0 ? -info_.height : info_.height; }
    bool TopDown() const { return info_.height < 0; }
    int BitsPerPixel() const { return info_.bitCount; }
    uint32_t Compression() const { return info_.compression; }
    uint32_t NumColors() const { return colours_; }
    uint32_t RowBytes() const { return rowBytes_; }
    uint32_t ColourTableOffset() const { return tableOffset_; }
    uint32_t PixelOffset() const { return pixelOffset_; }

    // Colour table entries; out-of-range indices read as black and write nothing.
    RgbQuad GetColor(uint32_t index) const;
    void SetColor(uint32_t index, RgbQuad colour);
    // The first colour-table index holding the colour (reserved byte ignored), or -1.
    int FindColor(RgbQuad colour) const;

    // First pixel byte (the lowest row for bottom-up pictures); null when not ok.
    uint8_t* Bits();
    const uint8_t* Bits() const;

private:
    void Examine();

    DibBlock owned_;
    DibBlock* block_ = &owned_;
    DibInfoHeader info_;
    bool ok_ = false;
    uint32_t colours_ = 0;
    uint32_t rowBytes_ = 0;
    uint32_t tableOffset_ = 0;
    uint32_t pixelOffset_ = 0;
};

// The address of pixel x of row y counted from the top of the picture, or
// null when x or y lies outside it (or the TDib is not ok).
uint8_t* DibPixelAddress(TDib& dib, int32_t x, int32_t y);
