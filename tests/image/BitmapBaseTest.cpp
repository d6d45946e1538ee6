// The bitmap base: sizes, option lookup, the read-ahead reader, byte
// ranges, and the loading entry's choice of reader.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "BmpBuilder.h"
#include "ImageTestUtil.h"
#include "image/Bmp.h"
#include "image/Dib.h"
#include "image/LoadPicture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// A scratch directory of the test's own, removed at the end.
class ScratchDir {
public:
    // Returns the full path of the file it has just written, so a test can go straight on to open
    // it. The file lives only as long as this object.
    std::string File(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::string p = dir_.Path(name);
        WriteFileBytes(p, bytes);
        return p;
    }
    std::string Path() const { return dir_.Path(); }

private:
    TempDir dir_;
};

// A reader whose header sets the sizes it is given and whose data step
// can fail after the block was allocated.
class SizeReader : public TBitmap_Base {
public:
    SizeReader(int32_t w, int32_t h, int16_t bits, ImageResult dataCode = ImageOk)
        : TBitmap_Base("test", "TST"), w_(w), h_(h), bits_(bits), dataCode_(dataCode)
    {
    }
    // Ignores the file altogether. The four fields are set before ComputeSizes, which takes no
    // arguments and so has to work from them. The code returned is ImageOk even for absurd sizes,
    // so any refusal comes from the base class.
    ImageResult ReadHeader(TFile&, const char*) override
    {
        Width = w_;
        Height = h_;
        BitCount = bits_;
        ColourCount = PaletteEntries(bits_);
        ComputeSizes();
        return ImageOk;
    }
    ImageResult ReadPalette(TFile&, uint8_t*) override { return ImageOk; }
    ImageResult ReadData(TFile&, uint8_t*) override { return dataCode_; }
    uint64_t Block() const { return BlockSize; }

private:
    int32_t w_, h_;
    int16_t bits_;
    ImageResult dataCode_;
};

std::vector<uint8_t> Rgb24(int32_t w, int32_t h)
{
    // The buffer counts whole padded rows: 300 pixels of 24 bits need 900 bytes, already a
    // multiple of 4, so 300 rows take 270000.
    std::vector<uint8_t> px(DibRowBytes(24, w) * h);
    // The factor 7 alone would repeat every 256 bytes. The slow term i / 251 breaks that: byte 0
    // is 0 but byte 256 is 1, so rows or chunks that were swapped or dropped show up in a
    // comparison.
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint8_t(i * 7 + i / 251);
    return px;
}

} // namespace

TEST(BitmapBase, PaletteEntriesAndRowLengths)
{
    struct Case { int bits; int width; int entries; uint64_t row; };
    // Rows are rounded up to whole 4-byte units: 33 pixels of 1 bit need 5 bytes and get 8, 3
    // pixels of 16 bits need 6 and get 8. A depth of 2 bits has no palette entries, just like the
    // depths above 8.
    const Case cases[] = {
        {1, 8, 2, 4}, {1, 33, 2, 8}, {4, 9, 16, 8}, {8, 5, 256, 8},
        {16, 3, 0, 8}, {24, 1, 0, 4}, {24, 300, 0, 900}, {32, 1, 0, 4}, {2, 1, 0, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TBitmap_Base::PaletteEntries(c.bits), c.entries) << c.bits;
        EXPECT_EQ(DibRowBytes(c.bits, c.width), c.row) << c.bits << " x " << c.width;
    }
}

