/*
 * Runs the edit control of one mask field: it carries the value between the data manager and the
 * window, and treats keys, mouse and painting by field type and mask edit mode. WindowProc
 * receives the messages and hands them to the edit control only where the type and mode allow.
 * ShowValue clears the edit marks, the handlers set them again, and StoreValue writes the window's
 * content back into the value. Moves and sizes reach the layout through UpdateLayoutInfo, which
 * needs an up-to-date mask origin.
 */
#include "views/fields/FieldView.h"
#include "app/CommonDialogs.h"
#include "app/ProgramObjects.h"
#include "framework/DC.h"
#include "highedit/control/HighEdit.h"
#include "storage/datafile/FieldData.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/FileLookup.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"
#include "views/fields/ExchangeSeam.h"
#include "views/fields/FieldViewManager.h"
#include "views/fields/WordProcessorChild.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

std::uint16_t LayoutUpdateSwitch = 1;

namespace {

constexpr UINT CmEditCutId = 24322, CmEditCopyId = 24323, CmEditPasteId = 24324, CmEditClearId = 24326;
constexpr std::uint16_t StrDocumentFilter = 2685, StrTextFilter = 2686, StrNewListEntry = 2737,
                        StrEntryExists = 2738, StrCannotOpen = 2715;
constexpr unsigned ListEntryBufferSize = 256;

TFieldPropertiesDialog PropertiesDialog = nullptr;

bool ShiftDown()
{
    // The high bit of the key state tells that the key is down, which makes the value negative.
    return GetKeyState(VK_SHIFT) < 0;
}

} // namespace

void SetFieldPropertiesDialog(TFieldPropertiesDialog dialog)
{
    PropertiesDialog = dialog;
}

KX_DEFINE_RESPONSE_TABLE(TKLXFieldView, TEdit,
    KX_COMMAND_ENABLE(CmEditCutId, CeEditCopy),
    KX_COMMAND_ENABLE(CmEditCopyId, CeEditCopy),
    KX_COMMAND_ENABLE(CmEditPasteId, CeEditPaste),
    KX_COMMAND_ENABLE(CmEditClearId, CeEditClear),
    KX_COMMAND(CmEditCopyId, CmEditCopy),
    KX_COMMAND(CmEditCutId, CmEditCut),
    KX_COMMAND(CmEditPasteId, CmEditPaste),
    KX_COMMAND(CmEditClearId, CmClear));

// FieldInfo and FieldData point into the manager's data: the view owns neither, and both must stay
// in place while it lives. The window id carries the slot, from which GetSlot gets it back.
TKLXFieldView::TKLXFieldView(TWindow* parent, int slot, TKLXFieldViewManager* manager, TModule* module)
    : TEdit(parent, FieldViewIdBase + slot, 0x7FFF + 1),
      FieldInfo(&manager->GetFieldInfo(slot)),
      FieldData(&manager->GetDataManager()->Values[std::size_t(slot)]),
      Manager(manager)
{
    const TRect& r = FieldInfo->WindowRect;
    // Hidden until set up. Lines never wrap: a Liste's lines are its entries.
    Attr.Style = (Attr.Style & ~(WS_VISIBLE | WS_TABSTOP)) | ES_MULTILINE | ES_AUTOVSCROLL | WS_CLIPSIBLINGS;
    Attr.X = r.left, Attr.Y = r.top, Attr.W = r.Width(), Attr.H = r.Height();
}

TKLXFieldView::~TKLXFieldView()
{
    ClosePictureDrawing();
}

void TKLXFieldView::SetupWindow()
{
    TEdit::SetupWindow();
    LimitText(0x7FFF);
    // The size of the "on" bitmap serves as the fixed size of a Logisch field. If it cannot be
    // loaded the size stays 0,0, which CorrectFieldRect takes as no fixed size.
    TBitmap check(GetModule()->GetInstance(), LogicalOnBitmap);
    if (check.IsValid())
        CheckWidth = std::int16_t(check.Width()), CheckHeight = std::int16_t(check.Height());
}

bool TKLXFieldView::IsType(std::uint16_t type) const
{
    return FieldInfo->Type == type;
}

bool TKLXFieldView::TakesCaret() const
{
    // These types leave clicks and focus to the edit control outside mask edit mode; the others
    // get the focus without a caret.
    return IsType(FieldText) || IsType(FieldNumber) || IsType(FieldDate);
}

