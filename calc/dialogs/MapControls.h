// The list operations' view of a dialog's real controls (TKLXMapControls):
// an edit's text, and a list or combo box's items, item data and selection.
#pragma once

#include "framework/Control.h"
#include "storage/lists/KLXMapControls.h"

class TKLXEditAdapter : public TKLXEditControl {
public:
    explicit TKLXEditAdapter(TEdit& edit) : Edit(edit) {}
    string GetText() const override { return Edit.GetText(); }
    // Also clears the edit's modify flag, as every text put in by the program does.
    void SetText(const string& text) override { Edit.SetText(text.c_str()); }

private:
    TEdit& Edit;   // not owned
};

class TKLXListAdapter : public TKLXListControl {
public:
    explicit TKLXListAdapter(TListControl& list) : List(list) {}
    void ClearList() override { List.ClearList(); }
    int AddString(const string& text) override { return List.AddString(text.c_str()); }
    int GetCount() const override { return List.GetCount(); }
    string GetString(int index) const override { return List.GetString(index); }
    void SetItemData(int index, std::int32_t data) override { List.SetItemData(index, data); }
    std::int32_t GetItemData(int index) const override { return std::int32_t(List.GetItemData(index)); }
    int GetSelIndex() const override { return List.GetSelIndex(); }
    void SetSelIndex(int index) override { List.SetSelIndex(index); }

private:
    TListControl& List;   // not owned
};
