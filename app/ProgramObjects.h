// The objects the application makes for the whole run, reachable from
// every window: the settings and their file, the run's system information,
// the palette, the control bar and status bar with the gadgets written
// from elsewhere (record text 104, clock 101, progress gauge 105, free
// resources gauge 111). Each is null while it does not exist.
#pragma once

#include "app/ShellText.h"
#include "support/string.h"

class TControlBar;
class TGauge;
class TInfoStruct;
class TOrthoPal;
class TStatusBar;
class TTextGadget;

// The application name: caption of the main window and of message boxes.
constexpr const char AppName[] = "Kartolix Version 3.21";
constexpr const char SettingsFile[] = "KLX16.INI";
constexpr const char EditorProgram[] = "KLXEDIT.EXE";
constexpr const char HelpFile[] = "KARTOLIX.HLP";

TProgramSettings& ProgramSettings();
// The Windows directory followed by "KLX16.INI".
string SettingsFileName();
// Creates the settings file empty when it is missing.
void EnsureSettingsFile();

struct TProgramObjects {
    TInfoStruct* Info = nullptr;
    TOrthoPal* Palette = nullptr;
    TControlBar* ControlBar = nullptr;
    TStatusBar* StatusBar = nullptr;
    TTextGadget* RecordText = nullptr;
    TTextGadget* Clock = nullptr;
    TGauge* Progress = nullptr;
    TGauge* Resources = nullptr;
};
TProgramObjects& ProgramObjects();

// Gadget ids.
constexpr int RecordTextId = 104;
constexpr int UnusedTextId = 103;
constexpr int ClockId = 101;
constexpr int ProgressGaugeId = 105;
constexpr int ResourcesGaugeId = 111;
