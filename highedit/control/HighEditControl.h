// What the control's window procedure shares with its file and print parts.
#pragma once

#include "highedit/control/HighEdit.h"

#include <richedit.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct TFieldDefinition {
    std::string Name, Text;
    WORD Flags = HEFIELD_VISIBLE | HEFIELD_EDITABLE | HEFIELD_WIDTHCHOICE;
    std::string Locked; // the text handed out by HEM_LOCKFIELDTEXT
};

// What HEM_SAVEDEFAULTS keeps for every new control.
struct TViewOptions {
    bool LineBreaks = false, Tabs = false, Spaces = false, Fields = true, Functions = false;
    bool HiddenFields = false, HiddenLines = false, PictureFrames = false, GrayBackground = false;
    bool ScreenFonts = true;
    WPARAM Unit = HEUNIT_CENTIMETRES;
    // A4 with margins of 2.5 cm.
    HEPAGEFORMAT Page{11906, 16838, 1417, 1417, 1417, 1417};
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
    TViewOptions View;
    COLORREF Background = RGB(255, 255, 255); // of the text area, by HEM_SETBKCOLOR
    POINT Origin{};            // of the text in the control
    std::string StatusText;
    LONG ReportedScroll = 0;   // the sideways scroll the parent knows of
    std::vector<LRESULT> UndoKinds; // the last step last
    HWND Header = nullptr, Footer = nullptr; // their panes, shown in header and footer mode
    bool HeaderFooter = false;
    HWND Typing = nullptr;     // the pane that had the focus last
    HWND Preview = nullptr;    // the page preview while it shows
    std::vector<std::size_t> Pages{0}; // PageStarts as last paginated
    // The format at the caret as last reported to the parent.
    struct TReported {
        LRESULT Attributes = -1, Color = -1, Alignment = -1, Spacing = -1;
        std::string Face;
        int Size = -1;
        std::string Tabs;
    } Reported;
};

// The pane typing goes to: the text, the header or the footer.
HWND FocusPane(const THighEditControl& control);

// Places the text, header and footer panes and the preview in the client area.
void LayOutPanes(THighEditControl& control);

enum class TDocumentForm { Text, OemText, Rtf, Hed };

// Sends the notification to the control's parent; the parent's answer.
LRESULT Notify(const THighEditControl& control, WORD code);

// The document becomes empty in the default character format.
void ClearDocument(const THighEditControl& control);
// The same for one pane: the text, a header or a footer.
void EmptyPane(HWND pane);
// No header, no footer.
void ClearBands(THighEditControl& control);

BOOL LoadDocument(THighEditControl& control, const char* path, TDocumentForm form);
BOOL SaveDocument(THighEditControl& control, const char* path, TDocumentForm form);
// The file's document replaces the selection.
BOOL InsertDocument(THighEditControl& control, const char* path, TDocumentForm form);
BOOL PrintDocument(const THighEditControl& control, const HEPRINTINFO* info);

// RTF into and out of the editor; flags SFF_SELECTION for the selection.
void StreamInRtf(HWND editor, const std::string& rtf, UINT flags);
std::string StreamOutRtf(HWND editor, UINT flags);

// Applies the parts of the format that the mask names to the selection.
BOOL ApplyCharFormat(HWND editor, WPARAM mask, const HECHARFORMAT* format);

// The groups of messages; an answer when the message is one of the group's.
std::optional<LRESULT> HandleCharMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp);
std::optional<LRESULT> HandleParagraphMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp);
std::optional<LRESULT> HandleEditingMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp);
std::optional<LRESULT> HandleTableMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp);
std::optional<LRESULT> HandleViewMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp);
std::optional<LRESULT> HandlePictureMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp);
std::optional<LRESULT> HandleFieldMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp);

// The view options every new control starts with, and storing them.
TViewOptions LoadDefaults();
bool SaveDefaults(const TViewOptions& options);
// Shows the options' background on the text area.
void ShowBackground(const THighEditControl& control);

// Records the kind of the editing step the input message makes, before
// the editor makes it.
void NoteUndoStep(THighEditControl& control, UINT msg, WPARAM wp);
// Sets the status text and tells the parent when it changed.
void SetStatusText(THighEditControl& control, const std::string& text);
// Tells the parent when the text scrolled sideways since it was told.
void ReportHorizontalScroll(THighEditControl& control);

// Where the document's pages start as printed (PrintLayout.h), on the
// default printer or, without one, on the page format alone.
std::vector<std::size_t> PageStarts(const THighEditControl& control);
// The caret's page, from 0, as last paginated.
int CaretPage(const THighEditControl& control);

// Whether a picture stands at the character or just before it.
bool IsPictureAt(HWND editor, LONG at);
// Draws the pictures over the painted text (the system's edit control
// leaves their room empty), or only their frames.
void PaintPictures(HWND editor, bool framesOnly);

// Draws the caret's page as printed into the rectangle (the page preview).
void DrawPreviewPage(const THighEditControl& control, HDC dc, const RECT& page);

struct THedExtras;
// The fields and their places in the text, and back: places counted from
// offset (where an inserted document starts).
void CollectFields(THighEditControl& control, THedExtras& extras);
void PlaceFields(THighEditControl& control, const THedExtras& extras, LONG offset);
// The paragraphs that start a new page, and back.
std::vector<std::uint32_t> CollectPageBreaks(THighEditControl& control);
void PlacePageBreaks(THighEditControl& control, const std::vector<std::uint32_t>& breaks, LONG offset);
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
