// The link dialog of the imports (resource 2200): source fields on the
// left, the document's fields on the right; links made and undone, saved to
// and loaded from a link-list file. The lists belong to the caller.
#pragma once

#include "exchange/dbase/ConnectList.h"
#include "framework/Control.h"
#include "framework/Dialog.h"

#include <string>
#include <vector>

class TDBaseImportDialog : public TDialog {
public:
    static constexpr int ResourceId = 2200;

    // mode: ImportModeOwn, ImportModeDbase or ImportModeText.
    TDBaseImportDialog(TWindow* parent, int mode, TDBASE::TConnectList& source, TDBASE::TConnectList& target);

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    void FillSourceList();
    void SyncTargetSelection();
    void CmLink();
    void CmUnlink();
    void CmSaveLinks();
    void CmLoadLinks();
    int SelectedEntry(const TListBox& list) const;
    void Tell(const char* text) const;

    int Mode;
    TDBASE::TConnectList& Source;
    TDBASE::TConnectList& Target;
    std::vector<std::string> Shown;  // the source names as the list shows them
    TListBox* SourceList;
    TListBox* TargetList;
    TCheckBox* ConvertBox;

    KX_RESPONSE_TABLE(TDBaseImportDialog);
};

// Runs the dialog for an import; true on OK.
bool RunLinkDialog(TWindow* parent, int mode, TDBASE::TConnectList& source, TDBASE::TConnectList& target);
