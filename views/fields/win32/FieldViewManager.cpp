/*
 * Keeps a fixed set of field slots on a record view: each slot pairs an edit window with a layout
 * entry in the data manager and with fonts and a background brush built from that entry.
 * Construction creates the windows and sets them up from their layouts; later, values move between
 * windows and record by running one view operation over the slots. Adding, duplicating, deleting
 * and shifting fields change the layout entries and windows together, using a shared mask extent
 * that is recalculated before a position is derived from it. Layout rectangles are in mask
 * coordinates, and OriginX and OriginY are added whenever a window is moved or a title is drawn.
 */
#include "views/fields/FieldViewManager.h"
#include "app/ProgramObjects.h"
#include "framework/DC.h"
#include "highedit/control/HighEdit.h"
#include "storage/datafile/FieldData.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"
#include "views/fields/ExchangeSeam.h"
#include "views/fields/FieldView.h"
#include "views/fields/WordProcessorChild.h"

#include <cstdio>

// The loops below run to FieldSlotCount and index both the slot arrays here and the layout table
// of the data manager, so the two counts have to agree.
static_assert(FieldSlotCount == KLXFieldCount);

namespace {

constexpr std::uint16_t StrNoFreeField = 5001, StrDeleteField = 5002, StrResort = 2740, StrFieldNumber = 2741,
                        StrTitle = 2742, StrType = 2743, StrFirstTypeName = 2000;
constexpr int NewFieldWidth = 300, NewFieldLeft = 50, FirstFieldGap = 50;

// Turns the layout switch off for the object's lifetime.
class TLayoutSwitchOff {
public:
    // LayoutUpdateSwitch is a shared flag, not a counter: the destructor sets it to 1 whatever it
    // was before. An inner scope would therefore switch it on again while an outer one still runs.
    TLayoutSwitchOff() { LayoutUpdateSwitch = 0; }
    ~TLayoutSwitchOff() { LayoutUpdateSwitch = 1; }
    TLayoutSwitchOff(const TLayoutSwitchOff&) = delete;
    TLayoutSwitchOff& operator=(const TLayoutSwitchOff&) = delete;
};

// Also rejects -1, the value FindFreeSlot returns when no slot is free.
bool InRange(int n)
{
    return n >= 0 && n < FieldSlotCount;
}

} // namespace

TKLXFieldViewManager::TKLXFieldViewManager(TWindow* recordView, TKLXFileDataManager* dataManager,
                                           TKLXRecordStore* store)
    : RecordView(recordView), DataManager(dataManager), Store(store)
{
    // The slot is filled before SetupField, which looks its view up by number. If the record view
    // has no window yet, the views are made without windows and SetupField returns at once. A
    // failed Create sets Status to 0 and ends the loop, so later slots get no view; this is why
    // other methods test for null.
    for (int n = 0; n < FieldSlotCount; ++n) {
        auto* view = new TKLXFieldView(recordView, n, this);
        if (recordView->GetHandle() && !view->Create()) {
            delete view;
            Status = 0;
            break;
        }
        FieldViews[n] = view;
        SetupField(n);
    }
}

TKLXFieldViewManager::~TKLXFieldViewManager()
{
    // Views whose windows still stand (a record view that outlives us) go now.
    for (TKLXFieldView*& view : FieldViews) {
        // The pointer is only compared with the current children, not dereferenced, so a view that
        // has already gone does no harm. The break after the delete matters, because the child
        // list must not be walked further once a child has been destroyed. RecordView itself must
        // still exist here.
        for (TWindow* child : RecordView->GetChildren())
            if (child == view) {
                delete view;
                break;
            }
        view = nullptr;
    }
}

TKLXFieldView* TKLXFieldViewManager::GetFieldView(int n) const
{
    return InRange(n) ? FieldViews[n] : nullptr;
}

// There is no range check, so callers must pass 0 to FieldSlotCount - 1. The result is a reference
// into the document header even though the method is const; writing to it changes the stored
// layout.
KLXFieldInfoStruct& TKLXFieldViewManager::GetFieldInfo(int n) const
{
    return DataManager->Head.Layouts[std::size_t(n)];
}

void TKLXFieldViewManager::CollectUsedFields()
{
    DataManager->CollectUsedFields();
}

