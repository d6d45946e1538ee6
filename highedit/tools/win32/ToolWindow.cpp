/*
 * Gives the tool windows their class registration, parent messages, shared font and small
 * drawings. Registration reserves the window bytes where ToolWindowProc keeps its state pointer,
 * so it has to come before a window is created. Painting goes through a TToolPaint, which opens
 * the paint cycle when built and closes it when destroyed.
 */
#include "highedit/tools/win32/ToolWindow.h"
#include "highedit/tools/HETools.h"

LRESULT NotifyParent(HWND window, WORD code)
{
    const auto id = static_cast<WORD>(GetDlgCtrlID(window));
    return SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(window));
}

bool RegisterToolClass(HINSTANCE instance, const char* name, WNDPROC procedure, HBRUSH background)
{
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(instance, name, &existing))
        return true;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    // Room for the state pointer at offset 0. The system zeroes these bytes, so ToolWindowProc
    // finds null before WM_NCCREATE.
    windowClass.cbWndExtra = sizeof(void*);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return RegisterClassExA(&windowClass) != 0;
}

HFONT ToolFont()
{
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void DrawBox(HDC dc, RECT box, bool sunken)
{
    DrawEdge(dc, &box, sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
}

// A foot pointing where the text runs from the stop; a dot for the decimal stop.
void DrawTabMark(HDC dc, int x, int top, int bottom, unsigned kind)
{
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    MoveToEx(dc, x, top, nullptr);
    LineTo(dc, x, bottom);
    // LineTo leaves out its end point: with x = 20 a left stop covers 20 to 25, a right one 15 to
    // 20, the others 15 to 25.
    const int footFrom = kind == HETAB_LEFT ? x : x - 5;
    const int footTo = kind == HETAB_RIGHT ? x + 1 : x + 6;
    for (int line = 0; line < 2; ++line) {
        MoveToEx(dc, footFrom, bottom - line, nullptr);
        LineTo(dc, footTo, bottom - line);
    }
    if (kind == HETAB_DECIMAL)
        Rectangle(dc, x + 2, bottom - 5, x + 4, bottom - 3);
    SelectObject(dc, oldPen);
}

TToolPaint::TToolPaint(HWND window) : Window(window)
{
    Dc = BeginPaint(window, &Paint);
    GetClientRect(window, &Area);
    OldFont = SelectObject(Dc, ToolFont());
    SetBkMode(Dc, TRANSPARENT);
}

TToolPaint::~TToolPaint()
{
    // The old font goes back while the DC is still valid, before EndPaint.
    SelectObject(Dc, OldFont);
    EndPaint(Window, &Paint);
}
