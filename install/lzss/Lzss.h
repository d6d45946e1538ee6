// The LZSS coding of the files on the installation disks.
//
// Stream format (no header, no length, no trailer; it ends where the file
// ends):
//
//   group  = flag byte, then up to eight items; bit k of the flag byte
//            (bit 0 first) describes item k
//   bit 1  : the item is one literal byte
//   bit 0  : the item is a pair b0 b1 that copies L = (b1 & 0x0F) + 3 bytes
//            (3 ... 18) from ring position p = b0 | ((b1 & 0xF0) << 4)
//            (0 ... 4095), an absolute position, not a distance back
//
// The last group may hold fewer than eight items; its unused flag bits are
// zero. The ring holds 4096 bytes; before each file positions 0 ... 4077
// are blanks (0x20) and writing starts at 4078. A pair's source may overlap
// the bytes it writes: the copy runs byte by byte and repeats them.
//
// Worked example: nine bytes 0x41 code as 01 41 EE F5 (a literal 'A', then
// a pair at 4078 = 0xFEE of length 8: b0 = 0xEE, b1 = 0xF0 | 8 - 3).
//
// The encoder's choice of matches is part of the format: it keeps a binary
// search tree per first byte over the 18-byte strings of the ring and takes
// the first longest match found, coding matches below 3 bytes as literals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Where the coder reads from: up to n bytes, 0 at the end.
class LzssInput {
public:
    virtual ~LzssInput() = default;
    virtual std::size_t Read(std::uint8_t* buffer, std::size_t n) = 0;
};

// Where the coder writes to: false when the bytes could not all be written.
class LzssOutput {
public:
    virtual ~LzssOutput() = default;
    virtual bool Write(const std::uint8_t* bytes, std::size_t n) = 0;
};

// The coder's state: the ring and the encoder's trees. One object codes one
// stream at a time; each Encode or Decode starts afresh.
class LzssCoder {
public:
    static constexpr int RingSize = 4096;    // N
    static constexpr int MaxMatch = 18;      // F
    static constexpr int Threshold = 2;      // longer matches are coded as pairs
    static constexpr int WriteStart = RingSize - MaxMatch;  // 4078
    static constexpr int None = RingSize;    // no node in a tree link

    LzssCoder();
    // Both return false only when the output refused bytes; an input that
    // ends anywhere, also inside a group or a pair, just ends the stream.
    bool Encode(LzssInput& in, LzssOutput& out);
    bool Decode(LzssInput& in, LzssOutput& out);

private:
    class Reader;
    class Writer;

    void InitTree();
    void InsertNode(int r);
    void DeleteNode(int p);

    // The ring and, for the encoder, a mirror of its first 17 bytes behind
    // it, so that comparing 18 bytes never wraps.
    std::vector<std::uint8_t> ring_;
    // Per ring position its tree links; right children also for the 256
    // roots at None + 1 + first byte. A link to None writes parent[None],
    // which therefore exists and is never read.
    std::vector<std::uint16_t> left_, right_, parent_;
    int matchPosition_ = 0;
    int matchLength_ = 0;
};

// Whole buffers, for tests and fuzzing.
std::vector<std::uint8_t> LzssEncodeBytes(std::span<const std::uint8_t> data);
std::vector<std::uint8_t> LzssDecodeBytes(std::span<const std::uint8_t> data);
