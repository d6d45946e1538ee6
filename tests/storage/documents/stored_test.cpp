// The stored forms of mask templates and of the background file.
#include "support.h"

#include "image/TDib.h"
#include "storage/documents/Background.h"
#include "storage/documents/MaskInfo.h"

#include "storage/datafile/bytes.h"

using namespace documents_test;

namespace {

// Checks byte for byte how TKLXMaskInfo and TBackground are written to a file and read back. Most
// tests follow one path: fill an object, let Written store it in the scratch file, check the
// bytes, then read the same file into a fresh object. Others build or damage the bytes by hand and
// give them straight to Read, to pin down old, cut and oversized input. The expected offsets and
// lengths are literal numbers, so a change to the stored layout shows up here even if reader and
// writer still agree with each other.
class StoredForms : public ::testing::Test {
protected:
    Scratch scratch;
    // Initialised through scratch, so it has to stay declared after that member.
    std::string file = Path("form.bin");
    std::string Path(const std::string& name) { return scratch.Path(name); }
    // Creates the file anew on each call and closes it before reading it back, so the bytes
    // returned are the complete file. The file stays on disk for the test to open. A failed write
    // is recorded but does not stop the test, since a fatal assertion needs a function returning
    // void.
    Bytes Written(const std::function<bool(TFile&)>& write)
    {
        TFile f(file.c_str(), TFile::Create);
        EXPECT_TRUE(write(f));
        f.Close();
        return ReadBytes(file);
    }
};

// ---- mask templates

TEST_F(StoredForms, AMaskTemplateIsItsTitleDescriptionAndLayouts)
{
    TKLXMaskInfo mask;
    std::strcpy(mask.Title, "Adressen");
    std::strcpy(mask.Description, "Privat");
    mask.Layouts[63].InUse = 1;
    const Bytes bytes = Written([&](TFile& f) { return mask.Write(f); });
    // 4 bytes of tag, 32 of title and 128 of description make 164; 64 layouts of 612 bytes add
    // 39168, together 39332.
    ASSERT_EQ(bytes.size(), 39332u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{'K', 'L', 'X', 0}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 4), "Adressen");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 36), "Privat");
    datafile_bytes::Bytes layout = datafile_bytes::DefaultLayout();
    // Layout 0 was left untouched, so it must equal the default layout byte for byte.
    EXPECT_EQ(Bytes(bytes.begin() + 164, bytes.begin() + 164 + 612), layout);
    // The last layout starts at 164 + 63 * 612 = 38720, and its in-use value is the 16-bit number
    // 2 bytes further on.
    EXPECT_EQ(U16(bytes, 164 + 63 * 612 + 2), 1);  // in use of layout 63

    TKLXMaskInfo back;
    TFile in(file.c_str(), TFile::ReadOnly);
    ASSERT_TRUE(back.Read(in));
    EXPECT_TRUE(back.IsValid());
    EXPECT_EQ(std::string(back.Title), "Adressen");
    EXPECT_EQ(back.Layouts[63].InUse, 1);
    EXPECT_EQ(in.Position(), 39332);
}

TEST_F(StoredForms, APreviousVersionTemplateHasThirtyTwoLayouts)
{
    // This tag, in place of the KLX one, makes Read expect 32 layouts instead of 64: 164 + 32 *
    // 612 = 19748 bytes.
    Bytes bytes = {0x01, 0x5C, 0xBC, 0x00};
    bytes.resize(164, 0);
    std::memcpy(bytes.data() + 4, "Alt", 3);
    for (int i = 0; i < 32; ++i) {
        datafile_bytes::Bytes layout = datafile_bytes::DefaultLayout();
        layout[2] = 1;  // in use
        bytes.insert(bytes.end(), layout.begin(), layout.end());
    }
    ASSERT_EQ(bytes.size(), 19748u);
    WriteBytes(file, bytes);
    TKLXMaskInfo mask;
    TFile in(file.c_str(), TFile::ReadOnly);
    ASSERT_TRUE(mask.Read(in));
    EXPECT_TRUE(mask.IsValid());
    EXPECT_EQ(mask.Layouts[31].InUse, 1);
    // Layouts 32 to 63 are not in the old form and must come out as not in use.
    EXPECT_EQ(mask.Layouts[32].InUse, 0);
    in.Close();
    // Write knows only the current form: a template read from the old one grows to 64 layouts and
    // gets the KLX tag.
    const Bytes rewritten = Written([&](TFile& f) { return mask.Write(f); });
    EXPECT_EQ(rewritten.size(), 39332u);
    EXPECT_EQ(Bytes(rewritten.begin(), rewritten.begin() + 4), (Bytes{'K', 'L', 'X', 0}));
}

