/*
 * Shows one record of a document through its field windows and carries out the menu commands on
 * records, fields, mask, lists and printing. The constructor opens the document; SetupWindow then
 * reports a failure or creates the field view manager in FieldViews, which stays null if opening
 * failed and is therefore tested before use. Commands that work on stored data first write the
 * edits with SaveRecord and afterwards show the record again with GoToRecord. CurrentRecord ties
 * the view, the record text in the control bar and the record lists together. The Ce methods
 * switch the menu commands on and off by the state of document, focus and dialogs.
 */
#include "app/RecordView.h"

#include "app/BmpPrintOut.h"
#include "app/GeneralOptionsDialog.h"
#include "app/MemoryOptionsDialog.h"
#include "app/ProgramObjects.h"
#include "app/RecordSortDialog.h"
#include "app/TabsDialog.h"
#include "app/UserAbort.h"
#include "calc/dialogs/CalcMapDialog.h"
#include "exchange/recordprint/win32/KartolixPrintOut.h"
#include "exchange/dialogs/win32/SelectFieldDialog.h"
#include "exchange/replace/win32/ReplaceDialog.h"
#include "exchange/search/win32/SearchActions.h"
#include "exchange/search/win32/SearchDialog.h"
#include "exchange/search/win32/SearchSeam.h"
#include "framework/Application.h"
#include "framework/ControlBar.h"
#include "framework/DC.h"
#include "framework/DocManager.h"
#include "storage/documents/DocumentHost.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"
#include "views/fields/FieldView.h"
#include "views/mask/win32/BackgroundPaint.h"
#include "views/mask/win32/BkGndDlg.h"
#include "views/mask/win32/MaskDialog.h"
#include "views/props/win32/DatypDialog.h"

#include <algorithm>
#include <cstdlib>

namespace {

enum : std::uint16_t {
    SNoPassword = 2748,      // "Datei kann ohne Passwortangabe nicht geöffnet werden!"
    SNoFileHandle = 2750,    // "Es konnte kein Dateihandle erzeugt werden! ..."
    SCriticalError = 2751,   // "Kritischer Fehler!"
    SNoFieldWindows = 2752,  // "Fehler bei der Erzeugung der Oberflächenelemente! ..."
    SFieldCount = 2753,      // "Geben Sie die Anzahl der Datenfelder ein!"
    SShiftHorizontal = 2756, // "Geben Sie die horizontale Verschiebung ein!"
    SShiftVertical = 2757,   // "Geben Sie die vertikale Verschiebung ein!"
    SRecordListCaption = 2758, // "Gehezu-Liste"
    SAlreadyOpen = 2771,     // "Das Dokument wurde bereits geöffnet!"
};

constexpr int ScrollLine = 10;
// The prompts' buffers: the field count, the mask shift (5 characters).
constexpr unsigned FieldCountBuffer = 64;
constexpr unsigned MaskShiftBuffer = 6;

void Alert(HWND owner, std::uint16_t text, const char* caption)
{
    MessageBeep(UINT(-1));
    MessageBoxA(owner, LoadResString(text).c_str(), caption, MB_OK);
}

} // namespace

// ---- the reference window

KX_DEFINE_RESPONSE_TABLE(TReferenceWindow, TWindow,
    KX_MESSAGE(WM_MOVE, EvMove))

TReferenceWindow::TReferenceWindow(TWindow* view, TKLXFieldViewManager& manager)
    : TWindow(view), Manager(manager)
{
    // Has no WS_VISIBLE and no size: the window is never seen. As a child of the view it is moved
    // along when the contents scroll, and its position tells where the mask begins.
    Attr.Style = WS_CHILD;
    Attr.Id = Id;
    Attr.X = Attr.Y = Attr.W = Attr.H = 0;
}

