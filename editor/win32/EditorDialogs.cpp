// The editor's own dialogs: the about box, the input fields to insert, the
// settings of one input field and the size of a new table.
#include "editor/EditorIds.h"
#include "editor/FieldFlags.h"
#include "editor/win32/Editor.h"

#include <cstdio>
#include <string>

namespace {

// The property under which every dialog of the system keeps its resource
// id, so that tools find a dialog by it.
constexpr char ResourceIdProperty[] = "KxDialogResource";
// Dialog units follow the dialog's font: four of them make one average character width, so the
// field ids start about 50 characters from the left edge.
constexpr int FieldTabStop = 200; // dialog units

// What every dialog of the editor does besides its own work: its resource
// id on the window, a light grey background. True when msg was handled.
bool CommonMessage(HWND dialog, UINT msg, WPARAM wp, int resourceId, INT_PTR& result)
{
    // The two bookkeeping messages return false so that the dialog's own procedure still sees
    // them. Only the colour messages end here.
    switch (msg) {
    case WM_INITDIALOG:
        SetPropA(dialog, ResourceIdProperty, reinterpret_cast<HANDLE>(INT_PTR(resourceId)));
        return false;
    // A window property has to be taken off before its window is gone, and WM_DESTROY is the last
    // convenient moment for it.
    case WM_DESTROY:
        RemovePropA(dialog, ResourceIdProperty);
        return false;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // The text background gets the same grey as the brush, otherwise each label would stand in
        // a box of another colour.
        SetBkColor(HDC(wp), RGB(192, 192, 192));
        // For the colour messages a dialog procedure returns the brush itself, which is why
        // callers pass result on unchanged. A stock brush needs no deleting.
        result = reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH));
        return true;
    }
    return false;
}

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Check(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

void EnableItem(HWND dialog, int id, bool on)
{
    EnableWindow(GetDlgItem(dialog, id), on);
}

// Modal, ended by EndDialog. Escape and the close box arrive as IDCANCEL too, so one test covers
// every way out.
INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    INT_PTR result = 0;
    if (CommonMessage(dialog, msg, wp, IDD_ABOUT, result))
        return result;
    if (msg == WM_INITDIALOG) {
        // The high word is the main number; the low word holds a two-digit number in its high byte
        // and a letter in its low byte. A value of 0x00030561 would show as "Version 3.05a".
        const DWORD version = HIGHEDITVERSION();
        char text[64];
        std::snprintf(text, sizeof text, "Version %u.%02u%c", unsigned(HIWORD(version)),
                      unsigned(HIBYTE(LOWORD(version))), char(LOBYTE(LOWORD(version))));
        SetDlgItemTextA(dialog, IDC_VERSION, text);
        CenterWindow(Editor.Frame, dialog);
        return TRUE;
    }
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

// Fields dialog: the alignment may be chosen only for a field of fixed width.
void FollowFixedWidth(HWND dialog)
{
    const bool fixed = Checked(dialog, IDC_FI_FIXEDWIDTH);
    EnableItem(dialog, IDC_FI_LEFT, fixed);
    EnableItem(dialog, IDC_FI_RIGHT, fixed);
}

// Takes a picture of Editor.Fields at the moment the dialog opens. Nothing refills the list later,
// so fields read while the dialog is up appear only after it has been closed and opened again.
void FillFieldList(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_FI_LIST);
    int stop = FieldTabStop;
    SendMessageA(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
    for (std::size_t i = 0; i < Editor.Fields.GetFieldCount(); ++i) {
        // The id travels inside the line, behind the tab, so InsertSelectedField needs no index
        // into Editor.Fields and works even if the list box orders its lines differently.
        const std::string line = Editor.Fields.GetFieldName(i) + "\t" + std::to_string(Editor.Fields.GetFieldId(i));
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    // Selecting by message sends no LBN_SELCHANGE, so the controls below are set by hand. With an
    // empty list the call fails, nothing is selected and inserting does nothing.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    for (int id : {IDC_FI_VISIBLE, IDC_FI_EDITABLE}) {
        // Both boxes are shown ticked and locked: InsertSelectedField reads only the left and the
        // fixed-width choice.
        Check(dialog, id, true);
        EnableItem(dialog, id, false);
    }
    EnableItem(dialog, IDC_FI_REMOVELINE, false);
    // Clears every button whose id lies from the first to the second, so the ids of the alignment
    // buttons have to stay next to each other in the resources.
    CheckRadioButton(dialog, IDC_FI_LEFT, IDC_FI_RIGHT, IDC_FI_LEFT);
    EnableItem(dialog, IDC_FI_LEFT, false);
    EnableItem(dialog, IDC_FI_RIGHT, false);
}

// The pane that holds the caret: the text, the header or the footer.
void RepaintCaretPane(HWND control)
{
    HWND pane = control;
    const LRESULT focus = SendMessageA(control, HEM_GETFOCUSPANE, 0, 0);
    if (focus == HEPANE_HEADER || focus == HEPANE_FOOTER) {
        // One reply carries both panes, the header's window in the low word and the footer's in
        // the high word.
        const auto panes = DWORD(SendMessageA(control, HEM_GETHEADERFOOTERWND, 0, 0));
        pane = HWND(UINT_PTR(focus == HEPANE_HEADER ? LOWORD(panes) : HIWORD(panes)));
    }
    InvalidateRect(pane, nullptr, TRUE);
    UpdateWindow(pane);
}

// The selected line is "name\tid".
void InsertSelectedField(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_FI_LIST);
    const auto chosen = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL answers -1 without a selection. The control is checked on every insertion
    // because this dialog is modeless and the active document can change while it is open.
    if (chosen < 0 || !Editor.ActiveEditControl)
        return;
    // LB_GETTEXT also writes a closing zero, which LB_GETTEXTLEN does not count, hence one
    // character more. The resize then cuts the string to the length really copied.
    std::string line(size_t(SendMessageA(list, LB_GETTEXTLEN, chosen, 0)) + 1, '\0');
    line.resize(size_t(SendMessageA(list, LB_GETTEXT, chosen, reinterpret_cast<LPARAM>(line.data()))));
    // The last tab is the separator, since the id behind it consists of digits only; a tab within
    // the name would stay part of the name.
    const std::size_t tab = line.rfind('\t');
    if (tab == std::string::npos)
        return;
    const std::string name = line.substr(0, tab);
    const auto id = WPARAM(std::stoul(line.substr(tab + 1)));
    const std::uint16_t flags =
        InsertedFieldFlags(Checked(dialog, IDC_FI_LEFT), Checked(dialog, IDC_FI_FIXEDWIDTH));
    // The low byte of the flags is moved up by 256 to share the parameter with the id: id 18 with
    // flags 0x03 is sent as 18 + 768 = 786, or 0x0312.
    SendMessageA(Editor.ActiveEditControl, HEM_INSERTFIELD, id + WPARAM(flags & 0xFF) * 256,
                 reinterpret_cast<LPARAM>(name.c_str()));
    RepaintCaretPane(Editor.ActiveEditControl);
}

