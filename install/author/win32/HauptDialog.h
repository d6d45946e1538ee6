// The authoring dialog on HAUPT_DIALOG: the project INSTALL.DAT of the
// installer's directory as categories (combo box 1000, with their default
// directory and description) and their files (combo box 1001, with their
// options), the parameters INSTALL.CFG, and the disk sets. Every change in
// a control goes into the project in memory at once: a check-box click, an
// edit losing the focus and every close request store the controls. The
// project is saved on "Sichern", before each disk pass and when the dialog
// goes (the previous file becoming INSTALL.bak).
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "install/author/DiskSet.h"
#include "install/store/ProjectStore.h"
#include "install/ui/PercentControls.h"

#include <memory>

// An edit that tells its dialog (WM_USER + 1) when it has lost the focus.
class TNotifyEdit : public TEdit {
public:
    using TEdit::TEdit;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

class THauptDialog : public TDialog {
public:
    static constexpr UINT WMStoreControlsMessage = WM_USER + 1;
    static constexpr UINT_PTR EndlessTimer = 1;

    // programDirectory: where INSTALL.DAT, INSTALL.CFG and Install.exe are,
    // ending in a separator.
    THauptDialog(TWindow* parent, const string& programDirectory);
    ~THauptDialog() override;

    bool CanClose() override;

protected:
    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void CmCancel() override;

private:
    friend class TDiskSetUser;

    void StoreControls();
    void ReadControls();
    void ShowFile(int category, int file);
    void FillCategoryList();
    void FillFileList(int category);
    void ClearFileOptions();
    void ClearAll();
    bool SaveProject();
    void SelectFirstFile(int category);
    int Ask(UINT textId, const char* caption, UINT style);

    void CmSave() { SaveProject(); }
    void CmQuit() { PostMessage(WM_CLOSE); }
    void CmCreateDisks();
    void CmParameter();
    void CmPrepareCopy();
    void CmAbout();
    void IdAddCategory();
    void IdDeleteCategory();
    void IdRenameCategory();
    void IdAddFile();
    void IdDeleteFile();
    void IdRenameFile();
    void IdCategoryList(UINT code);
    void IdFileList(UINT code);
    void IdOption() { StoreControls(); }
    LRESULT WMStoreControls(WPARAM, LPARAM);
    LRESULT WMPaint(WPARAM, LPARAM);
    HBRUSH WMCtlColor(HDC dc, HWND child, UINT ctlType);
    void WMTimer(UINT id);

    void OpenProgress();
    void CloseProgress() { Progress.End(); }
    void EnableCreateDisks(bool enable);

    string ProgramDirectory;
    TComboBox* CategoryList;  // the controls are owned as children
    TComboBox* FileList;
    TNotifyEdit* Description;
    TNotifyEdit* DefaultPath;
    TNotifyEdit* ItemTitle;
    TCheckBox* CreateItem;
    TCheckBox* AskOverwrite;
    TCheckBox* Compressed;

    CategoryRecord CategoryBuffer;
    FileRecord FileBuffer;
    std::unique_ptr<TProjectStore> Store;
    PreparedCopy Prepared;
    TPercentPopup Progress{this};
    string OldFileName;      // the file last selected, for renaming
    string OldCategoryName;  // the category last selected, for renaming

    KX_RESPONSE_TABLE(THauptDialog);
};

// The pass number of the disk sets, 1 at the start.
extern std::uint32_t DiskPassNumber;
