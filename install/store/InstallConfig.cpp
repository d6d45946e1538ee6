/*
 * Converts the installation parameters between text fields in memory and the fixed-size record in
 * INSTALL.CFG. Encode and Unpack use the same table of offsets, and the defaults and Decode also
 * pass through the raw form, so the limits on text length are the same on every path. Reading
 * works in any mode, while writing needs AuthoringMode.
 */
#include "install/store/InstallConfig.h"

#include "install/utils/InstallUtils.h"
#include "support/ByteOrder.h"

#include <algorithm>
#include <cstring>
#include <vector>

const char* const InstallAppName = "RA-Rizuzir O1.1";
bool AuthoringMode = false;
InstallConfig InstallParameters;

namespace {

// Where each text field lies in the stored form.
struct TextField {
    // Offsets and widths are the file layout: changing one makes existing INSTALL.CFG files read
    // wrongly.
    std::size_t offset;
    std::size_t width;
};
constexpr TextField GroupNameAt{0, 32}, ProgramTitleAt{32, 32}, WindowTitleAt{64, 32}, PictureFileAt{96, 80},
    PictureXAt{176, 4}, PictureYAt{180, 4}, DiskSizeKBAt{184, 9}, InstallDriveAt{219, 3};
constexpr std::size_t EndlessModeAt = 236;

// Stores at most width - 1 characters and fills the rest with zeros, so "12345" goes into the 4
// bytes of PictureX as "123".
void Put(std::uint8_t* raw, TextField field, const char* text)
{
    std::memset(raw + field.offset, 0, field.width);
    std::memcpy(raw + field.offset, text, strnlen(text, field.width - 1));
}

// The target must have room for the full width. The last byte is forced to zero, because a file
// may hold a field without a terminator.
void Get(const std::uint8_t* raw, TextField field, char* text)
{
    std::memcpy(text, raw + field.offset, field.width);
    text[field.width - 1] = '\0';
}

}  // namespace

InstallConfig::InstallConfig()
{
    std::uint8_t raw[Size] = {};
    Put(raw, GroupNameAt, "Programmgruppe");
    Put(raw, ProgramTitleAt, InstallAppName);
    Put(raw, WindowTitleAt, "Installation");
    Put(raw, PictureXAt, "0");
    Put(raw, PictureYAt, "0");
    Put(raw, DiskSizeKBAt, "1440");
    Put(raw, InstallDriveAt, "A:");
    PutU16(raw + EndlessModeAt, 1);
    Unpack(raw);
}

void InstallConfig::Unpack(const std::uint8_t* raw)
{
    Get(raw, GroupNameAt, GroupName);
    Get(raw, ProgramTitleAt, ProgramTitle);
    Get(raw, WindowTitleAt, WindowTitle);
    Get(raw, PictureFileAt, PictureFile);
    Get(raw, PictureXAt, PictureX);
    Get(raw, PictureYAt, PictureY);
    Get(raw, DiskSizeKBAt, DiskSizeKB);
    Get(raw, InstallDriveAt, InstallDrive);
    EndlessMode = GetU16(raw + EndlessModeAt);
}

void InstallConfig::Encode(std::span<std::uint8_t, Size> out) const
{
    // Reserved bytes go out as zero.
    std::memset(out.data(), 0, Size);
    Put(out.data(), GroupNameAt, GroupName);
    Put(out.data(), ProgramTitleAt, ProgramTitle);
    Put(out.data(), WindowTitleAt, WindowTitle);
    Put(out.data(), PictureFileAt, PictureFile);
    Put(out.data(), PictureXAt, PictureX);
    Put(out.data(), PictureYAt, PictureY);
    Put(out.data(), DiskSizeKBAt, DiskSizeKB);
    Put(out.data(), InstallDriveAt, InstallDrive);
    PutU16(out.data() + EndlessModeAt, EndlessMode);
}

// Lays the bytes over the encoded current values, so a short file changes only what it covers: 96
// bytes replace the three titles and leave the picture and disk settings alone. Bytes beyond Size
// are ignored.
void InstallConfig::Decode(std::span<const std::uint8_t> bytes)
{
    std::uint8_t raw[Size];
    Encode(raw);
    std::memcpy(raw, bytes.data(), std::min(bytes.size(), Size));
    Unpack(raw);
}

void ReadInstallCfg(const string& directory, InstallConfig& config)
{
    std::vector<std::uint8_t> bytes;
    // If the read fails, config keeps the values it came with.
    if (ReadFileStart(directory + "INSTALL.CFG", InstallConfig::Size, bytes))
        config.Decode(bytes);
}

bool WriteInstallCfg(const string& directory, const InstallConfig& config)
{
    // Outside authoring mode the file is not touched, and the caller gets the same false as for a
    // failed write.
    if (!AuthoringMode)
        return false;
    std::uint8_t raw[InstallConfig::Size];
    config.Encode(raw);
    return WriteFileWhole((directory + "INSTALL.CFG").c_str(), raw, sizeof raw);
}

bool IsAuthoringCommand(int argc, char* argv[])
{
    return argc >= 2 && SameIgnoringCase(argv[1], "install");
}
