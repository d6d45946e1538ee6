// How the long loops keep the screen painted, let the user stop them and
// show how far they are: the stop test, two message pumps, the progress in
// the status bar's gauge, its status text, and message boxes by string id.
// A WM_QUIT that a pump takes is posted again, so the program still ends.
#pragma once

#include "support/string.h"

#include <cstdint>

// Takes at most one pending message: a key-down of Esc or Enter sets stop
// (never clears it), a paint message is dispatched, every other one is
// dropped. False when the queue was empty.
bool CheckUserAbort(std::uint16_t& stop);
// Translates and dispatches every pending message.
void PumpMessages();
// Removes every pending message, dispatching only the paint messages.
void PaintPump();
// Shows done of total as a percentage in gauge 105 when it changed; with
// reset the display goes back to 0 and the status text is cleared.
void ShowProgress(std::int32_t total, std::int32_t done, bool reset);
// The status bar's message area; nothing without a status bar.
void SetStatusText(const string& text);
// The text of the string id in a message box owned by the active window,
// captioned with the application name; 0 when there is no such text.
int MessageBoxById(std::uint16_t id, unsigned style);
