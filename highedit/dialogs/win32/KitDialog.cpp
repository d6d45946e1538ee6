/*
 * Runs the kit's modal dialogs and draws their colour lists. Run hands the dialog object to
 * Windows as the creation parameter, and the shared window procedure stores it in the window and
 * forwards initialisation, OK, Cancel and other commands to its virtual methods. HEDIALOGINIT has
 * to supply the module instance before a dialog is run, because the templates are loaded from it.
 * The colour lists keep each colour as item data, which both the drawing code and SelectedColor
 * read back.
 */
#include "highedit/dialogs/win32/KitDialog.h"
#include "highedit/dialogs/HEDialogs.h"

#include <iterator>

namespace {

// While this is null, Windows looks for the templates in the running program's executable instead
// of the kit's module.
HINSTANCE KitInstance = nullptr;

// The property under which every dialog of the system keeps its resource
// id, so that tools find a dialog by it.
constexpr char ResourceIdProperty[] = "KxDialogResource";

struct TNamedColor {
    const char* Name;
    COLORREF Color;
};
constexpr TNamedColor Colors[] = {
    {"Schwarz", RGB(0, 0, 0)},          {"Wei\xDF", RGB(255, 255, 255)},     {"Dunkelrot", RGB(128, 0, 0)},
    {"Rot", RGB(255, 0, 0)},            {"Dunkelgr\xFCn", RGB(0, 128, 0)},   {"Gr\xFCn", RGB(0, 255, 0)},
    {"Dunkelblau", RGB(0, 0, 128)},     {"Blau", RGB(0, 0, 255)},         {"Oliv", RGB(128, 128, 0)},
    {"Gelb", RGB(255, 255, 0)},         {"Violett", RGB(128, 0, 128)},    {"Magenta", RGB(255, 0, 255)},
    {"Petrol", RGB(0, 128, 128)},       {"Cyan", RGB(0, 255, 255)},       {"Grau", RGB(128, 128, 128)},
    {"Hellgrau", RGB(192, 192, 192)},
};
constexpr char OwnColorName[] = "Eigene Farbe";
constexpr int ColorItemHeight = 16;

void DrawColorItem(const DRAWITEMSTRUCT& item)
{
    // An item number of -1 means the list has no item to draw, as in an empty combo box.
    if (item.itemID == UINT(-1))
        return;
    const bool selected = item.itemState & ODS_SELECTED;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // The swatch is 24 pixels wide with a margin of 2; in a row of 16 pixels it is 12 high.
    RECT swatch{item.rcItem.left + 2, item.rcItem.top + 2, item.rcItem.left + 26, item.rcItem.bottom - 2};
    HBRUSH brush = CreateSolidBrush(COLORREF(item.itemData));
    FillRect(item.hDC, &swatch, brush);
    DeleteObject(brush);
    FrameRect(item.hDC, &swatch, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // CB_GETLBTEXT takes no buffer size, so this array must stay longer than the longest name put
    // in the list.
    char name[64] = "";
    SendMessageA(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(name));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT text = item.rcItem;
    text.left = swatch.right + 6;
    DrawTextA(item.hDC, name, -1, &text, DT_SINGLELINE | DT_VCENTER);
}

} // namespace

extern "C" int WINAPI HEDIALOGINIT(HINSTANCE instance)
{
    KitInstance = instance;
    return instance != nullptr;
}

int TKitDialog::Run(HWND owner, int resourceId)
{
    // Kept for WM_INITDIALOG, which records it as a window property.
    ResourceId = resourceId;
    return int(DialogBoxParamA(KitInstance, MAKEINTRESOURCEA(resourceId), owner, Procedure,
                               reinterpret_cast<LPARAM>(this)));
}

INT_PTR CALLBACK TKitDialog::Procedure(HWND dialog, UINT msg, WPARAM wp, LPARAM lp)
{
    // This is null until WM_INITDIALOG has stored the object, and messages do arrive before that.
    auto* self = reinterpret_cast<TKitDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        self = reinterpret_cast<TKitDialog*>(lp);
        // The pointer and the window handle are set before Init, because Init reaches its controls
        // through Dialog and filling them can already send WM_COMMAND back here.
        SetWindowLongPtrA(dialog, DWLP_USER, lp);
        self->Dialog = dialog;
        SetPropA(dialog, ResourceIdProperty, reinterpret_cast<HANDLE>(INT_PTR(self->ResourceId)));
        self->Init();
        return TRUE;
    }
    // An owner-drawn combo box asks for its height before WM_INITDIALOG, so this answer must not
    // depend on the dialog object.
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = ColorItemHeight;
        return TRUE;
    case WM_DRAWITEM:
        DrawColorItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        return TRUE;
    case WM_COMMAND:
        if (!self)
            return FALSE;
        if (LOWORD(wp) == IDOK) {
            // A Confirm that returns false leaves the dialog open, and the message still counts as
            // handled.
            if (self->Confirm())
                self->End(1);
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            self->End(self->CancelAnswer());
            return TRUE;
        }
        return self->Command(LOWORD(wp), HIWORD(wp));
    case WM_DESTROY:
        // Properties have to be removed before their window is destroyed.
        RemovePropA(dialog, ResourceIdProperty);
        return FALSE;
    }
    return FALSE;
}

std::string TKitDialog::Text(int id) const
{
    HWND item = Item(id);
    // One extra character makes room for the NUL that GetWindowTextA writes; the resize then keeps
    // the copied length. For "abc" the buffer is 4 characters and the result 3. A control the
    // template lacks gives an empty string.
    std::string text(size_t(GetWindowTextLengthA(item)) + 1, '\0');
    text.resize(size_t(GetWindowTextA(item, text.data(), int(text.size()))));
    return text;
}

void TKitDialog::Refuse(int id, const char* message) const
{
    char caption[128] = "";
    GetWindowTextA(Dialog, caption, sizeof caption);
    MessageBoxA(Dialog, message, caption, MB_OK | MB_ICONEXCLAMATION);
    SetFocus(Item(id));
    // Selects the whole text of an edit control, so that typing replaces the refused entry.
    SendMessageA(Item(id), EM_SETSEL, 0, -1);
}

HWND EditorOf(HWND control)
{
    // Takes the topmost child window, so the control must keep its editor in that place.
    return GetWindow(control, GW_CHILD);
}

void FillColorList(HWND combo, COLORREF current)
{
    int chosen = -1;
    for (const TNamedColor& each : Colors) {
        const auto index = SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(each.Name));
        SendMessageA(combo, CB_SETITEMDATA, index, LPARAM(each.Color));
        if (each.Color == current)
            chosen = int(index);
    }
    // No named colour matched, so the current one gets an entry of its own. The list therefore has
    // a selection from the start, and confirming without a choice returns the same colour.
    if (chosen < 0) {
        chosen = int(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(OwnColorName)));
        SendMessageA(combo, CB_SETITEMDATA, chosen, LPARAM(current));
    }
    SendMessageA(combo, CB_SETCURSEL, chosen, 0);
}

COLORREF SelectedColor(HWND combo)
{
    return COLORREF(SendMessageA(combo, CB_GETITEMDATA, SendMessageA(combo, CB_GETCURSEL, 0, 0), 0));
}
