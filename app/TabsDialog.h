// The tab order of a document's fields: the fields in use in the order Tab
// visits them, one moved up or down a line at a time, on a working copy
// that OK takes over.
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "storage/datafile/DataFile.h"
#include "storage/utils/win32/HelpButton.h"

#include <vector>

class TKLXFieldViewManager;

class TTabsDialog : public TDialog {
public:
    static constexpr int ResourceId = 1100;
    enum { ListId = 101, NumberId = 102, UpId = 103, DownId = 104 };

    TTabsDialog(TWindow* parent, TKLXFieldViewManager& fields, int resourceId = ResourceId,
                TModule* module = nullptr);

protected:
    void SetupWindow() override;
    void CmOk() override;
    void UpdateSelection();
    void CmUp() { Move(-1); }
    void CmDown() { Move(1); }

private:
    void FillList();
    void Move(int step);

    TKLXFieldViewManager& Fields;  // not owned
    TEdit Number;
    TButton Up, Down;
    TListBox List;
    THelpButton Help;
    std::uint16_t Tabs[KLXFieldCount] = {};  // the working copy
    std::vector<std::uint16_t> Used;         // fields in use, ascending
    std::vector<std::uint16_t> Lines;        // the list's fields, in tab order
    int Selected = -1;

    KX_RESPONSE_TABLE(TTabsDialog);
};
