// The definition dialog of calculation statements (.CLC) and saved queries
// (.RPT): each entry's statement in a multi-line edit, pickers that insert an
// operator, keyword or built-in name or a field's identifier at the caret,
// and "&Test", which compiles the statement against the document and runs it
// once on the current record without changing the record.
#pragma once

#include "calc/dialogs/MapDialog.h"

#include <cstdint>

class TKLXCalcMapDialog : public TKLXMapDialog {
public:
    static constexpr int ResourceId = 1500;
    static constexpr std::int16_t HelpTopic = 1190;

    // currentRecord: the index position of the record the document holds
    // as its current values (-1 none), which Test runs on.
    TKLXCalcMapDialog(TWindow* parent, TKLXFileDataManager& manager, TKLXMapFile& list,
                      std::int32_t currentRecord, TModule* module = nullptr);

    TKLXEditControl* StatementEdit() override { return &StatementText; }

protected:
    void SetupWindow() override;
    void StoreTypedText() override;
    void CmTest();
    void CmInsertOperator();
    void CmInsertField();
    void EnKillFocusStatement();

private:
    void FillOperatorPicker();
    void FillFieldPicker();
    void InsertPicked(const TComboBox& picker);
    void ReportTest(const char* parseError, const char* evaluationError, const string& token,
                    std::uint32_t position);

    const std::int32_t CurrentRecord;
    TEdit* Statement;
    TComboBox* OperatorPicker;
    TComboBox* FieldPicker;
    TKLXEditAdapter StatementText;
    KX_RESPONSE_TABLE(TKLXCalcMapDialog);
};

// Command 128 "Berechnung &bearbeiten" on the CalcList, and the search
// dialog's "Bearbeiten" on the QueryList. True when it ended with OK (the
// list's work entry then holds the confirmed entry); afterwards the caller
// shows its current record again.
bool RunCalcDefinitions(TWindow* parent, TKLXFileDataManager& manager, int listIndex, std::int32_t currentRecord);
