#pragma once
// Base of the picture-file readers. LoadFile (and Load) read a file in this
// order, building one packed bitmap (image/DibBlock.h):
//
//   1. ReadHeader(file, options): check the file's header and set Width,
//      Height, BitCount, ColourCount, XResolution, YResolution (0 = not
//      given), MasksPresent, then call ComputeSizes(); leave the file where
//      the data follows. Check every value here: a bad header costs no block.
//   2. The base checks what the header reader set (width and height 1..32767
//      else 6, bit count 1/4/8/16/24/32 else 13, colour count 0..256 else 13,
//      block within DibBlock::SizeLimit() else 1), allocates the block
//      zero-filled and fills its header. With MasksPresent the 12 mask bytes
//      are read from the current position of the file.
//   3. ReadPalette(file, colour table): only for bit counts 1, 4 and 8; write
//      ColourCount entries of 4 bytes, blue, green, red, 0.
//   4. ReadData(file, pixels): write the rows, bottom row first, RowBytes()
//      each, never more than PixelBytes bytes in all (RowAddress helps).
//
// A reader derives from TBitmap_Base, sets its description and extension
// list through the constructor, and overrides the three slots; every slot
// returns an ImageResult. WriteDib writes nothing and reports 0 except in
// the BMP class. All sizes are computed in 64 bits.
#include <cstdint>
#include <string>
#include <vector>

#include "image/DibBlock.h"
#include "image/ImageResult.h"
#include "support/TFile.h"

class TBitmap_Base {
public:
    TBitmap_Base(const char* description, const char* extensions);
    virtual ~TBitmap_Base();
    TBitmap_Base(const TBitmap_Base&) = delete;
    TBitmap_Base& operator=(const TBitmap_Base&) = delete;

    virtual ImageResult ReadHeader(TFile& file, const char* options) = 0;
    virtual ImageResult ReadPalette(TFile& file, uint8_t* colourTable) = 0;
    virtual ImageResult ReadData(TFile& file, uint8_t* pixels) = 0;
    virtual ImageResult WriteDib(TFile& file, const DibBlock* dib);
    // Opens the file read-only, reads it, closes it. On 0 the object holds the bitmap.
    virtual ImageResult LoadFile(const char* path);
    // The same for a file the caller keeps open, with reader options.
    virtual ImageResult Load(TFile& file, const char* options);

    // Frees the bitmap the object holds. The object owns its bitmap until
    // TakeDib hands it out; nothing of it stays behind then.
    void ReleaseDib();
    // Hands the bitmap to the caller: the object no longer owns it.
    DibBlock TakeDib();
    const DibBlock& Dib() const { return Dib_; }

    void ComputeSizes();
    static int16_t PaletteEntries(int bitCount);
    uint32_t RowBytes() const;
    // The row length of the bitmap turned a quarter: rows as long as the
    // picture is high.
    uint32_t RowBytesOfHeight() const;
    // Start of row `row` counted from the bottom (0 = first row in memory), or
    // null when there is no bitmap or the row lies outside the picture.
    uint8_t* RowAddress(int32_t row) const;

    // Option lookup in a text of words separated by blanks, tabs or commas,
    // case ignored (ASCII). FindOption: a word equal to `name`. FindOptionValue:
    // a word beginning with `prefix` (the value follows it inside the word).
    // Either returns the word's address in the caller's text, or null.
    static const char* FindOption(const char* options, const char* name);
    static const char* FindOptionValue(const char* options, const char* prefix);

    // Uncalled facilities on the object's bitmap: 1 when a row buffer cannot
    // be had, else 0. MirrorHorizontal leaves bit counts other than 1, 4, 8
    // and 24 as they are.
    ImageResult FlipVertical();
    ImageResult MirrorHorizontal();

    // Read-ahead byte reader of the run-length decoders: the file in pieces
    // of 16384 bytes.
    class AHEAD {
    public:
        static constexpr uint32_t BufferSize = 16384;
        AHEAD();
        // The next byte (0..255), or -1 at the end of the file or on a read
        // error, and -1 again on every later call.
        int Next(TFile& file);

    private:
        std::vector<uint8_t> buffer_;
        uint32_t position_ = 0;
        uint32_t count_ = 0;
        bool ended_ = false;
    };

protected:
    int32_t ColourCount = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int16_t BitCount = 0;
    int32_t HeaderLength = 40;
    int32_t FileSize = 0;
    uint64_t PixelBytes = 0;
    uint64_t ColourTableBytes = 0;
    uint64_t BlockSize = 0;
    int32_t XResolution = 0;
    int32_t YResolution = 0;
    int32_t ImportantColours = 0;
    std::string Description;
    std::string Extensions;
    bool MasksPresent = false;
    uint8_t* MaskAddress = nullptr;
    uint8_t* BitmapAddress = nullptr;
    uint8_t* PixelAddress = nullptr;
    uint8_t* ColourTableAddress = nullptr;
    DibBlock Dib_;

    // Checks the values a header reader set (step 2 above), allocates the
    // zero-filled block, fills its header and sets the addresses.
    ImageResult AllocateBitmap();

private:
    void Reset();
    ImageResult CheckHeaderValues() const;
    ImageResult ReadInto(TFile& file, const char* options);
    void FillHeader();
};

// Colour-table entries (blue, green, red, 0) from `count` triples red, green, blue.
void StoreRgbEntries(const uint8_t* rgb, uint8_t* colourTable, uint32_t count);
// Invert every byte of, or fill with one value, a byte range.
void InvertBytes(uint8_t* address, uint32_t count);
void FillBytes(uint8_t* address, uint8_t value, uint32_t count);
// Writes a byte range in pieces of 1024 bytes, each inverted before it is
// written; returns the bytes written (short of count when a write came up short).
uint32_t WriteInverted(TFile& file, const uint8_t* address, uint32_t count);
