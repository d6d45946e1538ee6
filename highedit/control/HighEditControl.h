// What the control's window procedure shares with its file and print parts.
#pragma once

#include "highedit/control/HighEdit.h"

#include <richedit.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct TFieldDefinition {
    std::string Name, Text;
    WORD Flags = HEFIELD_VISIBLE | HEFIELD_EDITABLE | HEFIELD_WIDTHCHOICE;
    std::string Locked; // the text handed out by HEM_LOCKFIELDTEXT
};

// One per "HighEdit" window, kept in its window bytes.
struct THighEditControl {
    HWND Window = nullptr;
    HWND Editor = nullptr;   // the rich-text edit control that holds the text
    std::string FileName;    // the file last loaded or saved; empty for a new document
    bool PassingClick = false; // a click on its way from the control to the editor
    bool RedrawSuspended = false; // by HEM_SETREDRAW
    std::map<std::uint16_t, TFieldDefinition> Fields; // by id
    bool Quiet = false;        // the control moves the selection for itself
    bool EditingFields = false; // the control changes the text of fields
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
std::optional<LRESULT> HandleFieldMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp);

struct THedExtras;
// The fields and their places in the text, and back: places counted from
// offset (where an inserted document starts).
void CollectFields(THighEditControl& control, THedExtras& extras);
void PlaceFields(THighEditControl& control, const THedExtras& extras, LONG offset);
// The id of the field at the character, or -1.
int FieldAt(THighEditControl& control, LONG at);
// Whether the input message would change the text of a field.
bool TouchesField(THighEditControl& control, UINT msg, WPARAM wp);

// While it lives, the control moves the selection without a word to the
// parent or a change on screen, and puts it back at the end.
class TQuietSelection {
public:
    explicit TQuietSelection(THighEditControl& control);
    ~TQuietSelection();
    TQuietSelection(const TQuietSelection&) = delete;
    TQuietSelection& operator=(const TQuietSelection&) = delete;

private:
    THighEditControl& control_;
    CHARRANGE selection_{};
    CHARFORMAT2A typing_{}; // the format typing at an empty selection takes
    POINT scroll_{};
    bool wasQuiet_;
};
