/*
 * Turns stored text into settings and values into display text. ReadProgramSettings pulls each
 * value through a reader function it is given, and ProgramSettingEntries returns the same keys as
 * text for the caller to write. The remaining functions are independent conversions that depend on
 * their arguments alone, apart from the system information, which also loads string resources.
 */
#include "app/ShellText.h"
#include "storage/utils/ResString.h"

#include <string>

namespace {

// String-table ids of the system information.
enum : std::uint16_t {
    SCurrentDir = 2728, SSystem = 2729, SEnhancedMode = 2730, SDosVersion = 2731, SFreeMemory = 2732,
    SLargestBlock = 2733, SResources = 2734, SDataPath = 2781,
};

// As atol: blanks, a sign, then digits up to the first other character.
long AtoL(const string& text)
{
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // Digits gather in an unsigned number, so an overlong entry wraps round instead of overflowing
    // a signed one. Text without digits gives 0.
    unsigned long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        value = value * 10 + unsigned(*p - '0');
    return negative ? -long(value) : long(value);
}

// Remembers the current section so that the reads need name only the key. It keeps a reference to
// the reader, which must outlive it, and Section has to be called before the first read.
class TSettingsReading {
public:
    explicit TSettingsReading(const TSettingReader& read) : Read(read) {}

    void Section(const char* section) { Current = section; }

    // An empty value leaves the setting as it was.
    bool Text(const char* key, const char* defaultText, string& value) const
    {
        string text = Read(Current, key, defaultText);
        if (text.is_null())
            return false;
        value = text;
        return true;
    }
    // False means an empty entry and an untouched value. Otherwise the number is cut to the width
    // of Int: "70000" read into a signed 16-bit setting becomes 4464, and "abc" becomes 0.
    template <class Int>
    bool Number(const char* key, const char* defaultText, Int& value) const
    {
        string text;
        if (!Text(key, defaultText, text))
            return false;
        value = static_cast<Int>(AtoL(text));
        return true;
    }

private:
    const TSettingReader& Read;
    const char* Current = "";
};

string Decimal(long value)
{
    return std::to_string(value);
}

} // namespace

void ReadProgramSettings(TProgramSettings& settings, const TSettingReader& read, const string& programDir,
                         const string& winIniBmpEntry)
{
    TSettingsReading reading(read);
    reading.Section("WINDOW");
    reading.Number("X", "0", settings.X);
    reading.Number("Y", "0", settings.Y);
    reading.Number("W", "640", settings.W);
    reading.Number("H", "480", settings.H);

    reading.Section("GRAPHIC");
    reading.Number("PALETTE", "0", settings.Palette);
    reading.Text("BITMAPEDITOR", "", settings.BitmapEditor);
    // This test must follow the read: the empty default leaves the editor unset when the key is
    // missing, and only then does the fallback apply.
    if (settings.BitmapEditor.is_null())
        settings.BitmapEditor = ProgramOfExtensionEntry(winIniBmpEntry);

    reading.Section("GRID");
    // The entry goes into a local first, so that an unusable width never reaches the settings. An
    // entry of 0 or 1001 gives 10, while an empty one leaves GridWidth as it was.
    std::int16_t width = settings.GridWidth;
    // A spacing of 0 or less would never step on across the mask.
    if (reading.Number("WIDTH", "10", width))
        settings.GridWidth = width >= MinGridWidth && width <= MaxGridWidth ? width : 10;
    reading.Number("USE", "1", settings.GridUse);

    reading.Section("DATA");
    // Set before the read, because an empty PATH entry changes nothing and would otherwise leave
    // the data path empty.
    if (settings.DataPath.is_null())
        settings.DataPath = programDir;
    reading.Text("PATH", programDir.c_str(), settings.DataPath);
}

std::vector<TSettingEntry> ProgramSettingEntries(const TProgramSettings& s)
{
    // The section and key names must match those in ReadProgramSettings, or a saved value is not
    // found at the next start.
    return {
        {"WINDOW", "X", Decimal(s.X)},
        {"WINDOW", "Y", Decimal(s.Y)},
        {"WINDOW", "W", Decimal(s.W)},
        {"WINDOW", "H", Decimal(s.H)},
        {"GRAPHIC", "PALETTE", Decimal(s.Palette)},
        {"GRAPHIC", "BITMAPEDITOR", s.BitmapEditor},
        {"GRID", "WIDTH", Decimal(s.GridWidth)},
        {"GRID", "USE", Decimal(s.GridUse)},
        {"DATA", "PATH", s.DataPath},
    };
}

string ProgramOfExtensionEntry(const string& entry)
{
    const std::string& text = entry.str();
    // Without a blank, find returns npos and substr takes the whole text. "paint.exe ^.bmp" gives
    // "paint.exe".
    return text.substr(0, text.find(' '));
}

string ClockText(unsigned hour, unsigned minute)
{
    return Decimal(long(hour)) + (minute < 10 ? ":0" : ":") + Decimal(long(minute));
}

TDeviceEntry SplitDeviceEntry(const char* entry)
{
    TDeviceEntry parts;
    // A null entry is read as an empty one: the device is empty, and driver and port stay unset.
    const std::string text = entry ? entry : "";
    const std::size_t first = text.find(',');
    parts.Device = text.substr(0, first);
    if (first == std::string::npos)
        return parts;
    const std::size_t second = text.find(',', first + 1);
    parts.Driver = string(text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    if (second != std::string::npos) {
        // The port starts after the last comma, not the second: "A,B,C,D" gives device A, driver B
        // and port D. With "A,B" there is no second comma, so the driver runs to the end and the
        // port stays unset.
        const std::size_t last = text.rfind(',');
        parts.Port = string(text.substr(last + 1));
    }
    return parts;
}

string SystemInfoText(const TSystemInfoValues& v)
{
    string text = LoadResString(SCurrentDir) + v.ProgramDir + "\n";
    text += LoadResString(SDataPath) + "\n" + v.DataPath + "\n";
    text += LoadResString(SSystem) + "Windows" + " Version " + Decimal(long(v.WindowsMajor)) + "." +
            Decimal(long(v.WindowsMinor));
    if (v.EnhancedMode)
        text += LoadResString(SEnhancedMode);
    text += LoadResString(SDosVersion) + Decimal(long(v.DosMajor)) + "." + Decimal(long(v.DosMinor));
    // Kilobytes are counted as 1000 bytes and rounded down: 2,500,999 bytes show as 2500.
    text += LoadResString(SFreeMemory) + std::to_string(v.FreeMemory / 1000) + " KBytes\n";
    text += LoadResString(SLargestBlock) + std::to_string(v.LargestBlock / 1000) + " KBytes\n";
    text += LoadResString(SResources) + "System: " + Decimal(long(v.SystemResources)) + "% " + "GDI: " +
            Decimal(long(v.GdiResources)) + "% " + "USER: " + Decimal(long(v.UserResources)) + "%";
    return text;
}

bool RecentItemPath(const string& itemText, string& path)
{
    if (itemText.length() < 4)
        return false;
    std::string result;
    const std::string& text = itemText.str();
    // The menu shows "&" of a path as "&&".
    for (std::size_t i = 3; i < text.length(); ++i) {
        result += text[i];
        if (text[i] == '&' && i + 1 < text.length() && text[i + 1] == '&')
            ++i;
    }
    path = result;
    return true;
}

bool ReopensMaximised(int storedW, int storedH, int clientW, int clientH)
{
    // One direction that fills the client is enough: 800 by 500 in a client of 1000 by 500 reopens
    // maximised.
    return !(storedW < clientW && storedH < clientH);
}
