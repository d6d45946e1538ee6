#include "framework/DC.h"

#include <cstring>
#include <initializer_list>

TDC::~TDC()
{
    RestoreObjects();
}

void TDC::Remember(HGDIOBJ previous, HGDIOBJ& slot)
{
    if (!slot)
        slot = previous;
}

void TDC::SelectObject(const TFont& font) { Remember(::SelectObject(Handle, font.GetHandle()), OrgFont); }
void TDC::SelectObject(const TBrush& brush) { Remember(::SelectObject(Handle, brush.GetHandle()), OrgBrush); }
void TDC::SelectObject(const TPen& pen) { Remember(::SelectObject(Handle, pen.GetHandle()), OrgPen); }
void TDC::SelectObject(const TBitmap& bitmap)
{
    Remember(::SelectObject(Handle, bitmap.GetHandle()), OrgBitmap);
}

void TDC::SelectPalette(const TPalette& palette, bool background)
{
    HPALETTE previous = ::SelectPalette(Handle, palette.GetHandle(), background);
    if (!OrgPalette)
        OrgPalette = previous;
}

void TDC::RestoreObjects()
{
    if (!Handle)
        return;
    for (HGDIOBJ* slot : {&OrgFont, &OrgBrush, &OrgPen, &OrgBitmap}) {
        if (*slot)
            ::SelectObject(Handle, *slot);
        *slot = nullptr;
    }
    if (OrgPalette)
        ::SelectPalette(Handle, OrgPalette, FALSE);
    OrgPalette = nullptr;
}

bool TDC::FillRect(const TRect& r, const TBrush& brush)
{
    RECT area = ToRECT(r);
    return ::FillRect(Handle, &area, brush.GetHandle());
}

bool TDC::TextOut(const TPoint& p, const char* text, int count)
{
    return ::TextOutA(Handle, p.x, p.y, text, count < 0 ? int(std::strlen(text)) : count);
}

TSize TDC::GetTextExtent(const char* text, int count) const
{
    SIZE size{};
    GetTextExtentPoint32A(Handle, text, count < 0 ? int(std::strlen(text)) : count, &size);
    return ToTSize(size);
}

bool TDC::BitBlt(const TRect& d, const TDC& source, const TPoint& s, DWORD rop)
{
    return ::BitBlt(Handle, d.left, d.top, d.Width(), d.Height(), source.Handle, s.x, s.y, rop);
}

int TDC::StretchDIBits(const TRect& d, const TRect& s, const void* bits, const BITMAPINFO& info, UINT usage,
                       DWORD rop)
{
    return ::StretchDIBits(Handle, d.left, d.top, d.Width(), d.Height(), s.left, s.top, s.Width(), s.Height(),
                           bits, &info, usage, rop);
}

int TDC::SetDIBitsToDevice(const TRect& d, const TPoint& s, UINT startScan, UINT scanLines, const void* bits,
                           const BITMAPINFO& info, UINT usage)
{
    return ::SetDIBitsToDevice(Handle, d.left, d.top, DWORD(d.Width()), DWORD(d.Height()), s.x, s.y, startScan,
                               scanLines, bits, &info, usage);
}

TClientDC::TClientDC(HWND window) : Window(window)
{
    Handle = GetDC(window);
}

TClientDC::~TClientDC()
{
    RestoreObjects();
    if (Handle)
        ReleaseDC(Window, Handle);
}

TPaintDC::TPaintDC(HWND window) : Window(window)
{
    Handle = BeginPaint(window, &Paint);
}

TPaintDC::~TPaintDC()
{
    RestoreObjects();
    EndPaint(Window, &Paint);
}

TMemoryDC::TMemoryDC(const TDC* compatible)
{
    Handle = CreateCompatibleDC(compatible ? compatible->GetHandle() : nullptr);
}

TMemoryDC::~TMemoryDC()
{
    RestoreObjects();
    if (Handle)
        DeleteDC(Handle);
}

TPrintDC::TPrintDC(const char* driver, const char* device, const char* output, const DEVMODEA* devMode)
{
    Handle = CreateDCA(driver, device, output, devMode);
}

TPrintDC::TPrintDC(HDC owned)
{
    Handle = owned;
}

TPrintDC::~TPrintDC()
{
    RestoreObjects();
    if (Handle)
        DeleteDC(Handle);
}

int TPrintDC::StartDoc(const char* documentName, const char* output)
{
    DOCINFOA info{};
    info.cbSize = sizeof info;
    info.lpszDocName = documentName;
    info.lpszOutput = output;
    return ::StartDocA(Handle, &info);
}