// A modeless dialog is ended by DestroyWindow, not EndDialog. The handle must be cleared as well:
// FieldsDialog takes it as the sign that the dialog is open, and the message loop offers it every
// message.
void CloseFieldsDialog()
{
    DestroyWindow(Editor.FieldsDialogWindow);
    Editor.FieldsDialogWindow = nullptr;
}

// Serves the modeless dialog, so inserting leaves it open for the next field. Its Tab and Escape
// keys work only because TranslateEditorMessage passes messages through IsDialogMessage.
INT_PTR CALLBACK FieldsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM)
{
    INT_PTR result = 0;
    if (CommonMessage(dialog, msg, wp, IDD_FIELDS, result))
        return result;
    switch (msg) {
    case WM_INITDIALOG:
        FillFieldList(dialog);
        return TRUE;
    case WM_CLOSE:
        CloseFieldsDialog();
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_FI_INSERT:
            InsertSelectedField(dialog);
            return TRUE;
        case IDC_FI_LIST:
            if (HIWORD(wp) == LBN_DBLCLK)
                InsertSelectedField(dialog);
            else if (HIWORD(wp) == LBN_SELCHANGE) {
                // The box is made available before FollowFixedWidth runs, which then sets the
                // alignment buttons by whether it is ticked.
                EnableItem(dialog, IDC_FI_FIXEDWIDTH, true);
                FollowFixedWidth(dialog);
            }
            return TRUE;
        case IDC_FI_FIXEDWIDTH:
            FollowFixedWidth(dialog);
            return TRUE;
        case IDCANCEL:
            CloseFieldsDialog();
            return TRUE;
        }
    }
    return FALSE;
}

// Carries the flags into the modal dialog and back. It lives on the stack of FieldSettingsDialog,
// which is enough because that call returns only after the dialog has closed.
struct TFieldSettings {
    std::uint16_t Flags;
};

