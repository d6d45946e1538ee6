// Device contexts. A TDC puts back the objects selected into it before it
// goes; the derived classes own their device context and release it.
#pragma once

#include "framework/Gdi.h"
#include "framework/GdiGeometry.h"

class TDC {
public:
    // A device context that someone else owns.
    explicit TDC(HDC borrowed) : Handle(borrowed) {}
    virtual ~TDC();
    TDC(const TDC&) = delete;
    TDC& operator=(const TDC&) = delete;

    HDC GetHandle() const { return Handle; }
    operator HDC() const { return Handle; }
    bool IsValid() const { return Handle != nullptr; }

    void SelectObject(const TFont& font);
    void SelectObject(const TBrush& brush);
    void SelectObject(const TPen& pen);
    void SelectObject(const TBitmap& bitmap);
    void SelectPalette(const TPalette& palette, bool background = false);
    // Puts back the objects the device context had before the first selection.
    void RestoreObjects();

    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(Handle, index); }
    int SetMapMode(int mode) { return ::SetMapMode(Handle, mode); }
    bool SetWindowOrg(const TPoint& p) { return SetWindowOrgEx(Handle, p.x, p.y, nullptr); }
    bool SetWindowExt(const TSize& s) { return SetWindowExtEx(Handle, s.cx, s.cy, nullptr); }
    bool SetViewportOrg(const TPoint& p) { return SetViewportOrgEx(Handle, p.x, p.y, nullptr); }
    bool SetViewportExt(const TSize& s) { return SetViewportExtEx(Handle, s.cx, s.cy, nullptr); }
    bool MoveTo(const TPoint& p) { return MoveToEx(Handle, p.x, p.y, nullptr); }
    bool LineTo(const TPoint& p) { return ::LineTo(Handle, p.x, p.y); }
    bool Rectangle(const TRect& r) { return ::Rectangle(Handle, r.left, r.top, r.right, r.bottom); }
    bool FillRect(const TRect& r, const TBrush& brush);
    COLORREF SetPixel(const TPoint& p, COLORREF color) { return ::SetPixel(Handle, p.x, p.y, color); }

    // The text's length is taken from its terminator when count is -1.
    bool TextOut(const TPoint& p, const char* text, int count = -1);
    TSize GetTextExtent(const char* text, int count = -1) const;
    bool GetTextMetrics(TEXTMETRICA& metrics) const { return ::GetTextMetricsA(Handle, &metrics); }
    UINT SetTextAlign(UINT flags) { return ::SetTextAlign(Handle, flags); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(Handle, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(Handle, color); }
    int SetBkMode(int mode) { return ::SetBkMode(Handle, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(Handle, mode); }
    UINT RealizePalette() { return ::RealizePalette(Handle); }

    bool BitBlt(const TRect& destination, const TDC& source, const TPoint& sourceOrigin, DWORD rop = SRCCOPY);
    int StretchDIBits(const TRect& destination, const TRect& source, const void* bits, const BITMAPINFO& info,
                      UINT usage, DWORD rop = SRCCOPY);
    int SetDIBitsToDevice(const TRect& destination, const TPoint& source, UINT startScan, UINT scanLines,
                          const void* bits, const BITMAPINFO& info, UINT usage);

protected:
    TDC() = default;
    HDC Handle = nullptr;

private:
    void Remember(HGDIOBJ previous, HGDIOBJ& slot);

    // The objects selected before ours, put back by RestoreObjects (not owned).
    HGDIOBJ OrgFont = nullptr, OrgBrush = nullptr, OrgPen = nullptr, OrgBitmap = nullptr;
    HPALETTE OrgPalette = nullptr;
};

// The client area of a window (the whole screen for a null window).
class TClientDC : public TDC {
public:
    explicit TClientDC(HWND window);
    ~TClientDC() override;

private:
    HWND Window;
};

// Painting in answer to WM_PAINT.
class TPaintDC : public TDC {
public:
    explicit TPaintDC(HWND window);
    ~TPaintDC() override;
    const PAINTSTRUCT& GetPaintStruct() const { return Paint; }

private:
    HWND Window;
    PAINTSTRUCT Paint{};
};

// A memory device context compatible with another one (or with the screen).
class TMemoryDC : public TDC {
public:
    explicit TMemoryDC(const TDC* compatible = nullptr);
    ~TMemoryDC() override;
};

// A printer's device context and its print job.
class TPrintDC : public TDC {
public:
    TPrintDC(const char* driver, const char* device, const char* output, const DEVMODEA* devMode);
    // Takes over a device context made for a printer (by the print dialog).
    explicit TPrintDC(HDC owned);
    ~TPrintDC() override;

    int StartDoc(const char* documentName, const char* output = nullptr);
    int StartPage() { return ::StartPage(Handle); }
    int EndPage() { return ::EndPage(Handle); }
    int EndDoc() { return ::EndDoc(Handle); }
    int AbortDoc() { return ::AbortDoc(Handle); }
};