void TKLXFieldViewManager::SetDocumentModified()
{
    if (KLXDocumentOwner* owner = DataManager->Owner())
        owner->SetDirty(true);
}

// Measured with the slot's own font if there is one, otherwise with the default font of the screen
// device context. A text height of 16 with external leading of 1 gives 17.
int TKLXFieldViewManager::LineHeight(int n) const
{
    TClientDC screen(nullptr);
    if (InRange(n) && FieldFonts[n])
        screen.SelectObject(*FieldFonts[n]);
    TEXTMETRICA metrics{};
    screen.GetTextMetrics(metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

// ---- set-up

void TKLXFieldViewManager::SetupFieldFont(int n)
{
    TKLXFieldView* view = GetFieldView(n);
    const KLXFieldInfoStruct& layout = GetFieldInfo(n);
    // Assigning a new font destroys the previous one, while an edit control keeps only the handle
    // it was given. The new handle is therefore sent to the window below on every rebuild.
    FieldFonts[n] = std::make_unique<TFont>(layout.FieldFont.LogFont);
    FieldBrushes[n] = std::make_unique<TBrush>(layout.BackColor);
    TitleFonts[n] = std::make_unique<TFont>(layout.TitleFont.LogFont);
    if (view && view->GetHandle())
        view->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(FieldFonts[n]->GetHandle()), TRUE);
}

void TKLXFieldViewManager::SetupField(int n)
{
    TKLXFieldView* view = GetFieldView(n);
    if (!view || !view->GetHandle())
        return;
    // Stays in force until the method returns, covering the scroll bar, size and visibility
    // changes made below.
    TLayoutSwitchOff layoutSwitch;
    // Has to run before LineHeight, which measures with the font created here.
    SetupFieldFont(n);
    KLXFieldInfoStruct& layout = GetFieldInfo(n);
    int w = layout.WindowRect.Width(), h = layout.WindowRect.Height();
    // Saved because both flags are zeroed below. Types that do not put them back, such as number,
    // date and picture, end up with no scroll bars in the layout.
    const std::uint16_t hscroll = layout.HScroll, vscroll = layout.VScroll;
    const HWND handle = view->GetHandle();
    ShowScrollBar(handle, SB_BOTH, FALSE);
    layout.HScroll = layout.VScroll = 0;
    // The general limit of 32767 characters comes first, and the number and date cases narrow it
    // to 64 and 10. A field that changes from date to text thus loses the short limit.
    view->LimitText(0x7FFF);
    // An editor left from an earlier set-up is dropped first; the text document case creates a new
    // one if it is still needed.
    view->RemoveWordProcessorChild();
    const int line = LineHeight(n);
    const int oneLine = std::max(1, line + 2 * FieldTextMargin);
    // With horizontal false, as for lists, the horizontal flag stays 0 even if it was set before,
    // and only the vertical one is kept.
    auto restoreScrollBars = [&](bool horizontal) {
        if (horizontal && hscroll)
            ShowScrollBar(handle, SB_HORZ, TRUE);
        if (vscroll)
            ShowScrollBar(handle, SB_VERT, TRUE);
        layout.HScroll = horizontal ? hscroll : 0;
        layout.VScroll = vscroll;
    };
    switch (layout.Type) {
    case FieldLogical:
        w = view->CheckBitmapSize().cx, h = view->CheckBitmapSize().cy;
        break;
    case FieldNumber:
    case FieldDate:
        view->LimitText(layout.Type == FieldDate ? 10 : 64);
        h = oneLine;
        break;
    case FieldPicture:
        if (const TSize size = view->FixedSize(); size.cx > 0)
            w = size.cx, h = size.cy;
        break;
    case FieldList:
        view->SetReadOnly(true);
        restoreScrollBars(false);
        h = oneLine;
        view->ReadListFile(layout.FileName.c_str());
        break;
    case FieldText:
    case FieldTextDocument:
        view->SetReadOnly(layout.Type == FieldTextDocument);
        if (layout.Type == FieldTextDocument && layout.Has(FieldFlag::RtfFormat)) {
            // The flags are put back before the child is constructed, since it receives this
            // layout.
            layout.HScroll = hscroll, layout.VScroll = vscroll;
            auto* child = new THighEditChildWindow(view, layout);
            view->SetWordProcessorChild(child);
            if (child->Create()) {
                // A child created during mask editing starts hidden, matching what ToggleEditMode
                // does to existing ones.
                if (EditMode)
                    ShowWindow(child->GetHandle(), SW_HIDE);
                child->SendMessage(HEM_SETREDRAW, 1);
                LoadHighEditDocument(DataManager->Values[std::size_t(n)].Name, layout, child);
            } else {
                // Without an editor window the field falls back to the view itself, which is
                // already read-only.
                view->RemoveWordProcessorChild();
            }
        } else {
            // The stored height is replaced by one derived from LineCount: a line height of 16 and
            // 3 lines give 48, plus twice the text margin, plus the height of a horizontal scroll
            // bar if the layout asks for one.
            h = std::max(1, line * layout.LineCount + 2 * FieldTextMargin) +
                (hscroll ? GetSystemMetrics(SM_CYHSCROLL) : 0);
            restoreScrollBars(true);
        }
        break;
    default:
        break;
    }
    // The top left corner stays fixed and only the right and bottom edges follow the new size, so
    // the layout agrees with the window moved below.
    layout.WindowRect.right = layout.WindowRect.left + w;
    layout.WindowRect.bottom = layout.WindowRect.top + h;
    MoveWindow(handle, OriginX + layout.WindowRect.left, OriginY + layout.WindowRect.top, w, h, TRUE);
    ShowWindow(handle, layout.IsUsed() ? SW_SHOWNA : SW_HIDE);
    // Comes last because the editor is fitted to a view that must already have its final size.
    view->FitWordProcessorChild();
}

// ---- values

void TKLXFieldViewManager::ForEachView(void (TKLXFieldView::*operation)())
{
    for (TKLXFieldView* view : FieldViews)
        if (view)
            (view->*operation)();
}

void TKLXFieldViewManager::ShowValues()
{
    // Cleared together with the display of fresh values, so IsModified starts again from the
    // views.
    Modified = 0;
    ForEachView(&TKLXFieldView::ShowValue);
}

void TKLXFieldViewManager::StoreValues()
{
    ForEachView(&TKLXFieldView::StoreValue);
}

void TKLXFieldViewManager::ClearValues()
{
    ForEachView(&TKLXFieldView::Clear);
}

void TKLXFieldViewManager::ClearModifiedMarks()
{
    Modified = 0;
    ForEachView(&TKLXFieldView::ClearModified);
}

bool TKLXFieldViewManager::IsModified()
{
    // The flag is sticky: once an edited field is found, the views are not asked again until
    // ShowValues or ClearModifiedMarks resets it. A positive answer also marks the document dirty,
    // so this query has a side effect.
    if (!Modified)
        for (int n = 0; n < FieldSlotCount && !Modified; ++n)
            if (FieldViews[n] && GetFieldInfo(n).IsUsed() && FieldViews[n]->IsEdited())
                Modified = 1;
    if (Modified)
        SetDocumentModified();
    return Modified != 0;
}

// ---- mask edit mode

bool TKLXFieldViewManager::ToggleEditMode()
{
    EditMode = !EditMode;
    KLXDocumentOwner* owner = DataManager->Owner();
    for (TKLXFieldView* view : FieldViews) {
        if (!view || !view->GetHandle())
            continue;
        // The view's mark, the control's own modify flag and the document's dirty state are saved
        // here and written back after the style change, so that switching modes does not count as
        // an edit.
        const bool viewModified = view->IsModified();
        const LRESULT editModified = view->SendMessage(EM_GETMODIFY);
        const bool documentDirty = owner && owner->IsDirty();
        view->SetEditMode(EditMode);
        // The views stay enabled: a disabled window gets no mouse input, and
        // the views swallow their input themselves in edit mode.
        const HWND handle = view->GetHandle();
        LONG style = GetWindowLongA(handle, GWL_STYLE);
        style = EditMode ? (style | WS_THICKFRAME) : (style & ~WS_THICKFRAME);
        SetWindowLongA(handle, GWL_STYLE, style);
        // Windows caches frame data, so a changed border style takes effect only after a call with
        // SWP_FRAMECHANGED.
        SetWindowPos(handle, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        InvalidateRect(handle, nullptr, TRUE);
        view->SetModified(viewModified);
        view->SendMessage(EM_SETMODIFY, editModified);
        if (owner)
            owner->SetDirty(documentDirty);
        if (THighEditChildWindow* child = view->GetWordProcessorChild(); child && child->GetHandle())
            ShowWindow(child->GetHandle(), EditMode ? SW_HIDE : SW_SHOW);
    }
    return EditMode != 0;
}

// ---- tab order

void TKLXFieldViewManager::BuildTabOrder()
{
    TabOrder.Build(DataManager->Head.Header.TabOrder);
}

int TKLXFieldViewManager::FindTabIndex(int n) const
{
    return TabOrder.FindTabIndex(n);
}

// Slots without a view are rejected here, which the focus methods rely on when they dereference
// the view of the slot they found.
bool TKLXFieldViewManager::CanStop(int slot) const
{
    const KLXFieldInfoStruct& layout = GetFieldInfo(slot);
    return FieldViews[slot] && layout.IsUsed() && layout.TabStop;
}

void TKLXFieldViewManager::FocusNextField(int n)
{
    if (!InRange(n))
        return;
    // Rebuilt on every move, so a tab order changed in the header takes effect at once.
    BuildTabOrder();
    const int next = TabOrder.Next(n, [this](int slot) { return CanStop(slot); });
    if (next >= 0)
        SetFocus(FieldViews[next]->GetHandle());
}

void TKLXFieldViewManager::FocusPreviousField(int n)
{
    if (!InRange(n))
        return;
    BuildTabOrder();
    const int previous = TabOrder.Previous(n, [this](int slot) { return CanStop(slot); });
    if (previous >= 0)
        SetFocus(FieldViews[previous]->GetHandle());
}

// ---- fields

void TKLXFieldViewManager::CalcMaskExtent()
{
    // Starts from empty every time, so the extent can shrink after a field is deleted. Titles
    // count as well, since they may reach beyond their fields.
    MaskExtent = EmptyMaskExtent;
    TClientDC screen(nullptr);
    for (int n = 0; n < FieldSlotCount; ++n) {
        const KLXFieldInfoStruct& layout = GetFieldInfo(n);
        if (!layout.IsUsed())
            continue;
        GrowExtent(MaskExtent, layout.WindowRect);
        if (layout.ShowTitle) {
            TRect title;
            GetTitleRect(n, screen, title);
            GrowExtent(MaskExtent, title);
        }
    }
    screen.RestoreObjects();
}

void TKLXFieldViewManager::PlaceNewField(int slot, const TRect& screenRect)
{
    TKLXFieldView* view = FieldViews[slot];
    const HWND handle = view->GetHandle();
    MoveWindow(handle, screenRect.left, screenRect.top, screenRect.Width(), screenRect.Height(), TRUE);
    ShowWindow(handle, SW_SHOW);
    // Marked as used before the properties are edited, so the next CalcMaskExtent includes this
    // field and FindFreeSlot passes over it.
    GetFieldInfo(slot).InUse = 1;
    SetFocus(handle);
    view->UpdateLayoutInfo();
    view->EditProperties();
}

void TKLXFieldViewManager::AddFields(int& count, bool single, int start)
{
    // The caller's variable is clamped too, as count is a reference. With single set, one field is
    // placed in slot start; otherwise slots 0 to count - 1 are placed.
    count = std::min(count, FieldSlotCount);
    const int height = NewFieldHeight(LineHeight(0));
    MaskExtent = EmptyMaskExtent;
    for (int i = 0; i < (single ? 1 : count); ++i) {
        const int slot = single ? start + i : i;
        if (!GetFieldView(slot))
            continue;
        // Recalculated for each field so that it goes below the one just placed. Only the first
        // field of a batch gets the extra gap of 50.
        CalcMaskExtent();
        const int gap = (i == 0 && !single) ? FirstFieldGap : 0;
        const int top = NewFieldTop(MaskExtent.bottom, gap, height, OriginY);
        KLXFieldInfoStruct& layout = GetFieldInfo(slot);
        ShowScrollBar(FieldViews[slot]->GetHandle(), SB_BOTH, FALSE);
        layout.HScroll = layout.VScroll = 0;
        PlaceNewField(slot, TRect(OriginX + NewFieldLeft, top, OriginX + NewFieldLeft + NewFieldWidth, top + height));
    }
    // The new titles.
    InvalidateRect(RecordView->GetHandle(), nullptr, TRUE);
    SetDocumentModified();
}

int TKLXFieldViewManager::FindFreeSlot() const
{
    for (int n = 0; n < FieldSlotCount; ++n)
        if (!GetFieldInfo(n).IsUsed())
            return n;
    return -1;
}

bool TKLXFieldViewManager::InsertField()
{
    const int slot = FindFreeSlot();
    if (slot < 0) {
        TheHost().ShowMessage(LoadResString(StrNoFreeField).c_str(), AppName, MsgBox::IconInformation);
        return false;
    }
    int one = 1;
    AddFields(one, true, slot);
    return true;
}

void TKLXFieldViewManager::DuplicateField(int n)
{
    if (!InRange(n))
        return;
    const int slot = FindFreeSlot();
    if (slot < 0) {
        TheHost().ShowMessage(LoadResString(StrNoFreeField).c_str(), AppName, MsgBox::IconInformation);
        return;
    }
    CalcMaskExtent();
    const TRect& source = GetFieldInfo(n).WindowRect;
    // The copy keeps its horizontal position and size and starts at the bottom of the mask. A
    // source from 20 to 45 in a mask ending at 200 gives a copy from 200 to 225.
    const TRect rect(source.left, MaskExtent.bottom, source.right, MaskExtent.bottom + source.Height());
    KLXFieldInfoStruct& copy = GetFieldInfo(slot);
    copy = GetFieldInfo(n);
    copy.WindowRect = rect;
    PlaceNewField(slot, TRect(OriginX + rect.left, OriginY + rect.top, OriginX + rect.right, OriginY + rect.bottom));
    InvalidateRect(RecordView->GetHandle(), nullptr, TRUE);
    SetDocumentModified();
}

// Asks before a type change or deletion of a sort key field of a document
// with records; on OK the record is stored first. False when cancelled.
bool TKLXFieldViewManager::MaybeReorganize(int n)
{
    // Only asks and saves; despite the name, rebuilding the index is left to the caller. Fields
    // outside the sort order, and documents without records, pass without a question.
    if (!IsSortKeyField(DataManager->Head.Header.SortOrder, std::int16_t(n)) || DataManager->RecordCount() == 0)
        return true;
    if (TheHost().ShowMessage(LoadResString(StrResort).c_str(), AppName, MsgBox::IconInformation | MsgBox::OkCancel) !=
        MsgBox::IdOk)
        return false;
    if (Store)
        Store->SaveRecord();
    return true;
}

void TKLXFieldViewManager::DeleteField(int n)
{
    if (!InRange(n) || !GetFieldInfo(n).IsUsed())
        return;
    KLXFieldInfoStruct& layout = GetFieldInfo(n);
    char question[400];
    // The user sees slot numbers starting at 1, so slot 0 is shown as 1. A title too long for the
    // buffer is cut off.
    std::snprintf(question, sizeof question, LoadResString(StrDeleteField).c_str(), n + 1, layout.Title);
    if (TheHost().ShowMessage(question, AppName, MsgBox::IconQuestion | MsgBox::YesNo) != MsgBox::IdYes)
        return;
    // Decided before MaybeReorganize, because saving the record there can change the data, and
    // before the layout is reset.
    const bool resort =
        IsSortKeyField(DataManager->Head.Header.SortOrder, std::int16_t(n)) && DataManager->RecordCount() > 0;
    if (!MaybeReorganize(n))
        return;
    // The window is emptied only after any save, so the stored record does not lose the field's
    // text early. The view object stays in its slot, hidden, ready for a later insertion.
    if (TKLXFieldView* view = FieldViews[n]) {
        view->Clear();
        ShowWindow(view->GetHandle(), SW_HIDE);
        view->RemoveWordProcessorChild();
    }
    // The field is emptied in every record before the index is rebuilt, so
    // the new order follows the values that remain.
    DataManager->ClearFieldInAllRecords(n);
    if (resort)
        DataManager->Reorganize();
    layout = KLXFieldInfoStruct();
    DataManager->Values[std::size_t(n)].Clear();
    // Fonts and brush still reflect the deleted field and are rebuilt from the reset layout.
    SetupFieldFont(n);
    InvalidateRect(RecordView->GetHandle(), nullptr, TRUE);
    SetDocumentModified();
}

void TKLXFieldViewManager::ShiftMask(int dx, int dy)
{
    CalcMaskExtent();
    // One clamped shift applies to every field, so their relative positions are kept.
    const TPoint shift = ClampMaskShift(MaskExtent, TPoint(dx, dy));
    for (int n = 0; n < FieldSlotCount; ++n) {
        const KLXFieldInfoStruct& layout = GetFieldInfo(n);
        if (!FieldViews[n] || !layout.IsUsed())
            continue;
        const TRect& r = layout.WindowRect;
        MoveWindow(FieldViews[n]->GetHandle(), OriginX + r.left + shift.x, OriginY + r.top + shift.y, r.Width(),
                   r.Height(), TRUE);
    }
    ForEachView(&TKLXFieldView::UpdateLayoutInfo);
}

// ---- titles, descriptions, colours

void TKLXFieldViewManager::GetTitleRect(int n, TDC& dc, TRect& rect)
{
    const KLXFieldInfoStruct& layout = GetFieldInfo(n);
    // SetupField creates no fonts for a view without a window, so the title font may be missing
    // and is made on demand.
    if (!TitleFonts[n])
        TitleFonts[n] = std::make_unique<TFont>(layout.TitleFont.LogFont);
    // The font stays selected on return. PaintTitles draws with it, and callers must call
    // RestoreObjects when they are done.
    dc.SelectObject(*TitleFonts[n]);
    rect = PlaceTitle(layout, dc.GetTextExtent(layout.Title));
}

void TKLXFieldViewManager::PaintTitles(TDC& dc)
{
    const int mode = dc.SetBkMode(TRANSPARENT);
    for (int n = 0; n < FieldSlotCount; ++n) {
        const KLXFieldInfoStruct& layout = GetFieldInfo(n);
        if (!layout.IsUsed() || !layout.ShowTitle)
            continue;
        TRect title;
        GetTitleRect(n, dc, title);
        dc.SetTextColor(layout.TitleFont.Color);
        dc.SetBkColor(layout.BackColor);
        dc.TextOut(TPoint(OriginX + title.left, OriginY + title.top), layout.Title);
    }
    dc.RestoreObjects();
    dc.SetBkMode(mode);
}

bool TKLXFieldViewManager::GetFieldDescription(int n, string& out) const
{
    if (!InRange(n))
        return false;
    const KLXFieldInfoStruct& layout = GetFieldInfo(n);
    const TRect& r = layout.ClientRect;
    string typeName;
    // Type names are consecutive string resources starting at 2000, so a layout with type 3 uses
    // string 2003.
    LoadResString(typeName, std::uint16_t(StrFirstTypeName + layout.Type));
    char geometry[80];
    std::snprintf(geometry, sizeof geometry, ", x: %d, y: %d, cx: %d, cy: %d", r.left, r.top, r.Width(), r.Height());
    out = LoadResString(StrFieldNumber) + std::to_string(n + 1).c_str() + LoadResString(StrTitle) + layout.Title +
          LoadResString(StrType) + typeName + geometry;
    return true;
}

bool TKLXFieldViewManager::GetFieldColors(HWND window, HDC dc, UINT ctlType, HBRUSH& brush) const
{
    for (int n = 0; n < FieldSlotCount; ++n) {
        if (!FieldViews[n] || FieldViews[n]->GetHandle() != window)
            continue;
        const KLXFieldInfoStruct& layout = GetFieldInfo(n);
        // Without a brush the caller's value is left as it was, yet the result is still true
        // because the window was recognised.
        if (FieldBrushes[n])
            brush = FieldBrushes[n]->GetHandle();
        // Read-only fields (Liste, Text-Dokument) ask as static controls.
        if (ctlType == CTLCOLOR_EDIT || ctlType == CTLCOLOR_STATIC) {
            SetBkColor(dc, layout.BackColor);
            SetTextColor(dc, layout.FieldFont.Color);
        }
        return true;
    }
    return false;
}

void TKLXFieldViewManager::PrintDocumentField(int n)
{
    TKLXFieldView* view = GetFieldView(n);
    THighEditChildWindow* child = view ? view->GetWordProcessorChild() : nullptr;
    // Does nothing, and reports nothing, unless the field has a live editor window and the printer
    // is ready.
    if (child && child->GetHandle() && TheExchangeSeam().PrinterReady())
        child->SendMessage(HEM_PRINT, 7, 0);
}
