// The installation parameters, INSTALL.CFG in the installer's directory:
// 240 bytes, little-endian, no header, texts NUL-terminated.
//
//   offset size field          default
//      0    32  GroupName      "Programmgruppe"   the Program Manager group
//     32    32  ProgramTitle   "RA-Rizuzir O1.1"  painted in the installation dialog
//     64    32  WindowTitle    "Installation"     the installation dialog's caption
//     96    80  PictureFile    ""                 kept only
//    176     4  PictureX       "0"                kept only
//    180     4  PictureY       "0"                kept only
//    184     9  DiskSizeKB     "1440"             capacity of one disk, decimal
//    193    26  reserved       zero
//    219     3  InstallDrive   "A:"               drive that receives a disk set
//    222    14  reserved       zero
//    236     2  EndlessMode    1                  nonzero: disk passes repeat
//    238     2  reserved       zero
//
// A shorter file replaces only the bytes it holds. Every text field read
// ends with a terminator at its last byte at the latest, so that no text
// runs into the next field.
#pragma once

#include "support/string.h"

#include <cstddef>
#include <cstdint>
#include <span>

struct InstallConfig {
    static constexpr std::size_t Size = 240;

    InstallConfig();
    void Encode(std::span<std::uint8_t, Size> out) const;
    // Takes the first bytes.size() bytes (at most Size) over the current values.
    void Decode(std::span<const std::uint8_t> bytes);

    char GroupName[32];
    char ProgramTitle[32];
    char WindowTitle[32];
    char PictureFile[80];
    char PictureX[4];
    char PictureY[4];
    char DiskSizeKB[9];
    char InstallDrive[3];
    std::uint16_t EndlessMode;

private:
    void Unpack(const std::uint8_t* raw);
};

// The application name, also the default program title and the caption of
// the installer's questions.
extern const char* const InstallAppName;

// Process-wide: set by the authoring mode before its dialog is made.
extern bool AuthoringMode;
// Whether the command line asks for the authoring mode: a first argument
// "install" in any case of its letters a-z.
bool IsAuthoringCommand(int argc, char* argv[]);
// Process-wide: the parameters, their defaults until ReadInstallCfg.
extern InstallConfig InstallParameters;

// Reads directory + "INSTALL.CFG" over the record (a missing or unreadable
// file leaves it as it is).
void ReadInstallCfg(const string& directory, InstallConfig& config);
// Writes the record to directory + "INSTALL.CFG", in the authoring mode only;
// false when that failed.
bool WriteInstallCfg(const string& directory, const InstallConfig& config);
