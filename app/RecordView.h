// The record view: the one view of a database document. It fills its
// document window, shows one record at a time in the mask of field views
// that its field view manager makes, moves between records, writes an
// edited record back before it leaves it, keeps the record text in the
// control bar, and answers every command of the document's menus
// (MENU 110 and the document entries of the file menu).
//
// It owns the field view manager (and through it the field views' fonts and
// brushes; the field windows are its children) and the search settings; it
// never owns the document. Commands whose dialogs or windows are not built
// have no handler here, so the framework greys them.
#pragma once

#include "app/RecordViewCore.h"
#include "app/SearchValues.h"
#include "exchange/replace/win32/ReplaceDialog.h"
#include "framework/DocView.h"
#include "storage/documents/win32/KartolixDocument.h"
#include "views/fields/FieldViewManager.h"
#include "views/list/ListWindow.h"
#include "views/list/ListWindowData.h"
#include "views/list/ListWindowInfo.h"

#include <memory>

class TKartolixSetView;
class TSearchDialog;

// A window that is never seen, at the mask origin: the view's scroller
// moves it with the field views, and it tells the manager where it went.
class TReferenceWindow : public TWindow {
public:
    static constexpr int Id = 300;

    TReferenceWindow(TWindow* view, TKLXFieldViewManager& manager);

protected:
    LRESULT EvMove(WPARAM, LPARAM);

private:
    TKLXFieldViewManager& Manager;

    KX_RESPONSE_TABLE(TReferenceWindow);
};