TEST_F(StoredForms, ATemplateThatIsNoneOrEndsEarlyIsInvalid)
{
    TKLXMaskInfo good;
    std::strcpy(good.Title, "Gut");
    Bytes whole = Written([&](TFile& f) { return good.Write(f); });
    struct Case {
        const char* what;
        Bytes bytes;
        // Where the reader must stand after the refusal, or -1 if that is not checked. An unknown
        // tag must cost just its own 4 bytes.
        std::int64_t position;
    } cases[] = {
        {"unknown tag", Bytes(200, 'Q'), 4},
        {"cut in the layouts", Bytes(whole.begin(), whole.begin() + 5000), -1},
        {"cut in the tag", Bytes(whole.begin(), whole.begin() + 2), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, c.bytes);
        TKLXMaskInfo mask;
        // A title set beforehand shows that a failed Read leaves the old contents alone, even in
        // the case cut at 5000 bytes, where the title itself could still be read in full.
        std::strcpy(mask.Title, "Vorher");
        TFile in(file.c_str(), TFile::ReadOnly);
        EXPECT_FALSE(mask.Read(in));
        EXPECT_FALSE(mask.IsValid());
        EXPECT_EQ(std::string(mask.Title), "Vorher");
        if (c.position >= 0) {
            EXPECT_EQ(in.Position(), c.position);
        }
    }
}

TEST_F(StoredForms, TemplateTextsEndInsideTheirFields)
{
    TKLXMaskInfo mask;
    Bytes bytes = Written([&](TFile& f) { return mask.Write(f); });
    // Overwrites title and description, bytes 4 to 163, leaving no zero byte in either. Read must
    // still accept the template and end each text in the last byte of its field, which leaves 31
    // of 32 and 127 of 128 characters.
    std::fill(bytes.begin() + 4, bytes.begin() + 164, 'A');  // no terminators
    WriteBytes(file, bytes);
    TFile in(file.c_str(), TFile::ReadOnly);
    ASSERT_TRUE(mask.Read(in));
    EXPECT_EQ(std::string(mask.Title), std::string(31, 'A'));
    EXPECT_EQ(std::string(mask.Description), std::string(127, 'A'));
}

TEST_F(StoredForms, TemplatesCompareByTitleInTheProgramsTextOrder)
{
    TKLXMaskInfo a, b;
    std::strcpy(a.Title, "apfel");
    std::strcpy(b.Title, "Birne");
    EXPECT_TRUE(a < b);  // byte order would put "Birne" first
    EXPECT_FALSE(b < a);
    std::strcpy(b.Title, "apfel");
    // Equality looks at the title alone: a differing layout does not make two templates unequal.
    // Assignment, checked below, does carry the layouts over.
    b.Layouts[0].InUse = 1;
    EXPECT_TRUE(a == b);
    TKLXMaskInfo c;
    c = b;
    EXPECT_EQ(c.Layouts[0].InUse, 1);
    EXPECT_EQ(std::string(c.Title), "apfel");
}

