// The application: its module, main window, document manager and message
// loop. Commands that no window handles reach its response table.
#pragma once

#include "framework/EventHandler.h"
#include "framework/Module.h"

class TWindow;

class TApplication : public TModule, public TEventHandler {
public:
    explicit TApplication(const char* name, HINSTANCE instance = GetModuleHandleA(nullptr));
    ~TApplication() override;

    // The application that runs; windows reach it from here.
    static TApplication* Current() { return Running; }

    // Builds the main window (overridden by programs).
    virtual void InitMainWindow() {}
    // Builds, creates and shows the main window.
    virtual void InitInstance();
    // InitInstance, then the message loop until the main window is gone.
    virtual int Run();
    // Work done while the queue is empty; true asks to be called again.
    virtual bool IdleAction(long idleCount);
    // Dispatches what is waiting; false once WM_QUIT was seen (it is posted again).
    bool PumpWaitingMessages();

    void SetMainWindow(TWindow* window);
    TWindow* GetMainWindow() const { return MainWindow; }
    void SetDocManager(TEventHandler* manager) { DocManager = manager; }
    TEventHandler* GetDocManager() const { return DocManager; }

    // Nonzero when construction failed.
    int Status = 0;
    int nCmdShow = SW_SHOWNORMAL;

protected:
    bool ProcessMsg(MSG& msg);

private:
    int MessageLoop();

    TWindow* MainWindow = nullptr;
    TEventHandler* DocManager = nullptr;
    static TApplication* Running;
};

// The program's main function, called by the start-up with the command line.
int OwlMain(int argc, char* argv[]);
