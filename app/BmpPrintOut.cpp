/*
 * Prints a picture as a one-page job and takes such a picture from a window. PrintPicture lets the
 * user edit the caller's page setup, then gives the printout a copy of it and a pointer to the
 * picture; PrintPage does the placing and drawing when the printer asks for the page.
 */
#include "app/BmpPrintOut.h"
#include "app/ProgramObjects.h"
#include "exchange/print/PicturePlacement.h"
#include "exchange/print/win32/BasePrintInfoDialog.h"
#include "framework/Printer.h"
#include "image/Bmp.h"
#include "image/TDib.h"

void TBmpPrintOut::PrintPage(int, TRect&, unsigned)
{
    // Set ahead of the early returns, so a page that draws nothing also marks the job as done.
    Done = 1;
    if (PrintableWidth < 0 || PrintableHeight < 0)
        return;
    StartPage();
    if (!Dib || !Dib->IsOk())
        return;
    const TPicturePlace place = PlacePicture(Settings.PictureFlags, PrintableWidth, PrintableHeight, Dib->Width(),
                                             Dib->Height(), Settings.PictureWidth, Settings.PictureHeight);
    if (!place.Draw)
        return;
    SetOrigin(LeftMargin, TopMargin);
    DrawDib(*Dib, 0, 0, Dib->Width(), Dib->Height(), place.X, place.Y, place.X + place.W, place.Y + place.H, true);
}

TBasePrintOutInfo& PicturePageSetup()
{
    // Built on the first call and then shared by later ones; the screen command has a separate
    // object, so neither setup changes the other.
    static TBasePrintOutInfo setup;
    return setup;
}

TBasePrintOutInfo& ScreenPageSetup()
{
    static TBasePrintOutInfo setup;
    return setup;
}

void PrintPicture(TWindow* parent, TBasePrintOutInfo& setup, const TDib& picture)
{
    if (TBasePrintInfoDialog(parent, setup, &picture).Execute() != IDOK)
        return;
    setup.MakeFonts();
    TBmpPrintOut printout(AppName);
    // Only the address is kept, so the picture must outlive the Print call below.
    printout.Dib = &picture;
    printout.Settings = setup;
    TPrinter printer;
    printer.Print(parent, printout, true);
}

TDib SnapshotClientArea(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    // A client rectangle starts at 0,0, so right and bottom are its width and height. The bitmap
    // is made to match the screen DC because a new memory DC is monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.right, client.bottom, screen, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC first: GDI does not delete a bitmap that is still
    // selected.
    SelectObject(memory, old);
    _TDIB packed(bitmap, nullptr);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    return TDib(packed.TakeDib());
}