bool TKLXFieldView::IsLineField() const
{
    // In such a field Return goes to the next field instead of breaking the line.
    return FieldInfo->LineCount < 2 && FieldInfo->VScroll == 0;
}

bool TKLXFieldView::IsEdited() const
{
    // The control's flag covers typing; changes made by this class itself are kept in Modified.
    return Modified || SendMessage(EM_GETMODIFY) != 0;
}

void TKLXFieldView::ClearModified()
{
    Modified = 0;
    SendMessage(EM_SETMODIFY, 0);
}

LRESULT TKLXFieldView::Default(UINT msg, WPARAM wp, LPARAM lp)
{
    return DefaultProcessing(msg, wp, lp);
}

// ---- values

void TKLXFieldView::ShowValue()
{
    // Cleared first, so that going to another record does not count as an edit.
    ClearModified();
    switch (FieldInfo->Type) {
    case FieldPicture:
        ResizeToPicture();
        InvalidateRect(GetHandle(), nullptr, TRUE);
        break;
    case FieldList: {
        string value;
        TruncateAtCR(FieldData->Text.c_str(), value);
        // A value that the list lacks is appended to its list file, so showing a record can write
        // to that file. A null value takes entry 0 instead, if there is one.
        if (Entries.Find(value) < 0) {
            if (!value.is_null())
                AppendListEntry(value, FieldInfo->FileName.c_str());
            else
                GetEntry(0, nullptr);
        }
        ScrollToValue();
        break;
    }
    case FieldTextDocument:
        // A formatted document is shown by the child window, so the edit control's text is left
        // alone; a plain one falls through and is shown as text.
        if (FieldInfo->Has(FieldFlag::RtfFormat)) {
            if (WordProcessor) {
                WordProcessor->SendMessage(HEM_NEWDOCUMENT);
                // The name is passed by reference, and loading may change its drive in the value
                // itself.
                LoadHighEditDocument(FieldData->Name, *FieldInfo, WordProcessor);
            }
            break;
        }
        [[fallthrough]];
    default:
        SetText(FieldData->Text.c_str());
        break;
    }
}

void TKLXFieldView::StoreValue()
{
    // Must come before the text is read below, so that the normalised form is the one stored.
    NormalizeValue();
    if (IsType(FieldPicture))
        return;
    if (IsType(FieldList)) {
        const int i = FirstVisibleLine();
        // The choice is the line at the top of the window. The value is replaced only when it
        // differs and the list file exists; without the file the record keeps its old value.
        if (IsValidEntryIndex(i) && !(Entries.At(i) == FieldData->Text) && FileExists(FieldInfo->FileName.c_str())) {
            FieldData->Text = Entries.At(i);
            Modified = 1;
        }
        return;
    }
    FieldData->Text = GetText();
}

void TKLXFieldView::NormalizeValue()
{
    // Runs on leaving the field and again from StoreValue, which covers a record stored while the
    // focus is still in the field.
    if (!IsType(FieldNumber) && !IsType(FieldDate))
        return;
    string text = GetText();
    if (FieldData->Normalize(text, false, *FieldInfo)) {
        SetText(text.c_str());
        Modified = 1;
    }
}

void TKLXFieldView::Clear()
{
    FieldData->Clear();
    SetText("");
    // A picture is painted from the value and not from the window text, so the change has to be
    // made visible here.
    if (IsType(FieldPicture))
        InvalidateRect(GetHandle(), nullptr, TRUE);
}

// ---- layout

