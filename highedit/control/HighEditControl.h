// What the control's window procedure shares with its file and print parts.
#pragma once

#include "highedit/control/HighEdit.h"

#include <string>

// One per "HighEdit" window, kept in its window bytes.
struct THighEditControl {
    HWND Window = nullptr;
    HWND Editor = nullptr;   // the rich-text edit control that holds the text
    std::string FileName;    // the file last loaded or saved; empty for a new document
    bool PassingClick = false; // a click on its way from the control to the editor
    bool RedrawSuspended = false; // by HEM_SETREDRAW
};

enum class TDocumentForm { Text, Rtf, Hed };

// Sends the notification to the control's parent; the parent's answer.
LRESULT Notify(const THighEditControl& control, WORD code);

// The document becomes empty in the default character format.
void ClearDocument(const THighEditControl& control);

BOOL LoadDocument(THighEditControl& control, const char* path, TDocumentForm form);
BOOL SaveDocument(THighEditControl& control, const char* path, TDocumentForm form);
BOOL PrintDocument(const THighEditControl& control);

// Applies the parts of the format that the mask names to the selection.
BOOL ApplyCharFormat(HWND editor, WPARAM mask, const HECHARFORMAT* format);