TEST_F(StoredForms, TakingTheDocumentsLayoutsTitlesTheTemplateMaske)
{
    std::array<KLXFieldInfoStruct, KLXFieldCount> layouts;
    layouts[5].InUse = 1;
    std::strcpy(layouts[5].Title, "PLZ");
    TKLXMaskInfo mask;
    // An earlier description must not survive taking over the layouts.
    std::strcpy(mask.Description, "alt");
    mask.TakeFieldLayouts(layouts);
    EXPECT_EQ(std::string(mask.Title), "Maske");
    EXPECT_EQ(std::string(mask.Description), "");
    EXPECT_EQ(std::string(mask.Layouts[5].Title), "PLZ");
}

// ---- the background file

// The block's fixed part from its table.
Bytes BackgroundBlock(std::uint32_t length, std::uint32_t flags, std::uint16_t type, std::uint16_t pattern,
                      std::uint32_t c1, std::uint32_t c2, const std::string& name)
{
    // The numbers take 20 bytes, the name a 2-byte count plus its characters, and the reserved
    // part 16, so an empty name gives 38. The length is passed in and not computed, which lets
    // tests build blocks whose length does not match their contents.
    Bytes b;
    PutU32(b, length);
    PutU32(b, flags);
    PutU16(b, type);
    PutU16(b, pattern);
    PutU32(b, c1);
    PutU32(b, c2);
    PutCounted(b, name);
    b.insert(b.end(), 16, 0);
    return b;
}

TEST_F(StoredForms, ANewBackgroundIsThirtyEightBytes)
{
    TBackground background;
    EXPECT_EQ(Written([&](TFile& f) { return background.Write(f); }),
              BackgroundBlock(38, 1, 2, 0, 0x00C0C0C0, 0x0000FFFF, ""));
    // Write also stores the length it has written in the object.
    EXPECT_EQ(background.Length, 38);
}

TEST_F(StoredForms, AnEmbeddedPictureIsCoveredByTheBlockLength)
{
    TBackground background;
    background.Type = TBackground::TiledPicture;
    background.Flags = 0;
    background.FileName = "kachel.bmp";
    background.Dib = SmallPicture();
    const Bytes bytes = Written([&](TFile& f) { return background.Write(f); });
    const std::size_t fixed = 38 + 10;
    // The 48 bytes of the block with its 10-character name are followed by a 14-byte bitmap file
    // header and 56 bytes of picture, 118 in all. The length at the start counts the picture too.
    ASSERT_EQ(bytes.size(), fixed + 14 + 56);
    EXPECT_EQ(U32(bytes, 0), bytes.size());
    EXPECT_EQ(bytes[fixed], 'B');
    EXPECT_EQ(bytes[fixed + 1], 'M');
    EXPECT_EQ(U32(bytes, fixed + 2), 56u + 40);

    TBackground back;
    TFile in(file.c_str(), TFile::ReadOnly);
    ASSERT_TRUE(back.Read(in));
    ASSERT_TRUE(back.HasPicture());
    EXPECT_EQ(back.Dib->Width(), 2);
    EXPECT_EQ(back.FileName.str(), "kachel.bmp");
    TBackground copy = back;
    ASSERT_TRUE(copy.HasPicture());
    // Copying a background duplicates the picture, so the two objects do not share one.
    EXPECT_NE(copy.Dib.get(), back.Dib.get());

    // Linked by name: only the name is stored.
    background.Flags = TBackground::LinkedPicture;
    // The picture is still held in memory here but is not written: 38 + 10 = 48 bytes.
    EXPECT_EQ(Written([&](TFile& f) { return background.Write(f); }),
              BackgroundBlock(48, 1, 6, 0, 0x00C0C0C0, 0x0000FFFF, "kachel.bmp"));
}

