/*
 * Wraps a packed bitmap block: Examine() checks the header once, when the block is taken over or
 * borrowed, and stores the row size and offsets used from then on. Bits() and the colour methods
 * test ok_ but do not look at the header again, so its layout fields and the block's size must not
 * change afterwards. block_ points either at owned_ or at a borrowed block, which must outlive the
 * TDib.
 */
#include "image/TDib.h"

#include <cstring>

namespace {
// Headers we read: the 40-byte one and the longer later forms whose first
// 40 bytes have the same layout.
constexpr uint32_t MaxInfoHeaderSize = 124;
}

TDib::TDib(DibBlock&& block) : owned_(std::move(block)) { Examine(); }

TDib TDib::Borrow(DibBlock& block)
{
    TDib dib;
    dib.block_ = &block;
    dib.Examine();
    return dib;
}

TDib::TDib(TDib&& other) noexcept { *this = std::move(other); }

TDib& TDib::operator=(TDib&& other) noexcept
{
    if (this == &other)
        return *this;
    bool borrowed = other.block_ != &other.owned_;
    owned_ = std::move(other.owned_);
    // owned_ is a member, so an owning TDib must point at its own; copying the pointer would leave
    // it on the other object's block.
    block_ = borrowed ? other.block_ : &owned_;
    info_ = other.info_;
    ok_ = other.ok_;
    colours_ = other.colours_;
    rowBytes_ = other.rowBytes_;
    tableOffset_ = other.tableOffset_;
    pixelOffset_ = other.pixelOffset_;
    other.block_ = &other.owned_;
    other.ok_ = false;
    return *this;
}

DibBlock TDib::Release()
{
    if (block_ != &owned_)
        return {};
    // Only ok_ is cleared: Width() and the other figures keep their last values, so ask IsOk()
    // first.
    ok_ = false;
    return std::move(owned_);
}

void TDib::Examine()
{
    ok_ = false;
    const DibBlock& block = *block_;
    if (!block || block.Size() < DibInfoHeaderSize)
        return;
    info_ = DibInfoHeader::Read(block.Data());
    if (info_.size < DibInfoHeaderSize || info_.size > MaxInfoHeaderSize || info_.size > block.Size())
        return;
    if (info_.width <= 0 || info_.width > DibMaxDimension || info_.height == 0
        || info_.height < -DibMaxDimension || info_.height > DibMaxDimension)
        return;
    if (info_.planes != 1 || !DibValidBitCount(info_.bitCount))
        return;
    if (info_.compression != DibCompressionNone && info_.compression != DibCompressionMasks)
        return;
    // The sums are made in 64 bits, so a huge clrUsed cannot wrap around and pass the size check
    // below.
    uint64_t colours = info_.clrUsed ? info_.clrUsed : uint64_t(DibPaletteEntries(info_.bitCount));
    uint64_t table = info_.size;
    // With a 40-byte header the colour masks follow it; longer headers hold them inside. Without
    // masks, a 40-byte header and 256 colours put the pixels at 40 + 1024 = 1064.
    if (info_.compression == DibCompressionMasks && info_.size == DibInfoHeaderSize)
        table += DibMaskBytes;
    uint64_t pixels = table + colours * 4;
    uint64_t rows = HeaderPixelBytes(info_);
    if (colours > 256 && info_.bitCount <= 8)
        return;
    if (pixels + rows > block.Size())
        return;
    colours_ = uint32_t(colours);
    rowBytes_ = uint32_t(HeaderRowBytes(info_));
    tableOffset_ = uint32_t(table);
    pixelOffset_ = uint32_t(pixels);
    ok_ = true;
}

RgbQuad TDib::GetColor(uint32_t index) const
{
    RgbQuad c;
    if (!ok_ || index >= colours_)
        return c;
    const uint8_t* p = block_->Data() + tableOffset_ + 4 * index;
    c.blue = p[0];
    c.green = p[1];
    c.red = p[2];
    c.reserved = p[3];
    return c;
}

void TDib::SetColor(uint32_t index, RgbQuad colour)
{
    if (!ok_ || index >= colours_)
        return;
    uint8_t* p = block_->Data() + tableOffset_ + 4 * index;
    p[0] = colour.blue;
    p[1] = colour.green;
    p[2] = colour.red;
    p[3] = colour.reserved;
}

int TDib::FindColor(RgbQuad colour) const
{
    for (uint32_t i = 0; i < colours_ && ok_; ++i) {
        RgbQuad c = GetColor(i);
        if (c.blue == colour.blue && c.green == colour.green && c.red == colour.red)
            return int(i);
    }
    return -1;
}

uint8_t* TDib::Bits() { return ok_ ? block_->Data() + pixelOffset_ : nullptr; }
const uint8_t* TDib::Bits() const { return ok_ ? block_->Data() + pixelOffset_ : nullptr; }

uint8_t* DibPixelAddress(TDib& dib, int32_t x, int32_t y)
{
    if (!dib.IsOk() || x < 0 || y < 0 || x >= dib.Width() || y >= dib.Height())
        return nullptr;
    // Sub-byte pixels give the address of the byte that holds them.
    int32_t row = dib.TopDown() ? y : dib.Height() - 1 - y;
    // Multiplying before dividing finds the right byte for sub-byte pixels: x 5 at 4 bits is 20 /
    // 8, byte 2.
    return dib.Bits() + uint64_t(row) * dib.RowBytes() + uint64_t(x) * dib.BitsPerPixel() / 8;
}
