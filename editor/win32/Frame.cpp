// The editor's entry, its frame with the MDI client and the status bar, the
// command line and the save questions on closing.
#include "editor/CommandLine.h"
#include "editor/EditorIds.h"
#include "editor/win32/Editor.h"
#include "highedit/tools/HETools.h"

#include <cstdarg>
#include <cstdio>

// Builds the editor's main window, feeds it messages and asks about unsaved text before it closes.
// StartEditor fills this shared state, registers the window classes and creates the frame; the
// frame's WM_CREATE makes the MDI client and the status bar, so both handles are set before the
// creating call returns. A command line of file and mode is posted to the frame and runs once
// RunMessageLoop turns, while other words are opened directly as documents. On closing,
// QueryCloseAll asks the document windows in turn, and one refusal keeps the frame.
TEditorProgram Editor;

namespace {

LRESULT CALLBACK FrameWndProc(HWND frame, UINT msg, WPARAM wp, LPARAM lp);

bool RegisterClasses(HINSTANCE instance)
{
    WNDCLASSA frame{};
    frame.lpfnWndProc = FrameWndProc;
    frame.hInstance = instance;
    frame.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_FRAME));
    frame.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    frame.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    frame.lpszMenuName = MAKEINTRESOURCEA(IDM_NODOCUMENT);
    frame.lpszClassName = FrameClassName;
    if (!RegisterClassA(&frame))
        return false;

    // The client is the system's MDIClient under another name: procedure and extra bytes are
    // copied from it, and only the background, menu, instance and name are replaced, which gives
    // it a grey background.
    WNDCLASSA client{};
    if (!GetClassInfoA(nullptr, "MDIClient", &client))
        return false;
    client.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    client.lpszMenuName = nullptr;
    client.hInstance = instance;
    client.lpszClassName = ClientClassName;
    if (!RegisterClassA(&client))
        return false;

    WNDCLASSA child{};
    child.lpfnWndProc = ChildWndProc;
    // Room for one pointer to the window's block. The system clears these bytes, so a new window
    // has no block until one is stored.
    child.cbWndExtra = sizeof(EditorWindowBlock*);
    child.hInstance = instance;
    child.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_DOCUMENT));
    child.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    child.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    child.lpszClassName = ChildClassName;
    return RegisterClassA(&child) != 0;
}

void SetUpStatusBar(HWND bar)
{
    struct TPane {
        int Width;
        LPARAM Kind;
        UINT Label; // 0: a value pane
    };
    // Values and labels alternate, so panes 0, 2 and 4 take values and 1, 3 and 5 get their text
    // once, in the loop below.
    constexpr TPane Panes[] = {{60, HTS_VALUE, 0}, {50, HTS_LABEL, IDS_COLUMN}, {60, HTS_VALUE, 0},
                               {50, HTS_LABEL, IDS_ROW},   {80, HTS_VALUE, 0}, {50, HTS_LABEL, IDS_PAGE}};
    for (const TPane& pane : Panes)
        SendMessageA(bar, HTS_ADDPANE, pane.Width, pane.Kind);
    for (WPARAM i = 0; i < std::size(Panes); ++i)
        if (Panes[i].Label)
            SendMessageA(bar, HTS_SETPANETEXT, i, reinterpret_cast<LPARAM>(LoadEditorString(Panes[i].Label).c_str()));
    // A control does not own a font given by WM_SETFONT. The handle is kept in Editor so that
    // WM_DESTROY can delete it.
    Editor.StatusBarFont = CreateFontA(16, 0, 0, 0, 100, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, "Helv");
    SendMessageA(bar, WM_SETFONT, reinterpret_cast<WPARAM>(Editor.StatusBarFont), FALSE);
}

// Runs inside the creation of the frame, when Editor.Frame is still null; that is why the children
// and the posted message use the parameter.
void CreateFrameChildren(HWND frame)
{
    RECT area;
    GetClientRect(frame, &area);
    CLIENTCREATESTRUCT client{nullptr, 0};
    Editor.Client = CreateWindowA(ClientClassName, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL, 0,
                                  0, area.right, area.bottom, frame, HMENU(ID_MDICLIENT), Editor.Instance, &client);
    Editor.StatusBar = CreateWindowA(HEToolsStatusClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0,
                                     frame, HMENU(ID_STATUSBAR), Editor.Instance, nullptr);
    // Nothing is reported here: StartEditor tests the same handles after creation and gives up if
    // one is null.
    if (!Editor.Client || !Editor.StatusBar)
        return;
    SetUpStatusBar(Editor.StatusBar);
    ShowWindow(Editor.Client, SW_SHOW);
    ShowWindow(Editor.StatusBar, SW_SHOW);
    // Posted, not sent, because no document window exists yet. The message waits until the loop
    // runs, after StartEditor has made the first one.
    if (IsFileAndMode(Editor.Words))
        PostMessageA(frame, WM_RUNCOMMANDLINE, 0, 0);
}