// Turns the window's screen position into client coordinates of the view and passes it on as the
// mask origin. With the view's client corner at screen 100, 80 and the contents scrolled 30 pixels
// to the right, the window stands at 70, 80 and the origin becomes -30, 0.
LRESULT TReferenceWindow::EvMove(WPARAM, LPARAM)
{
    RECT rect;
    GetWindowRect(GetHandle(), &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(GetParent()->GetHandle(), &corner);
    Manager.SetMaskOrigin(std::int32_t(corner.x), std::int32_t(corner.y));
    return 0;
}

// ---- the view

KX_DEFINE_RESPONSE_TABLE(TKartolixSetView, TWindowView,
    KX_MESSAGE(WM_SIZE, EvSize),
    KX_MESSAGE(WM_SETFOCUS, EvSetFocus),
    KX_EV_CTLCOLOR(EvCtlColor),
    KX_VIEW_NOTIFY(vnDocOpened, VnDocOpened),
    // commands
    KX_COMMAND(107, CmEditMode),
    KX_COMMAND(108, CmFieldDelete),
    KX_COMMAND(109, CmFieldInsert),
    KX_COMMAND(119, CmFieldDuplicate),
    KX_COMMAND(24334, CmFileSaveAs),
    KX_COMMAND(24333, CmFileSave),
    KX_COMMAND(24339, CmFileClose),
    KX_COMMAND(24331, CmFileNew),
    KX_COMMAND(117, CmRecordInsert),
    KX_COMMAND(101, CmRecordDuplicate),
    KX_COMMAND(118, CmRecordDelete),
    KX_COMMAND(114, CmRecordNext),
    KX_COMMAND(113, CmRecordPrevious),
    KX_COMMAND(111, CmRecordFirst),
    KX_COMMAND(116, CmRecordLast),
    KX_COMMAND(115, CmRecordForwardTab),
    KX_COMMAND(112, CmRecordBackTab),
    KX_COMMAND(134, CmMaskShiftHorizontal),
    KX_COMMAND(135, CmMaskShiftVertical),
    KX_COMMAND(110, CmBackground),
    KX_COMMAND(122, CmMaskSave),
    KX_COMMAND(123, CmMaskEdit),
    KX_COMMAND_ENABLE(110, CeDataCommand),
    KX_COMMAND_ENABLE(122, CeDataCommand),
    KX_COMMAND_ENABLE(123, CeDataCommand),
    KX_COMMAND(124, CmReorganize),
    KX_COMMAND(126, CmCalcCurrent),
    KX_COMMAND(127, CmCalcAll),
    KX_COMMAND(129, CmRecordList),
    KX_COMMAND(140, CmGeneralOptions),
    KX_COMMAND(121, CmMemoryOptions),
    KX_COMMAND(120, CmSortOrder),
    KX_COMMAND(106, CmTabOrder),
    KX_COMMAND(149, CmPrintScreen),
    KX_COMMAND(148, CmPrintImage),
    KX_COMMAND(128, CmCalcEdit),
    KX_COMMAND(138, CmListViewFields),
    KX_COMMAND(24352, CmEditReplace),
    KX_COMMAND(141, CmEditorStart),
    KX_COMMAND(142, CmEditorEditField),
    KX_COMMAND(143, CmEditorMailMerge),
    KX_COMMAND(144, CmEditorFieldNames),
    KX_COMMAND(147, CmEditImage),
    KX_COMMAND(136, CmPrintDocumentField),
    KX_COMMAND(137, CmPrintMask),
    KX_COMMAND(24351, CmEditFind),
    KX_COMMAND(145, CmSearchDialogHide),
    KX_COMMAND(146, CmSearchDialogShow),
    KX_COMMAND(139, CmExport),
    KX_COMMAND(24337, CmFilePrint),
    // enablers
    KX_COMMAND_ENABLE(129, CeDataCommand),
    KX_COMMAND_ENABLE(126, CeCalc),
    KX_COMMAND_ENABLE(127, CeCalc),
    KX_COMMAND_ENABLE(124, CeReorganize),
    KX_COMMAND_ENABLE(107, CeEditMode),
    KX_COMMAND_ENABLE(108, CeFieldDelete),
    KX_COMMAND_ENABLE(109, CeFieldInsert),
    KX_COMMAND_ENABLE(119, CeFieldDuplicate),
    KX_COMMAND_ENABLE(24334, CeDataCommand),
    KX_COMMAND_ENABLE(24333, CeFileSave),
    KX_COMMAND_ENABLE(117, CeDataCommand),
    KX_COMMAND_ENABLE(101, CeRecordDuplicate),
    KX_COMMAND_ENABLE(118, CeRecordDelete),
    KX_COMMAND_ENABLE(114, CeRecordNext),
    KX_COMMAND_ENABLE(113, CeRecordPrevious),
    KX_COMMAND_ENABLE(111, CeRecordFirst),
    KX_COMMAND_ENABLE(116, CeRecordLast),
    KX_COMMAND_ENABLE(115, CeRecordForwardTab),
    KX_COMMAND_ENABLE(112, CeRecordBackTab),
    KX_COMMAND_ENABLE(134, CeDataCommand),
    KX_COMMAND_ENABLE(135, CeDataCommand),
    KX_COMMAND_ENABLE(140, CeDataCommand),
    KX_COMMAND_ENABLE(121, CeDataCommand),
    KX_COMMAND_ENABLE(120, CeFieldsInUse),
    KX_COMMAND_ENABLE(106, CeFieldsInUse),
    KX_COMMAND_ENABLE(148, CePrintImage),
    KX_COMMAND_ENABLE(149, CeDataCommand),
    KX_COMMAND_ENABLE(128, CeDataCommand),
    KX_COMMAND_ENABLE(138, CeDataCommand),
    KX_COMMAND_ENABLE(24352, CeEditReplace),
    KX_COMMAND_ENABLE(141, CeEditorStart),
    KX_COMMAND_ENABLE(142, CeEditorEditField),
    KX_COMMAND_ENABLE(143, CeDataCommand),
    KX_COMMAND_ENABLE(144, CeDataCommand),
    KX_COMMAND_ENABLE(147, CeEditImage),
    KX_COMMAND_ENABLE(136, CePrintDocumentField),
    KX_COMMAND_ENABLE(137, CeDataCommand),
    KX_COMMAND_ENABLE(24351, CeEditFind),
    KX_COMMAND_ENABLE(145, CeSearchDialogHide),
    KX_COMMAND_ENABLE(146, CeSearchDialogShow),
    KX_COMMAND_ENABLE(139, CeExport),
    KX_COMMAND_ENABLE(24337, CeFilePrint))

TKartolixSetView::TKartolixSetView(TKartolixDocument& document, TWindow* parent)
    : TWindowView(document, parent), TRecordViewCore(document.DataManager()), Document(document)
{
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    // One scroll unit is one pixel, so a line step of ScrollLine moves 10 pixels. The ranges of 1
    // only hold until UpdateScrollRanges knows the size of the mask.
    Scroller = std::make_unique<TScroller>(this, 1, 1, 1, 1);
    Scroller->XLine = Scroller->YLine = ScrollLine;
    Scroller->AutoMode = Scroller->TrackMode = Scroller->AutoOrg = true;
    SetViewMenu(TMenuDescr(MenuId, 0, 5, 0, 0, 0, 0));
    // Opening happens before the window exists; its outcome stays in Data.OpenStatus, where
    // SetupWindow picks it up through ReportOpenStatus.
    Document.EnsureOpen();
}

// The search dialog and the field windows go before the manager that holds
// their fonts and brushes.
TKartolixSetView::~TKartolixSetView()
{
    if (ReplaceDialog)
        ReplaceDialog->Destroy();
    if (SearchDialog)
        SearchDialog->Destroy();
    // The record text is shared by the whole program, so it must not go on showing a record of a
    // view that is gone.
    if (ProgramObjects().RecordText && ProgramObjects().ControlBar)
        ProgramObjects().RecordText->SetText("");
    Destroy();
    // Deleting a child takes it out of the list, and the loop depends on that to end. The
    // reference window goes here too, while the manager it refers to still exists.
    while (!GetChildren().empty())
        delete GetChildren().back();
    FieldViews.reset();
}

void TKartolixSetView::GetWindowClass(WNDCLASSEXA& windowClass) const
{
    TWindowView::GetWindowClass(windowClass);
    // Repaints the whole client area on each change of size, not just the strip uncovered.
    windowClass.style |= CS_HREDRAW | CS_VREDRAW;
}

void TKartolixSetView::SetupWindow()
{
    TWindowView::SetupWindow();
    ::SetStatusText(string());
    PumpMessages();
    // The closing message has been posted already; without field views there is nothing further to
    // set up.
    if (!ReportOpenStatus())
        return;
    SetFieldPropertiesDialog(RunFieldPropertiesDialog);
    SetExchangeSeam(&SearchSeam());
    {
        // The inner block ends the wait as soon as the field windows are made, before an alert or
        // the prompt for a new document can appear.
        TDocumentWait wait;
        FieldViews = std::make_unique<TKLXFieldViewManager>(this, &Data, this);
    }
    if (!FieldViews->IsCreated()) {
        // The window goes on receiving messages until the posted WM_CLOSE arrives; the status must
        // no longer say that the document is open and well.
        Data.OpenStatus = TKLXFileDataManager::StatusReorganizeFailed;
        Alert(GetHandle(), SNoFieldWindows, LoadResString(SCriticalError).c_str());
        PostMessage(WM_CLOSE);
        return;
    }
    // Comes after the manager, to which it keeps a reference. The view owns it as a child window,
    // so nothing here deletes it.
    auto* reference = new TReferenceWindow(this, *FieldViews);
    reference->Create();
    FieldViews->SetReferenceWindow(reference);
    // An empty document gets its first record here, so the steps below have a record to work on.
    if (RecordCount() == 0)
        CmRecordInsert();
    if (Data.NewDocument) {
        if (!LayOutNewDocument())
            PostMessage(WM_CLOSE);
        return;
    }
    GoToRecord(0, true, true);
}

// Shows the message that fits the open status and returns true only for StatusOk. Statuses without
// a case of their own get the file handle message. WM_CLOSE is posted, not sent, because the
// window is still in its own setup.
bool TKartolixSetView::ReportOpenStatus()
{
    switch (Data.OpenStatus) {
    case TKLXFileDataManager::StatusOk:
        return true;
    case TKLXFileDataManager::StatusNoPassword:
        Alert(GetHandle(), SNoPassword, AppName);
        break;
    case TKLXFileDataManager::StatusAlreadyOpen:
        Alert(GetHandle(), SAlreadyOpen, AppName);
        break;
    default:
        Alert(GetHandle(), SNoFileHandle, LoadResString(SCriticalError).c_str());
        break;
    }
    PostMessage(WM_CLOSE);
    return false;
}

// Offers the mask templates first. If there are none, or that dialog is left without OK, the user
// is asked for a number of fields, with 4 preset. Only cancelling this second question returns
// false, and SetupWindow then closes the view.
bool TKartolixSetView::LayOutNewDocument()
{
    if (TMaskDialog::HasTemplates(Data.Path(TKLXFileDataManager::MaskFilePath).c_str()) &&
        TMaskDialog(this, TMaskDialog::ChooseMode, FieldViews.get()).Execute() == IDOK) {
        UpdateScrollRanges();
        return true;
    }
    string text = "4";
    if (!TheHost().InputText(AppName, LoadResString(SFieldCount).c_str(), text, FieldCountBuffer, false))
        return false;
    int count = FieldCountFromText(text.c_str());
    FieldViews->AddFields(count, false, 0);
    UpdateScrollRanges();
    return true;
}

// ---- painting and sizing

bool TKartolixSetView::GetScrollOffset(TPoint& offset) const
{
    offset = TPoint(0, 0);
    if (!Scroller)
        return false;
    // The scroller counts in units; multiplied by the unit size the position becomes pixels.
    offset = TPoint(int(Scroller->XPos * Scroller->XUnit), int(Scroller->YPos * Scroller->YUnit));
    return true;
}

// The device context shows the scrolled contents: a dot at (offset + x, y)
// stands at x, y of the client area.
void TKartolixSetView::PaintGrid(TDC& dc)
{
    const TProgramSettings& settings = ProgramSettings();
    const int width = settings.GridWidth;
    // A width below 1 must be refused, since the loops below step by it and would never end with
    // 0.
    if (!settings.GridUse || width < 1)
        return;
    TPoint offset;
    GetScrollOffset(offset);
    RECT client;
    GetClientRect(GetHandle(), &client);
    // Counts in client coordinates and adds the offset that the device context takes off again.
    // With a width of 10 and an offset of 30 the dots are set at 30, 40, 50 and appear at 0, 10,
    // 20, so the grid stands still while the fields scroll.
    for (int x = 0; x < client.right; x += width)
        for (int y = 0; y < client.bottom; y += width)
            dc.SetPixel(TPoint(offset.x + x, offset.y + y), RGB(0, 0, 0));
}

// The titles stand at the mask origin, which the scroller moves already:
// they are drawn in client coordinates.
void TKartolixSetView::Paint(TDC& dc, bool, TRect&)
{
    if (!IsDocumentOk() || !FieldViews || IsIconic(GetHandle()))
        return;
    if (FieldViews->IsEditMode())
        PaintGrid(dc);
    else
        PaintMaskBackground(dc);
    // Takes back the shift that AutoOrg gave the device context. Grid and background are drawn
    // with that shift, so this has to stay after them.
    dc.SetViewportOrg(TPoint(0, 0));
    FieldViews->PaintTitles(dc);
}

void TKartolixSetView::PaintMaskBackground(TDC& dc)
{
    TPoint offset;
    GetScrollOffset(offset);
    RECT client;
    GetClientRect(GetHandle(), &client);
    TRect rect(client.left, client.top, client.right, client.bottom);
    PaintBackground(Data.Background, dc, rect, offset, BackgroundDrawDib());
}

// ---- backgrounds and mask templates

void TKartolixSetView::CmBackground()
{
    // The dialog is given the document's own Background, so after OK only the mark and the repaint
    // remain to be done.
    if (TBkGndDlg(this, &Data.Background).Execute() != IDOK)
        return;
    SetModifiedMark();
    InvalidateRect(GetHandle(), nullptr, TRUE);
}

void TKartolixSetView::CmMaskSave()
{
    TMaskDialog(this, TMaskDialog::SaveMode, FieldViews.get()).Execute();
}

void TKartolixSetView::CmMaskEdit()
{
    TMaskDialog(this, TMaskDialog::EditMode, FieldViews.get()).Execute();
}

// Sets how far the view can scroll: the mask's extent less the client area, and never below 0. A
// mask 1000 pixels wide scrolls by 360 in a client area of 640, and not at all in one of 1200. It
// has to run after whatever changes the mask or the window's size.
void TKartolixSetView::UpdateScrollRanges()
{
    if (!FieldViews || !Scroller)
        return;
    FieldViews->CalcMaskExtent();
    const TRect& extent = FieldViews->GetMaskExtent();
    RECT client;
    GetClientRect(GetHandle(), &client);
    Scroller->SetRange(std::max<long>(0, long(extent.right) - client.right),
                       std::max<long>(0, long(extent.bottom) - client.bottom));
    Scroller->SetPageSize(client.right, client.bottom);
}

LRESULT TKartolixSetView::EvSize(WPARAM, LPARAM)
{
    if (!IsDocumentOk())
        return 0;
    // WM_SIZE already arrives while the window is being created; without FieldViews this call does
    // nothing.
    UpdateScrollRanges();
    InvalidateRect(GetHandle(), nullptr, TRUE);
    return 0;
}

LRESULT TKartolixSetView::EvSetFocus(WPARAM wp, LPARAM lp)
{
    // All views write to the same text in the control bar, so the view that gets the focus puts
    // its own record there.
    UpdateRecordText();
    return DefaultProcessing(WM_SETFOCUS, wp, lp);
}

HBRUSH TKartolixSetView::EvCtlColor(HDC dc, HWND child, UINT ctlType)
{
    if (!IsDocumentOk() || !FieldViews)
        return DefaultCtlColor(dc, child, ctlType);
    // A stock brush, which needs no DeleteObject.
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    FieldViews->GetFieldColors(child, dc, ctlType, brush);
    return brush;
}

// ---- the field views

// Only the fields in use: every message to a field window costs time (some
// hundred microseconds under Wine), and a field out of use holds no value
// (reading a record empties it) and shows none.
template <class Step>
void ForUsedFieldViews(TKLXFieldViewManager* manager, Step step)
{
    // The null test in the loop condition lets callers pass the manager unchecked; without one,
    // step is not called.
    for (int n = 0; manager && n < KLXFieldCount; ++n)
        if (TKLXFieldView* view = manager->GetFieldView(n); view && manager->GetFieldInfo(n).IsUsed())
            step(*view);
}

void TKartolixSetView::StoreFieldViews()
{
    ForUsedFieldViews(FieldViews.get(), [](TKLXFieldView& view) { view.StoreValue(); });
}

// Every path here has stored or dropped the edits first, so the manager's
// remembered state is already clear; each view clears its own marks.
void TKartolixSetView::ShowFieldValues()
{
    ForUsedFieldViews(FieldViews.get(), [](TKLXFieldView& view) { view.ShowValue(); });
}

void TKartolixSetView::ClearFieldViews()
{
    if (FieldViews)
        FieldViews->ClearValues();
}

void TKartolixSetView::ClearModifiedMarks()
{
    if (FieldViews)
        FieldViews->ClearModifiedMarks();
}

bool TKartolixSetView::IsModified()
{
    return FieldViews && FieldViews->IsModified();
}

void TKartolixSetView::SetModifiedMark()
{
    if (FieldViews)
        FieldViews->SetModified();
}

bool TKartolixSetView::IsEditMode() const
{
    return FieldViews && FieldViews->IsEditMode();
}

void TKartolixSetView::UpdateRecordText()
{
    TProgramObjects& objects = ProgramObjects();
    if (objects.ControlBar && objects.RecordText)
        objects.RecordText->SetText(RecordText(CurrentRecord, RecordCount()).c_str());
}

// The focused field's number, or -1 if there is no manager, no field has the focus or the field is
// not in use. A result of 0 or more thus also proves that FieldViews exists; the enablers for
// printing rely on this when they use it without a test of their own.
int TKartolixSetView::FocusedUsedField() const
{
    if (!FieldViews)
        return -1;
    const int focused = FieldViews->GetFocusedField();
    return focused >= 0 && FieldViews->GetFieldInfo(focused).IsUsed() ? focused : -1;
}

bool TKartolixSetView::HasFreeSlot() const
{
    return FieldViews && FieldViews->FindFreeSlot() >= 0;
}

// ---- commands

void TKartolixSetView::CmFileNew()
{
    TDocManager* documents = Document.GetDocManager();
    if (!NewGuard || !documents)
        return;
    // Setting up the new view pumps messages, so another New command can arrive while CreateAnyDoc
    // is still running. This view then finds the guard down and ignores it.
    NewGuard = false;
    documents->CreateAnyDoc(nullptr, dtNewDoc);
    NewGuard = true;
}

// A record the document refuses stays in the views: nothing is saved until
// it is mended (the status bar says why).
void TKartolixSetView::CmFileSave()
{
    if (!SaveRecord(CurrentRecord))
        return;
    Document.Save();
    // Storing can move the record to another place in the sort order, so CurrentRecord is read
    // again here instead of being remembered from before.
    GoToRecord(CurrentRecord, true, false);
}

void TKartolixSetView::CmFileSaveAs()
{
    if (!SaveRecord(CurrentRecord))
        return;
    Document.SaveAs();
    GoToRecord(CurrentRecord, true, false);
}

// A document that can no longer be saved offers no save.
void TKartolixSetView::CeFileSave(TCommandEnabler& ce)
{
    if (CanEditRecords())
        IsModified();
    ce.Enable(IsDocumentOk() && Document.IsDirty());
}

void TKartolixSetView::CmEditMode()
{
    if (!FieldViews)
        return;
    const bool editMode = FieldViews->ToggleEditMode();
    // Edit mode paints the grid and normal mode the background, so the switch needs a full
    // repaint.
    InvalidateRect(GetHandle(), nullptr, TRUE);
    if (!editMode)
        UpdateScrollRanges();
    ::SetFocus(GetHandle());
}

// Moves the whole mask along one axis and passes 0 for the other: the preset 10 gives (10, 0) for
// the horizontal command and (0, 10) for the vertical one. Cancelling the prompt changes nothing.
void TKartolixSetView::ShiftMask(bool horizontal)
{
    string text = "10";
    const std::uint16_t prompt = horizontal ? SShiftHorizontal : SShiftVertical;
    if (!FieldViews || !TheHost().InputText(AppName, LoadResString(prompt).c_str(), text, MaskShiftBuffer, false))
        return;
    const int value = MaskShiftFromText(text.c_str());
    FieldViews->ShiftMask(horizontal ? value : 0, horizontal ? 0 : value);
    UpdateScrollRanges();
    InvalidateRect(GetHandle(), nullptr, TRUE);
    MarkModified();
}

void TKartolixSetView::CmFieldInsert()
{
    if (FieldViews && FieldViews->InsertField()) {
        UpdateScrollRanges();
        InvalidateRect(GetHandle(), nullptr, TRUE);
    }
}

void TKartolixSetView::CmFieldDuplicate()
{
    if (!FieldViews)
        return;
    FieldViews->DuplicateField(std::abs(FieldViews->GetFocusedField()));
    InvalidateRect(GetHandle(), nullptr, TRUE);
}

void TKartolixSetView::CmFieldDelete()
{
    if (FieldViews)
        FieldViews->DeleteField(std::abs(FieldViews->GetFocusedField()));
}

void TKartolixSetView::CeFieldInsert(TCommandEnabler& ce)
{
    ce.Enable(CanEditRecords() && HasFreeSlot());
}

void TKartolixSetView::CeFieldDuplicate(TCommandEnabler& ce)
{
    ce.Enable(CanEditRecords() && HasFreeSlot() && FocusedUsedField() >= 0);
}

void TKartolixSetView::CeFieldDelete(TCommandEnabler& ce)
{
    ce.Enable(CanEditRecords() && FocusedUsedField() >= 0);
}

// ---- the floating record list

void TKartolixSetView::CmRecordList()
{
    // Stores the edits first so that the list can show them. The result is not needed: the list
    // opens or closes even if the record is refused.
    SaveRecord(CurrentRecord);
    TWindow* main = GetApplication() ? GetApplication()->GetMainWindow() : nullptr;
    HMENU menu = main ? GetMenu(main->GetHandle()) : nullptr;
    if (!menu)
        return;
    // The command works as a switch. The pointer is cleared at once, although the window closes
    // only when the posted message is handled, so FollowInLists no longer reaches it.
    if (RecordList) {
        RecordList->PostMessage(WM_CLOSE);
        RecordList = nullptr;
        CheckMenuItem(menu, 129, MF_BYCOMMAND | MF_UNCHECKED);
        return;
    }
    GetListData();
    // ListInfo is made once and kept when the list closes, as is ListData; the list window gets
    // plain pointers to both, so they must outlive it.
    if (!ListInfo)
        ListInfo = std::make_unique<TListWindowInfo>(Data.Head.RecordList);
    const int rowHeight = ListInfo->RowHeight;
    // Rounds 200 pixels down to whole rows and adds the caption: rows of 16 pixels give 12 rows,
    // 192 pixels. The max avoids a division by zero.
    const int height = 200 / std::max(1, rowHeight) * rowHeight + GetSystemMetrics(SM_CYCAPTION);
    RecordList = new TListWindow(this, TRect(0, 0, 250, height), TListWindow::ControlId, ListData.get(), ListInfo.get());
    // The frame styles must be set before Create, which makes the window with them.
    RecordList->Attr.Style |= WS_CAPTION | WS_THICKFRAME | WS_CLIPSIBLINGS;
    RecordList->Create();
    RecordList->SetCaption(LoadResString(SRecordListCaption).c_str());
    BringWindowToTop(RecordList->GetHandle());
    CheckMenuItem(menu, 129, MF_BYCOMMAND | MF_CHECKED);
    FollowInLists(false);
}

// Makes the list data on first use and returns the same object from then on.
TKLXListWindowData& TKartolixSetView::GetListData()
{
    if (!ListData)
        ListData = std::make_unique<TKLXListWindowData>(Data, this);
    return *ListData;
}

// Brings the floating list and the search dialog's list, where they exist, to the current record.
// With recount their layout is worked out anew as well, which is needed after a change of columns.
// A list already on the record is not touched again.
void TKartolixSetView::FollowInLists(bool recount)
{
    for (TListWindow* window : {RecordList, SearchDialog ? SearchDialog->GetList() : nullptr}) {
        TListWindowManager* list = window ? window->GetManager() : nullptr;
        if (!list)
            continue;
        if (recount) {
            list->UpdateLayout();
            InvalidateRect(window->GetHandle(), nullptr, TRUE);
        }
        if (list->Current != CurrentRecord)
            list->SetCurrentRecord(CurrentRecord, false);
    }
}

// The pick names a row of the list as it was before the edited record was
// stored; storing can move that record, and the rows between shift by one.
// A move the view refuses (an edited record it cannot store) puts the
// list's cursor back on the record shown.
void TKartolixSetView::GoToRecordFromList(std::int32_t record)
{
    // The old position is needed to correct the pick. If the edited record moves from 2 to 6, the
    // rows 3 to 6 each move up by one, and the row picked as 5 is now 4.
    const std::int32_t before = CurrentRecord;
    if (SaveRecord(CurrentRecord))
        GoToRecord(PickAfterStore(record, before, CurrentRecord), true, false);
    FollowInLists(false);
}

// ---- settings dialogs

void TKartolixSetView::CmGeneralOptions()
{
    if (TAllgemOptDialog(this, Data).Execute() == IDOK)
        MarkModified();
}

void TKartolixSetView::CmMemoryOptions()
{
    if (TMemOptionDialog(this, Data).Execute() == IDOK)
        MarkModified();
}

void TKartolixSetView::CmSortOrder()
{
    // The dialog may rebuild the index from the stored records, so the edits have to be stored
    // before it opens.
    SaveRecord(CurrentRecord);
    // Named, unlike the other settings dialogs, because it is asked after Execute whether the
    // rebuild failed.
    TRecordSortDialog dialog(this, Data);
    if (dialog.Execute() != IDOK)
        return;
    MarkModified();
    if (dialog.ReorganizeFailed())
        ReorganizeFailed();
    else
        GoToRecord(CurrentRecord, true, false);
}

void TKartolixSetView::CmTabOrder()
{
    if (FieldViews && TTabsDialog(this, *FieldViews).Execute() == IDOK)
        MarkModified();
}

// ---- the calculation statements and the record list's columns

void TKartolixSetView::CmCalcEdit()
{
    SaveRecord(CurrentRecord);
    RunCalcDefinitions(this, Data, TKLXFileDataManager::CalcList, CurrentRecord);
    GoToRecord(CurrentRecord, true, false);
}

void TKartolixSetView::CmListViewFields()
{
    if (!RunListViewFields(this, Data))
        return;
    MarkModified();
    // The columns have changed, so the lists need a new layout and not just a new cursor position.
    FollowInLists(true);
}

void TKartolixSetView::CeFieldsInUse(TCommandEnabler& ce)
{
    // Brings UsedFieldCount up to date; the test below would otherwise go by an older count.
    Data.CollectUsedFields();
    ce.Enable(CanEditRecords() && Data.UsedFieldCount > 0);
}

// ---- picture and screen printing

void TKartolixSetView::CmPrintImage()
{
    const int field = FocusedUsedField();
    if (field < 0 || !FieldViews)
        return;
    const TDib* picture = Data.Values[field].Picture.get();
    // Prints nothing if the field holds no picture or one that is not usable; the menu command is
    // enabled by the field's type alone.
    if (picture && picture->IsOk())
        PrintPicture(this, PicturePageSetup(), *picture);
}

void TKartolixSetView::CePrintImage(TCommandEnabler& ce)
{
    const int field = FocusedUsedField();
    ce.Enable(CanEditRecords() && field >= 0 && FieldViews->GetFieldInfo(field).Type == FieldPicture);
}

// ---- the record print-out and the formatted Text-Dokument

void TKartolixSetView::CmPrintMask()
{
    // The printout gets the record by its number, so edits still in the field windows must be
    // stored before it starts.
    SaveRecord(CurrentRecord);
    if (FieldViews)
        PrintOneRecord(this, *FieldViews, CurrentRecord);
    GoToRecord(CurrentRecord, true, false);
}

void TKartolixSetView::CmPrintDocumentField()
{
    SaveRecord(CurrentRecord);
    if (FieldViews)
        FieldViews->PrintDocumentField(FocusedUsedField());
    GoToRecord(CurrentRecord, true, false);
}

void TKartolixSetView::CePrintDocumentField(TCommandEnabler& ce)
{
    const int field = FocusedUsedField();
    ce.Enable(CanEditRecords() && field >= 0 && FieldViews->GetFieldInfo(field).Type == FieldTextDocument);
}

void TKartolixSetView::CmPrintScreen()
{
    // The picture is taken before PrintPicture starts, so windows that printing opens do not get
    // into it.
    const TDib snapshot = SnapshotClientArea(GetHandle());
    if (snapshot.IsOk())
        PrintPicture(this, ScreenPageSetup(), snapshot);
}

void TKartolixSetView::CmEditReplace()
{
    if (FieldViews)
        OpenReplaceDialog(*FieldViews);
}

// ---- the search dialog and its selection modes

void TKartolixSetView::CmEditFind()
{
    if (FieldViews)
        RunSearchDialog(this, *FieldViews, TSearchDialog::SearchMode);
}

// Hides the dialog without destroying it, so the same dialog can be shown again later.
void TKartolixSetView::ShowSearchDialog(bool show)
{
    if (SearchDialog)
        ShowWindow(SearchDialog->GetHandle(), show ? SW_SHOW : SW_HIDE);
}

void TKartolixSetView::CeSearchDialogHide(TCommandEnabler& ce)
{
    // Hide and show are never offered together: the visible dialog allows only hiding, the hidden
    // one only showing, and without a dialog both are off.
    ce.Enable(CanEditRecords() && SearchDialog && IsWindowVisible(SearchDialog->GetHandle()));
}

void TKartolixSetView::CeSearchDialogShow(TCommandEnabler& ce)
{
    ce.Enable(CanEditRecords() && SearchDialog && !IsWindowVisible(SearchDialog->GetHandle()));
}

void TKartolixSetView::CmExport()
{
    if (FieldViews)
        RunSearchDialog(this, *FieldViews, TSearchDialog::ExportMode);
}

void TKartolixSetView::CeExport(TCommandEnabler& ce)
{
    ce.Enable(CanEditRecords() && CanSaveAs());
}

// Find, export and print share one dialog with different modes. Printing alone stores the record
// here first, and does not start if the record is refused.
void TKartolixSetView::CmFilePrint()
{
    if (!FieldViews || !SaveRecord(CurrentRecord))
        return;
    RunSearchDialog(this, *FieldViews, TSearchDialog::PrintMode);
    GoToRecord(CurrentRecord, true, false);
}

void TKartolixSetView::CeFilePrint(TCommandEnabler& ce)
{
    // Print is offered only while SearchActions has a Print action set.
    ce.Enable(CanEditRecords() && SearchActions().Print);
}
