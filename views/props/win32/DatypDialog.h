// The field properties dialog: type, place and size, lines, title and its
// font, field font, colour, scroll bars, a Liste's file and the options of
// one field's layout. The values are checked before they are written, and
// Cancel leaves the layout as it was before the dialog, also what the font,
// colour and file buttons chose.
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "storage/datafile/FieldInfo.h"

#include <cstdint>

class TKLXFieldView;
class TKLXFieldViewManager;

class TDatypDialog : public TDialog {
public:
    static constexpr int ResourceId = 1000;

    TDatypDialog(TWindow* parent, TKLXFieldViewManager* manager, int slot, TModule* module = nullptr);

protected:
    void SetupWindow() override;
    void CmOk() override;
    void CmCancel() override;

private:
    void CmFieldFont();
    void CmTitleFont();
    void CmBackColor();
    void CmListFile();
    void CmRtfFormat();
    void CbnTypeChange();
    void FillCombo(TComboBox* box, std::uint16_t firstString, int count);
    void ShowNumbers();
    void ShowChecks();
    void TakeValues();
    void Restore();

    TKLXFieldViewManager* Manager;
    KLXFieldInfoStruct* Layout;
    KLXFieldInfoStruct Before;  // what Cancel brings back
    TComboBox* TypeBox;
    TComboBox* PositionBox;
    TEdit* X;
    TEdit* Y;
    TEdit* Width;
    TEdit* Height;
    TEdit* Lines;
    TEdit* Decimals;
    TEdit* TitleEdit;
    TEdit* TitleX;
    TEdit* TitleY;
    TEdit* CounterEdit;
    TEdit* DefaultTextEdit;
    TCheckBox* HScroll;
    TCheckBox* VScroll;
    TCheckBox* FitPicture;
    TCheckBox* ShowTitle;
    TCheckBox* SortedList;
    TCheckBox* TabStop;
    TCheckBox* StandardTab;
    TCheckBox* Counter;
    TCheckBox* RtfFormat;
    TCheckBox* Assignable;
    std::uint16_t SetupDone = 0;
    int Slot;

    KX_RESPONSE_TABLE(TDatypDialog);
};

// The dialog as the field views run it (SetFieldPropertiesDialog); true on OK.
bool RunFieldPropertiesDialog(TKLXFieldView& view, int slot);
