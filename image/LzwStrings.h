#pragma once
// The LZW decoding of the GIF and TIFF readers. Both use codes of up to 12
// bits and a table of 4096 entries: below the clear code the single bytes,
// then the clear code, the end code and the strings defined while decoding.
// They differ in how codes are packed (the caller reads them) and in when
// the code size grows: GIF when the next entry reaches 2^size, TIFF one
// entry earlier.
//
// The table keeps each string as a place in the decoder's own output
// instead of a prefix chain. Every entry is the string of the code before it
// followed by the first byte of the code after it, and the decoder writes
// exactly those bytes one after the other: so each entry's bytes already
// stand, in one piece, in the output, starting where the earlier code's
// string was written. Decoding a code is then a copy from earlier output
// (the single bytes come from a table of their own). The code being defined
// (the "KwKwK" case) is the previous string again and its first byte.
//
// Output beyond the capacity is counted but not stored; an entry that starts
// there is never copied from, since every later string lands further on.
// Copies go in pieces of 8 bytes when they fit inside the capacity, so the
// bytes behind the last string are undefined: the caller clears them from
// Stored() on.
#include <cstdint>
#include <cstring>

class LzwStrings {
public:
    static constexpr int TableSize = 4096;

    enum class Stop {
        EndCode,     // the end code
        BadCode,     // a code beyond the next entry, or a first code after a clear that is no single byte
        InputEnded,  // the caller had no further code
        OutputFull,  // the capacity is reached (only when asked to stop there)
    };

    LzwStrings(uint8_t* output, uint32_t capacity) : output_(output), capacity_(capacity) {}

    // Bytes of output so far, stored or not; those stored.
    uint64_t Written() const { return written_; }
    uint32_t Stored() const { return Stored(written_); }

    // Decodes the codes that `readCode(codeSize)` gives (-1 when it has
    // none) until one of the stops. The clear code is 2^minimumCodeSize, the
    // first code size minimumCodeSize + 1. EarlyChange: the code size grows
    // when the next entry reaches 2^size - 1 (else 2^size). StopWhenFull:
    // stop at the capacity rather than count on.
    template <bool EarlyChange, bool StopWhenFull, typename ReadCode>
    Stop Decode(int minimumCodeSize, ReadCode&& readCode)
    {
        const int clear = 1 << minimumCodeSize, end = clear + 1;
        uint8_t* const output = output_;
        const uint64_t capacity = capacity_;
        uint64_t written = written_;
        uint32_t lastPlace = 0, lastLength = 0;
        int codeSize = minimumCodeSize + 1;
        int next = clear + 2;
        bool afterClear = true;
        // The codes below the clear code are single bytes; from a minimum
        // code size of 9 on, those of 256 and above stand for their low byte.
        for (int c = 0; c < clear; ++c) {
            from_[c] = SingleBytes.byte + (c & 0xFF);
            length_[c] = 1;
        }

        for (;;) {
            if (StopWhenFull && written >= capacity)
                return Finish(written, Stop::OutputFull);
            const int code = readCode(codeSize);
            if (code < 0)
                return Finish(written, Stop::InputEnded);
            const uint8_t* from;
            uint32_t length;
            if (code < next && uint32_t(code - clear) > 1u && !afterClear) {
                // An entry or a single byte.
                from = from_[code];
                length = length_[code];
                if (written + length + 7 <= capacity) {
                    CopyPieces(from, output + written, length);
                } else {
                    Copy(from, length, written, false);
                }
            } else if (code == clear) {
                codeSize = minimumCodeSize + 1;
                next = clear + 2;
                afterClear = true;
                continue;
            } else if (code == end) {
                return Finish(written, Stop::EndCode);
            } else if (code > next || (afterClear && code >= clear)) {
                return Finish(written, Stop::BadCode);
            } else if (afterClear) {
                // The first code after a clear: a single byte, no entry.
                from = from_[code];
                length = 1;
                Copy(from, length, written, false);
                afterClear = false;
                lastPlace = Stored(written);
                lastLength = length;
                written += length;
                continue;
            } else {
                // The code being defined: the previous string and its first byte.
                from = output + lastPlace;
                length = lastLength + 1;
                Copy(from, length, written, true);
            }
            if (next < TableSize) {
                // The previous string and this one's first byte.
                from_[next] = output + lastPlace;
                length_[next] = uint16_t(lastLength + 1);
                ++next;
                if (next + (EarlyChange ? 1 : 0) >= (1 << codeSize) && next < TableSize && codeSize < 12)
                    ++codeSize;
            }
            lastPlace = Stored(written);
            lastLength = length;
            written += length;
        }
    }

private:
    // The single bytes, with room behind the last one for a piece of 8.
    struct Bytes {
        uint8_t byte[256 + 8];
    };
    static constexpr Bytes SingleBytes = [] {
        Bytes b{};
        for (int c = 0; c < 256; ++c)
            b.byte[c] = uint8_t(c);
        return b;
    }();

    uint32_t Stored(uint64_t written) const { return written < capacity_ ? uint32_t(written) : capacity_; }
    Stop Finish(uint64_t written, Stop stop)
    {
        written_ = written;
        return stop;
    }
    // Whole pieces of 8: the bytes lie before `to`, at most their pieces
    // reach into it.
    static void CopyPieces(const uint8_t* from, uint8_t* to, uint32_t length)
    {
        for (uint32_t i = 0; i < length; i += 8) {
            uint64_t piece;
            std::memcpy(&piece, from + i, 8);
            std::memcpy(to + i, &piece, 8);
        }
    }
    // Copies `length` bytes from `from` to the output at `to`, as far as the
    // capacity goes. The bytes lie before `to` (their pieces of 8 may reach
    // into it), except that the string being defined ends with its own first
    // byte, which is written last.
    void Copy(const uint8_t* from, uint32_t length, uint64_t to, bool defining)
    {
        if (to >= capacity_)
            return;
        uint8_t* d = output_ + to;
        const uint64_t room = capacity_ - to;
        const uint32_t known = defining ? length - 1 : length;
        if (room >= uint64_t(length) + 7) {
            CopyPieces(from, d, known);
        } else {
            const uint32_t n = known < room ? known : uint32_t(room);
            for (uint32_t i = 0; i < n; ++i)
                d[i] = from[i];
        }
        if (defining && known < room)
            d[known] = from[0];
    }

    uint8_t* output_;
    uint32_t capacity_;
    uint64_t written_ = 0;
    const uint8_t* from_[TableSize] = {};
    uint16_t length_[TableSize] = {};
};
