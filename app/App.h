// The database program's application: it owns the printer and the run's
// program-wide objects, builds the main window with its control bar and
// status bar from the settings, and handles the application's commands
// (new, open, recent files, help, About box, system information), dropped
// files, the clock and resources timer and a change of the default printer.
#pragma once

#include "app/Win32Host.h"
#include "framework/Application.h"
#include "framework/DocManager.h"
#include "support/string.h"

#include <memory>
#include <vector>

class TDecoratedMDIFrame;
class TPrinter;
class klx31MDIClient;

// One dropped file: its name, where it was dropped, and whether that lay
// in the client area.
class TFileDrop {
public:
    TFileDrop(const char* name, POINT point, bool inClientArea)
        : Name(name), Point(point), InClientArea(inClientArea)
    {
    }
    const char* GetFileName() const { return Name.c_str(); }

private:
    string Name;
    POINT Point;
    bool InClientArea;
};

class klx31App : public TApplication {
public:
    // documentPath: the document named on the command line, or null.
    explicit klx31App(const char* documentPath = nullptr);
    ~klx31App() override;

    void InitMainWindow() override;
    void InitInstance() override;

    // The one printer; made for the default printer when there is none.
    TPrinter& EnsurePrinter();
    TPrinter* GetPrinter() const { return Printer.get(); }
    TDocManager& GetDocumentManager() const { return *Documents; }
    klx31MDIClient* GetMDIClient() const { return Client; }
    // Whether three-dimensional controls are on (CTL3DV2.DLL is in the system directory).
    bool Uses3dControls() const { return Ctl3d; }

    void BuildControlBar(TDecoratedMDIFrame& frame);
    void OpenRecentFile(int n);
    void OpenDroppedFiles(const std::vector<TFileDrop>& files);

protected:
    void EvNewView(TView& view);
    void EvCloseView(TView& view);
    void CmHelpAbout();
    void CmHelpContents();
    void CmSystemInfo();
    void CmBackup();
    void CmFileOpen();
    void CmFileNew();
    void CmRecentFile0() { OpenRecentFile(0); }
    void CmRecentFile1() { OpenRecentFile(1); }
    void CmRecentFile2() { OpenRecentFile(2); }
    void CmRecentFile3() { OpenRecentFile(3); }
    void CmRecentFile4() { OpenRecentFile(4); }
    void EvDropFiles(HDROP drop);
    LRESULT EvWinIniChange(WPARAM, LPARAM section);
    void EvTimer(UINT timerId);

private:
    void ReadSettings();
    void BuildStatusBar(TDecoratedMDIFrame& frame);
    void Enable3dControls();
    // Opens the document of the path; a path nobody could open is reported
    // only when it is open already.
    void OpenDocument(const string& path);

    klx31MDIClient* Client = nullptr; // the frame owns the window
    std::unique_ptr<TPrinter> Printer;
    bool NewGuard = true;
    bool Ctl3d = false;
    string CommandLinePath;
    std::unique_ptr<TDocManager> Documents;
    TWin32Host ProgramHost;
    Host* PreviousHost;
    DocumentHost* PreviousDocumentHost;

    KX_RESPONSE_TABLE(klx31App);
};

// Timer 1 of the main window updates the clock and the resources meter.
constexpr UINT ClockTimerId = 1;
constexpr UINT ClockTimerInterval = 250;
