/*
 * Gathers independent helpers for dialogs and input; OpenHelpAt alone relies on outside state,
 * HelpFilePath. TWaitCursor sets the cursor and captures the mouse when made, and puts the cursor
 * back and releases the capture when destroyed.
 */
#include "storage/utils/win32/WindowUtils.h"

#include "storage/utils/FileUtils.h"

#include <cstring>

TWaitCursor::TWaitCursor(HWND captureWindow)
    : previous_(SetCursor(LoadCursor(nullptr, IDC_WAIT))), captureWindow_(captureWindow)
{
    if (captureWindow_)
        SetCapture(captureWindow_);
}

TWaitCursor::~TWaitCursor()
{
    SetCursor(previous_);
    if (captureWindow_)
        ReleaseCapture();
}

bool OpenHelpAt(HWND owner, std::int16_t context)
{
    if (HelpFilePath.is_null())
        return false;
    return WinHelpA(owner, HelpFilePath.c_str(), HELP_CONTEXT, static_cast<ULONG_PTR>(static_cast<LONG_PTR>(context))) != 0;
}

bool TakeStaticPlaceholder(HWND dialog, UINT controlId, RECT& rect)
{
    HWND control = GetDlgItem(dialog, static_cast<int>(controlId));
    // A control that is not static stays in place, and rect is left unchanged.
    if (!control || !(SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
        return false;
    RECT r;
    GetWindowRect(control, &r);
    // Two points turn both corners from screen to client coordinates; the rectangle has to be read
    // before the window is destroyed.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    DestroyWindow(control);
    rect = r;
    return true;
}

bool IsShiftDown()
{
    // The high bit means the key is down, as of the message being handled; the low bit is only the
    // toggle state.
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool IsCtrlDown()
{
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

void AddItemWithData(HWND list, const char* text, std::uint32_t value)
{
    char className[16] = {};
    GetClassNameA(list, className, sizeof className);
    // Windows of other classes are treated as list boxes.
    bool combo = _stricmp(className, "ComboBox") == 0;
    LRESULT index = SendMessageA(list, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // A sorted list may put the entry anywhere, so the value goes to the index returned; a
    // negative one is an error.
    if (index >= 0)
        SendMessageA(list, combo ? CB_SETITEMDATA : LB_SETITEMDATA, static_cast<WPARAM>(index), value);
}
