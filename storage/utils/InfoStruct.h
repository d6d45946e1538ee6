// Where the program is and what it runs on: its directory, the system and
// Windows directories, the data path and the screen. The application keeps
// one for the whole run; routines that need only the directories or the
// screen make a short-lived one.
#pragma once

#include "support/string.h"

#include <cstdint>

class TInfoStruct {
public:
    TInfoStruct();

    // Whether CTL3DV2.DLL is in the system directory.
    bool HasCtl3dInSystemDir() const;

    string ProgramDir;              // with its trailing separator
    std::int16_t ScreenWidth = 0;   // pixels
    std::int16_t ScreenHeight = 0;
    std::int16_t ColorBits = 0;     // bits per pixel times colour planes
    std::uintptr_t Instance = 0;    // the application's instance, 0 before there is one
    string SystemDir;               // without trailing backslash; empty when none
    string WindowsDir;              // with trailing backslash
    string DataPath;                // the program directory until the settings give one
    bool HasSystemDir = false;
};

// The application's instance handle for every TInfoStruct made afterwards.
void SetApplicationInstance(std::uintptr_t instance);
