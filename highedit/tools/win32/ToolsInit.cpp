// The kit's start-up functions for its tool windows.
#include "highedit/tools/HETools.h"
#include "highedit/tools/win32/ToolWindow.h"

LRESULT CALLBACK StatusBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TabBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK RulerProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK IconBarProc(HWND, UINT, WPARAM, LPARAM);

// Stops at the first class that fails and returns 0; classes registered before it stay. A repeated
// call succeeds, since RegisterToolClass accepts a class that exists already.
extern "C" int WINAPI HETOOLSINIT(HINSTANCE instance)
{
    // A system brush, shared by the three classes and not to be deleted.
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    return RegisterToolClass(instance, HEToolsStatusClassName, StatusBarProc, face) &&
           RegisterToolClass(instance, HEToolsTabClassName, TabBarProc, face) &&
           RegisterToolClass(instance, HEToolsRulerClassName, RulerProc, face);
}

extern "C" int WINAPI HEICONBARINIT(HINSTANCE instance)
{
    return RegisterToolClass(instance, HEIconBarClassName, IconBarProc, GetSysColorBrush(COLOR_BTNFACE));
}