// With HEFIELD_WIDTHCHOICE the width box can be changed and the alignment starts locked. Without
// it the width counts as fixed: the box is ticked and locked, and the alignment buttons are left
// as the dialog resource has them.
void ShowFieldFlags(HWND dialog, std::uint16_t flags)
{
    const TFieldChoice choice = FieldChoice(flags);
    Check(dialog, IDC_FS_EDITABLE, choice.Editable);
    Check(dialog, IDC_FS_VISIBLE, choice.Visible);
    Check(dialog, IDC_FS_REMOVELINE, choice.RemoveLine);
    Check(dialog, IDC_FS_MULTILINE, choice.MultiLine);
    Check(dialog, IDC_FS_LEFT, choice.Left);
    Check(dialog, IDC_FS_RIGHT, choice.Right);
    if (flags & HEFIELD_WIDTHCHOICE) {
        Check(dialog, IDC_FS_FIXEDWIDTH, choice.FixedWidth);
        EnableItem(dialog, IDC_FS_LEFT, false);
        EnableItem(dialog, IDC_FS_RIGHT, false);
    } else {
        Check(dialog, IDC_FS_FIXEDWIDTH, true);
        EnableItem(dialog, IDC_FS_FIXEDWIDTH, false);
    }
}

// The values are matched by position with the members of TFieldChoice. All of them are bool, so
// the compiler would not notice two that changed places.
TFieldChoice ChosenFlags(HWND dialog)
{
    return {Checked(dialog, IDC_FS_LEFT),      Checked(dialog, IDC_FS_RIGHT),      Checked(dialog, IDC_FS_EDITABLE),
            Checked(dialog, IDC_FS_VISIBLE),   Checked(dialog, IDC_FS_REMOVELINE), Checked(dialog, IDC_FS_FIXEDWIDTH),
            Checked(dialog, IDC_FS_MULTILINE)};
}

INT_PTR CALLBACK FieldSettingsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    INT_PTR result = 0;
    if (CommonMessage(dialog, msg, wp, IDD_FIELDSETTINGS, result))
        return result;
    // Null until WM_INITDIALOG has stored the pointer, and some messages come earlier.
    // WM_INITDIALOG therefore uses lp, and only the OK branch, which cannot run before it, follows
    // settings.
    auto* settings = reinterpret_cast<TFieldSettings*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lp);
        ShowFieldFlags(dialog, reinterpret_cast<TFieldSettings*>(lp)->Flags);
        CenterWindow(Editor.Frame, dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_FS_FIXEDWIDTH:
            EnableItem(dialog, IDC_FS_LEFT, Checked(dialog, IDC_FS_FIXEDWIDTH));
            EnableItem(dialog, IDC_FS_RIGHT, Checked(dialog, IDC_FS_FIXEDWIDTH));
            return TRUE;
        case IDOK:
            // The caller's flags change on OK only; after Cancel they are still the ones read from
            // the control.
            settings->Flags = ChosenFieldFlags(settings->Flags, ChosenFlags(dialog));
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
    }
    return FALSE;
}

// The window data holds the control's handle itself, since the procedure reads the mode from the
// control and writes it back without help from the caller.
INT_PTR CALLBACK PictureSettingsDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    INT_PTR result = 0;
    if (CommonMessage(dialog, msg, wp, IDD_PICTURESETTINGS, result))
        return result;
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lp);
        // A mode that is neither own size nor proportional shows as fitted. The OK branch mirrors
        // this and sends fitted when neither of the other two buttons is ticked.
        const auto mode = SendMessageA(HWND(lp), HEM_GETPICTURESIZE, 0, 0);
        const int chosen = mode == HEPICTURE_OWNSIZE      ? IDC_PS_ORIGINAL
                           : mode == HEPICTURE_PROPORTIONAL ? IDC_PS_PROPORTIONAL
                                                            : IDC_PS_FIT;
        // IDC_PS_FIT has to lie between the other two ids, as only buttons in that range are
        // cleared when one is chosen.
        CheckRadioButton(dialog, IDC_PS_ORIGINAL, IDC_PS_PROPORTIONAL, chosen);
        CenterWindow(Editor.Frame, dialog);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            const WPARAM mode = Checked(dialog, IDC_PS_ORIGINAL)       ? HEPICTURE_OWNSIZE
                                : Checked(dialog, IDC_PS_PROPORTIONAL) ? HEPICTURE_PROPORTIONAL
                                                                       : HEPICTURE_FITTED;
            SendMessageA(HWND(GetWindowLongPtrA(dialog, DWLP_USER)), HEM_SETPICTURESIZE, mode, 0);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
    }
    return FALSE;
}

// Hands the dialog the control that receives the table. The counts are not kept here but read from
// the edits on OK.
struct TTableSize {
    HWND Control;
};

// The number in the edit, 0 when it holds none.
unsigned NumberIn(HWND dialog, int id)
{
    BOOL read = FALSE;
    // Read as unsigned, so a minus sign, letters or a number too large for the type make the
    // reading fail, and the caller sees 0.
    const UINT value = GetDlgItemInt(dialog, id, &read, FALSE);
    return read ? value : 0;
}

