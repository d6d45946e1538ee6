// The Bild field: painting through DrawDib, the picture file chooser and
// the picture on the clipboard as a device-independent bitmap.
#include "views/fields/FieldView.h"
#include "app/CommonDialogs.h"
#include "app/ProgramObjects.h"
#include "app/ShellText.h"
#include "image/Bmp.h"
#include "image/LoadPicture.h"
#include "image/win32/GlobalDib.h"
#include "image/win32/OrthoPal.h"
#include "storage/datafile/FieldData.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"
#include "views/fields/BmpFile.h"
#include "views/fields/FieldViewManager.h"

#include <windows.h>
#include <vfw.h>

#include <vector>

namespace {

constexpr std::uint16_t StrPictureFilter = 2725, StrBmpFilter = 2736, StrCannotOpen = 2715;

// The handle every view falls back on when it cannot open its own; opened
// once, on first need, and kept for the run.
HDRAWDIB SharedDrawDib()
{
    static HDRAWDIB shared = DrawDibOpen();
    return shared;
}

// The clipboard, the mouse captured and the hourglass shown, for the
// object's lifetime.
class TClipboardWork {
public:
    explicit TClipboardWork(HWND window) : Open(OpenClipboard(window) != 0)
    {
        SetCapture(window);
        Cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    }
    ~TClipboardWork()
    {
        SetCursor(Cursor);
        ReleaseCapture();
        if (Open)
            CloseClipboard();
    }
    TClipboardWork(const TClipboardWork&) = delete;
    TClipboardWork& operator=(const TClipboardWork&) = delete;

    const bool Open;

private:
    HCURSOR Cursor;
};

// The clipboard's picture: a copy of its CF_DIB, else one made from its
// CF_BITMAP with its CF_PALETTE; empty when it holds neither.
DibBlock ClipboardPicture()
{
    if (HGLOBAL dib = GetClipboardData(CF_DIB))
        return DibBlockFromGlobal(dib);
    if (auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
        _TDIB converted(bitmap, static_cast<HPALETTE>(GetClipboardData(CF_PALETTE)));
        return converted.TakeDib();
    }
    return DibBlock();
}

} // namespace

void TKLXFieldView::ClosePictureDrawing()
{
    if (DrawDib && DrawDib != SharedDrawDib())
        DrawDibClose(static_cast<HDRAWDIB>(DrawDib));
    DrawDib = nullptr;
}

void TKLXFieldView::PaintPicture(HDC dc)
{
    if (!DrawDib) {
        DrawDib = DrawDibOpen();
        if (DrawDib && GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES) <= 8 && ProgramSettings().Palette &&
            ProgramObjects().Palette)
            DrawDibSetPalette(static_cast<HDRAWDIB>(DrawDib), *ProgramObjects().Palette);
    }
    auto handle = static_cast<HDRAWDIB>(DrawDib ? DrawDib : SharedDrawDib());
    TDib* picture = FieldData->Picture.get();
    if (handle && picture && picture->IsOk()) {
        DrawDibRealize(handle, dc, TRUE);
        const bool fit = FieldInfo->FitPicture != 0;
        const int width = fit ? FieldInfo->ClientRect.Width() : picture->Width();
        const int height = fit ? FieldInfo->ClientRect.Height() : picture->Height();
        auto* header = reinterpret_cast<BITMAPINFOHEADER*>(const_cast<uint8_t*>(picture->Block().Data()));
        DrawDibDraw(handle, dc, 0, 0, width, height, header, picture->Bits(), 0, 0, picture->Width(),
                    picture->Height(), DDF_SAME_HDC);
    }
    RECT client;
    GetClientRect(GetHandle(), &client);
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// Unfitted, the window takes the picture's size, its place kept.
void TKLXFieldView::ResizeToPicture()
{
    const TSize size = FixedSize();
    if (!IsType(FieldPicture) || size.cx <= 0)
        return;
    RECT window;
    GetWindowRect(GetHandle(), &window);
    MapWindowPoints(nullptr, GetParent()->GetHandle(), reinterpret_cast<POINT*>(&window), 1);
    MoveWindow(GetHandle(), window.left, window.top, size.cx, size.cy, TRUE);
}

bool TKLXFieldView::LoadPictureFile(const string& path)
{
    string upper = path;  // the loader upper-cases the name in place
    DibBlock block = GETHANDLEFROMFILE(upper.str().data());
    auto picture = std::make_unique<TDib>(std::move(block));
    if (!picture->IsOk()) {
        // The old picture and its name stay: nothing was changed.
        TheHost().ShowMessage(path.c_str(), LoadResString(StrCannotOpen).c_str(), MsgBox::IconInformation);
        return false;
    }
    FieldData->Picture = std::move(picture);
    FieldData->Name = path;
    ResizeToPicture();
    InvalidateRect(GetParent()->GetHandle(), nullptr, TRUE);
    InvalidateRect(GetHandle(), nullptr, TRUE);
    Modified = 1;
    return true;
}

void TKLXFieldView::ChoosePicture()
{
    string filter;
    LoadResString(filter, StrPictureFilter);
    string path = FieldData->Name;
    if (SelectFileName(this, path, true, filter.c_str(), nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY))
        LoadPictureFile(path);
}

bool TKLXFieldView::CopyPicture(bool cut)
{
    TDib* picture = FieldData->Picture.get();
    if (!picture || !picture->IsOk())
        return false;
    TClipboardWork clipboard(GetHandle());
    if (!clipboard.Open || !EmptyClipboard())
        return false;
    HGLOBAL global = GlobalFromDibBlock(picture->Block());
    if (!global)
        return false;
    if (!SetClipboardData(CF_DIB, global)) {
        GlobalFree(global);  // not the clipboard's
        return false;
    }
    // The clipboard owns its global copy now; a cut picture leaves the value.
    if (cut)
        FieldData->Picture.reset();
    return true;
}

void TKLXFieldView::PastePicture()
{
    bool pasted = false;
    {
        TClipboardWork clipboard(GetHandle());
        if (!clipboard.Open)
            return;
        auto picture = std::make_unique<TDib>(ClipboardPicture());
        if (picture->IsOk()) {
            FieldData->Picture = std::move(picture);
            Modified = 1;
            pasted = true;
        }
    }
    if (!pasted)
        return;
    // The clipboard is closed before the save dialog runs.
    string proposal, filter;
    MakeUniqueName(proposal, "BMP", ".BMP");
    LoadResString(filter, StrBmpFilter);
    if (SelectFileName(this, proposal, false, filter.c_str(), "BMP", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT)) {
        if (WriteBmpFile(*FieldData->Picture, proposal.c_str()))
            FieldData->Name = proposal;
        else
            TheHost().ShowMessage(proposal.c_str(), LoadResString(StrCannotOpen).c_str(), MsgBox::IconInformation);
    }
    ResizeToPicture();
    InvalidateRect(GetHandle(), nullptr, TRUE);
}
