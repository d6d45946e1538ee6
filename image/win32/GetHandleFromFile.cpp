// The program's exported picture loader: GETHANDLEFROMFILE, by name at
// ordinal 1 (KartolixExports.def). The result is a moveable global block of
// a packed bitmap, unlocked, which the caller frees; null on any failure.
// The name is converted to upper case in place.
#include <windows.h>

#include "image/LoadPicture.h"
#include "image/win32/GlobalDib.h"

extern "C" HGLOBAL WINAPI GetHandleFromFileExport(LPSTR path)
{
    return GlobalFromDibBlock(GETHANDLEFROMFILE(path));
}
