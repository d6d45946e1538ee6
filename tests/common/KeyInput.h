// Keys pressed as a user presses them: through the system's input queue,
// so that accelerators, focus and key state behave as they do for a person.
#pragma once
#include <windows.h>

// Presses and releases vk, holding modifier (VK_SHIFT, VK_CONTROL) down
// around it when it is not 0.
void PressKey(WORD vk, WORD modifier = 0);