TEST(BitmapBase, BlockSizeOfOnePixel24Bit)
{
    ScratchDir dir;
    BmpBuilder b;
    // Three colour bytes and one byte of row padding. Size and depth stay at the builder's
    // defaults.
    b.pixels = {1, 2, 3, 0};
    std::string path = dir.File("one.bmp", b.Build());
    _TDIB reader;
    DecodeResult r = DecodeWith(reader, path);
    ASSERT_EQ(r.code, ImageOk);
    // 40 bytes of header, no palette, and one row of 3 bytes padded to 4.
    ASSERT_EQ(r.dib.Size(), 44u);
    DibInfoHeader h = DibInfoHeader::Read(r.dib.Data());
    EXPECT_EQ(h.size, 40u);
    // In this block sizeImage holds the size of the whole block, header included, and not just the
    // 4 bytes of pixels.
    EXPECT_EQ(h.sizeImage, 44u);
    EXPECT_EQ(h.xPelsPerMeter, 2953);
    EXPECT_EQ(h.yPelsPerMeter, 2953);
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.clrUsed, 0u);
    EXPECT_EQ(0, std::memcmp(r.dib.Data() + 40, "\1\2\3", 3));
}

TEST(BitmapBase, SizesAreCheckedBeforeAllocation)
{
    struct Case { int32_t w, h; int16_t bits; ImageResult code; };
    // 32767 is the largest side that passes the size check. The 32-bit case at that limit needs
    // 131068 * 32767 = 4294705156 bytes, which still fits an unsigned 32-bit number, so it is
    // refused for its amount and not because a product wrapped.
    const Case cases[] = {
        {0, 5, 8, ImageBadSize}, {5, -1, 8, ImageBadSize}, {40000, 1, 8, ImageBadSize},
        {1, 32768, 8, ImageBadSize}, {3, 3, 2, ImageUnsupportedEncoding},
        {32767, 32767, 32, ImageNoMemory},   // 4 GiB: over any block we hand out
        {300, 300, 24, ImageOk},
    };
    ScratchDir dir;
    // One byte is enough, since no step of SizeReader looks at the content.
    std::string path = dir.File("any.tst", {0});
    for (const Case& c : cases) {
        // A fresh reader for each case, so a block from an earlier case can't be mistaken for this
        // one's.
        SizeReader reader(c.w, c.h, c.bits);
        EXPECT_EQ(reader.LoadFile(path.c_str()), c.code) << c.w << "x" << c.h << "x" << c.bits;
        EXPECT_EQ(bool(reader.Dib()), c.code == ImageOk);
    }
}

TEST(BitmapBase, FailureAfterAllocationKeepsNoBlock)
{
    ScratchDir dir;
    std::string path = dir.File("any.tst", {0});
    // Header and palette succeed and the sizes are valid, so the error comes from the data step
    // alone.
    SizeReader reader(10, 10, 8, ImageReadError);
    EXPECT_EQ(reader.LoadFile(path.c_str()), ImageReadError);
    reader.ReleaseDib();
    EXPECT_FALSE(reader.Dib());
}

TEST(BitmapBase, LargePictureLoadsWhole)
{
    ScratchDir dir;
    BmpBuilder b;
    // The 270000 pixel bytes lie well past 65536, so a count or offset cut to 16 bits would lose
    // part of the picture.
    b.width = b.height = 300;
    b.pixels = Rgb24(300, 300);
    char name[256];
    // The loading entry takes a writable char pointer and changes the name to upper case in place,
    // so it gets a local array and not the string's own buffer.
    std::snprintf(name, sizeof name, "%s", dir.File("big.bmp", b.Build()).c_str());
    DibBlock dib = GETHANDLEFROMFILE(name);
    ASSERT_TRUE(dib);
    ASSERT_EQ(dib.Size(), 40u + 270000u);
    EXPECT_EQ(0, std::memcmp(dib.Data() + 40, b.pixels.data(), b.pixels.size()));
}

