// The field views of one record view's mask: it makes the 64 views with
// their fonts and brushes, sets each up for its field type, keeps the tab
// order, the mask edit mode, the focused field, the mask origin and extent,
// lays out new and duplicated fields, deletes fields, draws the titles,
// answers the record view's colour requests and tells whether the shown
// record was edited.
//
// Mask coordinates are the record view's client coordinates minus the mask
// origin (the place of the record view's reference window). Layouts keep
// their rectangles in mask coordinates; a field window always stands at
// mask origin + layout rectangle.
#pragma once

#include "framework/Gdi.h"
#include "views/fields/MaskGeometry.h"

#include <windows.h>

#include <cstdint>
#include <memory>

class TDC;
class TKLXFieldView;
class TKLXFileDataManager;
class TWindow;
struct KLXFieldInfoStruct;

// What the manager needs of the record view besides its window: storing
// the record being edited before a reorganisation.
class TKLXRecordStore {
public:
    // Stores the shown record when it was edited; false when it could not.
    virtual bool SaveRecord() = 0;

protected:
    ~TKLXRecordStore() = default;
};

class TKLXFieldViewManager {
public:
    // The field views become children of recordView (created hidden when
    // its window exists). store may be null (nothing is saved first).
    TKLXFieldViewManager(TWindow* recordView, TKLXFileDataManager* dataManager, TKLXRecordStore* store = nullptr);
    virtual ~TKLXFieldViewManager();
    TKLXFieldViewManager(const TKLXFieldViewManager&) = delete;
    TKLXFieldViewManager& operator=(const TKLXFieldViewManager&) = delete;

    // False when a field window could not be made (the later slots have none).
    bool IsCreated() const { return Status != 0; }

    // ---- the views
    // Slot n's view, null outside 0..63 or when it was not made.
    TKLXFieldView* GetFieldView(int n) const;
    KLXFieldInfoStruct& GetFieldInfo(int n) const;
    TKLXFileDataManager* GetDataManager() const { return DataManager; }
    TWindow* GetRecordView() const { return RecordView; }
    void CollectUsedFields();

    void SetupField(int n);
    void SetupFieldFont(int n);

    // ---- record values: every view in turn
    void ShowValues();
    void StoreValues();
    void ClearValues();
    // Forgets the remembered "edited" and clears every view's marks.
    void ClearModifiedMarks();
    // Whether the shown record was edited; once true it stays true until
    // ClearModifiedMarks. Marks the document modified when true.
    bool IsModified();
    // The record view sets it after operations that change the whole record.
    void SetModified() { Modified = 1; }

    // ---- mask edit mode
    // Inverts the mode and gives the new one; modified states are kept.
    bool ToggleEditMode();
    bool IsEditMode() const { return EditMode != 0; }

    // ---- focus and tab order
    // The focused slot; minus that slot after it lost the focus; -1 at start.
    // The start value reads like slot 1 after a focus loss: who needs the
    // slot itself asks LastFocusedSlot.
    std::int16_t GetFocusedField() const { return FocusedField; }
    void SetFocusedField(std::int16_t value) { FocusedField = value; }
    // The slot that has or last had the focus, -1 before any had it.
    int LastFocusedSlot() const { return LastFocused; }
    void BuildTabOrder();
    int FindTabIndex(int n) const;
    void FocusNextField(int n);
    void FocusPreviousField(int n);

    // ---- the mask's fields
    // Lays out count new fields (cut to 64, written back): slot start alone
    // when single is set, else slots 0..count-1.
    void AddFields(int& count, bool single, int start);
    // A new field in the lowest free slot; false (after a message) when none.
    bool InsertField();
    void DuplicateField(int n);
    void DeleteField(int n);
    int FindFreeSlot() const;

    // ---- the mask's place
    void CalcMaskExtent();
    const TRect& GetMaskExtent() const { return MaskExtent; }
    // Moves every field by (dx, dy), clamped so that the mask stays right of
    // and below the origin and inside the layouts' coordinates.
    void ShiftMask(int dx, int dy);
    // The record view's marker window at the mask origin; its moves set the
    // origin (SetMaskOrigin) and the views refresh it when they store their
    // layouts.
    void SetReferenceWindow(TWindow* window) { ReferenceWindow = window; }
    TWindow* GetReferenceWindow() const { return ReferenceWindow; }
    void SetMaskOrigin(std::int32_t x, std::int32_t y) { OriginX = x, OriginY = y; }
    TPoint GetMaskOrigin() const { return TPoint(OriginX, OriginY); }

    // ---- titles, descriptions and colours
    // Selects the title font into dc (the caller restores it) and gives the
    // title rectangle in mask coordinates.
    void GetTitleRect(int n, TDC& dc, TRect& rect);
    // The titles of the used fields that show theirs, in record view client
    // coordinates.
    void PaintTitles(TDC& dc);
    bool GetFieldDescription(int n, string& out) const;
    // For the record view's WM_CTLCOLOR...: true (brush and, for an edit or
    // static control type, the colours set) when window is a field view.
    bool GetFieldColors(HWND window, HDC dc, UINT ctlType, HBRUSH& brush) const;

    // Sends the formatted Text-Dokument of slot n to the printer.
    void PrintDocumentField(int n);

    // Marks the document modified.
    void SetDocumentModified();
    // The line height of slot n's field font.
    int LineHeight(int n) const;

private:
    friend class TKLXFieldView;

    void MarkFocused(int n) { FocusedField = std::int16_t(n), LastFocused = n; }
    void MarkFocusLost(int n) { FocusedField = std::int16_t(-n), LastFocused = n; }
    void PlaceNewField(int slot, const TRect& screenRect);
    void ShowViewAt(int slot, const TRect& maskRect);
    bool MaybeReorganize(int n);
    bool CanStop(int slot) const;
    // Every view that was made (a failed creation leaves the later slots empty).
    void ForEachView(void (TKLXFieldView::*operation)());

    // The windows belong to the record view, which destroys them first.
    TKLXFieldView* FieldViews[FieldSlotCount] = {};
    TWindow* RecordView;
    TWindow* ReferenceWindow = nullptr;
    TTabOrder TabOrder;
    TKLXFileDataManager* DataManager;
    TKLXRecordStore* Store;
    std::uint16_t EditMode = 0;
    std::int16_t FocusedField = -1;
    int LastFocused = -1;
    TRect MaskExtent = EmptyMaskExtent;
    std::uint16_t Status = 1;
    std::unique_ptr<TFont> FieldFonts[FieldSlotCount];
    std::unique_ptr<TBrush> FieldBrushes[FieldSlotCount];
    std::unique_ptr<TFont> TitleFonts[FieldSlotCount];
    std::int32_t OriginX = 0, OriginY = 0;
    std::uint16_t Modified = 0;
};
