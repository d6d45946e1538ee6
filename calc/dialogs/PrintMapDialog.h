// The definition dialog of a document's layouts: print layouts (.PRN),
// file-export layouts (.FIL) and clipboard layouts (.CLP). Besides title and
// description each layout has its active fields in output order; a print
// layout also a kind (mask, labels, table), a title and a field font and a
// page setup; each kind or list has its option dialog. Every change goes
// into the selected entry's layout at once and reaches the list file on OK.
#pragma once

#include "calc/dialogs/MapDialog.h"
#include "exchange/dialogs/win32/OptionControls.h"

class TPrintData;

class TKLXPrintMapDialog : public TKLXMapDialog {
public:
    static constexpr int ResourceId = 1700;
    static constexpr std::int16_t HelpTopic = LayoutHelpTopic;

    // list: of type 1 (print), 3 (export) or 4 (clipboard layouts).
    TKLXPrintMapDialog(TWindow* parent, TKLXFileDataManager& manager, TKLXMapFile& list, TModule* module = nullptr);

    TKLXListControl* AvailableFieldList() override { return &AvailableItems; }
    TKLXListControl* ActiveFieldList() override { return &ActiveItems; }
    TKLXListControl* KindBox() override { return &KindItems; }

protected:
    void SetupWindow() override;
    // Stores the chosen kind into the selected print layout at once and
    // shows the buttons of that kind.
    void CbnSelChangeType() override;
    void CmAddFields();
    void CmRemoveFields();
    void CmFieldUp();
    void CmFieldDown();
    void CmFieldFont();
    void CmTitleFont();
    void CmOptions();
    void CmPageSetup();

private:
    TPrintData* SelectedLayout();
    void StoreActiveFields();
    void MoveActiveField(int by);
    void ShowButton(int id, bool show) const;
    void PlaceOptionsUnderDescription() const;

    TMultiSelListBox* Available;
    TListBox* Active;
    TComboBox* Kind;
    TKLXListAdapter AvailableItems;
    TKLXListAdapter ActiveItems;
    TKLXListAdapter KindItems;
    KX_RESPONSE_TABLE(TKLXPrintMapDialog);
};

// The search dialog's "Option": the PrintList, ExportList or ClipboardList of
// the document. True when it ended with OK (the list's work entry then holds
// the confirmed layout).
bool RunLayoutDefinitions(TWindow* parent, TKLXFileDataManager& manager, int listIndex);