// The status bar names its own height and the client gets the rest. In an area 600 high with a bar
// of 24, the bar starts at 576 and the client ends there.
void LayOut(HWND frame)
{
    RECT area;
    GetClientRect(frame, &area);
    const int height = int(SendMessageA(Editor.StatusBar, HTS_GETHEIGHT, 0, 0));
    MoveWindow(Editor.StatusBar, 0, area.bottom - height, area.right, height, TRUE);
    MoveWindow(Editor.Client, 0, 0, area.right, area.bottom - height, TRUE);
}

void CloseIconBarLists()
{
    if (EditorWindowBlock* block = BlockOf(Editor.ActiveDocWindow); block && block->IconBar)
        SendMessageA(block->IconBar, HIB_CLOSELISTS, 0, 0);
}

// Each word is a HED document for the active window; each replaces the one
// before, and the window stays untitled.
void OpenCommandLineFiles(const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        EditorWindowBlock* block = BlockOf(Editor.ActiveDocWindow);
        if (!block)
            return;
        const TDocumentPath path = SplitDocumentPath(word);
        lstrcpynA(block->File.Directory, path.Directory.c_str(), MAX_PATH);
        lstrcpynA(block->File.FileName, path.FileName.c_str(), MAX_PATH);
        block->File.FileType = HEFT_HED;
        LoadDocument(*block);
    }
}

// Zero means that the mode loads nothing by itself; RunCommandLine then tests for the two merge
// modes.
UINT LoadMessageOfMode(std::int32_t mode)
{
    switch (mode) {
    case KLXEDIT_MODE_TEXT:
        return HEM_LOADTEXT;
    case KLXEDIT_MODE_OEMTEXT:
        return HEM_LOADOEMTEXT;
    case KLXEDIT_MODE_RTF:
        return HEM_LOADRTF;
    case KLXEDIT_MODE_HED:
        return HEM_LOADHED;
    }
    return 0;
}

// The file stays out of the window's file fields: the document is untitled
// and of type HED, so that a Save asks for a name.
void RunCommandLine()
{
    const std::string& file = Editor.Words[0];
    const std::int32_t mode = ModeNumber(Editor.Words[1]);
    if (file.empty() && mode == KLXEDIT_MODE_NONE)
        return;
    if (const UINT load = LoadMessageOfMode(mode)) {
        // The first document window may be gone or may have failed to open. If a new attempt gives
        // no control either, the command line is dropped.
        if (!Editor.ActiveDocWindow)
            NewDocumentWindow();
        if (!Editor.ActiveEditControl)
            return;
        SendMessageA(Editor.ActiveEditControl, load, 0, reinterpret_cast<LPARAM>(file.c_str()));
        SetWindowTextA(Editor.ActiveDocWindow, file.c_str());
    } else if (mode == KLXEDIT_MODE_MERGEEDIT || mode == KLXEDIT_MODE_MERGEPRINT) {
        ProcessMergeFile(file, mode == KLXEDIT_MODE_MERGEPRINT);
    }
}

LRESULT CALLBACK FrameWndProc(HWND frame, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        CreateFrameChildren(frame);
        return 0;
    case WM_SIZE:
        // A minimized frame has no area to divide. The message is not passed on, because the
        // default frame procedure would stretch the client over the whole frame, status bar
        // included.
        if (wp != SIZE_MINIMIZED && Editor.StatusBar && Editor.Client)
            LayOut(frame);
        CloseIconBarLists();
        return 0;
    case WM_MOVE:
    case WM_ENTERIDLE:
        CloseIconBarLists();
        break;
    case WM_CLOSE:
        // The default handling would destroy the frame without asking, so this message ends here
        // whatever the answer.
        if (QueryCloseAll())
            DestroyWindow(frame);
        return 0;
    case WM_QUERYENDSESSION:
        return QueryCloseAll();
    case WM_ENDSESSION:
    case WM_WININICHANGE:
    case WM_MENUSELECT:
        BroadcastToChildren(msg, wp, lp);
        break;
    case WM_COMMAND:
        FrameCommand(frame, LOWORD(wp));
        return 0;
    case WM_INITMENU:
        InitMenuState(HMENU(wp));
        return 0;
    case WM_INITMENUPOPUP:
        // A nonzero high word marks the window menu, which is left alone. For the others the low
        // word is the position in the menu bar.
        if (!HIWORD(lp))
            BuildUndoMenu(HMENU(wp), GetMenu(frame), LOWORD(lp));
        return 0;
    case WM_DESTROY:
        // The frame receives WM_DESTROY before its children do, so the count is already 0 while
        // the document windows go.
        Editor.DocWindowCount = 0;
        PostQuitMessage(0);
        DeleteObject(Editor.StatusBarFont);
        Editor.StatusBarFont = nullptr;
        return 0;
    case WM_RUNCOMMANDLINE:
        RunCommandLine();
        return 0;
    }
    // MDI needs this procedure in place of DefWindowProc. Editor.Client is still null for the
    // messages that come before the client is made.
    return DefFrameProcA(frame, Editor.Client, msg, wp, lp);
}

} // namespace

