// The modeless replace dialog "Ersetzen-Funktion" of the record view
// (command 24352): it shows the program's replace settings, takes them
// back on OK and runs the replace over the document's records; it stays
// open until Abbruch or until the record view closes.
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"

#include <cstdint>

class TKLXFieldViewManager;
class TKLXReplaceDialog;

// What the replace needs of the record view; the view keeps the pointer to
// its open dialog here, and the dialog clears it when it closes.
class TReplaceView {
public:
    virtual std::int32_t ReplaceShownRecord() const = 0;
    virtual void ReplaceShowRecord(std::int32_t position, bool storeFirst) = 0;
    virtual void ReplaceMarkModified() = 0;

    TKLXReplaceDialog* ReplaceDialog = nullptr;

protected:
    ~TReplaceView() = default;
};

class TKLXReplaceDialog : public TDialog {
public:
    static constexpr const char* ResourceName = "IDD_REPLACE";

    TKLXReplaceDialog(TWindow* parent, TKLXFieldViewManager& owner);

    // The record view's field window of field n is highlighted with value
    // while the confirmation asks about it.
    void HighlightField(int n, const char* value);
    void SetStatusLine(const char* text) { Status->SetText(text); }
    TReplaceView* View() const;

protected:
    void SetupWindow() override;
    void CleanupWindow() override;
    void CmOk() override;

private:
    void FillFieldList();
    void TakeSettings();

    TKLXFieldViewManager& Owner;  // not owned
    TEdit* SearchText;
    TEdit* Replacement;
    TComboBox* Fields;
    TCheckBox* InAllFields;
    TCheckBox* RespectCase;
    TCheckBox* WholeWord;
    TCheckBox* Confirm;
    TStatic* Status;

    KX_RESPONSE_TABLE(TKLXReplaceDialog);
};

// Opens the dialog for the record view (a TReplaceView) of the manager;
// false when the view has one open already or it cannot be made.
bool OpenReplaceDialog(TKLXFieldViewManager& owner);
