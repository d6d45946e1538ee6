// The shell's rules that need no window: settings read and written, the
// clock, the printer entry, the system information text, recent items and
// where a document window reopens.
#include <gtest/gtest.h>

#include "app/ShellText.h"

#include <map>
#include <string>
#include <utility>

namespace {

// An INI file as a map; a key that is not there gives its default text.
struct FakeIni {
    // Section and key together form the map key, so equal key names in different sections stay
    // apart.
    std::map<std::pair<std::string, std::string>, std::string> values;

    // The returned reader holds a pointer to this object, so the FakeIni must outlive it. It looks
    // values up at call time and therefore sees entries added after it was made.
    TSettingReader Reader()
    {
        // A key stored with empty text gives that empty text, not the default. The tests need this
        // difference between a missing and an empty entry.
        return [this](const char* section, const char* key, const char* defaultText) -> string {
            auto found = values.find({section, key});
            return found == values.end() ? string(defaultText) : string(found->second);
        };
    }
};

// Each call starts from a fresh TProgramSettings, so a value that reading leaves alone keeps what
// construction gave it. The fixed directory is also the data path expected when no DATA/PATH entry
// supplies one.
TProgramSettings Read(FakeIni& ini, const char* bmpEntry = "")
{
    TProgramSettings settings;
    ReadProgramSettings(settings, ini.Reader(), "C:\\KARTOLIX\\", bmpEntry);
    return settings;
}

TEST(ProgramSettings, AFirstStartTakesTheDefaults)
{
    FakeIni ini;
    TProgramSettings s = Read(ini);
    EXPECT_EQ(s.X, 0);
    EXPECT_EQ(s.Y, 0);
    EXPECT_EQ(s.W, 640);
    EXPECT_EQ(s.H, 480);
    // A missing entry ends as 0 through the default text handed to the reader, while an empty
    // entry in the next test leaves the initial 1 in place.
    EXPECT_EQ(s.Palette, 0);
    EXPECT_EQ(s.GridWidth, 10);
    EXPECT_EQ(s.GridUse, 1);
    EXPECT_EQ(s.DataPath, "C:\\KARTOLIX\\");
    EXPECT_EQ(s.BitmapEditor, "");
}

TEST(ProgramSettings, EmptyValuesKeepTheValueBeforeReading)
{
    FakeIni ini;
    for (const char* key : {"X", "Y", "W", "H"})
        ini.values[{"WINDOW", key}] = "";
    ini.values[{"GRAPHIC", "PALETTE"}] = "";
    ini.values[{"GRID", "WIDTH"}] = "";
    ini.values[{"DATA", "PATH"}] = "";
    TProgramSettings s = Read(ini);
    EXPECT_EQ(s.W, 640);
    EXPECT_EQ(s.Palette, 1) << "the palette flag is 1 until an entry says otherwise";
    EXPECT_EQ(s.GridWidth, 10);
    EXPECT_EQ(s.DataPath, "C:\\KARTOLIX\\");
}

TEST(ProgramSettings, NumbersReadLikeAtolInSixteenBits)
{
    FakeIni ini;
    // As with atol, the leading blank is skipped and reading stops at the first character that is
    // no digit, so " -12px" gives -12.
    ini.values[{"WINDOW", "X"}] = " -12px";
    // Text without digits counts as the number 0; unlike empty text it does replace the earlier
    // value.
    ini.values[{"WINDOW", "Y"}] = "abc";
    // The number wraps into 16 bits instead of being clamped: 70000 - 65536 = 4464.
    ini.values[{"WINDOW", "W"}] = "70000";
    ini.values[{"GRID", "USE"}] = "0";
    TProgramSettings s = Read(ini);
    EXPECT_EQ(s.X, -12);
    EXPECT_EQ(s.Y, 0);
    EXPECT_EQ(s.W, std::int16_t(70000 - 65536));
    EXPECT_EQ(s.GridUse, 0);
}

// Widths from 1 to 1000 are accepted, and both ends are tested with their outer neighbours 0 and
// 1001. A refused number gives 10, the same width as a missing entry.
TEST(ProgramSettings, AGridWidthTheMaskEditorRefusesCountsAsMissing)
{
    const std::pair<const char*, int> cases[] = {
        {"0", 10}, {"-5", 10}, {"1001", 10}, {"1", 1}, {"1000", 1000}, {"25", 25},
    };
    for (auto [text, expected] : cases) {
        FakeIni ini;
        ini.values[{"GRID", "WIDTH"}] = text;
        EXPECT_EQ(Read(ini).GridWidth, expected) << text;
    }
}

// Only the program name before the blank is taken, so "pbrush.exe ^.bmp" gives "pbrush.exe". The
// program's own entry wins over it, which is why that entry is added to the same ini only after
// the first two reads.
TEST(ProgramSettings, AnEmptyBitmapEditorTakesTheProgramOfWinInisBmpEntry)
{
    FakeIni ini;
    EXPECT_EQ(Read(ini, "pbrush.exe ^.bmp").BitmapEditor, "pbrush.exe");
    EXPECT_EQ(Read(ini, "").BitmapEditor, "");
    ini.values[{"GRAPHIC", "BITMAPEDITOR"}] = "C:\\MALEN.EXE";
    EXPECT_EQ(Read(ini, "pbrush.exe ^.bmp").BitmapEditor, "C:\\MALEN.EXE");
}

TEST(ProgramSettings, TheFrameWritesEveryKeyAsDecimalText)
{
    TProgramSettings s;
    s.X = -4, s.Y = 8, s.W = 1024, s.H = 700;
    s.Palette = 0;
    s.BitmapEditor = "C:\\MALEN.EXE";
    s.GridWidth = 12, s.GridUse = 0;
    s.DataPath = "D:\\DATEN\\";
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"WINDOW", "X", "-4"}, {"WINDOW", "Y", "8"}, {"WINDOW", "W", "1024"}, {"WINDOW", "H", "700"},
        {"GRAPHIC", "PALETTE", "0"}, {"GRAPHIC", "BITMAPEDITOR", "C:\\MALEN.EXE"},
        {"GRID", "WIDTH", "12"}, {"GRID", "USE", "0"}, {"DATA", "PATH", "D:\\DATEN\\"},
    };
    // Comparing whole vectors checks the order and number of the entries too, so a missing, extra
    // or moved key fails the test.
    std::vector<std::tuple<std::string, std::string, std::string>> written;
    for (const TSettingEntry& e : ProgramSettingEntries(s))
        written.emplace_back(e.Section, e.Key, e.Value.str());
    EXPECT_EQ(written, expected);
}