INT_PTR CALLBACK InsertTableDlgProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    INT_PTR result = 0;
    if (CommonMessage(dialog, msg, wp, IDD_INSERTTABLE, result))
        return result;
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lp);
        SetDlgItemTextA(dialog, IDC_IT_COLUMNS, "2");
        SetDlgItemTextA(dialog, IDC_IT_ROWS, "2");
        CenterWindow(Editor.Frame, dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            const unsigned columns = NumberIn(dialog, IDC_IT_COLUMNS);
            const unsigned rows = NumberIn(dialog, IDC_IT_ROWS);
            // Both counts travel in one parameter of two 16-bit halves. Without the upper limit
            // 65537 rows would arrive as 1.
            if (!columns || !rows || columns > 0xFFFF || rows > 0xFFFF) {
                // The caret goes to the first wrong number: 0 columns with 70000 rows leads to the
                // columns, 3 columns with 70000 rows to the rows.
                SetFocus(GetDlgItem(dialog, !columns || columns > 0xFFFF ? IDC_IT_COLUMNS : IDC_IT_ROWS));
                return TRUE;
            }
            auto* size = reinterpret_cast<TTableSize*>(GetWindowLongPtrA(dialog, DWLP_USER));
            // The dialog closes only when the control reports success. After a refusal it stays
            // open with the numbers as typed, so they can be changed and tried again.
            if (SendMessageA(size->Control, HEM_INSERTTABLE, 0, MAKELPARAM(columns, rows)))
                EndDialog(dialog, IDOK);
            else
                ResMessageBox(MB_ICONEXCLAMATION, IDS_TABLEERROR);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

// Called from WM_INITDIALOG: it moves the dialog and then shows and paints it at once, so the
// dialog first appears in its final place.
void CenterWindow(HWND owner, HWND dialog)
{
    RECT around{};
    if (owner)
        GetWindowRect(owner, &around);
    // The rectangle is still empty without an owner or when its position could not be read; the
    // whole screen then takes its place.
    if (IsRectEmpty(&around))
        around = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT own;
    GetWindowRect(dialog, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // Half of the spare width goes to the left: an owner from 100 to 900 and a dialog 300 wide
    // give 100 + (800 - 300) / 2 = 350.
    int x = around.left + (around.right - around.left - width) / 2;
    int y = around.top + (around.bottom - around.top - height) / 2;
    // The lower limit is applied last, so a dialog too large for the screen keeps its left edge
    // visible: 1100 wide on a screen of 1024 gives -76, which becomes 0.
    x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - width));
    y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    ShowWindow(dialog, SW_SHOW);
    InvalidateRect(dialog, nullptr, TRUE);
    UpdateWindow(dialog);
}

void AboutDialog()
{
    DialogBoxParamA(Editor.Instance, MAKEINTRESOURCEA(IDD_ABOUT), Editor.Frame, AboutDlgProc, 0);
}

// Works as a switch: a second call while the dialog is open closes it.
void FieldsDialog()
{
    if (Editor.FieldsDialogWindow) {
        CloseFieldsDialog();
        return;
    }
    // FieldsDlgProc handles WM_INITDIALOG before this handle is stored, so the filling code has to
    // use its own dialog parameter. If creation fails the handle stays null and the next call
    // tries again.
    Editor.FieldsDialogWindow =
        CreateDialogParamA(Editor.Instance, MAKEINTRESOURCEA(IDD_FIELDS), Editor.Frame, FieldsDlgProc, 0);
}

void FieldSettingsDialog(EditorWindowBlock& block)
{
    TFieldSettings settings{std::uint16_t(SendMessageA(block.Control, HEM_GETFIELDFLAGS, 0, 0))};
    // Cancel and a dialog that could not be created both end here, and the field in the control
    // keeps its flags.
    if (DialogBoxParamA(Editor.Instance, MAKEINTRESOURCEA(IDD_FIELDSETTINGS), Editor.Frame, FieldSettingsDlgProc,
                        reinterpret_cast<LPARAM>(&settings)) != IDOK)
        return;
    SendMessageA(block.Control, HEM_SETFIELDFLAGS, settings.Flags, 0);
    RepaintCaretPane(block.Control);
}

// The dialog inserts the table itself while it is still open, so its result is of no interest
// here.
void InsertTableDialog(EditorWindowBlock& block)
{
    TTableSize size{block.Control};
    DialogBoxParamA(Editor.Instance, MAKEINTRESOURCEA(IDD_INSERTTABLE), Editor.Frame, InsertTableDlgProc,
                    reinterpret_cast<LPARAM>(&size));
}

void PictureSettingsDialog(EditorWindowBlock& block)
{
    DialogBoxParamA(Editor.Instance, MAKEINTRESOURCEA(IDD_PICTURESETTINGS), Editor.Frame, PictureSettingsDlgProc,
                    reinterpret_cast<LPARAM>(block.Control));
}
