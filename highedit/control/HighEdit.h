// The word-processor control: a child window of class "HighEdit" that edits
// formatted text, built over the system's rich-text edit control.
//
// Use: call HIGHEDITINIT once, create a child window of class "HighEdit",
// then drive it with the HEM_ messages below (SendMessage). The messages are
// WM_USER + n; their numbers are fixed for good, so that the editor's larger
// set can join them without renumbering. The control reports to its parent
// with WM_COMMAND in the system controls' form: LOWORD(wParam) the control's
// id, HIWORD(wParam) the HEN_ code, lParam the control's window.
//
// Style: the WS_ bits as for any child window; WS_HSCROLL and WS_VSCROLL give
// the text its scroll bars. The low 16 bits are the control's own; none is
// used yet (the database program sets 0x0800 on its fields and the editor
// sets 0x0A80, so none of them may mean "read only").
//
// Documents of the control's own form (.HED) are RTF inside a small header
// of ours (HedFile.h).
//
// The text sits in an inner editor window, the control's only child, that
// fills its client area; the focus goes there when the control gets it, so
// "the control has the focus" is GetFocus() == control or
// IsChild(control, GetFocus()). Left clicks and double clicks in the text
// reach the control window first, as WM_LBUTTONDOWN and WM_LBUTTONDBLCLK in
// its client coordinates; a window that subclasses the control sees them
// there and passes them on (default processing) to place the caret.
#pragma once

#include "support/FontData.h"

#include <windows.h>

#include <cstdint>

// Registers the window class "HighEdit" for the instance; nonzero once the
// class is there (a second call finds it registered).
extern "C" int WINAPI HIGHEDITINIT(HINSTANCE instance);

constexpr const char HighEditClassName[] = "HighEdit";

// Messages. Paths are ANSI (the Windows code page), NUL-terminated. Loads
// replace the whole document and answer TRUE when the file was read. A file
// that cannot be opened or is not of the form asked for raises a
// notification and leaves the document as it was; one that fails while it
// is read raises HEN_READERROR and leaves what was read.
enum : UINT {
    // wParam 0, lParam path: the document becomes the ANSI text file.
    HEM_LOADTEXT = WM_USER + 131,
    // wParam 0, lParam path: the document becomes the .HED document.
    HEM_LOADHED = WM_USER + 132,
    // wParam 0, lParam 0: empties the control: no text, no file name, the
    // default character format, nothing modified.
    HEM_NEWDOCUMENT = WM_USER + 150,
    // wParam print mode (the program sends 7; any value prints the whole
    // document), lParam 0: prints the whole document on the default
    // printer, the job named after the document's file. TRUE when printed;
    // HEN_NOPRINTER when there is no printer or the job failed.
    HEM_PRINT = WM_USER + 161,
    // Saves: wParam the file's open mode (the editor sends 0x1042; the file is
    // always written beside its target and put in place whole, whatever the
    // mode), lParam path. When the file exists, HEN_FILEEXISTS comes first
    // and a nonzero answer cancels the save (FALSE). TRUE when written;
    // HEN_WRITEERROR, with the old file kept, when not.
    HEM_SAVETEXT = WM_USER + 190, // the text alone, ANSI, lines ended by CR LF
    HEM_SAVEHED = WM_USER + 191,  // the .HED document
    // wParam 0, lParam 0: selects the whole text.
    HEM_SELECTALL = WM_USER + 195,
    // wParam 0, lParam path: the document becomes the RTF file.
    HEM_LOADRTF = WM_USER + 263,
    // Save as above: the document as RTF.
    HEM_SAVERTF = WM_USER + 265,
    // wParam a mask of HECF_ bits, lParam an HECHARFORMAT*: gives the
    // selection the parts of the format the mask names. TRUE when applied.
    HEM_SETCHARFORMAT = WM_USER + 298,
    // wParam 0 suspends, 1 resumes the screen updates (resuming repaints);
    // lParam 0.
    HEM_SETREDRAW = WM_USER + 305,
};

// Notification codes (HIWORD(wParam) of the WM_COMMAND to the parent). The
// parent's answer counts only for HEN_FILEEXISTS.
enum : WORD {
    HEN_NOTHEDFILE = 3,   // a loaded file is no .HED document
    HEN_READERROR = 4,    // a file could not be opened or read
    HEN_WRITEERROR = 6,   // a file could not be written
    HEN_NOTRTFFILE = 11,  // a file loaded as RTF is no RTF
    HEN_WRONGVERSION = 12, // a .HED document of a later version
    HEN_NOPRINTER = 14,   // no default printer, or it failed the job
    HEN_FILEEXISTS = 52,  // a save would overwrite a file; nonzero cancels it
};

// A character format. Size is in quarter points (40 = 10 pt); Font is the
// 16-bit LOGFONT form (face, weight, italic, underline, strike-out, character
// set, pitch and family count; its height and width do not, Size does);
// Color a COLORREF. 56 bytes. Give lfPitchAndFamily as the font dialog
// does: a face the system lacks is replaced by one of its family.
struct HECHARFORMAT {
    std::uint16_t Size;
    TLogFont Font;
    std::uint32_t Color;
};
static_assert(sizeof(HECHARFORMAT) == 56, "the block's size is part of the interface");

// The mask of HEM_SETCHARFORMAT: which parts of the format apply. The
// database program sends 0xF1: all of them.
enum : WPARAM {
    HECF_PRINTERFONT = 0x01, // the face is a printer font; screen and printer
                             // use the same fonts here, so it changes nothing
    HECF_COLOR = 0x10,       // Color
    HECF_STYLE = 0x20,       // lfWeight (bold from 600), lfItalic, lfUnderline, lfStrikeOut
    HECF_FACE = 0x40,        // lfFaceName, lfCharSet, lfPitchAndFamily
    HECF_SIZE = 0x80,        // Size (ignored when 0)
};
