// The mask file: templates kept sorted by title, a new file of the count
// alone, a rewrite that keeps what it could not read and leaves the old file
// when it cannot be written.
#include "tests/common/ScratchDirectory.h"
#include "views/mask/MaskFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode keeps line-end translation out, so sizes and offsets compare exactly; a file that
// cannot be opened gives an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only layout slot 0 is used, and its width is what tells two templates of the same title apart: a
// width of 110 puts the right edge at 120.
std::unique_ptr<TKLXMaskInfo> Template(const char* title, int width)
{
    auto mask = std::make_unique<TKLXMaskInfo>();
    std::snprintf(mask->Title, sizeof mask->Title, "%s", title);
    mask->Layouts[0].InUse = 1;
    mask->Layouts[0].WindowRect = TRect(10, 10, 10 + width, 30);
    return mask;
}

std::vector<std::string> Titles(const TMaskList& list)
{
    std::vector<std::string> titles;
    for (int i = 0; i < list.Count(); ++i)
        titles.push_back(list.At(i).Title);
    return titles;
}

class MaskFile : public ::testing::Test {
protected:
    bool Load(TMaskList& list)
    {
        TFile file(path.c_str(), TFile::ReadOnly);
        return list.Read(file);
    }

    kx_test::ScratchDirectory scratch;
    std::string path = scratch.Path("KARTOLIX.MSK");
};

TEST_F(MaskFile, ANewFileHoldsTheCountAlone)
{
    ASSERT_TRUE(CreateMaskFile(path.c_str()));
    // The count takes two bytes, both zero here, and no template follows it.
    EXPECT_EQ(ReadAll(path), std::string(2, '\0'));
    TMaskList list;
    EXPECT_TRUE(Load(list));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(MaskFile, TemplatesSortByTitleAndEqualTitlesKeepTheirOrder)
{
    TMaskList list;
    list.Add(Template("Kunden", 100));
    list.Add(Template("Adressen", 110));
    list.Add(Template("Kunden", 120));
    // Add returns the index the template landed on: behind Adressen at 0 and ahead of the two
    // Kunden.
    EXPECT_EQ(list.Add(Template("Buecher", 130)), 1);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"Adressen", "Buecher", "Kunden", "Kunden"}));
    EXPECT_EQ(list.At(3).Layouts[0].WindowRect.Width(), 120) << "behind the one of the same title";

    // Writing the title in place leaves the list out of order until Resort is called with the
    // index that changed. It returns the new one, here 3, since Zettel now sorts last.
    std::snprintf(list.At(0).Title, sizeof list.At(0).Title, "Zettel");
    EXPECT_EQ(list.Resort(0), 3);
    ASSERT_TRUE(list.Write(path.c_str()));
    EXPECT_EQ(ReadAll(path).size(), 2 + 4 * TKLXMaskInfo::StoredSize);

    TMaskList back;
    ASSERT_TRUE(Load(back));
    EXPECT_EQ(Titles(back), (std::vector<std::string>{"Buecher", "Kunden", "Kunden", "Zettel"}));
    // This was Adressen with a width of 110, so the layout moved along with the renamed title.
    EXPECT_EQ(back.At(3).Layouts[0].WindowRect, TRect(10, 10, 120, 30));
}

// What follows an unreadable template stays in the file, behind the ones
// that were read, so a rewrite loses nothing.
TEST_F(MaskFile, ARewriteKeepsWhatFollowsAnUnreadableTemplate)
{
    TMaskList list;
    list.Add(Template("Adressen", 100));
    list.Add(Template("Kunden", 100));
    ASSERT_TRUE(list.Write(path.c_str()));
    std::string bytes = ReadAll(path);
    bytes[2 + TKLXMaskInfo::StoredSize] = 'X';  // the second template's tag
    // The temporary stream is closed at the end of this statement, so the changed bytes are on
    // disk before Load opens the file.
    std::ofstream(path, std::ios::binary) << bytes;

    TMaskList read;
    // One unreadable template does not fail the whole read; the ones ahead of it are kept.
    ASSERT_TRUE(Load(read));
    EXPECT_EQ(Titles(read), (std::vector<std::string>{"Adressen"}));
    EXPECT_TRUE(read.HasUnreadRest());
    read.Add(Template("Buecher", 100));
    ASSERT_TRUE(read.Write(path.c_str()));

    const std::string after = ReadAll(path);
    ASSERT_EQ(after.size(), bytes.size() + TKLXMaskInfo::StoredSize);
    // The count, low byte first, covers Adressen and Buecher only; the kept rest is not counted.
    EXPECT_EQ(after.substr(0, 2), std::string("\x02\x00", 2));
    // The rest began behind one template and now begins behind two, so the offsets differ by one
    // StoredSize.
    EXPECT_EQ(after.substr(2 + 2 * TKLXMaskInfo::StoredSize), bytes.substr(2 + TKLXMaskInfo::StoredSize))
        << "the unreadable template and all behind it kept byte for byte";
}

TEST_F(MaskFile, AFailedRewriteLeavesTheOldFile)
{
    TMaskList list;
    list.Add(Template("Adressen", 100));
    ASSERT_TRUE(list.Write(path.c_str()));
    const std::string before = ReadAll(path);
    // The list now holds one template more than the file, so a write that reached the old path
    // would show in the last comparison.
    list.Add(Template("Kunden", 100));
    const std::string missing = scratch.Path("fehlt/KARTOLIX.MSK");
    EXPECT_FALSE(list.Write(missing.c_str())) << "a directory that is not there";
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(MaskFile, AFileWithoutItsCountIsRefused)
{
    // One byte is too short for the two-byte count, unlike the two zero bytes of an empty file,
    // which load.
    std::ofstream(path, std::ios::binary) << "\x01";
    TMaskList list;
    EXPECT_FALSE(Load(list));
}

}  // namespace
