/*
 * Embeds the HighEdit control as a child window of a field view and fills it from a document on
 * disk. The constructor readies the control's class and collects the style bits; the window is
 * created later under the name from GetClassName and shown by SetupWindow. Clicks go to the
 * control first and are then reported to the owning field view. LoadHighEditDocument locates the
 * file and lets its extension decide which load message the control gets.
 */
#include "views/fields/WordProcessorChild.h"
#include "highedit/control/HighEdit.h"
#include "storage/datafile/FieldInfo.h"
#include "storage/utils/FileLookup.h"
#include "views/fields/FieldView.h"

#include <algorithm>
#include <cctype>

namespace {

// The control's own style bit that the fields carry.
constexpr DWORD FieldControlStyle = 0x0800;
// Every part of the character format.
constexpr WPARAM WholeFormat = 0xF1;

// The upper-cased part of path from its last point on; empty without one.
std::string UpperExtension(const string& path)
{
    const std::string& text = path.str();
    // The last point of the whole path counts, even one in a folder name: "C:\A.B\FILE" yields
    // ".B\FILE", which matches no known type.
    const std::size_t dot = text.rfind('.');
    if (dot == std::string::npos)
        return std::string();
    std::string extension = text.substr(dot);
    for (char& c : extension)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return extension;
}

LPARAM PathParam(const string& path)
{
    // Borrows path's buffer, so path must stay alive and unchanged until the message has been
    // handled.
    return reinterpret_cast<LPARAM>(path.c_str());
}

// A plain text shown in the field's font, size and colour.
void LoadTextInFieldFont(const string& path, const KLXFieldInfoStruct& layout, THighEditChildWindow& child)
{
    HECHARFORMAT format{};
    format.Size = std::uint16_t(HighEditSizeValue(layout.FieldFont.PointSize));
    format.Font = layout.FieldFont.LogFont;
    // Width 0 lets GDI pick the width that suits the font's height.
    format.Font.lfWidth = 0;
    format.Color = layout.FieldFont.Color;
    const HWND handle = child.GetHandle();
    ShowWindow(handle, SW_HIDE);
    // Redrawing stays off until the text is loaded, selected and formatted, in that order: the
    // format is meant for the selection, which needs the text in place.
    child.SendMessage(HEM_SETREDRAW, 0);
    child.SendMessage(HEM_LOADTEXT, 0, PathParam(path));
    child.SendMessage(HEM_SELECTALL);
    child.SendMessage(HEM_SETCHARFORMAT, WholeFormat, reinterpret_cast<LPARAM>(&format));
    child.SendMessage(HEM_SETREDRAW, 1);
    ShowWindow(handle, SW_SHOW);
}

} // namespace

THighEditChildWindow::THighEditChildWindow(TKLXFieldView* owner, const KLXFieldInfoStruct& layout)
    : TWindow(owner), Owner(owner)
{
    // The class must be the control's, never one of our own by that name.
    HIGHEDITINIT(GetModule()->GetInstance());
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | FieldControlStyle;
    if (layout.HScroll)
        Attr.Style |= WS_HSCROLL;
    if (layout.VScroll)
        Attr.Style |= WS_VSCROLL;
    // The window starts without any extent and has to be sized before it can be seen.
    Attr.X = Attr.Y = Attr.W = Attr.H = 0;
}

const char* THighEditChildWindow::GetClassName() const
{
    return HighEditClassName;
}

void THighEditChildWindow::SetupWindow()
{
    TWindow::SetupWindow();
    ShowWindow(GetHandle(), SW_SHOW);
}

LRESULT THighEditChildWindow::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_LBUTTONDOWN: {
        // Asked before the control sees the click, since the control may take the focus itself and
        // hide that it was elsewhere.
        const HWND focus = GetFocus();
        const bool focused = focus == GetHandle() || IsChild(GetHandle(), focus);
        const LRESULT result = DefaultProcessing(msg, wp, lp);
        if (!focused) {
            // Focus on a child of the control is left where it is.
            if (const HWND now = GetFocus(); now != GetHandle() && !IsChild(GetHandle(), now))
                SetFocus(GetHandle());
            // The field counts as focused for the manager and the status bar.
            Owner->SendMessage(WM_SETFOCUS, 0, 0);
        }
        return result;
    }
    case WM_LBUTTONDBLCLK: {
        const LRESULT result = DefaultProcessing(msg, wp, lp);
        Owner->DoubleClicked();
        return result;
    }
    default:
        return TWindow::WindowProc(msg, wp, lp);
    }
}

// Converts tenths of a point to quarter points, rounding down: 85 (8.5 points) gives 34. The clamp
// keeps the result within the 16-bit size of the character format.
int HighEditSizeValue(int tenthsOfPoint)
{
    return std::clamp(tenthsOfPoint * 4 / 10, 0, 0xFFFF);
}

bool LoadHighEditDocument(string& path, const KLXFieldInfoStruct& layout, THighEditChildWindow* child)
{
    // LocateFile comes last, so no file is sought for a field that can't show it; the extension is
    // taken from the path as it stands afterwards.
    if (!child || !child->GetHandle() || !layout.Has(FieldFlag::RtfFormat) || !LocateFile(path))
        return false;
    const std::string extension = UpperExtension(path);
    if (extension == ".RTF")
        child->SendMessage(HEM_LOADRTF, 0, PathParam(path));
    else if (extension == ".TXT")
        LoadTextInFieldFont(path, layout, *child);
    else if (extension == ".HED")
        child->SendMessage(HEM_LOADHED, 0, PathParam(path));
    else
        return false;  // nothing was loaded
    return true;
}
