// The embedded bitmap inside the program's files: byte for byte as stored
// files hold it, and read back only when what was read is a packed bitmap.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "ImageTestUtil.h"
#include "image/Bmp.h"
#include "support/ByteOrder.h"
#include "image/Dib.h"
#include "image/EmbeddedBitmap.h"

namespace {

// A packed bitmap built from the block layout: header fields at their
// offsets, masks, colour table, rows.
std::vector<uint8_t> PackedBitmap(int32_t w, int32_t h, uint16_t bits, uint32_t colours, bool masks = false)
{
    // Rows are padded to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so (120 + 31) / 32
    // = 4 words, or 16 bytes.
    uint32_t row = ((bits * uint32_t(w) + 31) / 32) * 4;
    uint32_t size = 40 + (masks ? 12 : 0) + 4 * colours + row * uint32_t(h);
    std::vector<uint8_t> b(size);
    PutU32(&b[0], 40);
    PutU32(&b[4], uint32_t(w));
    PutU32(&b[8], uint32_t(h));
    PutU16(&b[12], 1);
    PutU16(&b[14], bits);
    PutU32(&b[16], masks ? 3 : 0);
    PutU32(&b[20], size);
    PutU32(&b[24], 2953);
    PutU32(&b[28], 2953);
    PutU32(&b[32], colours);
    // The running pattern fills masks, colour table and rows alike, so a shifted or dropped byte
    // shows up when whole vectors are compared.
    for (uint32_t i = 40; i < size; ++i)
        b[i] = uint8_t(i * 31);
    return b;
}

DibBlock BlockOf(const std::vector<uint8_t>& bytes)
{
    DibBlock block = DibBlock::Allocate(bytes.size(), false);
    std::memcpy(block.Data(), bytes.data(), bytes.size());
    return block;
}

class EmbeddedFile {
public:
    // The name comes from the running test, so the object can only be made inside a test body, and
    // tests of this suite get a file each.
    EmbeddedFile() : path_(ScratchPath("embedded-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {}
    ~EmbeddedFile()
    {
        std::error_code ignored; // a destructor that throws would end the program without a word
        std::filesystem::remove(path_, ignored);
    }
    const char* Path() const { return path_.c_str(); }

private:
    std::string path_;
};

} // namespace

// The opening three bytes prove that the writer starts where the file stands and that its header
// numbers do not count what came before. N is 80: 40 of header, 8 of colour table and 8 rows of 4
// bytes.
TEST(EmbeddedBitmap, StoredFormOfOneBitPicture)
{
    std::vector<uint8_t> packed = PackedBitmap(8, 8, 1, 2);
    ASSERT_EQ(packed.size(), 80u);
    TDib dib(BlockOf(packed));
    ASSERT_TRUE(dib.IsOk());
    EmbeddedFile f;
    {
        TFile out(f.Path(), TFile::Create);
        out.Write("xyz", 3);   // written at the current position
        ASSERT_TRUE(WriteEmbeddedBitmap(out, &dib));
    }
    std::vector<uint8_t> expected = {'x', 'y', 'z', 'B', 'M'};
    // resize fills the rest with 0, which covers the four bytes between size and offset.
    expected.resize(3 + 14);
    PutU32(&expected[3 + 2], 80 + 40);   // N + 40, not N + 14
    PutU32(&expected[3 + 10], 62);       // 54 + 4 x 2 entries
    expected.insert(expected.end(), packed.begin(), packed.end());
    EXPECT_EQ(ReadFileBytes(f.Path()), expected);
}

// The offset is 54 plus 4 bytes for each colour the bit count could have, so 4 bits give 54 + 64 =
// 118 even when the table holds 3 entries. From 16 bits on it stays 54, whatever masks or colours
// lie before the rows.
TEST(EmbeddedBitmap, PixelOffsetFollowsTheBitCountOnly)
{
    struct Case { uint16_t bits; uint32_t colours; bool masks; uint32_t offset; };
    const Case cases[] = {
        {1, 2, false, 62}, {4, 16, false, 118}, {4, 3, false, 118}, {8, 256, false, 1078}, {8, 16, false, 1078},
        {16, 0, false, 54}, {16, 0, true, 54}, {24, 0, false, 54}, {24, 10, false, 54}, {32, 0, true, 54},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> packed = PackedBitmap(5, 3, c.bits, c.colours, c.masks);
        TDib dib(BlockOf(packed));
        ASSERT_TRUE(dib.IsOk()) << c.bits;
        EmbeddedFile f;
        {
            TFile out(f.Path(), TFile::Create);
            ASSERT_TRUE(WriteEmbeddedBitmap(out, &dib));
        }
        std::vector<uint8_t> bytes = ReadFileBytes(f.Path());
        ASSERT_EQ(bytes.size(), 14 + packed.size());
        EXPECT_EQ(GetU32(&bytes[2]), packed.size() + 40) << c.bits;
        EXPECT_EQ(GetU32(&bytes[6]), 0u);
        EXPECT_EQ(GetU32(&bytes[10]), c.offset) << c.bits << " bits, " << c.colours << " colours";

        TFile in(f.Path(), TFile::ReadOnly);
        DibBlock back = ReadEmbeddedBitmap(in);
        ASSERT_TRUE(back) << c.bits;
        EXPECT_EQ(std::vector<uint8_t>(back.Data(), back.Data() + back.Size()), packed);
        // The reader must stop right behind the bitmap, since other data may follow it in the
        // file.
        EXPECT_EQ(in.Position(), int64_t(bytes.size()));
    }
}

// The picture needs 40 + 16 + 12 = 68 bytes and the block has 84, so the size field is 124. The
// header inside still says 68, so only the stored size can bring back the 16 extra bytes.
TEST(EmbeddedBitmap, RoundedUpBlockIsStoredAndReadWhole)
{
    // A block larger than its bitmap: the extra bytes belong to the stored form.
    std::vector<uint8_t> packed = PackedBitmap(3, 3, 8, 4);
    packed.resize(packed.size() + 16, 0xCC);
    TDib dib(BlockOf(packed));
    ASSERT_TRUE(dib.IsOk());
    EmbeddedFile f;
    {
        TFile out(f.Path(), TFile::Create);
        ASSERT_TRUE(WriteEmbeddedBitmap(out, &dib));
    }
    std::vector<uint8_t> bytes = ReadFileBytes(f.Path());
    EXPECT_EQ(GetU32(&bytes[2]), packed.size() + 40);
    TFile in(f.Path(), TFile::ReadOnly);
    DibBlock back = ReadEmbeddedBitmap(in);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::vector<uint8_t>(back.Data(), back.Data() + back.Size()), packed);
}

TEST(EmbeddedBitmap, NothingToWrite)
{
    EmbeddedFile f;
    TFile out(f.Path(), TFile::Create);
    EXPECT_FALSE(WriteEmbeddedBitmap(out, nullptr));
    TDib none;
    EXPECT_FALSE(WriteEmbeddedBitmap(out, &none));
    _TDIB writer;
    EXPECT_EQ(writer.WriteDib(out, nullptr), ImageNoBitmap);
    // Length 0 shows that each refusal comes before the first byte of a header is written.
    EXPECT_EQ(out.Length(), 0);
}

TEST(EmbeddedBitmap, FailedWriteIsReported)
{
    EmbeddedFile f;
    { TFile create(f.Path(), TFile::Create); }
    TDib dib(BlockOf(PackedBitmap(8, 8, 1, 2)));
    // Opening for reading needs an existing file, hence the one created and closed above; the
    // writes then fail on a bitmap that is itself good.
    TFile readOnly(f.Path(), TFile::ReadOnly);
    EXPECT_FALSE(WriteEmbeddedBitmap(readOnly, &dib));
    _TDIB writer;
    EXPECT_EQ(writer.WriteDib(readOnly, &dib.Block()), ImageWriteError);
}

TEST(EmbeddedBitmap, SequenceReadsBackInOrder)
{
    EmbeddedFile f;
    std::vector<std::vector<uint8_t>> pictures = {PackedBitmap(3, 2, 24, 0), PackedBitmap(9, 4, 4, 16),
                                                  PackedBitmap(2, 2, 8, 256)};
    {
        TFile out(f.Path(), TFile::Create);
        for (const auto& p : pictures) {
            TDib dib(BlockOf(p));
            ASSERT_TRUE(WriteEmbeddedBitmap(out, &dib));
            // The marker stands directly behind each bitmap: a reader that took one byte too many
            // or too few would get a wrong marker and lose the next picture.
            out.Write("\x01", 1);
        }
    }
    TFile in(f.Path(), TFile::ReadOnly);
    for (const auto& p : pictures) {
        DibBlock back = ReadEmbeddedBitmap(in);
        ASSERT_TRUE(back);
        EXPECT_EQ(std::vector<uint8_t>(back.Data(), back.Data() + back.Size()), p);
        uint8_t marker = 0;
        ASSERT_EQ(in.Read(&marker, 1), 1u);
        EXPECT_EQ(marker, 1);
    }
}

TEST(EmbeddedBitmap, ReaderChecksWhatItRead)
{
    const std::vector<uint8_t> good = PackedBitmap(4, 4, 8, 16);
    struct Case {
        const char* what;
        void (*change)(std::vector<uint8_t>& stored);
        // 14 means that the file header alone led to the refusal; -2 is the file's size less 26.
        int64_t position;   // where the file stands afterwards; -1: behind the N bytes
    };
    // The good bitmap has 40 + 64 + 16 = 120 bytes, so the file has 134 and the size field is 160.
    // A field of 134 makes N 94: these bytes are read, up to position 108, and found too few for
    // the picture. A field of 79 makes N 39, less than a header, and nothing more is read. Height
    // 5 would need 124 bytes.
    const Case cases[] = {
        {"type not BM", [](std::vector<uint8_t>& s) { s[1] = 'A'; }, 14},
        {"size field N + 14", [](std::vector<uint8_t>& s) { PutU32(&s[2], GetU32(&s[2]) - 26); }, -2},
        {"size beyond the file", [](std::vector<uint8_t>& s) { PutU32(&s[2], GetU32(&s[2]) + 1); }, 14},
        {"size below a header", [](std::vector<uint8_t>& s) { PutU32(&s[2], 79); }, 14},
        {"size field 0", [](std::vector<uint8_t>& s) { PutU32(&s[2], 0); }, 14},
        {"header length 0", [](std::vector<uint8_t>& s) { PutU32(&s[14], 0); }, -1},
        {"bit count 3", [](std::vector<uint8_t>& s) { PutU16(&s[14 + 14], 3); }, -1},
        {"width 0", [](std::vector<uint8_t>& s) { PutU32(&s[14 + 4], 0); }, -1},
        {"rows beyond the block", [](std::vector<uint8_t>& s) { PutU32(&s[14 + 8], 5); }, -1},
        {"colour table beyond the block", [](std::vector<uint8_t>& s) { PutU32(&s[14 + 32], 200); }, -1},
        {"truncated file", [](std::vector<uint8_t>& s) { s.resize(s.size() - 1); }, 14},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> stored = {'B', 'M'};
        stored.resize(14);
        PutU32(&stored[2], uint32_t(good.size() + 40));
        stored.insert(stored.end(), good.begin(), good.end());
        // The change sees the file header too, so fields of the bitmap are reached at 14 plus
        // their offset.
        c.change(stored);
        EmbeddedFile f;
        WriteFileBytes(f.Path(), stored);
        TFile in(f.Path(), TFile::ReadOnly);
        DibBlock back = ReadEmbeddedBitmap(in);
        EXPECT_FALSE(back) << c.what;
        int64_t expected = c.position == -1 ? int64_t(stored.size()) : c.position == -2 ? int64_t(stored.size()) - 26 : c.position;
        EXPECT_EQ(in.Position(), expected) << c.what;
    }
}
