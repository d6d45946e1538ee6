// The printer the editor keeps for its run: the print dialog's choice of
// printer and pages, its device context, and the printer setup.
#include "editor/win32/Editor.h"

#include <commdlg.h>

namespace {

// Upper bound of the dialog's page numbers, and the last page reported when no range is picked; it
// fits the dialog's WORD fields and the 16-bit LastPage.
constexpr unsigned WholeDocument = 32767;

// Kept for the program's run, as the last dialogs left them.
struct TPrinterChoice {
    HGLOBAL DevMode = nullptr;
    HGLOBAL DevNames = nullptr;
    HDC DC = nullptr; // from the last print dialog
} Printer;

// Called after a cancelled dialog as well, because PrintDlgA may replace the handles it was given
// and the old values could then be stale.
void Keep(const PRINTDLGA& dialog)
{
    Printer.DevMode = dialog.hDevMode;
    Printer.DevNames = dialog.hDevNames;
}

// With DevNames kept, builds the context straight from them without asking. Otherwise
// PD_RETURNDEFAULT makes PrintDlgA fill in the default printer without showing a dialog, and Keep
// stores its handles, so the next call takes the first path.
HDC MakeDC()
{
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hDevMode = Printer.DevMode;
    dialog.hDevNames = Printer.DevNames;
    dialog.Flags = PD_RETURNDC | (Printer.DevNames ? 0 : PD_RETURNDEFAULT);
    if (Printer.DevNames) {
        const auto* names = static_cast<const DEVNAMES*>(GlobalLock(Printer.DevNames));
        const char* base = reinterpret_cast<const char*>(names);
        const auto* mode = Printer.DevMode ? static_cast<const DEVMODEA*>(GlobalLock(Printer.DevMode)) : nullptr;
        // The DEVNAMES offsets count characters from the start of the block, hence the char
        // pointer; the block must stay locked until CreateDCA has read the strings.
        HDC dc = CreateDCA(base + names->wDriverOffset, base + names->wDeviceOffset, base + names->wOutputOffset, mode);
        if (mode)
            GlobalUnlock(Printer.DevMode);
        GlobalUnlock(Printer.DevNames);
        return dc;
    }
    if (!PrintDlgA(&dialog))
        return nullptr;
    Keep(dialog);
    return dialog.hDC;
}

} // namespace

// Sets made when the caller owns the context and must delete it; one kept in Printer.DC stays
// owned here.
HDC GetPrinterDC(bool& made)
{
    made = Printer.DC == nullptr;
    return Printer.DC ? Printer.DC : MakeDC();
}

void PrinterSetupDialog()
{
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.hDevMode = Printer.DevMode;
    dialog.hDevNames = Printer.DevNames;
    dialog.Flags = PD_PRINTSETUP;
    const BOOL chosen = PrintDlgA(&dialog);
    Keep(dialog);
    if (chosen && Printer.DC) {
        // The next print goes to the printer just chosen.
        DeleteDC(Printer.DC);
        Printer.DC = nullptr;
    }
}

bool GetPrintRange(unsigned& from, unsigned& to)
{
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = GetActiveWindow();
    dialog.hDevMode = Printer.DevMode;
    dialog.hDevNames = Printer.DevNames;
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION;
    dialog.nMinPage = 1;
    dialog.nMaxPage = WORD(WholeDocument);
    dialog.nFromPage = 1;
    dialog.nToPage = WORD(WholeDocument);
    dialog.nCopies = 1;
    const BOOL chosen = PrintDlgA(&dialog);
    Keep(dialog);
    if (!chosen)
        return false;
    if (Printer.DC)
        DeleteDC(Printer.DC);
    // The old context is gone by now; should this one be null, GetPrinterDC makes one from the
    // kept names.
    Printer.DC = dialog.hDC;
    if (dialog.Flags & PD_PAGENUMS) {
        from = dialog.nFromPage;
        to = dialog.nToPage;
    } else {
        from = 1;
        to = WholeDocument;
    }
    return true;
}

void PrintDocument(HWND docWindow, EditorWindowBlock& block)
{
    const std::string title = WindowTitle(docWindow).substr(0, 255);
    unsigned from = 0, to = 0;
    if (!GetPrintRange(from, to))
        return;
    bool made = false;
    HEPRINTINFO print{};
    print.Printer = GetPrinterDC(made);
    print.FirstPage = std::uint16_t(from);
    print.LastPage = std::uint16_t(to);
    print.Copies = 1;
    print.Title = title.c_str();
    // SendMessageA returns only once the message is handled, so the pointers to print and title
    // stay valid throughout.
    SendMessageA(block.Control, HEM_PRINT, 7, reinterpret_cast<LPARAM>(&print));
    if (made && print.Printer)
        DeleteDC(print.Printer);
}
