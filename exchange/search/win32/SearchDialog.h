// The search and selection dialog (DIALOG 1600): finds records of a
// document with a query built from its settings or a saved one, marks them
// in the document's index, moves among the marked records and starts an
// action on them. Mode 0 runs modeless for the record view, which keeps a
// pointer to it; modes 1 to 3 run modally (import selection, export, print).
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "support/string.h"

#include <cstdint>
#include <memory>

class TKartolixSetView;
class TKLXFieldViewManager;
class TKLXFileDataManager;
class TListWindow;
class TListWindowInfo;
class TListWindowData;
class TSearchValues;
struct TSearchSettings;

class TSearchDialog : public TDialog {
public:
    static constexpr int ResourceId = 1600;
    enum Mode : std::int16_t { SearchMode = 0, ImportMode = 1, ExportMode = 2, PrintMode = 3 };
    enum Action : std::int32_t { DeleteAction = 2200, PrintAction = 2201, SaveAsAction = 2202,
                                 ClipboardAction = 2203 };

    TSearchDialog(TWindow* parent, TKLXFieldViewManager& owner, std::int16_t mode, TModule* module = nullptr);
    ~TSearchDialog() override;

    TKLXFieldViewManager& GetOwner() const { return Owner; }
    TKLXFileDataManager& GetDataManager() const;
    // The owner's record view; null without one.
    TKartolixSetView* GetView() const;
    // The view's search settings; null without a view.
    TSearchValues* GetSearchValues() const;
    TListWindow* GetList() const { return List; }
    std::int16_t GetMode() const { return DialogMode; }

    // Refills the field list, keeping the selected entry by its index.
    void FillFieldList();
    // Builds QueryText and QueryDescription from the simple settings; false
    // (after a message for a word that is not a number or a date) when none
    // was built.
    bool BuildQuery();
    void ShowCounts(bool reset);

    string QueryText;
    string QueryDescription;
    std::int32_t MarkedPosition = 0;
    std::int32_t FoundCount = 0;

protected:
    void SetupWindow() override;
    void CleanupWindow() override;
    void CmOk() override;

    void CmExtendedSearch();
    void CmStartSearch();
    void CmSelectAll() { SelectAll(true); }
    void CmDeselectAll() { SelectAll(false); }
    void CmFirstMarked();
    void CmNextMarked();
    void CmPreviousMarked();
    void CmLastMarked();
    void CmSaveQuery();
    void CmEditQueries();
    void CmActionOptions();
    void CmStartAction();
    void CbnSelChangeAction();
    LRESULT EvListCurrentChanged(WPARAM, LPARAM);

private:
    void AddActions();
    void CreateList();
    void LoadSettings();
    void StoreSettings();
    void ApplyMode();
    void FillQueryList();
    TSearchSettings ReadSettings() const;
    void SelectAll(bool mark);
    void GoToMarked(std::int32_t start, bool forward);
    void ShowSearchError(const char* error, std::int32_t record);
    void DeleteSelectedRecords();
    void PrintSelectedRecords();
    void SaveSelectedRecords();
    // The record view stores the record being edited; false when it could not.
    bool StoreViewRecord();
    // The record view shows its current record again (the last one when it
    // stood past the end).
    void ShowViewRecord();
    std::int32_t SelectedAction() const;
    bool ActionAvailable(std::int32_t action) const;
    int CheckedButton(int first, int count) const;
    void CheckButton(int first, int count, int index);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool check);

    const std::int16_t DialogMode;
    TKLXFieldViewManager& Owner;  // not owned
    TListWindow* List = nullptr;  // a child window, deleted with the dialog
    std::unique_ptr<TListWindowInfo> ListInfo;
    TComboBox* Fields;
    TComboBox* Queries;
    TComboBox* Actions;
    TEdit* Word;
    TStatic* Counts;

    KX_RESPONSE_TABLE(TSearchDialog);
};

// The record view's way to its dialogs: opens the modeless search dialog,
// or runs a modal one in the mode; gives the modal dialog's result.
int RunSearchDialog(TWindow* parent, TKLXFieldViewManager& owner, std::int16_t mode);
