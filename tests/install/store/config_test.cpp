// INSTALL.CFG: its defaults byte for byte, short and overlong files, and
// the installation mode that never writes it.
#include "install/store/InstallConfig.h"
#include "tests/install/store/StoreBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace store_bytes;

namespace {

// The widths fix the offsets used further down: 32+32+32+80+4+4+9 puts the 26 blank bytes at 193,
// and 26+3+14 more put the endless mode at 236 and the closing zero word at 238.
Bytes Defaults()
{
    Bytes b;
    Text(b, "Programmgruppe", 32);
    Text(b, "RA-Rizuzir O1.1", 32);
    Text(b, "Installation", 32);
    Text(b, "", 80);
    Text(b, "0", 4);
    Text(b, "0", 4);
    Text(b, "1440", 9);
    Text(b, "", 26);
    Text(b, "A:", 3);
    Text(b, "", 14);
    U16(b, 1);
    U16(b, 0);
    return b;
}

Bytes Encoded(const InstallConfig& config)
{
    Bytes b(InstallConfig::Size);
    config.Encode(std::span<std::uint8_t, InstallConfig::Size>(b.data(), b.size()));
    return b;
}

TEST(InstallConfig, DefaultsAreTheStoredTable)
{
    ASSERT_EQ(Defaults().size(), 240u);
    EXPECT_EQ(Encoded(InstallConfig()), Defaults());
}

// Reading lays the file over a config that already holds its defaults, so fields the file does not
// reach keep them. The 40 G's show the byte-wise overlap: 32 fall on the group name, whose last
// byte has to be the terminator, so 31 remain; the other 8 replace "RA-Rizuz" and leave "ir O1.1"
// of the default title.
TEST(InstallConfig, FilesReplaceOnlyTheBytesTheyHold)
{
    struct Case {
        const char* what;
        std::string file;  // empty: no file
        const char* group;
        const char* title;
        const char* caption;
    } cases[] = {
        {"no file", "", "Programmgruppe", "RA-Rizuzir O1.1", "Installation"},
        {"64 bytes", [] {
             Bytes b;
             Text(b, "Gruppe", 32);
             Text(b, "Titel", 32);
             return std::string(b.begin(), b.end());
         }(),
         "Gruppe", "Titel", "Installation"},
        {"a group name without its terminator", std::string(40, 'G'), "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
         "GGGGGGGGir O1.1", "Installation"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        if (!c.file.empty())
            dir.Write("INSTALL.CFG", c.file);
        InstallConfig config;
        ReadInstallCfg(dir.Prefix(), config);
        EXPECT_STREQ(config.GroupName, c.group) << c.what;
        EXPECT_STREQ(config.ProgramTitle, c.title) << c.what;
        EXPECT_STREQ(config.WindowTitle, c.caption) << c.what;
        EXPECT_STREQ(config.DiskSizeKB, "1440") << c.what;
        EXPECT_EQ(config.EndlessMode, 1) << c.what;
    }
}

TEST(InstallConfig, ReservedBytesAreWrittenAsZero)
{
    TempDir dir;
    Bytes b = Defaults();
    // Bytes 193 to 218 and 238 to 239 go in as 0xAA and must come out as zero. Byte 236 is the low
    // half of the 16-bit mode; turning its 1 into 0 proves that the file was really read.
    std::fill_n(&b[193], 26, 0xAA);
    std::fill_n(&b[238], 2, 0xAA);
    b[236] = 0;
    dir.Write("INSTALL.CFG", std::string(b.begin(), b.end()));
    InstallConfig config;
    ReadInstallCfg(dir.Prefix(), config);
    EXPECT_EQ(config.EndlessMode, 0);
    Bytes expected = Defaults();
    expected[236] = 0;
    EXPECT_EQ(Encoded(config), expected);
}

TEST(InstallConfig, OnlyTheAuthoringModeWritesIt)
{
    TempDir dir;
    InstallConfig config;
    std::strcpy(config.GroupName, "Neu");
    // The mode is a global that outlives this test, so it is set explicitly here and put back to
    // false after the write.
    AuthoringMode = false;
    EXPECT_FALSE(WriteInstallCfg(dir.Prefix(), config));
    EXPECT_FALSE(std::filesystem::exists(dir.File("INSTALL.CFG")));
    AuthoringMode = true;
    EXPECT_TRUE(WriteInstallCfg(dir.Prefix(), config));
    AuthoringMode = false;
    Bytes expected = Defaults();
    // In memory "Neu" and its zero cover just four bytes of "Programmgruppe". The whole field
    // behind the name is expected as zeros, so encoding must not let the old tail reach the file.
    std::fill_n(expected.begin(), 32, 0);
    std::memcpy(expected.data(), "Neu", 3);
    std::string written = dir.Read("INSTALL.CFG");
    EXPECT_EQ(Bytes(written.begin(), written.end()), expected);
}

// Just the argument after the program name counts, as a whole word and in either case: "INSTALL"
// chooses authoring, "installer" or a later "install" does not.
TEST(InstallConfig, TheFirstArgumentChoosesTheMode)
{
    struct Case {
        std::vector<const char*> args;
        bool authoring;
    } cases[] = {
        {{"install.exe"}, false},           {{"install.exe", "install"}, true},
        {{"install.exe", "INSTALL"}, true}, {{"install.exe", "Install", "x"}, true},
        {{"install.exe", "installer"}, false}, {{"install.exe", "x", "install"}, false},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(IsAuthoringCommand(int(argv.size()), argv.data()), c.authoring) << c.args.back();
    }
}

}  // namespace