void TKLXFieldView::UpdateLayoutInfo()
{
    if (!LayoutUpdateSwitch || !GetHandle())
        return;
    RECT window, client;
    GetWindowRect(GetHandle(), &window);
    // Screen to parent client coordinates; the count 2 converts the rectangle as its two corner
    // points.
    MapWindowPoints(nullptr, GetParent()->GetHandle(), reinterpret_cast<POINT*>(&window), 2);
    GetClientRect(GetHandle(), &client);
    MapWindowPoints(GetHandle(), GetParent()->GetHandle(), reinterpret_cast<POINT*>(&client), 2);
    // The origin is taken from the marker window before anything is converted. With an old origin
    // the layout would be off by the distance the marker has moved since.
    if (TWindow* reference = Manager->GetReferenceWindow(); reference && reference->GetHandle()) {
        RECT marker;
        GetWindowRect(reference->GetHandle(), &marker);
        MapWindowPoints(nullptr, GetParent()->GetHandle(), reinterpret_cast<POINT*>(&marker), 1);
        Manager->SetMaskOrigin(marker.left, marker.top);
    }
    const TPoint origin = Manager->GetMaskOrigin();
    // A window at 150 in the parent with the origin at 100 is stored as 50.
    auto toMask = [&](const RECT& r) {
        return TRect(r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y);
    };
    FieldInfo->WindowRect = toMask(window);
    FieldInfo->ClientRect = toMask(client);
    // Uses the client rectangle stored just above, so the order of these assignments matters.
    FieldInfo->LineCount =
        LineCountFor(FieldInfo->ClientRect.Height(), Manager->LineHeight(GetSlot()), FieldTextMargin);
}

TSize TKLXFieldView::FixedSize() const
{
    if (IsType(FieldLogical))
        return CheckBitmapSize();
    // A fitted, absent or faulty picture leaves the field's size free.
    if (IsType(FieldPicture) && !FieldInfo->FitPicture && FieldData->Picture && FieldData->Picture->IsOk())
        return TSize(FieldData->Picture->Width(), FieldData->Picture->Height());
    return TSize();
}

void TKLXFieldView::EvSize(UINT type, int width, int height)
{
    UpdateLayoutInfo();
    if (EditMode)
        Manager->SetDocumentModified();
    FitWordProcessorChild();
}