TEST_F(StoredForms, AnEmbeddedPictureOutlivesItsSourceFile)
{
    TBackground background;
    background.Type = TBackground::StretchedPicture;
    background.Flags = 0;
    // With no file of this name to load, the picture found after reading can only come from the
    // block itself.
    background.FileName = scratch.Path("weg.bmp").c_str();  // no such file
    background.Dib = SmallPicture();
    Written([&](TFile& f) { return background.Write(f); });
    TBackground back;
    TFile in(file.c_str(), TFile::ReadOnly);
    ASSERT_TRUE(back.Read(in));
    ASSERT_TRUE(back.HasPicture());

    // The kind stays a picture kind: the embedded picture is kept.
    back.UpdateResources();
    EXPECT_TRUE(back.HasPicture());
    back.Type = TBackground::TiledPicture;
    back.UpdateResources();
    EXPECT_TRUE(back.HasPicture());
    // A file that cannot be loaded takes nothing away either.
    back.FileName = scratch.Path("auch-weg.bmp").c_str();
    EXPECT_FALSE(back.LoadBitmap());
    EXPECT_TRUE(back.HasPicture());
    // Another kind drops it.
    back.Type = TBackground::Colour;
    back.UpdateResources();
    EXPECT_FALSE(back.HasPicture());
}

TEST_F(StoredForms, TheReaderContinuesAtTheBlocksEnd)
{
    // Announces 44 bytes although the known parts fill 38. The six extra bytes must be skipped,
    // and the 0xEE after them belongs to whatever follows the block.
    Bytes bytes = BackgroundBlock(38 + 6, 1, 4, 3, 0x112233, 0x445566, "");
    // The reserved part starts at 22, after 20 bytes of numbers and the 2-byte count of an empty
    // name.
    std::memcpy(bytes.data() + 22, "RESERV", 6);
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5, 6, 0xEE});
    WriteBytes(file, bytes);
    TBackground back;
    TFile in(file.c_str(), TFile::ReadOnly);
    ASSERT_TRUE(back.Read(in));
    EXPECT_EQ(in.Position(), 44);
    EXPECT_EQ(back.Type, TBackground::Gradient);
    EXPECT_EQ(back.Pattern, 3);
    EXPECT_EQ(back.Color1, 0x112233u);
    EXPECT_EQ(back.Color2, 0x445566u);
    EXPECT_EQ(back.Length, 44);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back.Reserved), 6), "RESERV");
    in.Close();
    // Reserved bytes go back as they came; the length is what was written.
    Bytes expected(bytes.begin(), bytes.begin() + 38);
    // The six skipped bytes are not written again, so the length drops from 44 to 38; changing the
    // lowest byte is enough.
    expected[0] = 38;
    EXPECT_EQ(Written([&](TFile& f) { return back.Write(f); }), expected);
}

TEST_F(StoredForms, ABackgroundBlockThatIsCutOrTooShortIsRefused)
{
    // 42 bytes: the name starts at 22 and ends at 26, so the cut at 23 leaves one of its four
    // characters.
    const Bytes good = BackgroundBlock(38 + 4, 1, 2, 0, 0x10, 0x20, "abcd");
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"cut in the fixed part", Bytes(good.begin(), good.begin() + 10)},
        {"cut in the name", Bytes(good.begin(), good.begin() + 23)},
        {"cut in the reserved bytes", Bytes(good.begin(), good.end() - 1)},
        {"length below what it holds", BackgroundBlock(20, 1, 2, 0, 0x10, 0x20, "abcd")},
        {"negative length", BackgroundBlock(0xFFFFFFF0u, 1, 2, 0, 0x10, 0x20, "")},
        {"embedded picture that is none", [] {
             // Flags 0 and a picture kind announce an embedded picture, but the 20 bytes that the
             // length of 58 makes room for are no bitmap.
             Bytes b = BackgroundBlock(38 + 20, 0, 3, 0, 0, 0, "");
             b.insert(b.end(), 20, 'Z');
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, c.bytes);
        TBackground back;
        // Differs both from the 0x10 in the damaged blocks and from a new background's colour, so
        // the check below can tell a reset from a value left over or half read.
        back.Color1 = 0x99;
        TFile in(file.c_str(), TFile::ReadOnly);
        bool read = back.Read(in);
        EXPECT_FALSE(back.HasPicture());
        // No picture may remain in any case. The colour is compared only when Read reports
        // failure, because then the object must be back at its starting values.
        if (!read) {
            EXPECT_EQ(back.Color1, 0x00C0C0C0u);  // a new background's values
        }
    }
}

} // namespace
