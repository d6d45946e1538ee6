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

// The kit's version: high word major, high byte of the low word minor, low
// byte a letter ("Version %u.%02u%c").
extern "C" DWORD WINAPI HIGHEDITVERSION();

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
    // wParam print mode (the programs send 7 and 4; both print alike),
    // lParam 0 or an HEPRINTINFO*: prints the document, without a block the
    // whole of it on the default printer, the job named after the
    // document's file. TRUE when printed; HEN_NOPRINTER when there is no
    // printer or the job failed.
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
    // OEM text (code page 850): load and save as the ANSI text ones.
    HEM_LOADOEMTEXT = WM_USER + 133,
    HEM_SAVEOEMTEXT = WM_USER + 192,
    // wParam 0, lParam path: the file's document replaces the selection;
    // TRUE when read. Failures as for the loads, the document unchanged.
    HEM_INSERTTEXT = WM_USER + 20,
    HEM_INSERTHED = WM_USER + 21,
    HEM_INSERTOEMTEXT = WM_USER + 22,
    HEM_INSERTRTF = WM_USER + 264,
    // Whether the document changed since it was loaded, saved or emptied.
    HEM_GETMODIFY = WM_USER + 140,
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
    HEN_OUTOFMEMORY = 5,  // the document could not be kept to restore it
    HEN_PARAGRAPHCHANGED = 20, // the caret is in a paragraph of another alignment
    HEN_DBLCLK = 22,      // a double click in the text
    HEN_FIELDDBLCLK = 34, // a double click on an input field
    HEN_INSERTKEY = 29,   // the Insert key was pressed (the parent switches overwriting)
    HEN_LINESPACINGCHANGED = 42, // the caret is in a paragraph of another line spacing
    HEN_CHARATTRCHANGED = 43, // the caret is in text of other attributes or colour
    HEN_TABSCHANGED = 44, // the caret's paragraph has other tab stops
    HEN_CARETMOVED = 49,  // the caret or the selection moved
    HEN_FONTCHANGED = 60, // the caret is in text of another face
    HEN_FONTSIZECHANGED = 61, // the caret is in text of another size
    HEN_DOCINIT = 62,     // a document starts: at creation, on new, on load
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

// Character attributes (HEM_SETCHARATTR, HEM_GETCHARATTR).
enum : WPARAM {
    HEATTR_BOLD = 0x01,
    HEATTR_UNDERLINE = 0x02,
    HEATTR_ITALIC = 0x04,
    HEATTR_STRIKEOUT = 0x08,
    HEATTR_SUBSCRIPT = 0x10,
    HEATTR_SUPERSCRIPT = 0x20,
    HEATTR_COLORONLY = 255, // leaves the attributes, sets the colour
};

enum : UINT {
    // wParam attributes (or HEATTR_COLORONLY), lParam a COLORREF or -1 for
    // none: gives the selection those attributes and that colour. TRUE.
    HEM_SETCHARATTR = WM_USER + 220,
    // The attributes of the selection's first character.
    HEM_GETCHARATTR = WM_USER + 81,
    // wParam -1: the COLORREF of the selection's first character.
    HEM_GETTEXTCOLOR = WM_USER + 299,
    // wParam -1, lParam an HECHARFORMAT* filled with the selection's format.
    HEM_GETCHARFORMAT = WM_USER + 296,
};

// Paragraph alignment and line spacing (of the paragraphs of the selection).
enum : WPARAM { HEALIGN_LEFT = 0, HEALIGN_RIGHT = 1, HEALIGN_CENTER = 2, HEALIGN_JUSTIFY = 3 };
enum : WPARAM { HESPACING_SINGLE = 0, HESPACING_ONEANDHALF = 1, HESPACING_DOUBLE = 2 };
// Tab stop kinds.
enum : WPARAM { HETAB_LEFT = 0, HETAB_RIGHT = 1, HETAB_CENTER = 2, HETAB_DECIMAL = 3 };

