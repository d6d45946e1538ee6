// The record list's columns ("Listenansichtsfelder konfigurieren"): which
// fields in use it shows, in which order. They live in the data file
// header (a count and 64 field numbers) and are saved with the document.
// Only OK changes them.
#pragma once

#include "exchange/dialogs/win32/OptionControls.h"
#include "framework/Dialog.h"

class TKLXFileDataManager;

class TSelectFieldDialog : public TDialog {
public:
    static constexpr int ResourceId = 2300;

    TSelectFieldDialog(TWindow* parent, TKLXFileDataManager& manager, TModule* module = nullptr);

protected:
    void SetupWindow() override;
    void CmOk() override;
    void CmInsert();
    void CmRemove();
    void CmUp();
    void CmDown();

private:
    int FirstSelectedOutput() const;

    TKLXFileDataManager& Manager;   // not owned
    TMultiSelListBox* Available;
    TMultiSelListBox* Output;
    KX_RESPONSE_TABLE(TSelectFieldDialog);
};

// Command 138 "&Listenansicht": runs the dialog on the document; true when
// it ended with OK (the caller marks the document modified and lays the
// record list out again).
bool RunListViewFields(TWindow* parent, TKLXFileDataManager& manager);
