// The print dialog and the printer setup dialog, and their data: the
// printer (driver, device and port names and its device mode), the page
// range and the error of the last dialog.
#pragma once

#include "framework/DC.h"
#include "support/string.h"

#include <memory>
#include <vector>

class TWindow;

class TPrintDialog {
public:
    class TData {
    public:
        TData() = default;
        ~TData();
        TData(const TData&) = delete;
        TData& operator=(const TData&) = delete;

        // PD_ flags of the dialog.
        DWORD Flags = PD_ALLPAGES;
        // The common-dialog error of the last dialog; 0 when there was none.
        DWORD Error = 0;
        int FromPage = 1, ToPage = 1, MinPage = 1, MaxPage = 1;
        int Copies = 1;

        const char* GetDriverName() const { return Driver.c_str(); }
        const char* GetDeviceName() const { return Device.c_str(); }
        const char* GetOutputName() const { return Output.c_str(); }
        // Null when no printer was chosen.
        const DEVMODEA* GetDevMode() const;
        // Fills in the window system's default printer; false when there is none.
        bool SetToDefault();
        // A device context for the printer; null when it cannot be made.
        std::unique_ptr<TPrintDC> MakeDC() const;
        // The device context the print dialog made, which the caller then owns.
        std::unique_ptr<TPrintDC> TakeDC();

    private:
        friend class TPrintDialog;
        void Adopt(HGLOBAL devMode, HGLOBAL devNames);
        void FreeHandles();

        HGLOBAL DevMode = nullptr;  // owned
        HGLOBAL DevNames = nullptr; // owned
        HDC DC = nullptr;           // owned until taken
        string Driver, Device, Output;
        std::vector<BYTE> Mode; // a copy of the device mode block
    };

    TPrintDialog(TWindow* parent, TData& data);
    // IDOK or IDCANCEL; the data change only on OK.
    int Execute();

private:
    TWindow* Parent;
    TData& Data;
};
