// The sort order of a document: four key fields and their directions. A
// changed order of a document with records rebuilds its index when the
// user agrees.
#pragma once

#include "framework/Control.h"
#include "framework/Dialog.h"
#include "storage/index/SortIndex.h"
#include "storage/utils/win32/HelpButton.h"

class TKLXFileDataManager;

class TRecordSortDialog : public TDialog {
public:
    static constexpr int ResourceId = 1200;
    static constexpr int FirstKeyId = 100, FirstAscendingId = 200, KeyCount = 4;

    TRecordSortDialog(TWindow* parent, TKLXFileDataManager& data, int resourceId = ResourceId,
                      TModule* module = nullptr);

    // Whether OK started a reorganisation that failed.
    bool ReorganizeFailed() const { return Failed; }

protected:
    void SetupWindow() override;
    void CmOk() override;

private:
    TKLXFileDataManager& Data;  // not owned
    TComboBox Keys[KeyCount];
    TCheckBox Ascending[KeyCount];
    THelpButton Help;
    KLXSortOrder Saved;  // the order when the dialog was set up
    bool Failed = false;
};