class TKartolixSetView : public TWindowView,
                         public TRecordEditingView,
                         public TKLXRecordStore,
                         public TRecordViewCore,
                         public TListDataHost,
                         public TReplaceView {
public:
    static constexpr int MenuId = 110;

    explicit TKartolixSetView(TKartolixDocument& document, TWindow* parent = nullptr);
    ~TKartolixSetView() override;

    using TRecordViewCore::SaveRecord;
    // The field view manager's store before a reorganisation.
    bool SaveRecord() override { return SaveRecord(CurrentRecord); }
    // The document's store before a save.
    void StoreEditedRecord() override { SaveRecord(CurrentRecord); }

    TKartolixDocument& GetKartolixDocument() const { return Document; }
    // Null until the window is set up, and after a failed open.
    TKLXFieldViewManager* GetFieldViewManager() const { return FieldViews.get(); }
    TSearchValues& GetSearchValues() { return SearchValues; }
    // The floating record list while it is shown, else null.
    TListWindow* GetRecordList() const { return RecordList; }
    // The document's record list source, shared by the floating list and
    // the search dialog's list.
    TKLXListWindowData& GetListData();
    // The modeless search dialog while it is open; it clears this itself.
    TSearchDialog* SearchDialog = nullptr;

    void PaintGrid(TDC& dc);
    void PaintMaskBackground(TDC& dc);
    // The scroll position in pixels; false and 0, 0 without a scroller.
    bool GetScrollOffset(TPoint& offset) const;

protected:
    const char* GetClassName() const override { return "KxRecordView"; }
    void GetWindowClass(WNDCLASSEXA& windowClass) const override;
    void SetupWindow() override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

    // ---- the field views
    void StoreFieldViews() override;
    void ShowFieldValues() override;
    void ClearFieldViews() override;
    void ClearModifiedMarks() override;
    bool IsModified() override;
    void SetModifiedMark() override;
    bool IsEditMode() const override;
    void UpdateRecordText() override;
    void FollowInLists(bool recount) override;
    void GoToRecordFromList(std::int32_t record) override;
    void MarkDocumentModified() override { MarkModified(); }
    std::int32_t ReplaceShownRecord() const override { return CurrentRecord; }
    void ReplaceShowRecord(std::int32_t position, bool storeFirst) override { GoToRecord(position, true, storeFirst); }
    void ReplaceMarkModified() override { MarkModified(); }

    // ---- messages
    LRESULT EvSize(WPARAM, LPARAM);
    LRESULT EvSetFocus(WPARAM, LPARAM);
    HBRUSH EvCtlColor(HDC dc, HWND child, UINT ctlType);
    bool VnDocOpened(LPARAM) { return true; }

    // ---- commands
    void CmFileNew();
    void CmFileClose() { PostMessage(WM_CLOSE); }
    void CmFileSave();
    void CmFileSaveAs();
    void CmRecordInsert() { InsertRecord(false); }
    void CmRecordDuplicate() { InsertRecord(true); }
    void CmRecordDelete() { DeleteRecord(); }
    void CmRecordNext() { GoToRecord(1, false, true); }
    void CmRecordPrevious() { GoToRecord(-1, false, true); }
    void CmRecordForwardTab() { GoToRecord(RecordStep(), false, true); }
    void CmRecordBackTab() { GoToRecord(-RecordStep(), false, true); }
    void CmRecordFirst() { GoToRecord(0, true, true); }
    void CmRecordLast() { GoToRecord(RecordCount() - 1, true, true); }
    void CmEditMode();
    void CmMaskShiftHorizontal() { ShiftMask(true); }
    void CmMaskShiftVertical() { ShiftMask(false); }
    void CmBackground();
    void CmMaskSave();
    void CmMaskEdit();
    void CmFieldInsert();
    void CmFieldDuplicate();
    void CmFieldDelete();
    void CmReorganize() { Reorganize(); }
    void CmCalcCurrent() { CalcCurrent(); }
    void CmCalcAll() { CalcAll(); }
    void CmRecordList();
    void CmGeneralOptions();
    void CmMemoryOptions();
    void CmSortOrder();
    void CmTabOrder();
    void CmPrintImage();
    void CmPrintScreen();
    void CmPrintMask();
    void CmPrintDocumentField();
    void CmCalcEdit();
    void CmListViewFields();
    void CmEditReplace();
    // The editor link (app/EditorLink.cpp).
    enum class EditorAction { Start, EditField, MailMerge, FieldNames };
    void RunEditor(EditorAction action);
    void CmEditorStart() { RunEditor(EditorAction::Start); }
    void CmEditorEditField() { RunEditor(EditorAction::EditField); }
    void CmEditorMailMerge() { RunEditor(EditorAction::MailMerge); }
    void CmEditorFieldNames() { RunEditor(EditorAction::FieldNames); }
    void CmEditImage();
    void CmEditFind();
    void CmSearchDialogHide() { ShowSearchDialog(false); }
    void CmSearchDialogShow() { ShowSearchDialog(true); }
    void CmExport();
    void CmFilePrint();

    // ---- enablers
    void CeDataCommand(TCommandEnabler& ce) { ce.Enable(CanEditRecords()); }
    void CeFileSave(TCommandEnabler& ce);
    void CeEditMode(TCommandEnabler& ce) { ce.Enable(IsDocumentOk() && FieldViews); }
    void CeFieldInsert(TCommandEnabler& ce);
    void CeFieldDuplicate(TCommandEnabler& ce);
    void CeFieldDelete(TCommandEnabler& ce);
    void CeRecordDuplicate(TCommandEnabler& ce) { ce.Enable(CanDuplicateRecord()); }
    void CeRecordDelete(TCommandEnabler& ce) { ce.Enable(CanDeleteRecord()); }
    void CeReorganize(TCommandEnabler& ce) { ce.Enable(CanReorganize()); }
    void CeRecordNext(TCommandEnabler& ce) { ce.Enable(CanMoveBy(1)); }
    void CeRecordPrevious(TCommandEnabler& ce) { ce.Enable(CanMoveBy(-1)); }
    void CeRecordForwardTab(TCommandEnabler& ce) { ce.Enable(CanMoveBy(RecordStep())); }
    void CeRecordBackTab(TCommandEnabler& ce) { ce.Enable(CanMoveBy(-RecordStep())); }
    void CeRecordFirst(TCommandEnabler& ce) { ce.Enable(CanGoFirst()); }
    void CeRecordLast(TCommandEnabler& ce) { ce.Enable(CanGoLast()); }
    void CeCalc(TCommandEnabler& ce) { ce.Enable(CanCalc()); }
    void CeFieldsInUse(TCommandEnabler& ce);
    void CePrintImage(TCommandEnabler& ce);
    void CeEditReplace(TCommandEnabler& ce) { ce.Enable(CanEditRecords() && !ReplaceDialog); }
    void CeEditorStart(TCommandEnabler& ce);
    void CeEditorEditField(TCommandEnabler& ce);
    void CeEditImage(TCommandEnabler& ce);
    void CePrintDocumentField(TCommandEnabler& ce);
    void CeEditFind(TCommandEnabler& ce) { ce.Enable(CanEditRecords() && !SearchDialog); }
    void CeSearchDialogHide(TCommandEnabler& ce);
    void CeSearchDialogShow(TCommandEnabler& ce);
    void CeExport(TCommandEnabler& ce);
    void CeFilePrint(TCommandEnabler& ce);

private:
    // Reports an open that failed and closes; false then.
    bool ReportOpenStatus();
    // A new document asks how many fields it gets; false when cancelled.
    bool LayOutNewDocument();
    void ShiftMask(bool horizontal);
    // Scroll ranges from the mask's extent and the client area.
    void UpdateScrollRanges();
    // The focused field's slot when a field view has the focus and its
    // field is in use, else -1.
    int FocusedUsedField() const;
    bool HasFreeSlot() const;
    // The focused field when it is in use and of the type, else -1.
    int FocusedFieldOfType(std::uint16_t type) const;
    void EditFieldInEditor(const string& editor);
    void HandToFormLetter(const string& editor, bool withRecords);
    void ShowSearchDialog(bool show);

    std::unique_ptr<TKLXFieldViewManager> FieldViews;
    TKartolixDocument& Document;  // not owned
    TSearchValues SearchValues;
    bool NewGuard = true;  // the view's New command does not re-enter itself
    // The floating record list: its source and appearance, made when it is
    // first shown, outlive the window (a child of the view).
    std::unique_ptr<TKLXListWindowData> ListData;
    std::unique_ptr<TListWindowInfo> ListInfo;
    TListWindow* RecordList = nullptr;

    KX_RESPONSE_TABLE(TKartolixSetView);
};
