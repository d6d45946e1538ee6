// The mask template dialog on the shared mask file: saves the document's
// mask as a new template, applies a chosen template to the document, or
// renames, redescribes and deletes templates. The file is created empty
// when missing and rewritten whole on OK, beside the old one; a rewrite
// that fails is reported and leaves the old file.
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "views/mask/MaskFile.h"

#include <cstdint>
#include <memory>

class TKLXFieldViewManager;

class TMaskDialog : public TDialog {
public:
    static constexpr int ResourceId = 1300;
    enum : std::uint16_t { SaveMode = 0, ChooseMode = 1, EditMode = 2 };

    TMaskDialog(TWindow* parent, std::uint16_t mode, TKLXFieldViewManager* manager, TModule* module = nullptr);
    ~TMaskDialog() override;

    // Whether the mask file holds at least one template that can be read.
    static bool HasTemplates(const char* path);

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    bool LoadFile();
    void Refuse(const string& text);
    void FillList(int select);
    void ShowSelection();
    void CmDelete();
    void CmChange();
    void LbnDblClk();
    bool ApplySelected();
    bool WriteFile();

    std::uint16_t Mode;
    TKLXFieldViewManager* FieldManager;
    std::unique_ptr<TKLXMaskInfo> WorkMask;
    TEdit* TitleEdit;
    TEdit* DescriptionEdit;
    TListBox* MaskList;
    TMaskList Masks;
    string MaskFilePath;

    KX_RESPONSE_TABLE(TMaskDialog);
};
