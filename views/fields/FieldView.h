// The window of one field slot of a mask: a multi-line edit control that
// shows the current record's value of its field, edits it as the field
// type allows and stores it back; in mask edit mode it is moved and sized
// with the mouse and the cursor keys.
//
//   type           shows                                  double click
//   Text           the value text                         the edit control's
//   Text-Dokument  the document (formatted in a word-     chooses a file
//                  processor child, or plain text)
//   Logisch        bitmap 1001 for 1, else 1000           toggles
//   Zahl, Datum    the value text, normalised on leaving  the edit control's
//   Bild           the picture                            chooses a picture file
//   Liste          all entries; the value is the first    asks for a new entry
//                  visible line
//
// Views stay enabled in mask edit mode (a disabled window gets no mouse
// input) and swallow the input themselves.
#pragma once

#include "framework/Control.h"
#include "views/fields/ListEntries.h"

#include <windows.h>

#include <cstdint>

class KLXFieldData;
class TKLXFieldView;
class THighEditChildWindow;
class TKLXFieldViewManager;
struct KLXFieldInfoStruct;

// The window id of slot n's view.
constexpr int FieldViewIdBase = 100;
// Bitmaps of a Logisch field.
constexpr int LogicalOffBitmap = 1000;
constexpr int LogicalOnBitmap = 1001;
// Pixels above and below the text.
constexpr int FieldTextMargin = 5;

// While off, views do not write their window rectangles into their layouts
// (the manager sets a field up). One for the whole program; on at start.
extern std::uint16_t LayoutUpdateSwitch;

// The field properties dialog for a view (slot given, as the focus number
// is ambiguous); true on OK, having written the layout and set the field up
// again. Until the dialog is there every run counts as cancelled.
using TFieldPropertiesDialog = bool (*)(TKLXFieldView& view, int slot);
void SetFieldPropertiesDialog(TFieldPropertiesDialog dialog);

class TKLXFieldView : public TEdit {
public:
    TKLXFieldView(TWindow* parent, int slot, TKLXFieldViewManager* manager, TModule* module = nullptr);
    ~TKLXFieldView() override;

    int GetSlot() const { return Attr.Id - FieldViewIdBase; }
    KLXFieldInfoStruct& Layout() const { return *FieldInfo; }
    KLXFieldData& Value() const { return *FieldData; }
    TKLXFieldViewManager* GetManager() const { return Manager; }

    void ShowValue();
    void StoreValue();
    void NormalizeValue();
    void UpdateLayoutInfo();
    void EditProperties();
    // Empties the value and the window text.
    virtual void Clear();

    // The view's own changes (picture, list choice, toggle, loaded file).
    bool IsModified() const { return Modified != 0; }
    void SetModified(bool modified) { Modified = modified; }
    // Its own mark or the edit control's modify flag.
    bool IsEdited() const;
    // Clears both.
    void ClearModified();

    void SetEditMode(bool editMode) { EditMode = editMode; }
    TSize CheckBitmapSize() const { return TSize(CheckWidth, CheckHeight); }

    // ---- Liste
    bool ReadListFile(const char* path);
    bool AppendListEntry(const string& entry, const char* path);
    bool IsValidEntryIndex(int i) const { return Entries.IsValidIndex(i); }
    // Entry i into out, or into the value text when out is null.
    bool GetEntry(int i, string* out);
    void ScrollToValue();
    const TListEntries& GetEntries() const { return Entries; }

    // ---- Text-Dokument shown formatted
    THighEditChildWindow* GetWordProcessorChild() const { return WordProcessor; }
    void SetWordProcessorChild(THighEditChildWindow* child) { WordProcessor = child; }
    // Shuts the child down, if any.
    void RemoveWordProcessorChild();
    void FitWordProcessorChild();
    // The double click's work: properties in edit mode, else by type.
    void DoubleClicked();

    // ---- Bild
    // Loads a picture file as the value's picture; keeps picture and name
    // and says so when the image library refuses it.
    bool LoadPictureFile(const string& path);
    // The fixed size a moved field must keep (0,0: none).
    TSize FixedSize() const;

protected:
    const char* GetClassName() const override { return "EDIT"; }
    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

    virtual void EvSize(UINT type, int width, int height);
    virtual void EvMove();
    virtual void EvKillFocus(HWND next);
    virtual void EvSetFocus(HWND previous);
    virtual bool EvKeyDown(UINT key);
    virtual bool EvChar(UINT ch);
    virtual void EvVScroll(WPARAM wp, LPARAM lp);

private:
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp);
    bool IsType(std::uint16_t type) const;
    bool TakesCaret() const;
    bool IsLineField() const;
    int FirstVisibleLine() const;
    int LineCount() const;
    void ScrollLines(int lines);
    bool ListKey(UINT key);
    void MoveByKey(UINT key);
    void ShowDescription();
    LRESULT EvNCHitTest(LPARAM lp);
    void EvPaint();
    void PaintLogical(HDC dc);
    void PaintPicture(HDC dc);
    void ResizeToPicture();
    void ChoosePicture();
    void ChooseDocument();
    void AskListEntry();
    void ToggleLogical();

    void CeEditCopy(TCommandEnabler& ce);
    void CeEditPaste(TCommandEnabler& ce);
    void CeEditClear(TCommandEnabler& ce);
    void CmEditCopy();
    void CmEditCut();
    void CmEditPaste();
    void CmClear() { Clear(); }
    bool CopyPicture(bool cut);
    void PastePicture();
    void ClosePictureDrawing();

    KLXFieldInfoStruct* FieldInfo;  // the slot's layout in the data manager
    KLXFieldData* FieldData;        // the slot's current value in the data manager
    std::uint16_t EditMode = 0;
    HANDLE DrawDib = nullptr;       // HDRAWDIB; null: none of its own yet
    TListEntries Entries;
    TKLXFieldViewManager* Manager;
    std::uint16_t Modified = 0;
    THighEditChildWindow* WordProcessor = nullptr;  // a child window object of this view
    std::int16_t CheckWidth = 0, CheckHeight = 0;

    KX_RESPONSE_TABLE(TKLXFieldView);
};
