/*
 * Runs the system's print dialog and keeps the chosen printer between runs. The data own the two
 * global memory blocks that the dialog exchanges; Adopt takes them over and refreshes the name
 * strings and the device mode copy, which MakeDC later uses without locking any memory. A context
 * made by the dialog itself waits in the data until TakeDC hands it out or the data delete it.
 */
#include "framework/PrintDialog.h"
#include "framework/Window.h"

#include <cstring>

TPrintDialog::TData::~TData()
{
    FreeHandles();
    if (DC)
        DeleteDC(DC);
}

void TPrintDialog::TData::FreeHandles()
{
    if (DevMode)
        GlobalFree(DevMode);
    if (DevNames)
        GlobalFree(DevNames);
    DevMode = DevNames = nullptr;
}

// DEVNAMES: three offsets (in characters from the block's start) of the
// driver, device and port names, each zero-terminated inside the block.
void TPrintDialog::TData::Adopt(HGLOBAL devMode, HGLOBAL devNames)
{
    if (devMode != DevMode && DevMode)
        GlobalFree(DevMode);
    if (devNames != DevNames && DevNames)
        GlobalFree(DevNames);
    DevMode = devMode;
    DevNames = devNames;

    Driver = Device = Output = string();
    if (const auto* names = DevNames ? static_cast<const DEVNAMES*>(GlobalLock(DevNames)) : nullptr) {
        const SIZE_T size = GlobalSize(DevNames);
        const char* base = reinterpret_cast<const char*>(names);
        auto name = [&](WORD offset) {
            // An offset at or beyond the end of the block gives a default string, and strnlen
            // stops at the block's end if no zero comes before it.
            return offset < size ? string(base + offset, strnlen(base + offset, size - offset)) : string();
        };
        Driver = name(names->wDriverOffset);
        Device = name(names->wDeviceOffset);
        Output = name(names->wOutputOffset);
        GlobalUnlock(DevNames);
    }
    Mode.clear();
    if (const auto* mode = DevMode ? static_cast<const BYTE*>(GlobalLock(DevMode)) : nullptr) {
        const SIZE_T size = GlobalSize(DevMode);
        // A block smaller than DEVMODEA leaves Mode empty, so GetDevMode returns null. Otherwise
        // the whole block is copied, since private driver data may follow the structure.
        if (size >= sizeof(DEVMODEA))
            Mode.assign(mode, mode + size);
        GlobalUnlock(DevMode);
    }
}

const DEVMODEA* TPrintDialog::TData::GetDevMode() const
{
    // The pointer leads into Mode and holds only until the next Adopt.
    return Mode.empty() ? nullptr : reinterpret_cast<const DEVMODEA*>(Mode.data());
}

bool TPrintDialog::TData::SetToDefault()
{
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.Flags = PD_RETURNDEFAULT;
    // The old blocks go first, so Adopt finds none to free. Both ways out then call Adopt, which
    // brings names and Mode back in line with the handles.
    FreeHandles();
    if (!PrintDlgA(&dialog)) {
        Error = CommDlgExtendedError();
        // The call can fail without an extended error; the substitute keeps Error non-zero
        // whenever false is returned.
        if (!Error)
            Error = PDERR_NODEFAULTPRN;
        Adopt(nullptr, nullptr);
        return false;
    }
    Error = 0;
    Adopt(dialog.hDevMode, dialog.hDevNames);
    return true;
}

std::unique_ptr<TPrintDC> TPrintDialog::TData::MakeDC() const
{
    if (Device.is_null())
        return nullptr;
    auto dc = std::make_unique<TPrintDC>(Driver.c_str(), Device.c_str(), Output.c_str(), GetDevMode());
    return dc->IsValid() ? std::move(dc) : nullptr;
}

std::unique_ptr<TPrintDC> TPrintDialog::TData::TakeDC()
{
    HDC dc = DC;
    // Cleared so that neither the destructor nor a later Execute deletes the context handed out
    // here.
    DC = nullptr;
    return dc ? std::make_unique<TPrintDC>(dc) : nullptr;
}

TPrintDialog::TPrintDialog(TWindow* parent, TData& data) : Parent(parent), Data(data) {}

int TPrintDialog::Execute()
{
    PRINTDLGA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Parent ? Parent->GetHandle() : nullptr;
    dialog.hDevMode = Data.DevMode;
    dialog.hDevNames = Data.DevNames;
    dialog.Flags = Data.Flags | PD_USEDEVMODECOPIESANDCOLLATE;
    dialog.nFromPage = WORD(Data.FromPage);
    dialog.nToPage = WORD(Data.ToPage);
    dialog.nMinPage = WORD(Data.MinPage);
    dialog.nMaxPage = WORD(Data.MaxPage);
    dialog.nCopies = WORD(Data.Copies);
    const BOOL ok = PrintDlgA(&dialog);
    Data.Error = ok ? 0 : CommDlgExtendedError();
    // The dialog may have replaced the blocks even when cancelled.
    Data.Adopt(dialog.hDevMode, dialog.hDevNames);
    if (!ok)
        return IDCANCEL;
    // These two bits are requests for one run. The others stay, among them PD_PAGENUMS, which
    // tells whether the user chose a page range.
    Data.Flags = dialog.Flags & ~(PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE);
    Data.FromPage = dialog.nFromPage;
    Data.ToPage = dialog.nToPage;
    Data.Copies = dialog.nCopies;
    // A context from an earlier run that was not taken would leak here.
    if (Data.DC)
        DeleteDC(Data.DC);
    Data.DC = dialog.hDC;
    return IDOK;
}