void TKLXFieldView::EvMove()
{
    // A DC of the whole screen, used only to measure the title text.
    TClientDC screen(nullptr);
    TRect oldTitle, newTitle;
    // The old title place follows from the layout, so it must be taken before UpdateLayoutInfo
    // overwrites the layout.
    if (EditMode)
        Manager->GetTitleRect(GetSlot(), screen, oldTitle);
    UpdateLayoutInfo();
    if (LayoutUpdateSwitch) {
        TRect corrected = FieldInfo->WindowRect;
        if (CorrectFieldRect(corrected, FixedSize())) {
            // MoveWindow sends its messages at once, so EvMove runs again inside this call. That
            // inner pass stores the corrected rectangle and finds nothing more to correct, which
            // ends the recursion.
            const TPoint origin = Manager->GetMaskOrigin();
            MoveWindow(GetHandle(), origin.x + corrected.left, origin.y + corrected.top, corrected.Width(),
                       corrected.Height(), TRUE);
        }
    }
    if (EditMode) {
        Manager->GetTitleRect(GetSlot(), screen, newTitle);
        // GetTitleRect leaves the title font selected, and restoring it is the caller's part.
        screen.RestoreObjects();
        if (!(oldTitle == newTitle)) {
            const TPoint origin = Manager->GetMaskOrigin();
            // The titles are drawn by the parent: the old place has to be erased and the new one
            // painted, both in the parent's client coordinates.
            for (const TRect& r : {oldTitle, newTitle}) {
                RECT invalid{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
                InvalidateRect(GetParent()->GetHandle(), &invalid, TRUE);
            }
            Manager->SetDocumentModified();
        }
    }
    FitWordProcessorChild();
}

void TKLXFieldView::FitWordProcessorChild()
{
    if (!WordProcessor || !WordProcessor->GetHandle())
        return;
    const TRect& client = FieldInfo->ClientRect;
    RECT now;
    GetClientRect(WordProcessor->GetHandle(), &now);
    RECT window;
    GetWindowRect(WordProcessor->GetHandle(), &window);
    // Equal sizes are skipped to spare the child a repaint on every move of the field; a child
    // whose client area has no width yet is sized in any case.
    if (window.right - window.left != client.Width() || window.bottom - window.top != client.Height() ||
        now.right == 0)
        MoveWindow(WordProcessor->GetHandle(), 0, 0, client.Width(), client.Height(), TRUE);
}

void TKLXFieldView::RemoveWordProcessorChild()
{
    if (!WordProcessor)
        return;
    WordProcessor->ShutDownWindow();
    WordProcessor = nullptr;
}

// ---- focus and keys

void TKLXFieldView::ShowDescription()
{
    string description;
    if (Manager->GetFieldDescription(GetSlot(), description))
        TheHost().SetStatusText(description.c_str());
}

void TKLXFieldView::EvSetFocus(HWND previous)
{
    // The edit control makes its caret when it gets this message, so it is kept back where no text
    // may be typed. The manager is told of the focus in either case.
    if (TakesCaret() && !EditMode)
        Default(WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    Manager->MarkFocused(GetSlot());
    ShowDescription();
}

void TKLXFieldView::EvKillFocus(HWND next)
{
    // Normalised while leaving, so the user sees the final form of a number or date at once.
    NormalizeValue();
    Manager->MarkFocusLost(GetSlot());
    ShowDescription();
    Default(WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
}

int TKLXFieldView::FirstVisibleLine() const
{
    return int(SendMessage(EM_GETFIRSTVISIBLELINE));
}

int TKLXFieldView::LineCount() const
{
    return int(SendMessage(EM_GETLINECOUNT));
}

void TKLXFieldView::ScrollLines(int lines)
{
    if (lines)
        SendMessage(EM_LINESCROLL, 0, lines);
}

bool TKLXFieldView::ListKey(UINT key)
{
    const int first = FirstVisibleLine(), count = LineCount();
    int target;
    switch (key) {
    case VK_END: target = count; break;
    case VK_HOME: target = 0; break;
    // One line is one entry, so the page keys go a single entry back or on.
    case VK_PRIOR: target = first - 1; break;
    case VK_NEXT: target = first + 1; break;
    default: return false;
    }
    target = std::max(target, 0);
    // An edit control reports at least one line even when empty, so the target cannot fall below 0
    // here.
    target = std::min(target, count - 1);
    ScrollLines(target - first);
    Modified = 1;
    return true;
}

void TKLXFieldView::MoveByKey(UINT key)
{
    int dx = 0, dy = 0;
    switch (key) {
    case VK_LEFT: dx = -1; break;
    case VK_RIGHT: dx = 1; break;
    case VK_UP: dy = -1; break;
    case VK_DOWN: dy = 1; break;
    default: return;
    }
    const TPoint origin = Manager->GetMaskOrigin();
    const TRect& r = FieldInfo->WindowRect;
    // One pixel for each key press. The layout is not written here: the move brings WM_MOVE, and
    // EvMove stores and corrects the new place.
    MoveWindow(GetHandle(), origin.x + r.left + dx, origin.y + r.top + dy, r.Width(), r.Height(), TRUE);
    ShowDescription();
}

// True when the key is taken; false leaves it to the edit control.
bool TKLXFieldView::EvKeyDown(UINT key)
{
    // Tested before the navigation keys, since Return would otherwise leave a one-line field
    // instead of opening its properties.
    if (EditMode && key == VK_RETURN) {
        EditProperties();
        return true;
    }
    // Takes only Home, End and the page keys; the arrow keys go on, so in mask edit mode they
    // still move a Liste field.
    if (IsType(FieldList) && ListKey(key))
        return true;
    if (key == VK_RETURN && (IsLineField() || IsType(FieldList))) {
        Manager->FocusNextField(GetSlot());
        return true;
    }
    if (key == VK_TAB) {
        if (ShiftDown()) {
            Manager->FocusPreviousField(GetSlot());
            return true;
        }
        // Without this flag a plain Tab is left to the edit control as a character, while
        // Shift+Tab goes back in either case.
        if (FieldInfo->Has(FieldFlag::StandardTab)) {
            Manager->FocusNextField(GetSlot());
            return true;
        }
    }
    // The remaining keys reach the edit control only where there is text to edit. Elsewhere they
    // are swallowed, and in mask edit mode the arrow keys move the field.
    if (!EditMode && !IsType(FieldLogical) && !IsType(FieldPicture))
        return false;
    if (EditMode)
        MoveByKey(key);
    return true;
}

bool TKLXFieldView::EvChar(UINT ch)
{
    // One key press can bring both WM_KEYDOWN and WM_CHAR. The next field is counted from this
    // view's slot and not from the current focus, so handling both leads to the same field.
    if (ch == '\r' && (IsLineField() || IsType(FieldList))) {
        Manager->FocusNextField(GetSlot());
        return true;
    }
    if (ch == '\t' && ShiftDown()) {
        Manager->FocusPreviousField(GetSlot());
        return true;
    }
    if (ch == '\t' && FieldInfo->Has(FieldFlag::StandardTab)) {
        Manager->FocusNextField(GetSlot());
        return true;
    }
    return EditMode || IsType(FieldLogical) || IsType(FieldPicture);
}

void TKLXFieldView::EvVScroll(WPARAM wp, LPARAM lp)
{
    Default(WM_VSCROLL, wp, lp);
    // The top line is the value of a Liste, so scrolling it with the bar is a new choice.
    // ScrollToValue uses EM_LINESCROLL and does not come through here.
    if (IsType(FieldList))
        Modified = 1;
}

// ---- the mouse in mask edit mode

LRESULT TKLXFieldView::EvNCHitTest(LPARAM lp)
{
    if (!EditMode)
        return Default(WM_NCHITTEST, 0, lp);
    // The screen position is read as signed, as it is negative on a monitor left of or above the
    // main one.
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ScreenToClient(GetParent()->GetHandle(), &p);
    const TPoint origin = Manager->GetMaskOrigin();
    const TRect& client = FieldInfo->ClientRect;
    const int x = p.x - origin.x, y = p.y - origin.y;
    // Windows then treats the inside of the field as a title bar and drags the window itself.
    // Clicks there therefore arrive as WM_NC messages in mask edit mode. The borders keep their
    // default meaning.
    if (x >= client.left && x < client.right && y >= client.top && y < client.bottom)
        return HTCAPTION;
    return Default(WM_NCHITTEST, 0, lp);
}

void TKLXFieldView::DoubleClicked()
{
    if (EditMode) {
        EditProperties();
        return;
    }
    switch (FieldInfo->Type) {
    case FieldLogical: ToggleLogical(); break;
    case FieldPicture: ChoosePicture(); break;
    case FieldTextDocument: ChooseDocument(); break;
    case FieldList: AskListEntry(); break;
    default: break;
    }
}

void TKLXFieldView::ToggleLogical()
{
    // Whatever does not read as 1 counts as off, so an empty field becomes 1 on the first double
    // click.
    SetText(std::atol(GetText().c_str()) == 1 ? "0" : "1");
    Modified = 1;
    InvalidateRect(GetHandle(), nullptr, TRUE);
}

LRESULT TKLXFieldView::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_SIZE:
        // The control handles its new size first; EvSize then reads the resulting rectangles.
        Default(msg, wp, lp);
        EvSize(UINT(wp), LOWORD(lp), HIWORD(lp));
        return 0;
    case WM_MOVE:
        Default(msg, wp, lp);
        EvMove();
        return 0;
    case WM_SETFOCUS:
        EvSetFocus(reinterpret_cast<HWND>(wp));
        return 0;
    case WM_KILLFOCUS:
        EvKillFocus(reinterpret_cast<HWND>(wp));
        return 0;
    case WM_PAINT:
        EvPaint();
        return 0;
    case WM_VSCROLL:
        EvVScroll(wp, lp);
        return 0;
    case WM_NCHITTEST:
        return EvNCHitTest(lp);
    case WM_KEYDOWN:
        if (EvKeyDown(UINT(wp)))
            return 0;
        break;
    case WM_CHAR:
        if (EvChar(UINT(wp)))
            return 0;
        break;
    // In mask edit mode the inside of the field counts as caption, so its double click comes here
    // and not as WM_LBUTTONDBLCLK.
    case WM_NCLBUTTONDBLCLK:
        if (EditMode) {
            EditProperties();
            return 0;
        }
        break;
    case WM_LBUTTONDBLCLK:
        if (EditMode || !TakesCaret()) {
            DoubleClicked();
            return 0;
        }
        break;
    case WM_NCLBUTTONDOWN:
        // A click on a caption area does not focus a child window, and the arrow keys need the
        // focus. It is set before the default handling, which returns only when a drag is over.
        if (GetFocus() != GetHandle())
            SetFocus(GetHandle());
        Default(msg, wp, lp);
        return 0;
    case WM_NCLBUTTONUP:
        Default(msg, wp, lp);
        if (EditMode)
            InvalidateRect(GetHandle(), nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        // Swallowed so that the control neither sets a caret nor starts a selection; only the
        // focus is taken.
        if (EditMode || !TakesCaret()) {
            if (GetFocus() != GetHandle())
                SetFocus(GetHandle());
            return 0;
        }
        break;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU:
        if (EditMode)
            return 0;
        break;
    }
    return TEdit::WindowProc(msg, wp, lp);
}

// ---- painting

void TKLXFieldView::EvPaint()
{
    const bool own = EditMode || IsType(FieldLogical) || IsType(FieldPicture);
    if (!own) {
        // The edit control begins and ends the painting itself. A paint DC made before this point
        // would mark the area as painted and leave it nothing to draw.
        Default(WM_PAINT, 0, 0);
        return;
    }
    TPaintDC dc(GetHandle());
    RECT client;
    GetClientRect(GetHandle(), &client);
    HBRUSH brush = nullptr;
    // No WM_CTLCOLOREDIT is sent when the control does not paint, so the manager is asked
    // directly; white is used when it gives no brush.
    Manager->GetFieldColors(GetHandle(), dc, CTLCOLOR_EDIT, brush);
    FillRect(dc, &client, brush ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // In mask edit mode only the background is shown, not the value.
    if (EditMode)
        return;
    if (IsType(FieldLogical))
        PaintLogical(dc);
    else
        PaintPicture(dc);
}

void TKLXFieldView::PaintLogical(HDC dc)
{
    TBitmap bitmap(GetModule()->GetInstance(),
                   std::atol(GetText().c_str()) == 1 ? LogicalOnBitmap : LogicalOffBitmap);
    if (!bitmap.IsValid())
        return;
    TDC target(dc);
    TMemoryDC memory(&target);
    memory.SelectObject(bitmap);
    const RECT r{0, 0, bitmap.Width(), bitmap.Height()};
    ::BitBlt(dc, 0, 0, r.right, r.bottom, memory, 0, 0, SRCCOPY);
    memory.RestoreObjects();
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// ---- the double click by type

void TKLXFieldView::ChooseDocument()
{
    const bool formatted = FieldInfo->Has(FieldFlag::RtfFormat);
    string filter;
    LoadResString(filter, formatted ? StrDocumentFilter : StrTextFilter);
    // Works on a copy: the value takes the new name only after the file has been loaded, so a
    // cancelled or failed choice changes nothing.
    string path = FieldData->Name;
    if (!SelectFileName(this, path, true, filter.c_str(), nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY))
        return;
    if (formatted) {
        if (!LoadHighEditDocument(path, *FieldInfo, WordProcessor))
            return;
        // The child window shows the document, so no text of its own may remain in the edit
        // control.
        SetText("");
        FieldData->Name = path;
        Modified = 1;
        return;
    }
    string text;
    if (!ReadTextFile(text, path.c_str()))
        return;
    SetText(text.c_str());
    FieldData->Name = path;
    // The control can count lines only after it has the text. The scroll bar is also entered in
    // the layout, which ends its treatment as a one-line field, so Return no longer leaves it.
    if (LineCount() > 1) {
        ShowScrollBar(GetHandle(), SB_VERT, TRUE);
        FieldInfo->VScroll = 1;
    }
    Modified = 1;
}

void TKLXFieldView::AskListEntry()
{
    string entry;
    if (!TheHost().InputText(AppName, LoadResString(StrNewListEntry).c_str(), entry, ListEntryBufferSize, false))
        return;
    // Asked here because reading the list back would drop the repeated entry without a word.
    if (Entries.Find(entry) >= 0) {
        TheHost().ShowMessage(LoadResString(StrEntryExists).c_str(), AppName, MsgBox::IconInformation);
        return;
    }
    if (!AppendListEntry(entry, FieldInfo->FileName.c_str()))
        TheHost().ShowMessage(FieldInfo->FileName.c_str(), LoadResString(StrCannotOpen).c_str(),
                              MsgBox::IconInformation);
}

// ---- Liste

bool TKLXFieldView::ReadListFile(const char* path)
{
    // The file system takes the ANSI name as it is: no OEM conversion.
    if (!Entries.Read(path, FieldInfo->SortedList != 0)) {
        // No stale text of an earlier type may pass for entries.
        SetText("");
        return false;
    }
    // The window gets one line for each entry, so a line number is also an entry index. StoreValue
    // and ScrollToValue rely on this.
    SetText(Entries.JoinedText().c_str());
    ScrollToValue();
    return true;
}

bool TKLXFieldView::AppendListEntry(const string& entry, const char* path)
{
    if (!Entries.Append(entry, path, FieldInfo->SortedList != 0))
        return false;
    // The entries were read again and a sorted list may have shifted them, so the whole text is
    // set anew. The new entry does not become the value: the view scrolls back to the current one.
    SetText(Entries.JoinedText().c_str());
    ScrollToValue();
    return true;
}

bool TKLXFieldView::GetEntry(int i, string* out)
{
    // An invalid index leaves both out and the value as they were.
    if (!IsValidEntryIndex(i))
        return false;
    (out ? *out : FieldData->Text) = Entries.At(i);
    return true;
}

void TKLXFieldView::ScrollToValue()
{
    const int k = Entries.Find(FieldData->Text);
    if (k < 0)
        return;
    const int first = FirstVisibleLine();
    if (k == first)
        return;
    const LRESULT modified = SendMessage(EM_GETMODIFY);
    ScrollLines(k - first);
    SendMessage(EM_SETMODIFY, modified);
}

// ---- properties

void TKLXFieldView::EditProperties()
{
    const int slot = GetSlot();
    // The dialog writes into the layout itself, so the copy has to be taken before it runs.
    const KLXFieldInfoStruct before = *FieldInfo;
    if (!PropertiesDialog || !PropertiesDialog(*this, slot))
        return;
    // A change of type may need the stored records reorganised. When that fails, the whole old
    // layout comes back, not only the type, and the field is set up for it again.
    if (FieldInfo->Type != before.Type && !Manager->MaybeReorganize(slot)) {
        *FieldInfo = before;
        Manager->SetupField(slot);
    }
    Modified = 1;
    TheExchangeSeam().RefillSearchFieldList(*Manager);
}

// ---- clipboard commands

void TKLXFieldView::CeEditCopy(TCommandEnabler& ce)
{
    // Serves Cut as well as Copy: text needs a selection, a picture only has to be there.
    if (EditMode) {
        ce.Enable(false);
    } else if (IsType(FieldPicture)) {
        ce.Enable(FieldData->Picture != nullptr);
    } else {
        DWORD start = 0, end = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        ce.Enable(start != end);
    }
}

void TKLXFieldView::CeEditPaste(TCommandEnabler& ce)
{
    // A Liste takes its value from its entries and a Text-Dokument from its file, so neither
    // accepts pasted content.
    if (EditMode || IsType(FieldList) || IsType(FieldTextDocument)) {
        ce.Enable(false);
    } else if (IsType(FieldPicture)) {
        bool offered = false;
        if (OpenClipboard(GetHandle())) {
            offered = IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP);
            CloseClipboard();
        }
        ce.Enable(offered);
    } else {
        ce.Enable(IsClipboardFormatAvailable(CF_TEXT));
    }
}

void TKLXFieldView::CeEditClear(TCommandEnabler& ce)
{
    if (EditMode)
        ce.Enable(false);
    else if (IsType(FieldPicture))
        ce.Enable(FieldData->Picture != nullptr);
    else
        ce.Enable(GetWindowTextLengthA(GetHandle()) > 0);
}

void TKLXFieldView::CmEditCopy()
{
    // The window text of a Logisch field is only its 0 or 1, and that of a Liste is all its
    // entries, so neither is copied as text.
    if (IsType(FieldPicture))
        CopyPicture(false);
    else if (!IsType(FieldLogical) && !IsType(FieldList))
        SendMessage(WM_COPY);
}

void TKLXFieldView::CmEditCut()
{
    if (IsType(FieldPicture)) {
        // The picture is removed only when copying reports success; otherwise the value stays.
        if (CopyPicture(true)) {
            Modified = 1;
            Clear();
        }
    } else if (!IsType(FieldLogical) && !IsType(FieldList)) {
        SendMessage(WM_CUT);
        Modified = 1;
    }
}

void TKLXFieldView::CmEditPaste()
{
    // The edit control can paste only text, so a picture goes its own way. Pasted text would upset
    // the 0 or 1 of a Logisch field and the line order of a Liste.
    if (IsType(FieldPicture)) {
        PastePicture();
    } else if (!IsType(FieldLogical) && !IsType(FieldList)) {
        SendMessage(WM_PASTE);
        Modified = 1;
    }
}
