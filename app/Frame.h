// The windows that hold the documents: the main frame with its bars and
// the recent files in its File menu, the MDI client (printer setup, dropped
// files) and the document window, which remembers its place per document.
#pragma once

#include "framework/DecoratedFrame.h"
#include "framework/MDI.h"

#include <optional>

class TNewDecoratedMDIFrame : public TDecoratedMDIFrame {
public:
    TNewDecoratedMDIFrame(const char* title, int menuResourceId, TMDIClient* client, bool trackMenuSelection);

    // Every new menu bar gets the recent-file items before item 155.
    bool SetMenu(HMENU menu) override;

protected:
    // Writes the program settings back.
    void CleanupWindow() override;
    // The timer, dropped files and WIN.INI changes are the application's.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

class klx31MDIClient : public TMDIClient {
public:
    klx31MDIClient();

protected:
    void SetupWindow() override;
    void CmFilePrinterSetup();
    void CeFilePrinterSetup(TCommandEnabler& enabler);
    void EvDropFiles(HDROP drop);

    KX_RESPONSE_TABLE(klx31MDIClient);
};

class klx31MDIChild : public TMDIChild {
public:
    // section: the document's path, the settings section of its place.
    klx31MDIChild(TMDIClient& parent, const char* section, TWindow* clientWindow);

    // Notes the place before the MDI client takes the window down: it
    // restores a maximised window before destroying it.
    void Destroy() override;

protected:
    void SetupWindow() override;
    void CleanupWindow() override;

private:
    // The window rectangle in the MDI client's coordinates.
    RECT PlaceInClient() const;

    string Section;
    std::optional<RECT> ClosingPlace;
};

// The recent files' menu ids and the placeholder they go before.
constexpr UINT FirstRecentFileId = 150;
constexpr UINT RecentFilePlaceholderId = 155;
constexpr const char RecentFilesSection[] = "FILES";
