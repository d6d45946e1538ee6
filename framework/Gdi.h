// Drawing objects: thin owners of GDI handles. Each object deletes the
// handle it made; one made on a handle it was given ("borrowed") does not.
#pragma once

#include "support/FontData.h"

#include <windows.h>

class TGdiObject {
public:
    virtual ~TGdiObject();
    TGdiObject(const TGdiObject&) = delete;
    TGdiObject& operator=(const TGdiObject&) = delete;

    HGDIOBJ GetHandle() const { return Handle; }
    bool IsValid() const { return Handle != nullptr; }

protected:
    TGdiObject(HGDIOBJ handle, bool owned) : Handle(handle), Owned(owned) {}

private:
    HGDIOBJ Handle; // owned when Owned
    bool Owned;
};

// The stored form of a logical font and the window system's.
LOGFONTA ToLOGFONT(const TLogFont& font);
TLogFont FromLOGFONT(const LOGFONTA& font);

class TFont : public TGdiObject {
public:
    explicit TFont(const LOGFONTA& font);
    explicit TFont(const TLogFont& font);
    explicit TFont(HFONT borrowed) : TGdiObject(borrowed, false) {}
    HFONT GetHandle() const { return static_cast<HFONT>(TGdiObject::GetHandle()); }
    LOGFONTA GetLogFont() const;
};

class TBrush : public TGdiObject {
public:
    explicit TBrush(COLORREF color);
    explicit TBrush(HBRUSH borrowed) : TGdiObject(borrowed, false) {}
    HBRUSH GetHandle() const { return static_cast<HBRUSH>(TGdiObject::GetHandle()); }
};

class TPen : public TGdiObject {
public:
    explicit TPen(COLORREF color, int width = 1, int style = PS_SOLID);
    HPEN GetHandle() const { return static_cast<HPEN>(TGdiObject::GetHandle()); }
};

class TBitmap : public TGdiObject {
public:
    // A bitmap in the format of the device context, width x height pixels.
    TBitmap(HDC compatible, int width, int height);
    // The BITMAP resource with the given number.
    TBitmap(HINSTANCE instance, int resourceId);
    HBITMAP GetHandle() const { return static_cast<HBITMAP>(TGdiObject::GetHandle()); }
    int Width() const;
    int Height() const;

private:
    BITMAP Info() const;
};

class TPalette : public TGdiObject {
public:
    TPalette(const PALETTEENTRY* entries, int count);
    explicit TPalette(HPALETTE borrowed) : TGdiObject(borrowed, false) {}
    HPALETTE GetHandle() const { return static_cast<HPALETTE>(TGdiObject::GetHandle()); }
    int GetNumEntries() const;
};