TEST(ShellText, TheClockShowsHoursWithoutAndMinutesWithALeadingZero)
{
    EXPECT_EQ(ClockText(0, 7), "0:07");
    EXPECT_EQ(ClockText(13, 0), "13:00");
    EXPECT_EQ(ClockText(9, 5), "9:05");
    EXPECT_EQ(ClockText(23, 59), "23:59");
}

// The driver ends at the second comma, but the port is what follows the last one: "A,B,C,D" gives
// B and D and drops C. Parts between commas may be empty yet present, as in ",,", while a part
// whose comma is absent has no value at all.
TEST(ShellText, TheDeviceEntrySplitsAtItsCommas)
{
    struct Case {
        const char* entry;
        const char* device;
        const char* driver; // null: missing
        const char* port;
    };
    const Case cases[] = {
        {"HP LaserJet,HPPCL5,LPT1:", "HP LaserJet", "HPPCL5", "LPT1:"},
        {"PDF,winspool,CUPS:PDF", "PDF", "winspool", "CUPS:PDF"},
        {"Drucker", "Drucker", nullptr, nullptr},
        {"Drucker,Treiber", "Drucker", "Treiber", nullptr},
        {"A,B,C,D", "A", "B", "D"},
        {",,", "", "", ""},
    };
    for (const Case& c : cases) {
        TDeviceEntry parts = SplitDeviceEntry(c.entry);
        EXPECT_EQ(parts.Device, c.device) << c.entry;
        EXPECT_EQ(parts.Driver.has_value(), c.driver != nullptr) << c.entry;
        // EXPECT_EQ lets the test go on after a mismatch, so both sides are checked before the
        // optional is dereferenced.
        if (c.driver && parts.Driver) {
            EXPECT_EQ(*parts.Driver, c.driver) << c.entry;
        }
        EXPECT_EQ(parts.Port.has_value(), c.port != nullptr) << c.entry;
        if (c.port && parts.Port) {
            EXPECT_EQ(*parts.Port, c.port) << c.entry;
        }
    }
}

