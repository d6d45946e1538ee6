// The word-processor control's tool windows: the status bar
// "HEToolsStatus", the tab-stop bar "HEToolsTab", the ruler "HEToolsRuler"
// (HETOOLSINIT) and the formatting icon bar "HEIconBar" (HEICONBARINIT).
//
// Each is a child window of its program's document window. It reports to
// its parent as the control does: WM_COMMAND, LOWORD(wParam) the window's
// id, HIWORD(wParam) the code below, lParam the tool window. The parent
// carries the request on to the control and tells the tool window what the
// control now holds, with the messages below (WM_USER + n).
//
// Positions on the ruler and the tab-stop bar are in twips (1/1440 inch)
// from the text's left edge, the control's paragraph unit.
#pragma once

#include "highedit/control/HighEdit.h"

#include <windows.h>

#include <cstdint>

// Register the classes for the instance; nonzero once they are there.
extern "C" int WINAPI HETOOLSINIT(HINSTANCE instance);
extern "C" int WINAPI HEICONBARINIT(HINSTANCE instance);

constexpr const char HEToolsStatusClassName[] = "HEToolsStatus";
constexpr const char HEToolsTabClassName[] = "HEToolsTab";
constexpr const char HEToolsRulerClassName[] = "HEToolsRuler";
constexpr const char HEIconBarClassName[] = "HEIconBar";

// Status bar: a row of panes from the left; the status text fills the rest.
enum : UINT {
    HTS_ADDPANE = WM_USER + 2,       // wParam width in pixels, lParam HTS_ kind; the pane's number
    HTS_SETPANETEXT = WM_USER + 3,   // wParam pane, lParam text
    HTS_GETHEIGHT = WM_USER + 6,     // the bar's height for the parent's layout
    HTS_SETSTATUSTEXT = WM_USER + 7, // wParam length, lParam text (not NUL-terminated)
    // wParam MAKEWPARAM(pane, buffer size), lParam the buffer: the pane's
    // text, cut to the buffer; its length.
    HTS_GETPANETEXT = WM_USER + 8,
};
enum : LPARAM {
    HTS_LABEL = 0, // flat text
    HTS_VALUE = 1, // a sunken field
};

// Tab-stop bar. A click on an empty place asks for a new tab stop there; a
// stop dragged along the bar asks to move it, one dragged off the bar to
// remove it. Codes by their high byte: HTT_NEWTAB, HTT_MOVETAB, HTT_DELETETAB.
enum : UINT {
    HTT_SETTABS = WM_USER + 13,    // wParam 1, lParam HETABS* (HEM_GETTABS): the stops shown
    HTT_SETORIGIN = WM_USER + 14,  // lParam the text's left edge in pixels
    HTT_GETRECORD = WM_USER + 6,   // the std::uint32_t[3] record of the last request
    HTT_REPLY = WM_USER + 15,      // lParam std::uint32_t[2]: the control's answer (HEM_SETTAB's; HEMOVE for a move)
    HTT_SETSCROLL = WM_USER + 16,  // wParam the text's horizontal scroll in pixels
    HTT_SETUNIT = WM_USER + 18,    // wParam 2540 centimetres or 1000 inches
    HTT_GETKIND = WM_USER + 20,    // the HETAB_ kind of new stops
    HTT_SETKIND = WM_USER + 21,    // wParam the HETAB_ kind of new stops
    HTT_SETSCALE = WM_USER + 23,   // wParam screen pixels per inch (0: the screen's)
};
enum : WORD {
    HTT_NEWTAB = 0x0100,    // record: position
    HTT_MOVETAB = 0x0200,   // record: from, to; the low byte an HEINDENT_ marker (HEM_MOVEINDENT) or 0 for a tab stop
    HTT_DELETETAB = 0x0300, // record: 0, position
};

// Ruler: the scale in the document's unit; a click asks for the paragraph
// dialog (HTR_CLICK), a double click too (HTR_DBLCLK).
enum : UINT {
    HTR_SETSCROLL = WM_USER + 1, // wParam the text's horizontal scroll in pixels
    HTR_SETORIGIN = WM_USER + 2, // lParam the text's left edge in pixels, negated
    HTR_SETUNIT = WM_USER + 4,   // wParam 2540 centimetres or 1000 inches
};
enum : WORD { HTR_CLICK = 1, HTR_DBLCLK = 2 };

// Icon bar: the lists of faces and sizes, the buttons of the character
// attributes, the alignment, the line spacing, the kind of new tab stops,
// the marks of line ends, tabs and spaces, the text colour and the font
// dialog (the colour and font buttons need HEDIALOGINIT). A choice
// gives its code; the parent reads the new value with the get message and
// sends it to the control.
enum : UINT {
    HIB_SETATTR = WM_USER + 1,      // wParam HEATTR_ bits
    HIB_GETATTR = WM_USER + 2,
    HIB_SETALIGNMENT = WM_USER + 3, // wParam HEALIGN_
    HIB_GETALIGNMENT = WM_USER + 4,
    HIB_SETSPACING = WM_USER + 5,   // wParam HESPACING_
    HIB_GETSPACING = WM_USER + 6,
    HIB_GETCOLOR = WM_USER + 7,     // the COLORREF chosen
    HIB_GETMARKS = WM_USER + 8,     // 1 while the marks are to show, else 0
    HIB_GETFONT = WM_USER + 12,     // lParam an HECHARFORMAT*: face and size chosen; TRUE
    HIB_SETFONT = WM_USER + 13,     // wParam 0 screen, 1 printer font; lParam HECHARFORMAT*: face and size shown
    HIB_SETSIZE = WM_USER + 14,     // wParam the size in quarter points
    HIB_CLOSELISTS = WM_USER + 15,  // closes the open list (the parent moved)
    HIB_GETTABKIND = WM_USER + 16,  // the HETAB_ kind chosen
    HIB_SETSCREENFONTS = WM_USER + 18, // wParam 1: the face list offers screen (raster) fonts too (so at first)
    HIB_ISSCREENFONT = WM_USER + 19, // nonzero unless the face shown is a printer font
    HIB_SETCOLOR = WM_USER + 31,    // lParam the COLORREF shown
};
enum : WORD {
    HIB_ATTRCHANGED = 1,
    HIB_ALIGNCHANGED = 2,
    HIB_SPACINGCHANGED = 3,
    HIB_COLORCHANGED = 4, // chosen in the kit's colour dialog
    HIB_MARKSCHANGED = 5,
    HIB_FACECHANGED = 6,
    HIB_SIZECHANGED = 7,
    HIB_FONTDIALOG = 8,
    HIB_TABKINDCHANGED = 9,
};