// Tab stops and indents are in twips (1/1440 inch) from the text's left edge.
enum : UINT {
    HEM_SETALIGNMENT = WM_USER + 198, // wParam alignment; TRUE
    HEM_GETALIGNMENT = WM_USER + 70,  // the alignment
    HEM_SETLINESPACING = WM_USER + 210, // wParam spacing; TRUE
    HEM_GETLINESPACING = WM_USER + 103, // the spacing
    // wParam kind, lParam position: a tab stop in the paragraphs of the
    // selection; the position set, or -1 when the paragraph is full.
    HEM_SETTAB = WM_USER + 117,
    // lParam position: removes the tab stop there; TRUE when there was one.
    HEM_DELETETAB = WM_USER + 51,
    // lParam an HETABS* filled with the first paragraph's tab stops; their count.
    HEM_GETTABS = WM_USER + 85,
    // lParam an HEMOVE* {from, to}: moves the tab stop at from to to; TRUE
    // when there was one.
    HEM_MOVETAB = WM_USER + 141,
};

constexpr int HeMaxTabs = 32;
struct HETABS {
    std::uint32_t Count;
    std::uint32_t Position[HeMaxTabs];
    std::uint8_t Kind[HeMaxTabs];
    // The indent markers: the first line's and the other lines' start, and
    // where the lines end (all from the text's left edge).
    std::uint32_t FirstLine, Left, Right;
};
struct HEMOVE {
    std::uint32_t From, To;
};

// What HEM_PRINT prints where. The 16-bit block's fields in the 64-bit
// program's widths: a device context and a pointer do not fit 16 bits.
struct HEPRINTINFO {
    HDC Printer;                 // 0: the default printer
    std::uint8_t Reserved[14];   // zero
    std::uint16_t FirstPage;     // from 1; 0 counts as 1
    std::uint16_t LastPage;      // up to it; beyond the last page means to the end
    std::uint16_t Copies;        // always 1
    const char* Title;           // the job's name; 0 or empty: the document's file
};

// The caret, both counted from 0. 8 bytes.
struct HECARETPOS {
    std::uint16_t Column;
    std::uint16_t Zero;
    std::uint32_t Line;
};
static_assert(sizeof(HECARETPOS) == 8, "the block's size is part of the interface");

// Search options of HEM_FIND.
enum : WPARAM {
    HEFIND_MATCHCASE = 0x0001,
    HEFIND_WHOLEWORD = 0x0002,
    HEFIND_UP = 0x0004,
};

enum : UINT {
    HEM_GETCARETPOS = WM_USER + 73,  // lParam an HECARETPOS* filled; TRUE
    HEM_SETCARETPOS = WM_USER + 201, // lParam an HECARETPOS*: the caret goes there; TRUE
    HEM_HASSELECTION = WM_USER + 256, // whether text is selected
    HEM_CANPASTE = WM_USER + 257,     // whether the clipboard holds text to paste
    HEM_SELECTWORD = WM_USER + 197,   // selects the word at the caret; TRUE
    HEM_REPLACESEL = WM_USER + 184,   // lParam text: replaces the selection; TRUE
    // wParam options, lParam the text: selects the next match from the
    // caret; 1 found, 0 not found, 2 an empty search text.
    HEM_FIND = WM_USER + 194,
    HEM_CANUNDO = WM_USER + 329, // whether there is something to undo
    HEM_UNDO = WM_USER + 328,    // wParam n: undoes the last n + 1 steps; TRUE
};

// Options.
enum : UINT {
    HEM_SETWORDWRAP = WM_USER + 209, // wParam 1: lines wrap at the window's edge
    HEM_GETWORDWRAP = WM_USER + 280,
    HEM_SETOVERWRITE = WM_USER + 206, // wParam 1: typing overwrites
    HEM_GETOPTIONS = WM_USER + 75,    // 1 while typing overwrites, else 0
    HEM_SETBKCOLOR = WM_USER + 331,   // lParam the text area's COLORREF; TRUE
};

