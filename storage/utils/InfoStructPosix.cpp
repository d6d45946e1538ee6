// The portable build has no screen and no Windows directories; its settings
// sit beside the program.
#include "storage/utils/FileUtils.h"
#include "storage/utils/FileUtilsPlatform.h"

namespace platform {

ScreenInfo Screen()
{
    return {};
}

string SystemDirectory()
{
    return string();
}

string WindowsDirectory()
{
    string dir;
    return GetProgramDir(dir);
}

}  // namespace platform
