// The installer's message-queue and cursor helpers for its long runs.
#pragma once

#include <windows.h>

// Takes every pending message of the thread, translates and dispatches it.
void PumpAllMessages();

// Takes at most one pending message: a key-down of Esc sets abort (and is
// not dispatched), mouse moves keep the hourglass and are dispatched, paint
// messages are dispatched, every other message is dropped. False when no
// message was waiting.
bool PollEscape(bool& abort);

// The window's left and top in its parent's client area, its width and height.
void GetChildRect(HWND window, HWND parent, int& x, int& y, int& w, int& h);

// Shows the hourglass for its lifetime.
class THourglass {
public:
    THourglass() : old_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    ~THourglass() { SetCursor(old_); }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

private:
    HCURSOR old_;  // not owned
};

// Shows the hourglass and captures the mouse for the window for its lifetime.
class TWaitCapture {
public:
    explicit TWaitCapture(HWND window) : old_(SetCursor(LoadCursor(nullptr, IDC_WAIT))) { SetCapture(window); }
    ~TWaitCapture()
    {
        SetCursor(old_);
        ReleaseCapture();
    }
    TWaitCapture(const TWaitCapture&) = delete;
    TWaitCapture& operator=(const TWaitCapture&) = delete;

private:
    HCURSOR old_;  // not owned
};
