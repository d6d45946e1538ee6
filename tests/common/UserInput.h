// What a user does, as the system delivers it: keys through the input queue,
// so that accelerators, focus and key state behave as they do for a person,
// and the message loop that hands it to the windows.
#pragma once
#include <windows.h>

// Presses and releases vk, holding modifier (VK_SHIFT, VK_CONTROL) down
// around it when it is not 0.
void PressKey(WORD vk, WORD modifier = 0);

// Sends a mouse event (MOUSEEVENTF_ flags) at a screen point, given to the
// system in the absolute coordinates its input queue takes.
void SendMouse(POINT screen, DWORD flags);

// Dispatches every message waiting for this thread.
void DispatchWaitingMessages();

// Dispatches messages for at least ms milliseconds, so that timers fire and
// input sent from outside arrives.
void DispatchMessagesFor(int ms);