// Input fields: named places in the text whose text the program fills in
// (a form letter's fields). A field is defined once by its id (0 to 255)
// and may stand in the text many times; each place shows the field's text,
// or its name while it has none, and is edited only through the messages.
// .HED documents keep them.
enum : WORD {
    HEFIELD_ALIGNMASK = 0x0003, // 0 left, 1 right
    HEFIELD_EDITABLE = 0x0004,
    HEFIELD_WIDTHCHOICE = 0x0008, // the fixed-width bit may be changed
    HEFIELD_VISIBLE = 0x0020,
    HEFIELD_REMOVELINE = 0x0040,
    HEFIELD_FIXEDWIDTH = 0x0080,
    HEFIELD_MULTILINE = 0x0100,
};

enum : UINT {
    // wParam id, lParam the name: defines the field (or renames it); TRUE.
    HEM_DEFINEFIELD = WM_USER + 300,
    // wParam id + flags x 256 (the flags' low byte), lParam the name: the
    // field, defined by it when it is not yet, at the caret; TRUE.
    HEM_INSERTFIELD = WM_USER + 114,
    // wParam id, lParam the text: every place of the field shows it; TRUE
    // when the field is defined.
    HEM_SETFIELDTEXT = WM_USER + 41,
    // The flags of the field at the caret, 0 when the caret is in none.
    HEM_GETFIELDFLAGS = WM_USER + 80,
    // wParam flags: for the field at the caret; TRUE when there is one.
    HEM_SETFIELDFLAGS = WM_USER + 216,
    // wParam id: the field's text, NUL-terminated, valid until
    // HEM_UNLOCKFIELDTEXT with the same id; 0 when it is not defined.
    HEM_LOCKFIELDTEXT = WM_USER + 135,
    HEM_UNLOCKFIELDTEXT = WM_USER + 240,
};

// Tables and page breaks.
enum : UINT {
    // lParam columns in the low and rows in the high word: an empty table of
    // cells of equal width at the caret; TRUE, FALSE for no column or row.
    HEM_INSERTTABLE = WM_USER + 420,
    HEM_ISINTABLE = WM_USER + 432,      // whether the caret is in a table
    // A new page starts with the paragraph at the caret, split there when
    // the caret stands within it; TRUE.
    HEM_INSERTPAGEBREAK = WM_USER + 62,
};

// More notification codes: reports the parent shows as messages, and news
// of the view.
enum : WORD {
    HEN_LOWMEMORY = 1,      // memory is running short
    HEN_NOSELECTION = 2,    // a block command found nothing marked
    HEN_INITFAILED = 7,     // the control could not be created
    HEN_SWAPCLOSEERROR = 8, // never raised: the control keeps no swap file
    HEN_SWAPOPENERROR = 9,
    HEN_SWAPDISKFULL = 10,
    HEN_FONTERROR = 13,     // a font could not be made
    HEN_FILEINUSE = 15,     // a file to write is held open by another program
    HEN_LOWRESOURCES = 16,  // few system resources left (HEM_GETFREERESOURCES)
    HEN_HSCROLL = 28,       // the text scrolled sideways (HEM_GETHSCROLLAMOUNT)
    HEN_STATUSTEXT = 50,    // the status text changed (HEM_GETSTATUSTEXT)
    HEN_PICTUREDBLCLK = 89, // a double click on a picture
};

