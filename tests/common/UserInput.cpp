/*
 * Feeds keys and mouse events into the system's input queue and runs this thread's message loop by
 * hand; queued input takes effect once one of the dispatch functions has run.
 */
#include "common/UserInput.h"

#include <vector>

void PressKey(WORD vk, WORD modifier)
{
    std::vector<INPUT> inputs;
    auto add = [&](WORD key, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (modifier)
        add(modifier, false);
    add(vk, false);
    add(vk, true);
    if (modifier)
        add(modifier, true);
    // One call for the whole sequence keeps other input from slipping between the modifier and the
    // key.
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

void SendMouse(POINT screen, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    // On a screen 1024 pixels wide, x = 512 becomes 32768 + 1; the 1 makes up for the division
    // rounding down.
    input.mi.dx = LONG(screen.x * 65536 / GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = LONG(screen.y * 65536 / GetSystemMetrics(SM_CYSCREEN)) + 1;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

void DispatchWaitingMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void DispatchMessagesFor(int ms)
{
    const DWORD end = GetTickCount() + DWORD(ms);
    do {
        DispatchWaitingMessages();
        Sleep(5);
    } while (GetTickCount() < end);
}
