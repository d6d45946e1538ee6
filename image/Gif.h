#pragma once
// GIF files (.GIF), versions 87a and 89a, and a GIF89a writer.
//
//   "GIF87a" or "GIF89a"
//   logical screen: u16 width, u16 height, packed (bit 7 global table,
//     bits 0-2 n: 2^(n+1) entries), background index, aspect ratio
//   global colour table, entries red, green, blue
//   blocks: 0x21 extension (label, sub-blocks, 0)
//           0x2C image (u16 left, top, width, height; packed: bit 7 local
//                table, bit 6 interlaced, bits 0-2 size; local table; LZW
//                minimum code size; sub-blocks; 0)
//           0x3B trailer
// Sub-blocks are a length byte and that many bytes; length 0 ends them.
//
// The reader decodes the first image into a bitmap as large as the logical
// screen, 1 bit for a table size field 0, 4 bits for 1-3, 8 bits for 4-7.
#include <cstdint>

#include "image/BitmapBase.h"
#include "image/TDib.h"
#include "support/string.h"

struct GifFrameInfo {
    RgbQuad transparentColour;          // black before a file is read
    uint16_t width = 0, height = 0;     // the height as clipped to the screen
    uint16_t left = 0, top = 0;         // the left edge as placed on a byte boundary
    uint16_t leftAsRead = 0, topAsRead = 0;
    int32_t delay = 0;                  // milliseconds
    uint8_t interlaced = 0;
    uint8_t transparent = 0;
    uint8_t disposal = 0;               // 0 to 7
    uint8_t userInput = 0;
    uint8_t localTablePresent = 0;
    uint16_t coloursInUse = 0;
    uint16_t transparentIndex = 0;
};

class TGIF : public TBitmap_Base {
public:
    TGIF();

    ImageResult ReadHeader(TFile& file, const char* options) override;
    ImageResult ReadPalette(TFile& file, uint8_t* colourTable) override;
    ImageResult ReadData(TFile& file, uint8_t* pixels) override;

    // Writer. Each returns 0, or 9 when a write came up short; WriteHeader
    // and WriteImage give 13 for a picture that has no colour table of 2 to
    // 256 entries to write.
    ImageResult WriteHeader(TFile& file, int width, int height, int bitCount, const TDib& dib);
    ImageResult WriteFrameExtensions(TFile& file, const GifFrameInfo& frame, const TDib& dib);
    ImageResult WriteImage(TFile& file, const GifFrameInfo& frame, const TDib& dib);
    ImageResult WriteComment(TFile& file);
    ImageResult WriteTrailer(TFile& file);

    // What the extensions of the file read said; what the writer writes.
    const GifFrameInfo& FrameInfo() const { return Frame; }
    const string& Comment() const { return CommentText; }
    void SetComment(const string& text) { CommentText = text; }
    int32_t LoopCount() const { return Loops; }
    void SetLoopCount(int32_t count) { Loops = count; }
    RgbQuad BackgroundColour() const { return Background; }

private:
    // The data sub-blocks of one image, read as a stream of bytes.
    class SubBlocks;

    ImageResult ReadExtension(TFile& file);
    ImageResult ReadImage(TFile& file);
    // Decodes the image's LZW data into the pixel buffer (pixelCount bytes
    // of it at most, the rest 0) and leaves the file behind the data read.
    ImageResult DecodeLzw(TFile& file, uint32_t pixelCount);
    void CopyRows(uint32_t imageWidth, uint32_t imageHeight, uint32_t visibleWidth);
    int TableBitsFor(int count) const;

    DibBlock PixelBuffer;
    int16_t GlobalTableBits = 0;
    uint8_t LocalTable[768] = {};
    uint8_t GlobalTable[768] = {};
    int32_t DataStart = 0;
    int16_t WantedImage = 0;
    bool GlobalTablePresent = false;
    RgbQuad Background{255, 255, 255, 0};
    int32_t Loops = 0;
    int16_t GlobalTableEntries = 0;
    GifFrameInfo Frame;
    bool LoopExtensionWritten = false;
    int16_t ImageCounter = -1;
    string CommentText;
};
