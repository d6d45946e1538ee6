/*
 * Registers a window class whose windows are a shell around one rich-text edit child. Registration
 * loads the rich-edit library first, since creating the child needs the class that library brings.
 * From then on the window procedure makes the child on creation and passes size, focus and enabled
 * state down to it; it stores nothing and finds the child through the window tree.
 */
#include "highedit/HighEdit.h"

#include <richedit.h>

namespace {

// The rich-text edit control that does the editing fills the control's
// client area; the first child window is it.
HWND EditorOf(HWND control)
{
    return GetWindow(control, GW_CHILD);
}

bool LoadRichEdit()
{
    // Loaded on the first call and never freed, as the edit class goes away with its library; a
    // failed load is remembered too.
    static HMODULE library = LoadLibraryA("riched20.dll");
    return library != nullptr;
}

HWND CreateEditor(HWND control)
{
    RECT area;
    GetClientRect(control, &area);
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(control, GWLP_HINSTANCE));
    return CreateWindowExA(0, RICHEDIT_CLASSA, "",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                           0, 0, area.right, area.bottom, control, nullptr, instance, nullptr);
}

LRESULT CALLBACK HighEditProc(HWND control, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        // -1 makes the creation of the control itself fail, so none exists without its editor.
        return CreateEditor(control) ? 0 : -1;
    case WM_SIZE:
        if (HWND editor = EditorOf(control))
            MoveWindow(editor, 0, 0, LOWORD(lp), HIWORD(lp), TRUE);
        return 0;
    case WM_SETFOCUS:
        if (HWND editor = EditorOf(control))
            SetFocus(editor);
        return 0;
    case WM_ENABLE:
        if (HWND editor = EditorOf(control))
            EnableWindow(editor, BOOL(wp));
        return 0;
    }
    return DefWindowProcA(control, msg, wp, lp);
}

} // namespace

extern "C" int WINAPI HIGHEDITINIT(HINSTANCE instance)
{
    if (!LoadRichEdit())
        return 0;
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    // Registering a name twice fails, so a class already there counts as success.
    if (GetClassInfoExA(instance, HighEditClassName, &existing))
        return 1;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = HighEditProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = HighEditClassName;
    return RegisterClassExA(&windowClass) != 0;
}
