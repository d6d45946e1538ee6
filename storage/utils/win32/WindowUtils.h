// The window-bound utilities of the Win32 programs.
#pragma once

#include "support/string.h"

#include <windows.h>

#include <cstdint>

// The hourglass for the object's lifetime; with a window, that window also
// has the mouse captured.
class TWaitCursor {
public:
    explicit TWaitCursor(HWND captureWindow = nullptr);
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    HCURSOR previous_;
    HWND captureWindow_;
};

// The help of the help button (id 998): opens the help file (HelpFilePath)
// at the context number; false, and nothing happens, while the path is empty.
constexpr int HelpButtonId = 998;
bool OpenHelpAt(HWND owner, std::int16_t context);

// When the dialog's control is a static one, gives its rectangle in the
// dialog's client coordinates and destroys it, so that the caller can put a
// control of its own there.
bool TakeStaticPlaceholder(HWND dialog, UINT controlId, RECT& rect);

// With a path: adds it to the recent-files list in the section of the INI
// file and writes the list back. Without: inserts a separator and the
// list's menu items (ids firstId + i) before the placeholder item of the
// frame's menu. Then redraws the menu bar. Nothing without a frame, an INI
// file or a section.
void UpdateRecentFiles(HWND frame, UINT firstId, UINT placeholderId, const char* iniFile,
                       const char* section, const char* path);

bool IsShiftDown();
bool IsCtrlDown();

// Adds text to a list box or combo box and attaches value to the new entry.
void AddItemWithData(HWND list, const char* text, std::uint32_t value);