TEST(BitmapBase, LoadingEntryChoosesByExtension)
{
    ScratchDir dir;
    BmpBuilder b;
    b.pixels = {9, 9, 9, 0};
    // The same valid bitmap goes under all five names, so only the extension can decide whether it
    // loads. folder.bmp has the right extension but is a directory, and missing.bmp is never
    // created.
    dir.File("pic.bmp", b.Build());
    dir.File("pic.dib", b.Build());
    dir.File("pic.jpg", b.Build());
    dir.File("pic.tiff", b.Build());
    dir.File("pic", b.Build());
    fs::create_directories(fs::path(dir.Path()) / "folder.bmp");
    struct Case { const char* name; bool loads; };
    const Case cases[] = {
        {"pic.bmp", true}, {"pic.dib", true}, {"pic.jpg", false}, {"pic.tiff", false},
        {"pic", false}, {"folder.bmp", false}, {"missing.bmp", false},
    };
    for (const Case& c : cases) {
        std::string path = (fs::path(dir.Path()) / c.name).string();
        // A writable copy with its closing zero, because the call alters the name it is given.
        std::vector<char> name(path.begin(), path.end());
        name.push_back(0);
        EXPECT_EQ(bool(GETHANDLEFROMFILE(name.data())), c.loads) << c.name;
        // Only a to z are changed, each by 32, so 'p' (112) becomes 'P' (80); digits and
        // separators stay. The comparison runs for refused names too, so a failed load must also
        // leave the name in upper case.
        std::string upper = path;
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z')
                ch = char(ch - 32);
        EXPECT_STREQ(name.data(), upper.c_str()) << "the caller's name is upper case afterwards";
    }
    // A null pointer and an empty name both give an empty block.
    EXPECT_FALSE(GETHANDLEFROMFILE(nullptr));
    char empty[1] = {0};
    EXPECT_FALSE(GETHANDLEFROMFILE(empty));
}

TEST(BitmapBase, OptionLookup)
{
    // "Inv" starts at 0, "index=3" at 5 and "trunc" at 13; comma, space and tab all separate
    // options.
    const char* options = "Inv, index=3\ttrunc";
    EXPECT_EQ(TBitmap_Base::FindOption(options, "inv"), options);
    EXPECT_EQ(TBitmap_Base::FindOption(options, "invb"), nullptr);
    EXPECT_EQ(TBitmap_Base::FindOption(options, "TRUNC"), options + 13);
    // FindOption wants a whole word, and here "index" runs on into "=3", so it is not found.
    EXPECT_EQ(TBitmap_Base::FindOption(options, "index"), nullptr);
    // FindOptionValue accepts a word that merely begins with the text, which is why "tr" finds
    // "trunc". The result points at the start of the word, not at the value: offset 5, while the 3
    // is at 11.
    EXPECT_EQ(TBitmap_Base::FindOptionValue(options, "index="), options + 5);
    EXPECT_EQ(TBitmap_Base::FindOptionValue(options, "tr"), options + 13);
    EXPECT_EQ(TBitmap_Base::FindOption(nullptr, "inv"), nullptr);
    EXPECT_EQ(TBitmap_Base::FindOption("invb", "inv"), nullptr);
    // Only the first 100 characters are looked at.
    std::string longText(100, ' ');
    // The word takes up positions 100 to 102, just outside the range searched.
    longText += "inv";
    EXPECT_EQ(TBitmap_Base::FindOption(longText.c_str(), "inv"), nullptr);
    // Now it takes up 97 to 99, the last three positions inside the range, and must be found
    // whole.
    longText = std::string(97, ' ') + "inv";
    EXPECT_EQ(TBitmap_Base::FindOption(longText.c_str(), "inv"), longText.c_str() + 97);
}

TEST(BitmapBase, ReadAheadGivesEveryByteThenEnd)
{
    ScratchDir dir;
    std::vector<uint8_t> bytes(40000);
    // The term i >> 9 moves the pattern on by one every 512 bytes: byte 0 is 0 and byte 512 is 1.
    // A reader that repeated or skipped a chunk would otherwise still give matching values.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 13 + (i >> 9));
    std::string path = dir.File("ahead.bin", bytes);
    TFile file(path.c_str(), TFile::ReadOnly);
    TBitmap_Base::AHEAD ahead;
    for (size_t i = 0; i < bytes.size(); ++i)
        ASSERT_EQ(ahead.Next(file), bytes[i]) << i;
    // The end is reported as -1, which no byte value from 0 to 255 can equal, and asking again
    // must give the same answer.
    EXPECT_EQ(ahead.Next(file), -1);
    EXPECT_EQ(ahead.Next(file), -1);

    std::string emptyPath = dir.File("empty.bin", {});
    TFile empty(emptyPath.c_str(), TFile::ReadOnly);
    TBitmap_Base::AHEAD none;
    EXPECT_EQ(none.Next(empty), -1);
}

