/*
 * Starts the program and runs its message loop. Run has InitInstance create and show the main
 * window, then MessageLoop offers each message to the windows through ProcessMsg before normal
 * dispatch, and does idle work while the queue is empty. PumpWaitingMessages drains the queue
 * along the same path and then returns.
 */
#include "framework/Application.h"
#include "framework/Window.h"

TApplication* TApplication::Running = nullptr;

TApplication::TApplication(const char* name, HINSTANCE instance) : TModule(name, instance)
{
    Running = this;
}

TApplication::~TApplication()
{
    // Deleted while Running is still set, so window destructors can still reach Current().
    delete MainWindow;
    if (Running == this)
        Running = nullptr;
}

void TApplication::SetMainWindow(TWindow* window)
{
    MainWindow = window;
}

void TApplication::InitInstance()
{
    InitMainWindow();
    if (!MainWindow || !MainWindow->Create()) {
        Status = -1;
        return;
    }
    ShowWindow(MainWindow->GetHandle(), nCmdShow);
    UpdateWindow(MainWindow->GetHandle());
}

int TApplication::Run()
{
    InitInstance();
    return Status ? Status : MessageLoop();
}

// The main window and its children run their idle work (the control bar
// enables its buttons).
bool TApplication::IdleAction(long idleCount)
{
    return MainWindow && MainWindow->GetHandle() && MainWindow->IdleAction(idleCount);
}

// Windows from the message's own up to the top see it first (accelerators,
// dialog keys).
bool TApplication::ProcessMsg(MSG& msg)
{
    for (HWND handle = msg.hwnd; handle; handle = GetParent(handle))
        if (TWindow* window = TWindow::FromHandle(handle); window && window->PreProcessMsg(msg))
            return true;
    // A message without a window skips the loop above, so the main window sees it here.
    if (MainWindow && MainWindow->GetHandle() && !msg.hwnd)
        return MainWindow->PreProcessMsg(msg);
    return false;
}

bool TApplication::PumpWaitingMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // PeekMessageA has removed WM_QUIT, so without this the outer MessageLoop would never
            // end.
            PostQuitMessage(int(msg.wParam));
            return false;
        }
        if (!ProcessMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return true;
}

int TApplication::MessageLoop()
{
    long idleCount = 0;
    MSG msg;
    for (;;) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Passes 0, 1, 2 and so on while IdleAction returns true; after false the thread
            // sleeps until a message arrives.
            if (IdleAction(idleCount++))
                continue;
            WaitMessage();
            continue;
        }
        if (!GetMessageA(&msg, nullptr, 0, 0))
            return int(msg.wParam);
        idleCount = 0;
        if (!ProcessMsg(msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}
