// The GIF89a writer of TGIF: header, loop and graphic-control extensions,
// comment, images with LZW data, trailer.
#include <cstring>
#include <vector>

#include "support/ByteOrder.h"
#include "image/Gif.h"

namespace {

constexpr int MaxCodes = 4096;
constexpr int MaxCodeSize = 12;
// Extension codes remembered per code; beyond them the whole table is searched.
constexpr int RememberedSlots = 12;
// Lies above the highest code, 4095, so it cannot be mistaken for an entry.
constexpr uint16_t NoEntry = 0xFFFF;

int BitsOf(int value)
{
    // Counts the shifts until nothing is left: 0 gives 0, 255 gives 8, 256 gives 9.
    int bits = 0;
    while (value > 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

// The colour-table size for `wanted` entries of a picture of `bitCount`
// bits: the wanted count when it is 1 to 2^bits, else 2^bits; 0 unless the
// size is a power of 2 from 2 to 256.
int TableEntries(int wanted, int bitCount)
{
    if (bitCount < 1 || bitCount > 8)
        return 0;
    const int colours = 1 << bitCount;
    // With 4 bits, wanted 0 or 20 becomes 16, 8 stays 8, and 5 is kept here but gives 0 below
    // because it is no power of 2.
    const int size = wanted >= 1 && wanted <= colours ? wanted : colours;
    return size >= 2 && (size & (size - 1)) == 0 ? size : 0;
}

// Writes with a count of the bytes that did not go out.
class Output {
public:
    explicit Output(TFile& file) : file_(file) {}
    void Bytes(const void* data, size_t n)
    {
        // A failure sticks: later writes are still tried, and Result reports it once at the end,
        // so callers need no check after each field.
        if (file_.Write(data, n) != n) failed_ = true;
    }
    void Byte(uint8_t value) { Bytes(&value, 1); }
    void U16(uint16_t value)
    {
        uint8_t b[2];
        PutU16(b, value);
        Bytes(b, 2);
    }
    void ColourTable(const TDib& dib, int entries)
    {
        for (int i = 0; i < entries; ++i) {
            const RgbQuad c = dib.GetColor(uint32_t(i));
            const uint8_t rgb[3] = {c.red, c.green, c.blue};
            Bytes(rgb, 3);
        }
    }
    ImageResult Result() const { return failed_ ? ImageWriteError : ImageOk; }

private:
    TFile& file_;
    bool failed_ = false;
};

// Codes packed from the least significant bit into sub-blocks of up to 255 bytes.
class CodePacker {
public:
    explicit CodePacker(Output& out) : out_(out) {}
    void Put(int code, int size)
    {
        // Fewer than 8 bits are left over from the call before, so a code of up to 12 bits fits
        // easily. Codes 4, 1 and 5 of 3 bits each make 0x14C: the byte 0x4C goes out and one bit,
        // 1, waits.
        bits_ |= uint32_t(code) << count_;
        count_ += size;
        while (count_ >= 8) {
            Append(uint8_t(bits_));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    void Finish()
    {
        // The last byte is filled up with zero bits. Call this once, after the last code; the 0
        // written at the end closes the sub-blocks.
        if (count_ > 0) Append(uint8_t(bits_));
        Flush();
        out_.Byte(0);
    }

private:
    void Append(uint8_t byte)
    {
        block_[length_++] = byte;
        if (length_ == 255) Flush();
    }
    void Flush()
    {
        // An empty sub-block would be a length byte of 0, which a reader takes as the end of the
        // data.
        if (length_ == 0) return;
        out_.Byte(uint8_t(length_));
        out_.Bytes(block_, length_);
        length_ = 0;
    }

    Output& out_;
    uint8_t block_[255] = {};
    int length_ = 0;
    uint32_t bits_ = 0;
    int count_ = 0;
};

// The string table of the encoder: every entry is a known string plus one byte.
class EncoderTable {
public:
    // Each prefix code owns a run of RememberedSlots slots, starting at prefix x 12.
    explicit EncoderTable(int clear) : clear_(clear), slots_(size_t(MaxCodes) * RememberedSlots) { Reset(); }
    void Reset()
    {
        // The codes clear and clear + 1 (the end code) are reserved, so strings start at clear +
        // 2. Old prefixes and suffixes may stay, since lookups reach them only through the slots
        // or below next_.
        next_ = clear_ + 2;
        std::fill(slots_.begin(), slots_.end(), NoEntry);
    }
    int Next() const { return next_; }
    bool Full() const { return next_ >= MaxCodes; }
    // The entry for `prefix` followed by `byte`, or -1.
    int Find(int prefix, uint8_t byte) const
    {
        const uint16_t* slot = &slots_[size_t(prefix) * RememberedSlots];
        for (int i = 0; i < RememberedSlots; ++i) {
            // Slots fill from the front, so a free one proves that this prefix has no further
            // extensions. The slow search below runs only when all 12 are taken and none matches.
            if (slot[i] == NoEntry) return -1;
            if (suffix_[slot[i]] == byte) return slot[i];
        }
        for (int e = clear_ + 2; e < next_; ++e)
            if (prefix_[e] == prefix && suffix_[e] == byte) return e;
        return -1;
    }
    // Adds an entry; returns its number.
    int Add(int prefix, uint8_t byte)
    {
        // The caller must have checked Full first, as the arrays end at MaxCodes. A 13th extension
        // of a prefix finds no free slot but is still recorded here, where the full search finds
        // it.
        const int e = next_++;
        prefix_[e] = uint16_t(prefix);
        suffix_[e] = byte;
        uint16_t* slot = &slots_[size_t(prefix) * RememberedSlots];
        for (int i = 0; i < RememberedSlots; ++i) {
            if (slot[i] == NoEntry) {
                slot[i] = uint16_t(e);
                break;
            }
        }
        return e;
    }

private:
    int clear_;
    int next_ = 0;
    std::vector<uint16_t> slots_;
    uint16_t prefix_[MaxCodes] = {};
    uint8_t suffix_[MaxCodes] = {};
};

// Greedy LZW: `current` is the code of the longest known string so far. When the next byte no
// longer extends it, the code goes out, the longer string becomes an entry and matching restarts
// from that byte. There must be at least one pixel, and each must be below the clear code.
void EncodeLzw(Output& out, const std::vector<uint8_t>& pixels, int minimumCodeSize)
{
    const int clear = 1 << minimumCodeSize, end = clear + 1;
    EncoderTable table(clear);
    CodePacker packer(out);
    int codeSize = minimumCodeSize + 1;
    packer.Put(clear, codeSize);
    int current = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const uint8_t byte = pixels[i];
        const int found = table.Find(current, byte);
        if (found >= 0) {
            current = found;
            continue;
        }
        packer.Put(current, codeSize);
        // When no number is left, the pair is not entered; the clear code goes out at the old
        // size, and both sides start again with an empty table.
        if (table.Full()) {
            packer.Put(clear, codeSize);
            table.Reset();
            codeSize = minimumCodeSize + 1;
        } else {
            // The size follows the entry just added, because the reader is one entry behind. With
            // a minimum of 2, adding entry 7 keeps 3 bits and adding entry 8 makes the next code 4
            // bits wide.
            const int bits = BitsOf(table.Add(current, byte));
            codeSize = bits < 3 ? 3 : bits;
        }
        current = byte;
    }
    packer.Put(current, codeSize);
    // The reader has one entry more when it reaches the end code.
    const int endSize = BitsOf(table.Next());
    // If the next free number is 8, the end code takes 4 bits although the last code had 3. A full
    // table gives BitsOf(4096) = 13, which is cut to 12.
    packer.Put(end, endSize > MaxCodeSize ? MaxCodeSize : endSize < codeSize ? codeSize : endSize);
    packer.Finish();
}

// The picture's pixels, one byte each, top row first; in the order of the
// four interlace passes when asked.
std::vector<uint8_t> UnpackRows(const TDib& dib, bool interlaced)
{
    const int32_t width = dib.Width(), height = dib.Height();
    const int bits = dib.BitsPerPixel();
    std::vector<uint8_t> pixels;
    pixels.reserve(size_t(width) * size_t(height));
    auto unpack = [&](int32_t y) {
        // y counts from the top of the picture, while rows are stored bottom-up unless TopDown
        // says otherwise.
        const int32_t stored = dib.TopDown() ? y : height - 1 - y;
        const uint8_t* row = dib.Bits() + size_t(stored) * dib.RowBytes();
        for (int32_t x = 0; x < width; ++x) {
            switch (bits) {
            case 8: pixels.push_back(row[x]); break;
            // The left pixel of a pair sits in the high four bits; in 1-bit rows the leftmost
            // pixel is bit 7.
            case 4: pixels.push_back(uint8_t(x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F)); break;
            default: pixels.push_back(uint8_t((row[x / 8] >> (7 - x % 8)) & 1)); break;
            }
        }
    };
    if (!interlaced) {
        for (int32_t y = 0; y < height; ++y) unpack(y);
    } else {
        // A height of 10 gives the rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9. The interlace
        // flag in the image descriptor must match this order.
        static const int32_t starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int32_t y = starts[pass]; y < height; y += steps[pass]) unpack(y);
    }
    return pixels;
}

uint8_t IndexOf(const TDib& dib, RgbQuad colour)
{
    const int index = dib.FindColor(colour);
    // A colour that FindColor reports with a negative index falls back to entry 0.
    return uint8_t(index < 0 ? 0 : index);
}

bool WritablePicture(const TDib& dib)
{
    const int bits = dib.BitsPerPixel();
    return dib.IsOk() && (bits == 1 || bits == 4 || bits == 8);
}

} // namespace

// Comes first in the file; the frames follow, each with its extensions before its image, and the
// trailer ends it. The table size comes from GlobalTableEntries, or from the bit count when that
// is 0.
ImageResult TGIF::WriteHeader(TFile& file, int width, int height, int bitCount, const TDib& dib)
{
    const int entries = TableEntries(GlobalTableEntries, bitCount);
    if (entries == 0 || width < 0 || width > 0xFFFF || height < 0 || height > 0xFFFF)
        return ImageUnsupportedEncoding;
    Output out(file);
    out.Bytes("GIF89a", 6);
    out.U16(uint16_t(width));
    out.U16(uint16_t(height));
    // The size field holds n for 2^(n+1) entries: 256 gives 9 - 2 = 7, and 2 gives 2 - 2 = 0.
    out.Byte(uint8_t((GlobalTablePresent ? 0x80 : 0) | (BitsOf(entries) - 2)));
    out.Byte(IndexOf(dib, Background));
    out.Byte(0);
    if (GlobalTablePresent)
        out.ColourTable(dib, entries);
    DataStart = int32_t(file.Position());
    return out.Result();
}

ImageResult TGIF::WriteFrameExtensions(TFile& file, const GifFrameInfo& frame, const TDib& dib)
{
    Frame = frame;
    Output out(file);
    // The loop extension belongs to the whole file, so it goes out once per object, before the
    // first frame's control block. Set the loop count before that call.
    if (!LoopExtensionWritten) {
        out.Bytes("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01", 16);
        out.U16(uint16_t(Loops));
        out.Byte(0);
        LoopExtensionWritten = true;
    }
    out.Bytes("\x21\xF9\x04", 3);
    out.Byte(uint8_t((Frame.transparent ? 1 : 0) | (Frame.userInput ? 2 : 0) | ((Frame.disposal & 7) << 2)));
    // The file counts hundredths of a second, so 125 ms is stored as 12 and reads back as 120.
    out.U16(uint16_t(Frame.delay / 10));
    out.Byte(Frame.transparent ? IndexOf(dib, Frame.transparentColour) : 0);
    out.Byte(0);
    return out.Result();
}

ImageResult TGIF::WriteImage(TFile& file, const GifFrameInfo& frame, const TDib& dib)
{
    // This and the size test below come before any output, so a refused picture leaves the file
    // untouched.
    if (!WritablePicture(dib))
        return ImageUnsupportedEncoding;
    Frame = frame;
    const int bits = dib.BitsPerPixel();
    const int entries = TableEntries(Frame.coloursInUse, bits);
    if (entries == 0 || dib.Width() > 0xFFFF || dib.Height() > 0xFFFF)
        return ImageUnsupportedEncoding;
    Output out(file);
    out.Byte(0x2C);
    out.U16(Frame.left);
    out.U16(Frame.top);
    out.U16(uint16_t(dib.Width()));
    out.U16(uint16_t(dib.Height()));
    out.Byte(uint8_t(0x80 | (Frame.interlaced ? 0x40 : 0) | (BitsOf(entries) - 2)));
    out.ColourTable(dib, entries);
    // GIF starts 1-bit pictures at code size 2 as well, which makes the clear code 4 and the first
    // codes 3 bits wide.
    const int minimumCodeSize = bits == 1 ? 2 : bits;
    out.Byte(uint8_t(minimumCodeSize));
    EncodeLzw(out, UnpackRows(dib, Frame.interlaced != 0), minimumCodeSize);
    return out.Result();
}

ImageResult TGIF::WriteComment(TFile& file)
{
    Output out(file);
    if (CommentText.length() == 0)
        return ImageOk;
    out.Bytes("\x21\xFE", 2);
    const char* text = CommentText.c_str();
    // A text of 600 bytes goes out as sub-blocks of 255, 255 and 90.
    for (size_t done = 0, length = CommentText.length(); done < length;) {
        const size_t piece = length - done < 255 ? length - done : 255;
        out.Byte(uint8_t(piece));
        out.Bytes(text + done, piece);
        done += piece;
    }
    out.Byte(0);
    return out.Result();
}

ImageResult TGIF::WriteTrailer(TFile& file)
{
    Output out(file);
    out.Byte(0x3B);
    return out.Result();
}
