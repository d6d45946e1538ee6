// The coder against the disks' byte vectors, decoded streams cut anywhere,
// and round trips over data that exercise literals, pairs, ring wraps,
// full-length matches and pairs that overlap the bytes they write.
#include "install/lzss/Lzss.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A pair item's ring position and length.
int PairPosition(std::uint8_t b0, std::uint8_t b1) { return b0 | ((b1 & 0xF0) << 4); }
int PairLength(std::uint8_t b1) { return (b1 & 0x0F) + 3; }

TEST(LzssVectors, EncodeAndDecodeTheDisksBytes)
{
    struct Case {
        const char* what;
        Bytes plain;
        Bytes coded;
    } cases[] = {
        {"empty file", {}, {}},
        {"one literal", {0x41}, {0x01, 0x41}},
        {"a pair at 4078 copying from itself", Bytes(9, 0x41), {0x01, 0x41, 0xEE, 0xF5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LzssEncodeBytes(c.plain), c.coded) << c.what;
        EXPECT_EQ(LzssDecodeBytes(c.coded), c.plain) << c.what;
    }
}

TEST(LzssVectors, BlanksMatchTheRingsStart)
{
    // The ring starts as blanks, so four blanks are one pair into that area.
    Bytes coded = LzssEncodeBytes(Of("    "));
    ASSERT_EQ(coded.size(), 3u);
    EXPECT_EQ(coded[0], 0x00);
    EXPECT_GE(PairPosition(coded[1], coded[2]), 4060);
    EXPECT_EQ(PairLength(coded[2]), 4);
    EXPECT_EQ(LzssDecodeBytes(coded), Of("    "));
}

TEST(LzssVectors, AFullGroupIsEightItems)
{
    // Eight distinct literals fill one group: flag 0xFF and the eight bytes;
    // a ninth starts a second group.
    EXPECT_EQ(LzssEncodeBytes(Of("abcdefgh")), Of("\xFF" "abcdefgh"));
    EXPECT_EQ(LzssEncodeBytes(Of("abcdefghi")), Of("\xFF" "abcdefgh" "\x01" "i"));
}

TEST(LzssDecode, StreamsCutAnywhereDecodeTheirPrefix)
{
    struct Case {
        const char* what;
        Bytes coded;
        Bytes plain;
    } cases[] = {
        {"only a flag byte", {0x01}, {}},
        {"a flag byte after a full group", Of("\xFF" "abcdefgh" "\x00"), Of("abcdefgh")},
        {"half a pair", {0x01, 0x41, 0xEE}, {0x41}},
        {"a pair into the blanks", {0x00, 0x10, 0x00}, Of("   ")},
        {"a pair of the longest length", {0x00, 0x00, 0x0F}, Of("                  ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LzssDecodeBytes(c.coded), c.plain) << c.what;
}

TEST(LzssDecode, PairsRepeatTheBytesTheyOverlap)
{
    // "ab" as literals at 4078 and 4079, then a pair from 4078 of 10 bytes
    // that reads what it writes: ababababab.
    Bytes coded = {0x03, 'a', 'b', 0xEE, 0xF0 | (10 - 3)};
    EXPECT_EQ(LzssDecodeBytes(coded), Of("abababababab"));
}

Bytes Random(std::size_t n, std::mt19937& rng, int alphabet)
{
    std::uniform_int_distribution<int> byte(0, alphabet - 1);
    Bytes b(n);
    for (auto& c : b)
        c = std::uint8_t(byte(rng));
    return b;
}

TEST(LzssRoundTrip, DataOfManyKindsAndSizes)
{
    std::mt19937 rng(28);
    const std::size_t sizes[] = {1, 2, 3, 17, 18, 19, 100, 4077, 4078, 4095, 4096, 4097, 8192, 70000, 1 << 20};
    for (std::size_t n : sizes) {
        struct Kind {
            const char* what;
            Bytes data;
        } kinds[] = {
            {"incompressible", Random(n, rng, 256)},
            {"few symbols (many matches)", Random(n, rng, 3)},
            {"all blank", Bytes(n, ' ')},
            {"all zero", Bytes(n, 0)},
            {"a repeated text", [&] {
                 Bytes b;
                 while (b.size() < n)
                     for (char c : std::string("Kartolix Version 3.21\r\n"))
                         b.push_back(std::uint8_t(c));
                 b.resize(n);
                 return b;
             }()},
        };
        for (const Kind& k : kinds) {
            Bytes coded = LzssEncodeBytes(k.data);
            ASSERT_EQ(LzssDecodeBytes(coded), k.data) << k.what << ", " << n << " bytes";
            // At most one flag byte per eight literals on top of the data.
            EXPECT_LE(coded.size(), n + (n + 7) / 8) << k.what << ", " << n << " bytes";
        }
    }
}

TEST(LzssRoundTrip, CompressibleDataShrinks)
{
    Bytes blanks(100000, ' ');
    EXPECT_LT(LzssEncodeBytes(blanks).size(), blanks.size() / 8);
}

TEST(LzssRoundTrip, OneCoderCodesManyStreams)
{
    // Each stream starts afresh: what the previous one left in the ring
    // must not change the next one's bytes.
    class Memory : public LzssInput, public LzssOutput {
    public:
        explicit Memory(Bytes in = {}) : in_(std::move(in)) {}
        std::size_t Read(std::uint8_t* b, std::size_t n) override
        {
            n = std::min(n, in_.size() - at_);
            std::copy_n(in_.begin() + std::ptrdiff_t(at_), n, b);
            at_ += n;
            return n;
        }
        bool Write(const std::uint8_t* b, std::size_t n) override
        {
            out.insert(out.end(), b, b + n);
            return true;
        }
        Bytes out;

    private:
        Bytes in_;
        std::size_t at_ = 0;
    };
    std::mt19937 rng(1);
    LzssCoder coder;
    Memory first(Random(5000, rng, 4));
    coder.Encode(first, first);
    Memory second(Bytes(9, 0x41));
    coder.Encode(second, second);
    EXPECT_EQ(second.out, (Bytes{0x01, 0x41, 0xEE, 0xF5}));
}

TEST(LzssRoundTrip, AFailedWriteIsReported)
{
    class Refusing : public LzssInput, public LzssOutput {
    public:
        std::size_t Read(std::uint8_t* b, std::size_t n) override
        {
            n = std::min(n, left_);
            std::fill_n(b, n, 'x');
            left_ -= n;
            return n;
        }
        bool Write(const std::uint8_t*, std::size_t) override { return false; }

    private:
        std::size_t left_ = 200000;
    };
    Refusing r;
    EXPECT_FALSE(LzssCoder().Encode(r, r));
}

}  // namespace
