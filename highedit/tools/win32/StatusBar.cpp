// "HEToolsStatus": labelled panes from the left and the control's status
// text after them.
#include "highedit/tools/HETools.h"
#include "highedit/tools/win32/ToolWindow.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int BarHeight = 22;
constexpr int PaneGap = 2;

// Width is in pixels. A sunken pane gets a frame and right-aligned text, the others plain
// left-aligned text.
struct TPane {
    int Width;
    bool Sunken;
    std::string Text;
};

struct TStatusBar {
    HWND Window = nullptr;
    std::vector<TPane> Panes;
    std::string StatusText;

    LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
    void Paint();
};

LRESULT TStatusBar::Handle(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case HTS_ADDPANE:
        Panes.push_back({int(wp), lp == HTS_VALUE, {}});
        InvalidateRect(Window, nullptr, TRUE);
        // The index is the pane's handle in the text messages. It stays valid because panes are
        // only ever appended.
        return LRESULT(Panes.size() - 1);
    case HTS_SETPANETEXT:
        if (wp >= Panes.size() || !lp)
            return FALSE;
        // The text is copied and must end with a null.
        Panes[wp].Text = reinterpret_cast<const char*>(lp);
        InvalidateRect(Window, nullptr, TRUE);
        return TRUE;
    case HTS_GETPANETEXT: {
        // wp carries two values: the pane in the low word, the buffer's size in the high word.
        const size_t size = HIWORD(wp);
        if (LOWORD(wp) >= Panes.size() || !lp || size == 0)
            return 0;
        const std::string& text = Panes[LOWORD(wp)].Text;
        // One byte is kept for the terminator, so a buffer of 8 takes 7 characters. The result is
        // the length actually copied, without the terminator.
        const size_t length = std::min(text.size(), size - 1);
        text.copy(reinterpret_cast<char*>(lp), length);
        reinterpret_cast<char*>(lp)[length] = '\0';
        return LRESULT(length);
    }
    case HTS_SETSTATUSTEXT:
        // Here wp is the length, so the text needs no terminator; a null pointer clears it.
        StatusText = lp ? std::string(reinterpret_cast<const char*>(lp), wp) : std::string();
        InvalidateRect(Window, nullptr, TRUE);
        return TRUE;
    case HTS_GETHEIGHT:
        return BarHeight;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(ToolFont());
    }
    return DefWindowProcA(Window, msg, wp, lp);
}

void TStatusBar::Paint()
{
    TToolPaint paint(Window);
    HDC dc = paint.Dc;
    const RECT& area = paint.Area;
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // Starts with no width and moves right pane by pane. In an area starting at 0, widths of 50
    // and 40 give panes at 2 to 52 and 54 to 94; the status text then begins at 104 and takes the
    // remaining width.
    RECT pane{area.left + PaneGap, area.top + PaneGap, area.left + PaneGap, area.bottom - PaneGap};
    for (const TPane& each : Panes) {
        pane.right = pane.left + each.Width;
        if (each.Sunken)
            DrawBox(dc, pane, true);
        RECT text{pane.left + 4, pane.top, pane.right - 4, pane.bottom};
        // Text too long for its pane ends in an ellipsis.
        DrawTextA(dc, each.Text.c_str(), -1, &text,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (each.Sunken ? DT_RIGHT : DT_LEFT));
        pane.left = pane.right + PaneGap;
    }
    RECT rest{pane.left + 8, pane.top, area.right - PaneGap, pane.bottom};
    DrawTextA(dc, StatusText.c_str(), -1, &rest, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

} // namespace

LRESULT CALLBACK StatusBarProc(HWND window, UINT msg, WPARAM wp, LPARAM lp)
{
    return ToolWindowProc<TStatusBar>(window, msg, wp, lp);
}
