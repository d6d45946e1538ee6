// The editor KLXEDIT: a multiple-document word processor on the window
// system, with the word-processor control in every document window. One
// thread; everything runs in the window procedures called from the loop.
#pragma once

#include "editor/FieldList.h"
#include "highedit/control/HighEdit.h"
#include "highedit/dialogs/HEDialogs.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

constexpr char FrameClassName[] = "KartolixEditor";
constexpr char ClientClassName[] = "hemdiclient";
constexpr char ChildClassName[] = "hechild";
constexpr char FrameTitle[] = "Kartolix-Editor";

// Posted by the frame to itself when the command line is a file and a mode.
constexpr UINT WM_RUNCOMMANDLINE = 666;

// The flags of a document window.
enum : std::uint8_t {
    EWB_UNTITLED = 0x01,     // no file name yet: Save asks for one
    EWB_ASKOVERWRITE = 0x02, // only while Save As runs
};

// Units of the rulers and the control.
enum : std::uint16_t { UnitCentimetres = 2540, UnitInches = 1000 };

// One per document window, kept by the window (GWLP_USERDATA is not used:
// the pointer sits in the window's own extra bytes).
struct EditorWindowBlock {
    HWND Control = nullptr;
    HWND TabBar = nullptr;
    HWND Ruler = nullptr;
    HWND IconBar = nullptr;
    std::uint8_t Flags = EWB_UNTITLED;
    std::uint8_t Alignment = HEALIGN_LEFT;
    std::uint8_t Attributes = 0;
    std::uint8_t LineSpacing = HESPACING_SINGLE;
    std::uint8_t TabKind = HETAB_LEFT;
    std::uint16_t Unit = UnitCentimetres;
    HBRUSH Background = nullptr; // the window colour's, once chosen
    HEFILEBLOCK File{};
    HEFILEBLOCK Picture{};
    COLORREF TextColor = 0;
    HEFINDBLOCK Find{};
    HEFORMATBLOCK Format{};
    HECHARFORMAT Font{};
    bool ScreenFont = false;
    HEINFOBLOCK Info{};
    HEBACKCOLORS Colors{RGB(255, 255, 255), RGB(192, 192, 192)};
    HEPARAGRAPHBLOCK Paragraph{};
};

// Program-wide state, one set per program instance.
struct TEditorProgram {
    HINSTANCE Instance = nullptr;
    HWND Frame = nullptr;
    HWND Client = nullptr;
    HWND StatusBar = nullptr;
    HFONT StatusBarFont = nullptr;
    HACCEL Accelerators = nullptr;
    HWND ActiveDocWindow = nullptr;
    HWND ActiveEditControl = nullptr;
    HWND FieldsDialogWindow = nullptr;
    int DocWindowCount = 0;
    std::vector<std::string> Words; // the command line after the program's path
    TSortedFields Fields;
};
extern TEditorProgram Editor;

// Start-up (Frame.cpp): classes, the kit, the frame, the keys and the first
// document window; false when one of them is missing.
bool StartEditor(HINSTANCE instance, const std::vector<std::string>& words, int show);
// The fields dialog's keys, the MDI keys and the editor's accelerators;
// true when msg was one of them.
bool TranslateEditorMessage(MSG& msg);
int RunMessageLoop();
bool QueryCloseAll();
bool QuerySaveChanges(HWND docWindow);
void BroadcastToChildren(UINT msg, WPARAM wp, LPARAM lp);
int ResMessageBox(UINT style, UINT id, ...);
std::string LoadEditorString(UINT id);

// Document windows (DocumentWindow.cpp).
LRESULT CALLBACK ChildWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp);
HWND NewDocumentWindow();
EditorWindowBlock* BlockOf(HWND docWindow);
// The selection's format as the screen or the printer shows it; true for
// a screen font.
bool CurrentFont(HWND control, HECHARFORMAT& format);
std::string DocumentPath(const HEFILEBLOCK& file);
LRESULT LoadDocument(EditorWindowBlock& block);
LRESULT SaveDocument(EditorWindowBlock& block);
LRESULT InsertDocument(EditorWindowBlock& block);
void BroadcastToControls(UINT msg, WPARAM wp, LPARAM lp);
// The window's page preview on or off, the bars hidden while it shows.
void TogglePreview(HWND docWindow, EditorWindowBlock& block);
std::string WindowTitle(HWND window);
// Gives the window the block's file name as its title and clears the
// untitled flag.
void TakeFileName(HWND docWindow, EditorWindowBlock& block);

// Commands and menus (Commands.cpp).
void FrameCommand(HWND frame, int id);
void InitMenuState(HMENU menu);
void BuildUndoMenu(HMENU popup, HMENU menuBar, int position);
bool SaveAsDialog(HWND docWindow, EditorWindowBlock& block);
// Save, or Save As for an untitled document; true when written.
bool SaveWindow(HWND docWindow, EditorWindowBlock& block);

// Searching (Search.cpp).
int FindText(EditorWindowBlock& block, std::uint16_t options, const char* text, bool messages);
int FindNext(EditorWindowBlock& block, bool messages, bool forced);
void ReplaceDialog(EditorWindowBlock& block);

// Printing (Printing.cpp).
HDC GetPrinterDC(bool& made);
void PrinterSetupDialog();
bool GetPrintRange(unsigned& from, unsigned& to);
void PrintDocument(HWND docWindow, EditorWindowBlock& block);

// The editor's own dialogs (EditorDialogs.cpp).
void CenterWindow(HWND owner, HWND dialog);
void AboutDialog();
void FieldsDialog();
void FieldSettingsDialog(EditorWindowBlock& block);
void InsertTableDialog(EditorWindowBlock& block);
void PictureSettingsDialog(EditorWindowBlock& block);

// The form-letter run (MergeRun.cpp).
void ProcessMergeFile(const std::string& path, bool print);
// The field list's fields, defined in the control as input fields.
void DefineFieldNames(HWND control);
void CheckEscape(bool& stop);
