/*
 * Tests the helpers around documents: identifiers from field names, the scrambled password field,
 * reading text files, and finding files that have moved. The password tests fill a fixed field,
 * scramble it with a given or a random key, and unscramble it in place, with the key travelling in
 * byte 11. The lookup tests give paths from another drive or directory and expect the file beside
 * the document or on the program's drive.
 */
#include "storage/utils/FileLookup.h"
#include "storage/utils/FileUtils.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

TEST(MakeIdentifier, DropsBlanksAndOperators)
{
    // A leading digit is judged after the dropping, so " 42" becomes "_42". The literal with \xDF
    // is split because the following e would otherwise be read as part of the hex escape.
    const char* cases[][2] = {
        {"Preis (netto)", "Preisnetto"}, {"1. Wahl", "_1Wahl"}, {"Summe 1", "Summe1"},
        {"3 Tage", "_3Tage"}, {"(+)", ""}, {"", ""}, {"Stra\xDF" "e_Nr.", "Stra\xDF" "e_Nr"},
        {"@?:+-*/&<>=^#$(){}[],;.x", "x"}, {" 42", "_42"}, {"a1b2", "a1b2"},
    };
    for (auto& c : cases) {
        string out = "alt";
        MakeIdentifier(c[0], out);
        EXPECT_EQ(out, c[1]) << c[0];
    }
    string out = "alt";
    MakeIdentifier(nullptr, out);
    EXPECT_EQ(out, "");
}

using Field = std::uint8_t[PasswordFieldSize];

// The whole field is cleared first, so the text ends in a zero without one being copied. The text
// may have at most 11 characters, since byte 11 is the key's place.
void SetPassword(Field& field, const char* text)
{
    std::memset(field, 0, PasswordFieldSize);
    std::memcpy(field, text, std::strlen(text));
}

// Each character c is stored as ((c xor (k & 0xF0)) + (k & 0x0F)) mod 256.
TEST(Password, StoredFormFollowsTheKey)
{
    Field field;
    SetPassword(field, "Geheim");
    // With key 0x5A the letter G (0x47) becomes 0x47 xor 0x50 = 0x17, plus 0x0A = 0x21. The bytes
    // after the text stay 0 and still mark its end.
    ScramblePasswordWithKey(field, 0x5A);
    EXPECT_EQ(field[11], 0x5A);
    const char* plain = "Geheim";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(field[i], static_cast<std::uint8_t>((plain[i] ^ 0x50) + 0x0A)) << i;
    for (int i = 6; i < 11; ++i)
        EXPECT_EQ(field[i], 0) << i;
    UnscramblePassword(field);
    EXPECT_STREQ(reinterpret_cast<char*>(field), "Geheim");
}

TEST(Password, NoCharacterIsStoredAsZero)
{
    // Key 0x40 would store '@' (0x40) as 0 and so shorten the password when
    // read back; another key is taken.
    for (const char* text : {"@", "A@B", "@@@@@@@@@@", "0123456789"}) {
        // Keys with a low half can produce a zero too: under 0xBF the letter A gives 0x41 xor 0xB0
        // = 0xF1, and adding 0x0F wraps to 0. That is why every key is tried.
        for (int key = 0; key < 256; ++key) {
            Field field;
            SetPassword(field, text);
            ScramblePasswordWithKey(field, static_cast<std::uint8_t>(key));
            ASSERT_EQ(std::memchr(field, 0, std::strlen(text)), nullptr) << text << " " << key;
            ASSERT_NE(field[11], 0) << text << " " << key;
            UnscramblePassword(field);
            ASSERT_STREQ(reinterpret_cast<char*>(field), text) << key;
        }
    }
}

