// The mask background of a document and its stored form, the whole content
// of the document's .DSK file. Painting and the dialog that chooses it are
// the views' business; here live the values, the picture and the file.
//
// Background block, little-endian:
//   offset  size  field
//   0       4     i32 block length, this field included
//   4       4     u32 Flags: bit 0 = picture linked by file name, not embedded
//   8       2     u16 Type 0..6 (none, pattern, colour, stretched picture,
//                 gradient, inverse gradient, tiled picture)
//   10      2     u16 Pattern 0..11
//   12      4     u32 Color1 (0x00BBGGRR)
//   16      4     u32 Color2
//   20      2+n   FileName as a counted string (u16 n, n characters)
//   22+n    16    Reserved, kept as read
//   38+n    rest  kinds 3 and 6 with bit 0 clear and a picture: the embedded
//                 bitmap (image/EmbeddedBitmap.h)
// A reader continues at block start + block length, whatever it understood.
#pragma once

#include "image/TDib.h"
#include "support/TFile.h"
#include "support/string.h"

#include <cstdint>
#include <memory>

class TBackground {
public:
    enum Kind : std::uint16_t {
        None = 0,
        PatternBrush = 1,
        Colour = 2,
        StretchedPicture = 3,
        Gradient = 4,
        InverseGradient = 5,
        TiledPicture = 6,
    };
    static constexpr std::uint32_t LinkedPicture = 1;  // Flags bit 0
    static constexpr std::uint32_t FixedPartSize = 38;  // the block with an empty name
    static constexpr int PatternCount = 12;

    TBackground() = default;
    TBackground(const TBackground& other) { *this = other; }
    TBackground& operator=(const TBackground& other);
    virtual ~TBackground() = default;

    // Reads a block at the file's position. False for a block that ends
    // early or whose length does not cover its fixed part; the values are
    // then those of a new background. The file stands at the block's end
    // (when its length could be read).
    virtual bool Read(TFile& file);
    // Writes the block at the file's position and sets Length; false when
    // not every byte went through.
    virtual bool Write(TFile& file);

    // Takes the picture FileName names when it can be found (the name may
    // move to the program's drive) and loaded; otherwise the picture held
    // stays, so that an embedded one outlives its source file.
    bool LoadBitmap();
    // After a change of kind: a picture kind loads its picture from
    // FileName unless it holds the one of that name already; every other
    // kind drops it.
    void UpdateResources();

    bool HasPicture() const { return Dib != nullptr; }
    bool IsPictureKind() const { return Type == StretchedPicture || Type == TiledPicture; }
    // Whether Write puts the picture itself into the block.
    bool StoresPicture() const { return IsPictureKind() && !(Flags & LinkedPicture) && Dib; }

    std::uint16_t Type = Colour;
    std::int32_t Length = -1;  // of the block as last read or written
    std::uint32_t Flags = LinkedPicture;
    std::uint32_t Color1 = 0x00C0C0C0;  // light grey
    std::uint32_t Color2 = 0x0000FFFF;  // yellow
    string FileName;
    std::uint16_t Pattern = 0;
    std::unique_ptr<TDib> Dib;  // owned; the picture of kinds 3 and 6
    std::uint8_t Reserved[16] = {};

private:
    string pictureName_;  // the FileName the picture held came from
};
