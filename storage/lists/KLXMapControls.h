// The controls of a list dialog that the list operations of TKLXMapFile read
// and fill. The dialog windows implement these over their real controls;
// tests implement them in memory.
#pragma once

#include "support/string.h"

#include <cstdint>

// An edit control: its whole text.
class TKLXEditControl {
public:
    virtual ~TKLXEditControl() = default;
    virtual string GetText() const = 0;
    virtual void SetText(const string& text) = 0;
};

// A list box or combo box with one selection and a 32-bit value per item.
class TKLXListControl {
public:
    virtual ~TKLXListControl() = default;
    virtual void ClearList() = 0;
    // The index the item went to (a sorting control puts it in its place).
    virtual int AddString(const string& text) = 0;
    virtual int GetCount() const = 0;
    virtual string GetString(int index) const = 0;
    virtual void SetItemData(int index, std::int32_t data) = 0;
    virtual std::int32_t GetItemData(int index) const = 0;
    // -1 when nothing is selected; selecting -1 or an index out of range
    // leaves nothing selected.
    virtual int GetSelIndex() const = 0;
    virtual void SetSelIndex(int index) = 0;
};

// One list dialog; its edits keep their own length limits. A control the
// dialog does not have is null: the statement edit exists in the statement
// dialog, the field lists in the layout dialog, the kind box in the layout
// dialog of print layouts.
class TKLXMapControls {
public:
    virtual ~TKLXMapControls() = default;
    virtual TKLXEditControl& TitleEdit() = 0;          // control 100
    virtual TKLXEditControl& DescriptionEdit() = 0;    // control 101
    virtual TKLXListControl& EntryList() = 0;          // control 102, titles in list order
    virtual TKLXEditControl* StatementEdit() = 0;      // control 106 of the statement dialog
    // Field titles with the field number as item data.
    virtual TKLXListControl* AvailableFieldList() = 0; // control 106 of the layout dialog
    virtual TKLXListControl* ActiveFieldList() = 0;    // control 108
    // Items "Maske", "Etiketten", "Tabelle" with the data 2500 + kind.
    virtual TKLXListControl* KindBox() = 0;            // control 116
};
