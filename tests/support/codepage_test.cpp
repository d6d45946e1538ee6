#include "support/CodePage.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

TEST(CodePage, GermanLettersInBothOemPages)
{
    struct Case {
        unsigned char ansi, oem;
    };
    // ä ö ü Ä Ö Ü ß é: the same places in 850 and 437.
    const Case cases[] = {{0xE4, 0x84}, {0xF6, 0x94}, {0xFC, 0x81}, {0xC4, 0x8E},
                          {0xD6, 0x99}, {0xDC, 0x9A}, {0xDF, 0xE1}, {0xE9, 0x82}};
    for (OemCodePage page : {OemCodePage::Cp850, OemCodePage::Cp437})
        for (const Case& c : cases) {
            EXPECT_EQ(AnsiToOemChar(c.ansi, page), c.oem) << int(c.ansi);
            EXPECT_EQ(OemToAnsiChar(c.oem, page), c.ansi) << int(c.oem);
        }
}

TEST(CodePage, PagesDifferWhere437LacksALetter)
{
    // Ø is 0x9D in 850; 437 has no Ø and gives its base letter.
    EXPECT_EQ(AnsiToOemChar(0xD8, OemCodePage::Cp850), 0x9D);
    EXPECT_EQ(AnsiToOemChar(0xD8, OemCodePage::Cp437), 'O');
    // OEM box drawing has no ANSI form.
    EXPECT_EQ(OemToAnsiChar(0xC4), '-');
    EXPECT_EQ(OemToAnsiChar(0xB3), '|');
    EXPECT_EQ(OemToAnsiChar(0xC5), '+');
    EXPECT_EQ(AnsiToOemChar(0x80), '_');
}

TEST(CodePage, AsciiStaysAndEveryCharacterComesBack)
{
    for (OemCodePage page : {OemCodePage::Cp850, OemCodePage::Cp437})
        for (unsigned c = 0; c < 256; ++c) {
            unsigned char oem = AnsiToOemChar(static_cast<unsigned char>(c), page);
            if (c < 0x80)
                EXPECT_EQ(oem, c);
            else if (oem >= 0x80)
                EXPECT_EQ(OemToAnsiChar(oem, page), c) << "ANSI " << c;
            else
                EXPECT_NE(oem, 0) << "a look-alike is printable";
        }
}

TEST(CodePage, BuffersConvertInPlace)
{
    std::string path = "C:\\Daten\\M\xFC" "ller.klx";
    EXPECT_EQ(AnsiToOemText(path), "C:\\Daten\\M\x81ller.klx");
    EXPECT_EQ(OemToAnsiText(AnsiToOemText(path)), path);
    char text[] = "\xC4rger";
    AnsiToOemText(text, 5);
    EXPECT_STREQ(text, "\x8Erger");
}

#ifdef _WIN32
// The window system's own conversion agrees wherever a character exists on
// both pages.
TEST(CodePage, AgreesWithTheWindowSystem)
{
    if (GetOEMCP() != 850)
        GTEST_SKIP() << "OEM code page is " << GetOEMCP();
    for (unsigned c = 0x80; c < 256; ++c) {
        unsigned char ours = AnsiToOemChar(static_cast<unsigned char>(c));
        if (ours < 0x80)
            continue;
        char in[2] = {char(c), 0}, out[2] = {};
        CharToOemBuffA(in, out, 1);
        EXPECT_EQ(static_cast<unsigned char>(out[0]), ours) << "ANSI " << c;
    }
}
#endif
