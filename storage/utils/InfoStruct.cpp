/*
 * Collects the instance, directories and screen measures once, in the constructor, so
 * SetApplicationInstance must run first for its value to be seen.
 */
#include "storage/utils/InfoStruct.h"

#include "storage/utils/FileUtils.h"
#include "storage/utils/FileUtilsPlatform.h"

namespace {

std::uintptr_t applicationInstance = 0;

}  // namespace

void SetApplicationInstance(std::uintptr_t instance)
{
    applicationInstance = instance;
}

TInfoStruct::TInfoStruct()
    : Instance(applicationInstance)
{
    GetProgramDir(ProgramDir);
    DataPath = ProgramDir;
    platform::ScreenInfo screen = platform::Screen();
    ScreenWidth = static_cast<std::int16_t>(screen.width);
    ScreenHeight = static_cast<std::int16_t>(screen.height);
    ColorBits = static_cast<std::int16_t>(screen.colorBits);
    SystemDir = platform::SystemDirectory();
    // Remembered so that an empty directory does not turn the later lookup into one at the root,
    // "\CTL3DV2.DLL".
    HasSystemDir = !SystemDir.is_null();
    WindowsDir = platform::WindowsDirectory();
}

bool TInfoStruct::HasCtl3dInSystemDir() const
{
    return HasSystemDir && FileExists((SystemDir + "\\CTL3DV2.DLL").c_str());
}