// Gives an empty string for an unknown id; a text longer than 255 characters is cut.
std::string LoadEditorString(UINT id)
{
    char text[256] = "";
    LoadStringA(Editor.Instance, id, text, sizeof text);
    return text;
}

// The resource text is a printf format, so the arguments must fit its placeholders in number and
// type. The format is cut at 127 characters and the finished text at 1023.
int ResMessageBox(UINT style, UINT id, ...)
{
    char format[128] = "";
    LoadStringA(Editor.Instance, id, format, sizeof format);
    char text[1024];
    va_list arguments;
    va_start(arguments, id);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return MessageBoxA(Editor.Frame, text, LoadEditorString(IDS_CAPTION).c_str(), style);
}

void BroadcastToChildren(UINT msg, WPARAM wp, LPARAM lp)
{
    // The next window is looked up after the send, so a message broadcast this way must not
    // destroy the window that receives it.
    for (HWND child = GetWindow(Editor.Client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageA(child, msg, wp, lp);
}

bool QueryCloseAll()
{
    for (HWND child = GetWindow(Editor.Client, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindow(child, GW_OWNER))
            continue; // an icon title
        // A nonzero reply counts as a refusal here, the reverse of the system's use of this
        // message: a document window has to answer 0 to agree. The first refusal ends the
        // questions.
        if (SendMessageA(child, WM_QUERYENDSESSION, 0, 0))
            return false;
    }
    return true;
}

// Yes keeps the window only when its text is saved: a failed or cancelled
// save would otherwise close it and lose the text.
bool QuerySaveChanges(HWND docWindow)
{
    // Without a block, a control or a change in the text there is nothing to lose, so the window
    // may close unasked.
    EditorWindowBlock* block = BlockOf(docWindow);
    if (!block || !block->Control || !SendMessageA(block->Control, HEM_GETMODIFY, 0, 0))
        return true;
    const std::string title = WindowTitle(docWindow).substr(0, 63);
    switch (ResMessageBox(MB_YESNOCANCEL | MB_ICONQUESTION, IDS_SAVECHANGES, title.c_str())) {
    case IDYES:
        return SaveWindow(docWindow, *block);
    case IDNO:
        return true;
    }
    return false;
}

bool StartEditor(HINSTANCE instance, const std::vector<std::string>& words, int show)
{
    Editor.Instance = instance;
    Editor.Words = words;
    WNDCLASSA known;
    // Registering a class name twice in one instance fails, so classes that are already there are
    // used as they are.
    if (!GetClassInfoA(instance, FrameClassName, &known) && !RegisterClasses(instance))
        return false;
    // The kit is started before the frame is created, because the frame's WM_CREATE already needs
    // the kit's status bar class.
    HIGHEDITINIT(instance);
    HEDIALOGINIT(instance);
    HEICONBARINIT(instance);
    HETOOLSINIT(instance);
    Editor.Frame = CreateWindowA(FrameClassName, FrameTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (!Editor.Frame || !Editor.Client || !Editor.StatusBar)
        return false;
    Editor.Accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDA_EDITOR));
    if (!Editor.Accelerators)
        return false;
    // Made before the words are opened, since OpenCommandLineFiles loads into the active document
    // window and creates none itself.
    NewDocumentWindow();
    ShowWindow(Editor.Frame, show);
    UpdateWindow(Editor.Frame);
    if (!IsFileAndMode(words))
        OpenCommandLineFiles(words);
    return true;
}

// The order decides who gets a key: the open fields dialog comes first, so Tab and Escape act
// there, then the MDI keys, then the editor's accelerators. A message taken by one must not be
// dispatched again.
bool TranslateEditorMessage(MSG& msg)
{
    if (Editor.FieldsDialogWindow && IsDialogMessageA(Editor.FieldsDialogWindow, &msg))
        return true;
    if (Editor.Client && TranslateMDISysAccel(Editor.Client, &msg))
        return true;
    return Editor.Frame && TranslateAcceleratorA(Editor.Frame, Editor.Accelerators, &msg);
}

int RunMessageLoop()
{
    MSG msg;
    // GetMessage gives 0 for WM_QUIT and -1 for an error; both end the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (TranslateEditorMessage(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