TEST(Password, NeverStoredInTheClear)
{
    // Key 0 leaves every character as it is; the next key is taken.
    Field field;
    SetPassword(field, "Geheim");
    ScramblePasswordWithKey(field, 0);
    EXPECT_NE(field[11], 0);
    EXPECT_NE(std::string(reinterpret_cast<char*>(field), 6), "Geheim");
    // A random draw of 0 goes the same way: no run of draws ever keeps the text.
    for (int i = 0; i < 2000; ++i) {
        SetPassword(field, "Geheim");
        ScramblePassword(field);
        ASSERT_NE(field[11], 0) << i;
        ASSERT_NE(std::string(reinterpret_cast<char*>(field), 6), "Geheim") << i;
    }
}

TEST(Password, OldFilesWithAZeroReadShortened)
{
    // Written with key 0x40 before: '@' came out as 0 and ends the text.
    Field field = {'A' ^ 0x40, 0, 'B' ^ 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0x40};
    // The first byte is 0x01, and 0x01 xor 0x40 is A again. The zero after it counts as the end,
    // so B is not recovered.
    UnscramblePassword(field);
    EXPECT_STREQ(reinterpret_cast<char*>(field), "A");
}

TEST(Password, NewKeyEveryTime)
{
    std::set<int> keys;
    for (int i = 0; i < 16; ++i) {
        Field field;
        SetPassword(field, "Kennwort");
        ScramblePassword(field);
        keys.insert(field[11]);
        UnscramblePassword(field);
        EXPECT_STREQ(reinterpret_cast<char*>(field), "Kennwort");
    }
    // Random keys may repeat, so the test only asks that 16 draws are not all alike.
    EXPECT_GT(keys.size(), 1u);
}

TEST(Password, TextWithoutTerminatorStaysInItsField)
{
    Field field;
    // With no zero in the field only its size can stop the loops. They must end after 11
    // characters, or the key in byte 11 would be changed as well.
    std::memset(field, 'x', PasswordFieldSize);
    field[11] = 0x33;
    ScramblePasswordWithKey(field, 0x21);
    UnscramblePassword(field);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(field), 11), std::string(11, 'x'));
    EXPECT_EQ(field[11], 0x21);
}

TEST(ReadTextFile, CutsAtItsLimit)
{
    TempDir temp;
    // The letters cycle through the alphabet, so a result cut or shifted at the wrong place
    // differs from the expected beginning.
    std::string bytes(40000, 'a');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    std::string path = temp.Write("liste.txt", bytes);
    string out = "alt";
    ASSERT_TRUE(ReadTextFile(out, path.c_str()));
    EXPECT_TRUE(out.str() == bytes.substr(0, MaxTextFileSize));

    temp.Write("kurz.txt", "Eins\r\nZwei\r\n");
    ASSERT_TRUE(ReadTextFile(out, temp.Path("kurz.txt").c_str()));
    EXPECT_EQ(out, "Eins\r\nZwei\r\n");

    // The explicit length 8 keeps the zero inside the string. What is read ends there, as the
    // result is a terminated text.
    temp.Write("null.txt", std::string("vor\0nach", 8));
    ASSERT_TRUE(ReadTextFile(out, temp.Path("null.txt").c_str()));
    EXPECT_EQ(out, "vor");

    temp.Write("leer.txt", "");
    ASSERT_TRUE(ReadTextFile(out, temp.Path("leer.txt").c_str()));
    EXPECT_EQ(out, "");

    // A missing file empties the output, so no old text can pass for the file's content.
    out = "alt";
    EXPECT_FALSE(ReadTextFile(out, temp.Path("fehlt.txt").c_str()));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(ReadTextFile(out, nullptr));
}

TEST(ResolveFilePath, FindsTheFileBesideTheDocument)
{
    TempDir temp;
    temp.Write("bild.bmp", "BM");
    // The file name alone is looked for in the document's directory. On success the string is
    // replaced by the path found, on failure it stays as it was.
    string name = "A:\\FOTOS\\ALT\\bild.bmp";
    EXPECT_TRUE(ResolveFilePath(name, temp.Path("adressen.klx").c_str()));
    EXPECT_EQ(name, temp.Path("bild.bmp"));

    string missing = "A:\\FOTOS\\fehlt.bmp";
    EXPECT_FALSE(ResolveFilePath(missing, temp.Path("adressen.klx").c_str()));
    EXPECT_EQ(missing, "A:\\FOTOS\\fehlt.bmp");
    string found = temp.Path("bild.bmp");
    // Without a document the answer is false even though the file exists under its full name.
    EXPECT_FALSE(ResolveFilePath(found, nullptr));
    string empty;
    EXPECT_FALSE(ResolveFilePath(empty, temp.Path("adressen.klx").c_str()));
}

