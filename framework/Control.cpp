#include "framework/Control.h"
#include "framework/Application.h"

#include <vector>

TControl::TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h)
    : TWindow(parent, title)
{
    Attr.Id = id;
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    Attr.X = x, Attr.Y = y, Attr.W = w, Attr.H = h;
}

string TControl::GetText() const
{
    int length = GetWindowTextLengthA(GetHandle());
    std::vector<char> text(size_t(length) + 1);
    GetWindowTextA(GetHandle(), text.data(), length + 1);
    return string(text.data());
}

void TControl::SetText(const char* text)
{
    SetWindowTextA(GetHandle(), text ? text : "");
}

TCheckBox::TCheckBox(TWindow* parent, int id, const char* title) : TButton(parent, id, title)
{
    Attr.Style |= BS_AUTOCHECKBOX;
}

TRadioButton::TRadioButton(TWindow* parent, int id, const char* title) : TCheckBox(parent, id, title)
{
    Attr.Style = (Attr.Style & ~BS_AUTOCHECKBOX) | BS_AUTORADIOBUTTON;
}

TEdit::TEdit(TWindow* parent, int id, unsigned textLimit) : TControl(parent, id), TextLimit(textLimit)
{
    Attr.Style |= WS_BORDER | ES_AUTOHSCROLL;
}

void TEdit::SetupWindow()
{
    TControl::SetupWindow();
    if (TextLimit > 1)
        LimitText(TextLimit - 1);
}

bool TEdit::IsValid(bool reportError)
{
    if (!Validator || !GetHandle() || Validator->IsValid(GetText().c_str()))
        return true;
    if (reportError) {
        TApplication* app = GetApplication();
        MessageBoxA(GetHandle(), Validator->ErrorText().c_str(), app ? app->GetName() : nullptr,
                    MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetHandle());
    }
    return false;
}

// Characters the validator refuses are never typed.
LRESULT TEdit::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_CHAR && Validator && wp >= ' ' && !Validator->IsValidChar(char(wp))) {
        MessageBeep(0);
        return 0;
    }
    return TControl::WindowProc(msg, wp, lp);
}

int TListControl::AddString(const char* text) const
{
    return int(SendMessage(Msg.Add, 0, reinterpret_cast<LPARAM>(text)));
}
int TListControl::InsertString(const char* text, int index) const
{
    return int(SendMessage(Msg.Insert, WPARAM(index), reinterpret_cast<LPARAM>(text)));
}
int TListControl::DeleteString(int index) const { return int(SendMessage(Msg.Delete, WPARAM(index))); }
void TListControl::ClearList() const { SendMessage(Msg.Reset); }
int TListControl::GetCount() const { return int(SendMessage(Msg.Count)); }
int TListControl::GetSelIndex() const { return int(SendMessage(Msg.GetSel)); }
int TListControl::SetSelIndex(int index) const { return int(SendMessage(Msg.SetSel, WPARAM(index))); }
LPARAM TListControl::GetItemData(int index) const { return SendMessage(Msg.GetData, WPARAM(index)); }
int TListControl::SetItemData(int index, LPARAM data) const
{
    return int(SendMessage(Msg.SetData, WPARAM(index), data));
}
int TListControl::FindString(const char* text, int after) const
{
    return int(SendMessage(Msg.Find, WPARAM(after), reinterpret_cast<LPARAM>(text)));
}

string TListControl::GetString(int index) const
{
    LRESULT length = SendMessage(Msg.GetTextLen, WPARAM(index));
    if (length < 0)
        return string();
    std::vector<char> text(size_t(length) + 1);
    SendMessage(Msg.GetText, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    return string(text.data());
}

const TListControl::Messages TListBox::ListBoxMessages = {
    LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT, LB_GETCURSEL,
    LB_SETCURSEL, LB_GETTEXT, LB_GETTEXTLEN, LB_GETITEMDATA, LB_SETITEMDATA, LB_FINDSTRINGEXACT};

TListBox::TListBox(TWindow* parent, int id) : TListControl(parent, id, ListBoxMessages)
{
    Attr.Style |= WS_BORDER | WS_VSCROLL | LBS_NOTIFY;
}

const TListControl::Messages TComboBox::ComboBoxMessages = {
    CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT, CB_GETCURSEL,
    CB_SETCURSEL, CB_GETLBTEXT, CB_GETLBTEXTLEN, CB_GETITEMDATA, CB_SETITEMDATA, CB_FINDSTRINGEXACT};

TComboBox::TComboBox(TWindow* parent, int id, unsigned textLimit)
    : TListControl(parent, id, ComboBoxMessages), TextLimit(textLimit)
{
    Attr.Style |= WS_VSCROLL | CBS_DROPDOWNLIST;
}

void TComboBox::SetupWindow()
{
    TListControl::SetupWindow();
    if (TextLimit > 1)
        SendMessage(CB_LIMITTEXT, TextLimit - 1);
}
