// Control objects over the system's control classes. Made with a dialog as
// parent and the id of a control in its resource, they bind to that control
// when the dialog starts; otherwise they create their own window.
#pragma once

#include "framework/Validator.h"
#include "framework/Window.h"

#include <memory>

class TControl : public TWindow {
public:
    TControl(TWindow* parent, int id, const char* title = nullptr, int x = 0, int y = 0, int w = 0, int h = 0);

    // A dialog's control is bound, not created: it is set up (its text
    // limit, for instance) once it is bound.
    void AttachToItem(HWND item)
    {
        Attach(item);
        SetupWindow();
    }
    string GetText() const;
    void SetText(const char* text);
    void EnableWindow(bool enable) { ::EnableWindow(GetHandle(), enable); }
};

class TStatic : public TControl {
public:
    using TControl::TControl;

protected:
    const char* GetClassName() const override { return "STATIC"; }
};

class TButton : public TControl {
public:
    using TControl::TControl;

protected:
    const char* GetClassName() const override { return "BUTTON"; }
};

class TCheckBox : public TButton {
public:
    TCheckBox(TWindow* parent, int id, const char* title = nullptr);
    bool GetCheck() const { return SendMessage(BM_GETCHECK) == BST_CHECKED; }
    void SetCheck(bool check) { SendMessage(BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED); }
};

class TRadioButton : public TCheckBox {
public:
    TRadioButton(TWindow* parent, int id, const char* title = nullptr);
};

class TEdit : public TControl {
public:
    // textLimit counts the terminator, as a buffer size does.
    TEdit(TWindow* parent, int id, unsigned textLimit = 0);

    void LimitText(unsigned characters) { SendMessage(EM_LIMITTEXT, characters); }
    void SetReadOnly(bool readOnly) { SendMessage(EM_SETREADONLY, readOnly); }
    // The edit owns the validator.
    void SetValidator(TValidator* validator) { Validator.reset(validator); }
    TValidator* GetValidator() const { return Validator.get(); }
    // Whether the text passes the validator; shows its message when not.
    bool IsValid(bool reportError = true);
    bool CanClose() override { return IsValid(); }

protected:
    const char* GetClassName() const override { return "EDIT"; }
    void SetupWindow() override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    unsigned TextLimit;
    std::unique_ptr<TValidator> Validator;
};

// What list boxes and combo boxes share; the messages differ only by name.
class TListControl : public TControl {
public:
    int AddString(const char* text) const;
    int InsertString(const char* text, int index) const;
    int DeleteString(int index) const;
    void ClearList() const;
    int GetCount() const;
    int GetSelIndex() const;
    int SetSelIndex(int index) const;
    string GetString(int index) const;
    LPARAM GetItemData(int index) const;
    int SetItemData(int index, LPARAM data) const;
    int FindString(const char* text, int after = -1) const;

protected:
    struct Messages {
        UINT Add, Insert, Delete, Reset, Count, GetSel, SetSel, GetText, GetTextLen, GetData, SetData, Find;
    };
    TListControl(TWindow* parent, int id, const Messages& messages) : TControl(parent, id), Msg(messages) {}

private:
    const Messages& Msg;
};

class TListBox : public TListControl {
public:
    TListBox(TWindow* parent, int id);

protected:
    const char* GetClassName() const override { return "LISTBOX"; }

private:
    static const Messages ListBoxMessages;
};

class TComboBox : public TListControl {
public:
    TComboBox(TWindow* parent, int id, unsigned textLimit = 0);

protected:
    const char* GetClassName() const override { return "COMBOBOX"; }
    void SetupWindow() override;

private:
    static const Messages ComboBoxMessages;
    unsigned TextLimit;
};
