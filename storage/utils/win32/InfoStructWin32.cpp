// Screen and directories from the window system.
#include "storage/utils/FileUtilsPlatform.h"

#include <windows.h>

namespace platform {

ScreenInfo Screen()
{
    ScreenInfo screen;
    // Without a device context the fields stay as ScreenInfo initialises them.
    if (HDC dc = GetDC(nullptr)) {
        screen.width = GetDeviceCaps(dc, HORZRES);
        screen.height = GetDeviceCaps(dc, VERTRES);
        // Planar modes spread a pixel over several planes: 1 bit in 4 planes makes 4, while 24
        // bits in 1 plane stay 24.
        screen.colorBits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
        ReleaseDC(nullptr, dc);
    }
    return screen;
}

string SystemDirectory()
{
    char buffer[MAX_PATH];
    UINT n = GetSystemDirectoryA(buffer, sizeof buffer);
    return n > 0 && n < sizeof buffer ? string(buffer, n) : string();
}

string WindowsDirectory()
{
    char buffer[MAX_PATH];
    UINT n = GetWindowsDirectoryA(buffer, sizeof buffer);
    if (n == 0 || n >= sizeof buffer)
        return string();
    string dir(buffer, n);
    if (buffer[n - 1] != '\\')
        dir += '\\';
    return dir;
}

}  // namespace platform
