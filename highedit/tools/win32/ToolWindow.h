// What the tool windows share: their state in the window bytes, their
// requests to the parent and their class registration.
#pragma once

#include <windows.h>

// The window's state object, made at WM_NCCREATE and deleted at
// WM_NCDESTROY; it paints the window and handles every other message.
template <class TState>
LRESULT CALLBACK ToolWindowProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* state = reinterpret_cast<TState*>(GetWindowLongPtrA(window, 0));
    if (msg == WM_NCCREATE) {
        state = new TState;
        state->Window = window;
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(state));
    } else if (msg == WM_NCDESTROY) {
        SetWindowLongPtrA(window, 0, 0);
        delete state;
        return DefWindowProcA(window, msg, wp, lp);
    }
    if (!state)
        return DefWindowProcA(window, msg, wp, lp);
    if (msg == WM_PAINT) {
        state->Paint();
        return 0;
    }
    return state->Handle(msg, wp, lp);
}

// The parent's answer to the tool window's request.
LRESULT NotifyParent(HWND window, WORD code);

// Registers the class once; nonzero when it is there.
bool RegisterToolClass(HINSTANCE instance, const char* name, WNDPROC procedure, HBRUSH background);

// The font of the tool windows' texts.
HFONT ToolFont();

// A raised or sunken box around the rectangle, inside it.
void DrawBox(HDC dc, RECT box, bool sunken);

// The mark of a tab stop of the kind, standing at x from top to bottom.
void DrawTabMark(HDC dc, int x, int top, int bottom, unsigned kind);

// A WM_PAINT of a tool window: the client area, the tool font, transparent text.
class TToolPaint {
public:
    explicit TToolPaint(HWND window);
    ~TToolPaint();
    TToolPaint(const TToolPaint&) = delete;
    TToolPaint& operator=(const TToolPaint&) = delete;

    HDC Dc;
    RECT Area;

private:
    HWND Window;
    PAINTSTRUCT Paint;
    HGDIOBJ OldFont;
};