// The view. Switches take wParam 1 (on) or 0 and answer TRUE; their GET
// partner answers the switch. The marks (line breaks, tabs, spaces) and the
// "function" and hidden-text switches are kept and saved as defaults; the
// system's edit control has no way to draw them.
enum : UINT {
    HEM_SETGRAYBACKGROUND = WM_USER + 204, // the text area light grey
    HEM_GETGRAYBACKGROUND = WM_USER + 281,
    HEM_SETLINEBREAKSVISIBLE = WM_USER + 202,
    HEM_GETLINEBREAKSVISIBLE = WM_USER + 284,
    HEM_SETTABSVISIBLE = WM_USER + 222,
    HEM_GETTABSVISIBLE = WM_USER + 283,
    HEM_SETSPACESVISIBLE = WM_USER + 219,
    HEM_GETSPACESVISIBLE = WM_USER + 285,
    HEM_SETFIELDSVISIBLE = WM_USER + 214, // input fields marked by their background
    HEM_GETFIELDSVISIBLE = WM_USER + 282,
    HEM_SETFUNCTIONSVISIBLE = WM_USER + 215,
    HEM_GETFUNCTIONSVISIBLE = WM_USER + 286,
    HEM_SETHIDDENFIELDSSHOWN = WM_USER + 269,
    HEM_GETHIDDENFIELDSSHOWN = WM_USER + 287,
    HEM_SETHIDDENLINESSHOWN = WM_USER + 271,
    HEM_GETHIDDENLINESSHOWN = WM_USER + 288,
    HEM_SETPICTUREFRAMES = WM_USER + 395, // pictures drawn as empty frames
    HEM_GETPICTUREFRAMES = WM_USER + 396,
    // Screen fonts available: the font lists offer raster fonts too.
    HEM_SETSCREENFONTS = WM_USER + 403,
    HEM_GETSCREENFONTS = WM_USER + 404,
    // wParam -1: whether the selection's face is a screen (raster) font,
    // which no printer has.
    HEM_ISSCREENFONT = WM_USER + 405,
    // wParam -1, lParam an HECHARFORMAT*: the selection's format as the
    // screen shows it (as HEM_GETCHARFORMAT; screen and printer share faces).
    HEM_GETSCREENCHARFORMAT = WM_USER + 406,
    // wParam HEUNIT_: the unit of the ruler and the dialogs; FALSE for another.
    HEM_SETUNIT = WM_USER + 302,
    HEM_GETUNIT = WM_USER + 303,
    // wParam x, lParam y, in pixels: the text starts so far from the
    // control's top left corner (the ruler's origin); TRUE.
    HEM_SETORIGIN = WM_USER + 213,
    // The screen's pixels per inch, for the ruler and the tab bar.
    HEM_GETRULERSCALE = WM_USER + 246,
    // The text's sideways scroll in pixels, and the width it scrolls in.
    HEM_GETHSCROLLAMOUNT = WM_USER + 92,
    HEM_GETHSCROLLEXTENT = WM_USER + 94,
    // The status text (what the control is doing or where the caret is:
    // "Einfügen", "Überschreiben", a field's name, a picture), and its
    // length without the NUL. wParam the buffer's size, lParam the buffer.
    HEM_GETSTATUSTEXT = WM_USER + 97,
    HEM_GETSTATUSTEXTLEN = WM_USER + 98,
    // The share of physical memory still free, in per cent.
    HEM_GETFREERESOURCES = WM_USER + 321,
    // wParam n: the kind (HEUNDO_) of the n-th step that HEM_UNDO would undo,
    // counted from the last; -1 beyond the last one kept.
    HEM_GETUNDOKIND = WM_USER + 330,
    // Keeps unit, switches and page format as the defaults every new
    // control starts with; TRUE when stored.
    HEM_SAVEDEFAULTS = WM_USER + 266,
    // Lays the text out again (TRUE), and on pages (the page count).
    HEM_REFORMAT = WM_USER + 61,
    HEM_PAGINATE = WM_USER + 279,
    // The caret's page from 0 in the low word, the page count in the high.
    HEM_GETPAGEINFO = WM_USER + 100,
    // Page preview: the switch (TRUE), and whether it shows.
    HEM_TOGGLEPREVIEW = WM_USER + 160,
    HEM_ISPREVIEW = WM_USER + 304,
};

enum : WPARAM { HEUNIT_CENTIMETRES = 2540, HEUNIT_INCHES = 1000 };

