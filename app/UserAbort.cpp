/*
 * Works the message queue from inside long operations and reports their progress. ShowProgress
 * turns counts into a percentage and, when that changes, sets the gauge and runs PaintPump so that
 * the new value appears at once. Both pumps draw on TakeMessage, while CheckUserAbort peeks for
 * itself. The progress state is shared, so an operation should start with a reset.
 */
#include "app/UserAbort.h"
#include "app/ProgramObjects.h"
#include "framework/Gauge.h"
#include "framework/StatusBar.h"
#include "storage/utils/ResString.h"

#include <windows.h>

namespace {

// The percentage shown last, shared by every operation.
int LastPercent = 0;

// Takes one message; a WM_QUIT goes back to the queue and ends the taking.
bool TakeMessage(MSG& msg)
{
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (msg.message != WM_QUIT)
        return true;
    // The quit must reach the outer message loop. Returning false here matters too: a pump that
    // went on would take the reposted message again without end.
    PostQuitMessage(int(msg.wParam));
    return false;
}

bool IsStopKey(const MSG& msg)
{
    return msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN);
}

void ShowPercent(int percent)
{
    if (TGauge* gauge = ProgramObjects().Progress)
        gauge->SetValue(percent);
    PaintPump();
}

} // namespace

bool CheckUserAbort(std::uint16_t& stop)
{
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (msg.message == WM_QUIT)
        PostQuitMessage(int(msg.wParam));
    else if (IsStopKey(msg))
        stop = 1;
    else if (msg.message == WM_PAINT)
        DispatchMessageA(&msg);
    return true;
}

void PumpMessages()
{
    MSG msg;
    while (TakeMessage(msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void PaintPump()
{
    MSG msg;
    while (TakeMessage(msg))
        if (msg.message == WM_PAINT)
            DispatchMessageA(&msg);
}

void ShowProgress(std::int32_t total, std::int32_t done, bool reset)
{
    if (reset) {
        LastPercent = 0;
        // The remembered percentage is reset even without a status bar.
        if (TStatusBar* bar = ProgramObjects().StatusBar) {
            bar->SetHintText(nullptr);
            ShowPercent(0);
        }
        return;
    }
    // An operation over no records has no percentage, and the division below needs a total other
    // than 0.
    if (total == 0)
        return;
    // done * 100 leaves 32 bits from about 21 million records on.
    const int percent = int(std::int64_t(done) * 100 / total);
    // Repainting for each record would slow the loop: of 1000 records, only every tenth changes
    // the percentage.
    if (percent != LastPercent)
        ShowPercent(percent);
    LastPercent = percent;
}

void SetStatusText(const string& text)
{
    if (TStatusBar* bar = ProgramObjects().StatusBar)
        bar->SetHintText(text.c_str());
}

int MessageBoxById(std::uint16_t id, unsigned style)
{
    const string text = LoadResString(id);
    if (text.is_null())
        return 0;
    return MessageBoxA(GetActiveWindow(), text.c_str(), AppName, style);
}
