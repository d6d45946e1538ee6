// What the kit's dialogs share: running a template of the kit's module,
// the controls' texts and checks, the colour lists.
#pragma once

#include <windows.h>

#include <string>

class TKitDialog {
public:
    virtual ~TKitDialog() = default;
    // The dialog's answer: End's value, 0 when cancelled, -1 when the
    // template is missing.
    int Run(HWND owner, int resourceId);

protected:
    virtual void Init() {}
    // A command other than OK and Cancel; true when handled.
    virtual bool Command(int id, int code) { return false; }
    // OK: takes the controls into the caller's block; false keeps the
    // dialog open (it has said why).
    virtual bool Confirm() { return true; }
    virtual int CancelAnswer() const { return 0; }

    void End(int answer) { EndDialog(Dialog, answer); }
    HWND Item(int id) const { return GetDlgItem(Dialog, id); }
    std::string Text(int id) const;
    void SetText(int id, const std::string& text) const { SetDlgItemTextA(Dialog, id, text.c_str()); }
    bool Checked(int id) const { return IsDlgButtonChecked(Dialog, id) == BST_CHECKED; }
    void Check(int id, bool on) const { CheckDlgButton(Dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }
    // A message box over the dialog, with the focus put back on the control.
    void Refuse(int id, const char* message) const;

    HWND Dialog = nullptr;

private:
    int ResourceId = 0;
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT msg, WPARAM wp, LPARAM lp);
};

// The rich-text edit control inside the word-processor control.
HWND EditorOf(HWND control);

// Combo boxes of named colours, each drawn with its swatch; a colour not
// named is listed as "Eigene Farbe".
void FillColorList(HWND combo, COLORREF current);
COLORREF SelectedColor(HWND combo);
