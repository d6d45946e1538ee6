// A picture written as a standard bitmap file: read back by the image
// library and by ImageMagick.
#include "views/fields/BmpFile.h"
#include "image/LoadPicture.h"
#include "support/ByteOrder.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FileSizeLimit.h"

namespace {

// The loader takes a writable char pointer, hence the copy of the path.
TDib Load(const std::string& path)
{
    std::string name = path;
    return TDib(GETHANDLEFROMFILE(name.data()));
}

std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BmpFile, HoldsTheStandardHeaderAndThePackedBitmap)
{
    TempDir dir;
    // Palette and true colour pictures from three file formats. Each round writes to the same
    // path, so from the second on an existing file is replaced.
    for (const char* fixture : {"bmp/g/pal8.bmp", "bmp/g/rgb24.bmp", "gif/all-reds.gif",
                                "tiff/libtiffpic/depth/flower-palette-04.tif"}) {
        const TDib picture = Load(std::string(KX_TESTDATA) + "/" + fixture);
        ASSERT_TRUE(picture.IsOk()) << fixture;
        const std::string path = dir.Path("BMP0.BMP");
        ASSERT_TRUE(WriteBmpFile(picture, path.c_str())) << fixture;

        const std::vector<std::uint8_t> bytes = ReadAll(path);
        // The file is a header of 14 bytes followed by the bitmap block unchanged.
        ASSERT_EQ(bytes.size(), 14 + picture.Block().Size());
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(GetU32(&bytes[2]), bytes.size()) << "the size field counts the whole file";
        // PixelOffset counts from the start of the block, the field at byte 10 from the start of
        // the file, hence the 14.
        EXPECT_EQ(GetU32(&bytes[10]), 14 + picture.PixelOffset());
        EXPECT_EQ(std::memcmp(&bytes[14], picture.Block().Data(), picture.Block().Size()), 0);

        const TDib again = Load(path);
        ASSERT_TRUE(again.IsOk()) << fixture;
        EXPECT_EQ(again.Width(), picture.Width());
        EXPECT_EQ(again.Height(), picture.Height());
        // The block was compared with the file above; this compares the pixels after a full round
        // through the loader.
        EXPECT_EQ(std::memcmp(again.Bits(), picture.Bits(), picture.RowBytes() * std::uint32_t(picture.Height())), 0);

        // Both output streams go to id.txt. The exit code tells whether the picture could be read,
        // the three words what was found in it.
        const std::string command = "identify -format '%m %w %h' '" + path + "' > '" + dir.Path("id.txt") + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << fixture;
        std::ifstream result(dir.Path("id.txt"));
        std::string format;
        int width = 0, height = 0;
        result >> format >> width >> height;
        // Only the first three letters, so that a variant name such as BMP3 passes too.
        EXPECT_EQ(format.substr(0, 3), "BMP") << fixture;
        EXPECT_EQ(width, picture.Width()) << fixture;
        EXPECT_EQ(height, picture.Height()) << fixture;
    }
}



// Two ways to fail: the disk fills up during the write, or there is no picture to write. Neither
// may leave a trace at the target path.
TEST(BmpFile, AFailedWriteKeepsTheOldFile)
{
    TempDir dir;
    const TDib picture = Load(std::string(KX_TESTDATA) + "/bmp/g/pal8.bmp");
    ASSERT_TRUE(picture.IsOk());
    const std::string path = dir.Write("alt.bmp", "alter Inhalt");
    // 100 bytes are too few for this picture. The helper ignores SIGXFSZ, so passing the limit
    // makes the write return an error instead of ending the process.
    EXPECT_FALSE(WithFileSizeLimit(100, [&] { return WriteBmpFile(picture, path.c_str()); }));
    // Still the 12 bytes of the old text, neither a cut-off bitmap nor an empty file.
    EXPECT_EQ(ReadAll(path).size(), std::string("alter Inhalt").size());
    EXPECT_FALSE(WriteBmpFile(TDib(), dir.Path("leer.bmp").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("leer.bmp")));
}

} // namespace
