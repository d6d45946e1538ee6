// The general settings of a document (description, password, duplicates
// rule, record step) and of the program (palette, grid, picture editor,
// data path). Nothing is written until every field has passed its check,
// and the password stays protected unless OK switches it off.
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "storage/utils/win32/HelpButton.h"

class TKLXFileDataManager;

class TAllgemOptDialog : public TDialog {
public:
    static constexpr const char* ResourceName = "IDD_ALLGEM_OPT";
    enum {
        DescriptionId = 101, PasswordId = 102, PasswordOffId = 103, RecordStepId = 104,
        DuplicatesId = 105, PaletteId = 106, GridWidthId = 107, GridUseId = 108,
        ImageEditorId = 109, DataPathId = 110,
    };
    static constexpr unsigned MinPasswordLength = 4;

    TAllgemOptDialog(TWindow* parent, TKLXFileDataManager& data);

protected:
    void SetupWindow() override;
    void CmOk() override;
    void CmPasswordOff();
    void CmChooseImageEditor();
    void CmChooseDataPath();
    void EvPasswordKillFocus();

private:
    // A password switched on but shorter than the minimum is refused with
    // its message and switched off in the dialog; false then.
    bool CheckPasswordLength();
    // Asks for the new password again until it matches; false when cancelled.
    bool ConfirmPassword(const string& password);

    TKLXFileDataManager& Data;  // not owned
    TCheckBox PasswordOff, Duplicates, Palette, GridUse;
    TEdit Description, Password, RecordStep, GridWidth;
    THelpButton Help;
    bool Checking = false;  // the length message is up

    KX_RESPONSE_TABLE(TAllgemOptDialog);
};
