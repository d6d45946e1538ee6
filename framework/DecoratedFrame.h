// Frames with decorations: bars along the top and the bottom edge (the
// control bar and the status bar) and the client window between them. With
// menu-selection tracking the status bar shows the hint of the menu item
// under the cursor: the string resource with the item's command number.
#pragma once

#include "framework/FrameWindow.h"
#include "framework/MDI.h"

#include <vector>

class TStatusBar;

// What both decorated frames share.
class TFrameDecorations {
public:
    enum TLocation { Top, Bottom };

    virtual ~TFrameDecorations() = default;

    // Puts a bar at an edge of the frame, after those already there; the
    // frame owns it.
    void Insert(TWindow& decoration, TLocation location);
    // The hint of a command in the status bar; -1 clears it.
    void SetHintCommand(int id);
    TStatusBar* GetStatusBar() const;

protected:
    TFrameDecorations(TWindow& frame, bool trackMenuSelection);

    // Places the bars and gives the client window the space between them.
    void LayoutDecorations(TWindow* client);
    virtual void Layout() = 0;
    // Takes the frame's size and menu-selection messages; true when the
    // message needs nothing more.
    bool DecorationMessage(UINT msg, WPARAM wp, LPARAM lp);

    bool TrackMenuSelection;

private:
    struct TDecoration {
        TWindow* Window; // a child of the frame, which owns it
        TLocation Location;
    };
    TWindow& Frame;
    std::vector<TDecoration> Decorations;
};

class TDecoratedFrame : public TFrameWindow, public TFrameDecorations {
public:
    TDecoratedFrame(TWindow* parent, const char* title, TWindow* clientWindow, bool trackMenuSelection = false);

protected:
    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Layout() override { LayoutDecorations(GetClientWindow()); }
};

class TDecoratedMDIFrame : public TMDIFrame, public TFrameDecorations {
public:
    // menuResourceId 0: the menu comes later (from a menu description).
    TDecoratedMDIFrame(const char* title, int menuResourceId, TMDIClient* client, bool trackMenuSelection = false);

protected:
    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void Layout() override { LayoutDecorations(GetClientWindow()); }
};
