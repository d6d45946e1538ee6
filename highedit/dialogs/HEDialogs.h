// The word-processor control kit's dialogs. Each takes its owner window and
// a block of the caller's that it shows and, when the user confirms, fills;
// each answers whether the user confirmed (COLORDIALOGBOX -1 on cancel).
// HEDIALOGINIT must run once first; the dialog templates come with the
// program's resources (HEDialogs.rc).
#pragma once

#include "highedit/control/HighEdit.h"

#include <windows.h>

#include <cstdint>

extern "C" int WINAPI HEDIALOGINIT(HINSTANCE instance);

// Files for open, insert (append) and save, and pictures to insert. A
// directory that is set ends in a backslash; names are not cut to 8.3.
struct HEFILEBLOCK {
    char Directory[MAX_PATH];
    char FileName[MAX_PATH];
    std::uint16_t FileType; // HEFT_ for documents, HEPT_ for pictures
};
enum : std::uint16_t { HEFT_HED = 0, HEFT_ANSITEXT = 1, HEFT_OEMTEXT = 2, HEFT_RTF = 3 };
enum : std::uint16_t { HEPT_BMP = 0, HEPT_PCX = 1, HEPT_GIF = 2, HEPT_TIF = 3, HEPT_TGA = 4, HEPT_WMF = 5 };

// Search and replace in the control named by the block.
constexpr int HESearchTextSize = 128;
struct HEFINDBLOCK {
    char Search[HESearchTextSize];
    char Replace[HESearchTextSize];
    std::uint16_t Options; // HEM_FIND's HEFIND_ bits; the dialogs keep the others
    HWND Control;
    std::uint16_t SavedOptions; // the caller's copy
};
// REPLACEDIALOGBOX's answers besides 0 (cancelled).
enum : int { HERD_CONFIRM = 1, HERD_ALL = 2 };

// The page: paper and margins in twips; 0 shows the default (A4, 2.5 cm).
// With a control the dialog shows its page and on OK sets it there too
// (HEM_GETPAGEFORMAT, HEM_SETPAGEFORMAT).
struct HEFORMATBLOCK {
    HWND Control;
    std::uint16_t PaperWidth, PaperHeight;
    std::uint16_t LeftMargin, RightMargin, TopMargin, BottomMargin;
};

struct HEINFOBLOCK {
    HWND Control;
};

// The window's and the text area's colours.
struct HEBACKCOLORS {
    COLORREF Window;
    COLORREF TextArea;
};

// The paragraphs of the selection in the control: indents, spacing,
// alignment and tab stops; the dialog changes them when confirmed.
struct HEPARAGRAPHBLOCK {
    HWND Control;
};

extern "C" {
int WINAPI COLORDIALOGBOX(HWND owner, COLORREF* color);
int WINAPI SEARCHDIALOGBOX(HWND owner, HEFINDBLOCK* find);
int WINAPI REPLACEDIALOGBOX(HWND owner, HEFINDBLOCK* find);
// The block's search text is selected in the control; the dialog replaces
// it or passes on to the next, one place at a time or all at once.
int WINAPI QUERYREPLACEDIALOGBOX(HWND owner, HEFINDBLOCK* find);
int WINAPI FILEAPPENDDIALOGBOX(HWND owner, HEFILEBLOCK* file);
int WINAPI FILEOPENDIALOGBOX(HWND owner, HEFILEBLOCK* file);
int WINAPI FILESAVEDIALOGBOX(HWND owner, HEFILEBLOCK* file);
int WINAPI FONTDIALOGBOX(HWND owner, HECHARFORMAT* format);
int WINAPI FORMATDOCDIALOGBOX(HWND owner, HEFORMATBLOCK* format);
int WINAPI PICTUREOPENDIALOGBOX(HWND owner, HEFILEBLOCK* picture);
int WINAPI DOCINFODIALOGBOX(HWND owner, HEINFOBLOCK* info);
int WINAPI BACKCOLORDIALOGBOX(HWND owner, HEBACKCOLORS* colors);
int WINAPI PARAGRAPHDIALOGBOX(HWND owner, HEPARAGRAPHBLOCK* paragraph);
}
