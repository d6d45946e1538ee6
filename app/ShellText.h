// The texts and rules of the program shell that need no window: the program
// settings as read from and written to KLX16.INI, the clock, the system
// information, the default printer entry of WIN.INI, the recent-file menu
// items and where a document window reopens.
#pragma once

#include "support/string.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The program-wide settings. The values before reading are the defaults,
// except the palette flag, which is 1 until a PALETTE entry says otherwise.
struct TProgramSettings {
    std::int16_t X = 0, Y = 0, W = 640, H = 480;   // the main window, screen coordinates
    std::uint16_t Palette = 1;                       // draw pictures through the program palette
    string BitmapEditor;                             // program that edits a picture
    std::int16_t GridWidth = 10;                     // grid spacing in mask edit mode, pixels
    std::uint16_t GridUse = 1;                       // grid shown in mask edit mode
    string DataPath;                                 // the data directory; the program's until read
};

// The grid spacing the mask editor accepts.
constexpr std::int16_t MinGridWidth = 1, MaxGridWidth = 1000;

struct TSettingEntry {
    const char* Section;
    const char* Key;
    string Value;
};

// Reads one INI value (section, key, default text) of at most 255 characters.
using TSettingReader = std::function<string(const char* section, const char* key, const char* defaultText)>;

// Reads the settings section by section (WINDOW, GRAPHIC, GRID, DATA). A
// missing key gives its default text; an empty value keeps the setting as
// it was; numbers are read like atol and kept as 16 bits. A grid width
// outside what the mask editor accepts counts as missing. An empty
// BITMAPEDITOR takes the program of WIN.INI's bmp entry.
void ReadProgramSettings(TProgramSettings& settings, const TSettingReader& read, const string& programDir,
                         const string& winIniBmpEntry);

// The entries the frame writes back when it closes, in this order: WINDOW
// X Y W H, GRAPHIC PALETTE BITMAPEDITOR, GRID WIDTH USE, DATA PATH.
std::vector<TSettingEntry> ProgramSettingEntries(const TProgramSettings& settings);

// The program of an "Extensions" entry: its text up to the first blank.
string ProgramOfExtensionEntry(const string& entry);

// "9:05": the hour without, the minutes with a leading zero.
string ClockText(unsigned hour, unsigned minute);

// The default printer entry "device,driver,port" of WIN.INI's section
// windows: the text before the first comma is the device; the first comma
// starts the driver, every later one the port. A part that no comma
// starts is missing.
struct TDeviceEntry {
    string Device;
    std::optional<string> Driver;
    std::optional<string> Port;
};
TDeviceEntry SplitDeviceEntry(const char* entry);

// What the system information box reports.
struct TSystemInfoValues {
    string ProgramDir;
    string DataPath;
    unsigned WindowsMajor = 0, WindowsMinor = 0;
    bool EnhancedMode = false;
    unsigned DosMajor = 0, DosMinor = 0;
    std::uint64_t FreeMemory = 0;     // bytes
    std::uint64_t LargestBlock = 0;   // bytes
    unsigned SystemResources = 0, GdiResources = 0, UserResources = 0;   // per cent free
};
string SystemInfoText(const TSystemInfoValues& values);

// The path of a recent-file menu item ("&1 c:\daten\a&&b.klx" gives
// "c:\daten\a&b.klx"); false for a text of fewer than 4 characters.
bool RecentItemPath(const string& itemText, string& path);

// A stored document window size reopens at its place only when it is
// smaller than the MDI client in both directions; else maximised.
bool ReopensMaximised(int storedW, int storedH, int clientW, int clientH);