TEST(FindBesideDocument, NameItselfOrBesideTheReference)
{
    TempDir temp;
    std::string picture = temp.Write("bild.bmp", "BM");
    EXPECT_STREQ(FindBesideDocument(picture.c_str(), "C:\\ANDERS\\doc.klx"), picture.c_str());
    const char* found = FindBesideDocument("A:\\ALT\\bild.bmp", temp.Path("doc.klx").c_str());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found), picture);
    EXPECT_EQ(FindBesideDocument("A:\\ALT\\fehlt.bmp", temp.Path("doc.klx").c_str()), nullptr);
    EXPECT_EQ(FindBesideDocument("x", temp.Path("doc.klx").c_str()), nullptr);
    EXPECT_EQ(FindBesideDocument(nullptr, temp.Path("doc.klx").c_str()), nullptr);

    // Without a reference there is nothing beside it: the current directory is no document's.
    fs::path before = fs::current_path();
    // The picture lies in the current directory, so a search by bare name would find it and give
    // the wrong answer.
    fs::current_path(temp.Path());
    const char* noReference = FindBesideDocument("A:\\ALT\\bild.bmp", nullptr);
    fs::current_path(before);
    EXPECT_EQ(noReference, nullptr);
}

// Drive letters exist only on Win32 (under Wine the program runs from Z:).
TEST(LocateFile, TakesTheProgramDrive)
{
    string programDir;
    GetProgramDir(programDir);
    if (programDir.length() < 2 || programDir[1] != ':')
        GTEST_SKIP() << "no drive letters";
    std::string dir = programDir.str() + "kx_locate";
    fs::create_directories(dir);
    std::string path = dir + "\\text.txt";
    { std::ofstream(path) << "x"; }
    // The same path on a drive other than the program's. LocateFile has to put the program's drive
    // letter back, and only if the file exists there.
    std::string elsewhere = (programDir[0] == 'Q' ? "R" : "Q") + path.substr(1);

    string name = elsewhere;
    EXPECT_TRUE(LocateFile(name));
    EXPECT_EQ(name, path);
    // Taking off the four characters of ".txt" and adding ".fehlt" names a file that exists on
    // neither drive, so the letter must stay unchanged.
    string missing = elsewhere.substr(0, elsewhere.size() - 4) + ".fehlt";
    EXPECT_FALSE(LocateFile(missing));
    EXPECT_EQ(missing[0], elsewhere[0]);
    string relative = "fehlt.txt";
    EXPECT_FALSE(LocateFile(relative));
    EXPECT_EQ(relative, "fehlt.txt");
    fs::remove_all(dir);
}

TEST(LocateFile, ShortNamesAreNotLookedFor)
{
    string name = "x";
    EXPECT_FALSE(LocateFile(name));
    string none;
    EXPECT_FALSE(LocateFile(none));
}

TEST(UntitledFileName, UnbenAndTheFirstFreeNumber)
{
    string programDir;
    GetProgramDir(programDir);
    string out;
    UntitledFileName(out, ".KXQ");
    EXPECT_EQ(out, programDir + "UNBEN0.KXQ");
}

TEST(MakeTempFileName, NamedKlx)
{
    string out;
    ASSERT_TRUE(MakeTempFileName(out));
    string name;
    ASSERT_TRUE(GetFileName(out, name));
    EXPECT_EQ(name.str().substr(0, 3), "KLX");
    EXPECT_TRUE(fs::exists(out.str()));
    fs::remove(out.str());
}

}  // namespace