TEST(ShellText, TheSystemInformationNamesEveryValueInItsPlace)
{
    TSystemInfoValues v;
    v.ProgramDir = "C:\\KARTOLIX\\";
    v.DataPath = "D:\\DATEN\\";
    v.WindowsMajor = 3, v.WindowsMinor = 10;
    v.EnhancedMode = true;
    v.DosMajor = 6, v.DosMinor = 22;
    // A KByte here is 1000 bytes, so this value must appear as 5000000.
    v.FreeMemory = 5'000'000'000ull; // beyond 32 bits
    // The division drops the remainder: 1999999 / 1000 gives 1999, not 2000.
    v.LargestBlock = 1'999'999;
    v.SystemResources = 71, v.GdiResources = 80, v.UserResources = 71;
    // The umlauts and the sharp s are written as single bytes, so the comparison expects a
    // one-byte character set and not UTF-8.
    const std::string expected =
        "Aktuelles Verzeichnis:\nC:\\KARTOLIX\\\n"
        "CDROM-Datenpfad: \nD:\\DATEN\\\n"
        "\nSystem:\nWindows Version 3.10"
        " im erweitertern Modus "
        "\nMS-DOS Version 6.22"
        "\n\nFreier Speicher:\n Verf\xFCgbarer Speicher: 5000000 KBytes\n"
        "Gr\xF6\xDF" "ter freier Block: 1999 KBytes\n"
        "\nRessourcen:\nSystem: 71% GDI: 80% USER: 71%";
    EXPECT_EQ(SystemInfoText(v).str(), expected);
    v.EnhancedMode = false;
    EXPECT_EQ(SystemInfoText(v).str().find("erweitertern"), std::string::npos);
}

TEST(ShellText, ARecentItemGivesThePathBehindItsNumber)
{
    // The starting text shows whether a failing call touches the output: it must stay as it was.
    string path = "unchanged";
    EXPECT_FALSE(RecentItemPath("", path));
    // A number with nothing behind it is no recent item, just like empty text.
    EXPECT_FALSE(RecentItemPath("&1 ", path));
    EXPECT_EQ(path, "unchanged");
    ASSERT_TRUE(RecentItemPath("&1 c:\\daten\\adressen.klx", path));
    EXPECT_EQ(path, "c:\\daten\\adressen.klx");
    // In menu text a doubled ampersand stands for one literal character, so "m&&m" must come back
    // as "m&m" to name the real folder.
    ASSERT_TRUE(RecentItemPath("&5 c:\\m&&m\\a.klx", path));
    EXPECT_EQ(path, "c:\\m&m\\a.klx");
}

// The first two numbers are compared with the last two, width with width and height with height.
// Reaching the client size in one direction is enough; 599 by 399 in 600 by 400 falls short in
// both.
TEST(ShellText, ADocumentWindowAsLargeAsTheClientReopensMaximised)
{
    EXPECT_FALSE(ReopensMaximised(300, 200, 600, 400));
    EXPECT_TRUE(ReopensMaximised(600, 200, 600, 400));
    EXPECT_TRUE(ReopensMaximised(300, 400, 600, 400));
    EXPECT_TRUE(ReopensMaximised(700, 500, 600, 400));
    EXPECT_FALSE(ReopensMaximised(599, 399, 600, 400));
}

} // namespace
