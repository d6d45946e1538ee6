// What the control's window procedure shares with its file and print parts.
#pragma once

#include "highedit/control/HighEdit.h"

#include <optional>
#include <string>

// One per "HighEdit" window, kept in its window bytes.
struct THighEditControl {
    HWND Window = nullptr;
    HWND Editor = nullptr;   // the rich-text edit control that holds the text
    std::string FileName;    // the file last loaded or saved; empty for a new document
    bool PassingClick = false; // a click on its way from the control to the editor
    bool RedrawSuspended = false; // by HEM_SETREDRAW
    bool WordWrap = true;
    bool Overwrite = false;
    // The format at the caret as last reported to the parent.
    struct TReported {
        LRESULT Attributes = -1, Color = -1, Alignment = -1, Spacing = -1;
        std::string Face;
        int Size = -1;
        std::string Tabs;
    } Reported;
};

enum class TDocumentForm { Text, OemText, Rtf, Hed };

// Sends the notification to the control's parent; the parent's answer.
LRESULT Notify(const THighEditControl& control, WORD code);

// The document becomes empty in the default character format.
void ClearDocument(const THighEditControl& control);

BOOL LoadDocument(THighEditControl& control, const char* path, TDocumentForm form);
BOOL SaveDocument(THighEditControl& control, const char* path, TDocumentForm form);
// The file's document replaces the selection.
BOOL InsertDocument(THighEditControl& control, const char* path, TDocumentForm form);
BOOL PrintDocument(const THighEditControl& control);

// Applies the parts of the format that the mask names to the selection.
BOOL ApplyCharFormat(HWND editor, WPARAM mask, const HECHARFORMAT* format);

// The groups of messages; an answer when the message is one of the group's.
std::optional<LRESULT> HandleCharMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp);
std::optional<LRESULT> HandleParagraphMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp);
std::optional<LRESULT> HandleEditingMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp);
