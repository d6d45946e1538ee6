// Printing one picture on one page: the focused picture field's or a
// snapshot of the record view, each command with a page setup of its own
// that lasts for the program's run.
#pragma once

#include "exchange/print/win32/BasePrintOut.h"

class TDib;
class TWindow;

// The picture centred in the printable area, sized by the page setup.
class TBmpPrintOut : public TBasePrintOut {
public:
    using TBasePrintOut::TBasePrintOut;

    void PrintPage(int page, TRect& rect, unsigned flags) override;

    const TDib* Dib = nullptr;  // the picture; not owned
};

// The page setup of the picture command and of the screen command.
TBasePrintOutInfo& PicturePageSetup();
TBasePrintOutInfo& ScreenPageSetup();

// The page setup dialog on that setup, then the print dialog and the print
// on a printer of its own; nothing after Cancel.
void PrintPicture(TWindow* parent, TBasePrintOutInfo& setup, const TDib& picture);

// The window's client area as it is on the screen, as a picture.
TDib SnapshotClientArea(HWND window);