// What an undo step undoes.
enum : LRESULT {
    HEUNDO_TYPING = 0,
    HEUNDO_DELETE = 1,
    HEUNDO_NEWLINE = 2,
    HEUNDO_BACKSPACE = 3,
    HEUNDO_DELETELINE = 4, // not made here: lines are deleted as characters
    HEUNDO_CUT = 5,
    HEUNDO_PASTE = 6,
    HEUNDO_CLEAR = 7,
};

// The page: paper and margins in twips, as FORMATDOCDIALOGBOX edits them.
// Printing and pagination use it; a .HED document keeps it.
struct HEPAGEFORMAT {
    std::uint16_t PaperWidth, PaperHeight;
    std::uint16_t LeftMargin, RightMargin, TopMargin, BottomMargin;
};
enum : UINT {
    // lParam an HEPAGEFORMAT*: filled with the document's page; TRUE.
    HEM_GETPAGEFORMAT = WM_USER + 450,
    // lParam an HEPAGEFORMAT*: the document's page, FALSE (and no change)
    // when the margins leave no room; TRUE.
    HEM_SETPAGEFORMAT = WM_USER + 451,
};

// Headers and footers: one of each per document, printed on every page in
// the top and bottom margins. In header and footer mode they show in panes
// above and below the text and take the typing when clicked.
enum : UINT {
    HEM_SETHEADERFOOTER = WM_USER + 391, // wParam 1 on, 0 off; TRUE
    HEM_GETHEADERFOOTER = WM_USER + 392,
    // The header pane's window in the low and the footer's in the high word.
    HEM_GETHEADERFOOTERWND = WM_USER + 398,
    // Where typing goes: HEPANE_.
    HEM_GETFOCUSPANE = WM_USER + 394,
};
enum : LRESULT { HEPANE_TEXT = 0, HEPANE_HEADER = 1, HEPANE_FOOTER = 2 };

// Pictures: wParam 1, lParam the file's path: the picture at the caret, as
// large as it is (its resolution, or 96 dpi), made smaller to fit the text's
// width; TRUE when read, HEN_READERROR when not.
enum : UINT {
    HEM_INSERTBMP = WM_USER + 368,
    HEM_INSERTPCX = WM_USER + 369,
    HEM_INSERTGIF = WM_USER + 370,
    HEM_INSERTTIF = WM_USER + 371,
    HEM_INSERTTGA = WM_USER + 372,
    HEM_INSERTWMF = WM_USER + 414, // a placeable or plain Windows metafile
    // wParam HEPICTURE_: the size of the picture at or after the caret;
    // TRUE, HEN_NOSELECTION and FALSE when there is none.
    HEM_SETPICTURESIZE = WM_USER + 373,
    HEM_GETPICTURESIZE = WM_USER + 374,
};
enum : WPARAM { HEPICTURE_OWNSIZE = 0, HEPICTURE_FITTED = 1, HEPICTURE_PROPORTIONAL = 2 };

// Indents of the caret's paragraphs, moved on the tab bar: lParam an
// HEMOVEINDENT*. From and To are the marker's places in twips; the
// control leaves in To where the marker now stands and in Other the place of
// the marker that moves with it (the first line's with the left indent).
enum : UINT { HEM_MOVEINDENT = WM_USER + 142 };
enum : std::uint8_t { HEINDENT_FIRSTLINE = 0x06, HEINDENT_LEFT = 0x07, HEINDENT_RIGHT = 0x09 };
#pragma pack(push, 1)
struct HEMOVEINDENT {
    std::uint32_t From, To, Other;
    std::uint8_t Marker; // HEINDENT_
};
#pragma pack(pop)

// Table rows: a row like the caret's below it, or the caret's row removed
// (a table's last row with the table); TRUE, FALSE outside a table.
enum : UINT {
    HEM_INSERTTABLEROW = WM_USER + 434,
    HEM_DELETETABLEROW = WM_USER + 435,
};
