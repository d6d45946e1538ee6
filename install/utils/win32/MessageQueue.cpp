/*
 * Works the thread's message queue by hand during long runs, either emptying it or taking one
 * message at a time, and finds a child window's place in its parent.
 */
#include "install/utils/win32/MessageQueue.h"

void PumpAllMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool PollEscape(bool& abort)
{
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        // Set here but never cleared, so the caller starts it at false.
        abort = true;
    } else if (msg.message == WM_MOUSEMOVE) {
        SetCursor(LoadCursor(nullptr, IDC_WAIT));
        DispatchMessageA(&msg);
    } else if (msg.message == WM_PAINT) {
        DispatchMessageA(&msg);
    }
    return true;
}

void GetChildRect(HWND window, HWND parent, int& x, int& y, int& w, int& h)
{
    RECT r;
    GetWindowRect(window, &r);
    // GetWindowRect gives screen coordinates; only the corner needs converting, the size is the
    // same in both.
    POINT origin{r.left, r.top};
    ScreenToClient(parent, &origin);
    x = origin.x;
    y = origin.y;
    w = r.right - r.left;
    h = r.bottom - r.top;
}