TEST(BitmapBase, ByteRanges)
{
    // More than 65535 bytes, so a 16-bit length would leave the tail uninverted and the count
    // would fall short.
    std::vector<uint8_t> bytes(70000, 0x0F);
    InvertBytes(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0xF0), 70000);
    // The range 65530 to 65539 crosses the 65536 boundary. The bytes on either side, 65529 and
    // 65540, are checked for overrun.
    FillBytes(bytes.data() + 65530, 7, 10);
    EXPECT_EQ(bytes[65529], 0xF0);
    EXPECT_EQ(std::count(bytes.begin() + 65530, bytes.begin() + 65540, 7), 10);
    EXPECT_EQ(bytes[65540], 0xF0);

    ScratchDir dir;
    std::string path = (fs::path(dir.Path()) / "inverted.bin").string();
    std::vector<uint8_t> data(2500);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i);
    {
        // The inner block destroys the file object before the path is read back, so the bytes are
        // compared after the writer is done.
        TFile out(path.c_str(), TFile::Create);
        EXPECT_EQ(WriteInverted(out, data.data(), uint32_t(data.size())), 2500u);
    }
    std::vector<uint8_t> back = ReadFileBytes(path);
    ASSERT_EQ(back.size(), data.size());
    // Comparing with ~data[i] after the call also requires the source to be unchanged: had it been
    // left inverted in memory, file and source would be equal. The cast is needed because ~ works
    // on int.
    for (size_t i = 0; i < data.size(); ++i)
        ASSERT_EQ(back[i], uint8_t(~data[i]));
    TFile readOnly(path.c_str(), TFile::ReadOnly);
    // A write that can't succeed is reported as 0 bytes.
    EXPECT_EQ(WriteInverted(readOnly, data.data(), 10), 0u);
}

TEST(BitmapBase, LoadingEntryHandsEachExtensionToItsReader)
{
    struct Case { const char* suiteFile; const char* name; int32_t width, height; };
    // A width of -1 means that only a successful load is checked, not the size.
    const Case cases[] = {
        {"pcx/p_4_planes.pcx", "pic.pcx", 1, 1},
        {"tga/common/200x32_rgb_bl_raw.tga", "pic.tga", 200, 32},
        {"gif/depth1.gif", "pic.gif", -1, -1},
        {"tiff/pillow/hopper.tif", "pic.tif", 128, 128},
        {"pcd/hopper.pcd", "pic.pcd", 768, 512},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = ReadFileBytes(std::string(KX_TESTDATA) + "/" + c.suiteFile);
        ASSERT_FALSE(bytes.empty()) << c.suiteFile;
        std::string path = dir.File(c.name, bytes);
        std::vector<char> name(path.begin(), path.end());
        name.push_back(0);
        // The picture object takes over the block and checks its header, so IsOk covers the
        // converted bitmap and not merely a non-empty result.
        TDib dib(GETHANDLEFROMFILE(name.data()));
        ASSERT_TRUE(dib.IsOk()) << c.suiteFile;
        if (c.width > 0) {
            EXPECT_EQ(dib.Width(), c.width) << c.suiteFile;
            EXPECT_EQ(dib.Height(), c.height) << c.suiteFile;
        }
        // The same bytes under the BMP extension are no bitmap file.
        std::string asBmp = dir.File("wrong.bmp", bytes);
        std::vector<char> bmpName(asBmp.begin(), asBmp.end());
        bmpName.push_back(0);
        EXPECT_FALSE(GETHANDLEFROMFILE(bmpName.data())) << c.suiteFile;
    }
}
