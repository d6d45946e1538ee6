// The GUI tests of the definition and option dialogs: the program's host
// (real message boxes under the program's title), a plain parent window, a
// document made and opened with the document's own writer and reader, and
// the hands of a user: typing, keys, clicks into lists, combo box choices.
#pragma once

#include "app/Win32Host.h"
#include "common/DialogAnswers.h"
#include "common/WindowShot.h"
#include "framework/Application.h"
#include "framework/Window.h"
#include "storage/documents/DataManager.h"
#include "storage/lists/KLXMapFile.h"
#include "tests/calc/CalcDocument.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace dialog_test {

using Bytes = std::vector<unsigned char>;

// What the dialog's own message loop would do with what is waiting.
inline void PumpDialog(HWND dialog)
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (IsWindow(dialog) && IsDialogMessageA(dialog, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A key pressed and let go in the focused control.
inline void Key(HWND dialog, UINT key)
{
    HWND focus = GetFocus();
    PostMessageA(focus, WM_KEYDOWN, key, 1);
    PostMessageA(focus, WM_KEYUP, key, LPARAM(0xC0000001));
    PumpDialog(dialog);
}

// Replaces the control's text by typing it.
inline void Type(HWND dialog, int id, const std::string& text)
{
    DialogAnswers::TypeText(GetDlgItem(dialog, id), text);
    PumpDialog(dialog);
}

inline void Press(HWND dialog, int id)
{
    DialogAnswers::Click(dialog, id);
    PumpDialog(dialog);
}

// A click (or a double click) with the mouse on a list box item.
inline void ClickItem(HWND dialog, int id, int index, bool twice = false)
{
    HWND list = GetDlgItem(dialog, id);
    RECT item{};
    SendMessageA(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(list, WM_LBUTTONUP, 0, at);
    if (twice) {
        SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageA(list, WM_LBUTTONUP, 0, at);
    }
    PumpDialog(dialog);
}

// Chooses a combo box item as the user does: the box selects it and tells
// its dialog.
inline void Choose(HWND dialog, int id, const std::string& text)
{
    HWND box = GetDlgItem(dialog, id);
    LRESULT item = SendMessageA(box, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
    ASSERT_GE(item, 0) << text;
    SendMessageA(box, CB_SETCURSEL, WPARAM(item), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    PumpDialog(dialog);
}

// A screenshot of the dialog once it is painted whole.
inline void Shot(HWND dialog, const std::string& name)
{
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpDialog(dialog);
    EXPECT_FALSE(SaveWindowShot(dialog, name).empty()) << name;
}

inline std::string Text(HWND dialog, int id)
{
    char text[2048] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

inline bool IsComboBox(HWND control)
{
    char name[32] = "";
    GetClassNameA(control, name, sizeof name);
    return lstrcmpiA(name, "ComboBox") == 0;
}

// The items of a list box or combo box.
inline std::vector<std::string> Items(HWND dialog, int id)
{
    HWND list = GetDlgItem(dialog, id);
    bool combo = IsComboBox(list);
    std::vector<std::string> items;
    int count = int(SendMessageA(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[512] = "";
        SendMessageA(list, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// The selected item's text; empty when none is selected.
inline std::string Selected(HWND dialog, int id)
{
    HWND list = GetDlgItem(dialog, id);
    bool combo = IsComboBox(list);
    LRESULT item = SendMessageA(list, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
    if (item < 0)
        return "";
    char text[512] = "";
    SendMessageA(list, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(item), reinterpret_cast<LPARAM>(text));
    return text;
}

inline int SelectedIndex(HWND dialog, int id)
{
    return int(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0));
}

inline bool Visible(HWND dialog, int id) { return IsWindowVisible(GetDlgItem(dialog, id)); }
inline bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
inline bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

inline Bytes ReadAllBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A message box as the test saw it.
struct Seen {
    std::string text;
    std::string caption;
    bool operator==(const Seen&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << '"' << seen.text << "\" / \"" << seen.caption << '"';
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(calc_document::MakeDocument(path, calc_document::SamplePeople()));
        parent.Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        parent.Attr.X = parent.Attr.Y = 0;
        parent.Attr.W = 800, parent.Attr.H = 600;
        ASSERT_TRUE(parent.Create());
        answers.OnMessageBox([this](const std::string& text, const std::string& caption) {
            messages.push_back({text, caption});
            return messageAnswer;
        });
        Open();
    }
    void TearDown() override
    {
        manager.reset();
        owner.reset();
        parent.Destroy();
    }
    // The document as the program opens it, at its first record.
    void Open()
    {
        manager.reset();
        owner = std::make_unique<TPlainDocumentOwner>(path.c_str());
        manager = std::make_unique<TKLXFileDataManager>(owner.get());
        ASSERT_TRUE(manager->Open(nullptr));
        ASSERT_TRUE(manager->ReadRecord(0, false));
    }
    TKLXMapFile& List(int list) const { return *manager->Lists[list]; }
    // The document's own list file (its work copy reaches it on saving).
    std::string ListFile(int list) const
    {
        return manager->Path(TKLXFileDataManager::FirstListPath + list).str();
    }
    std::string WorkListFile(int list) const { return List(list).Path().str(); }

    TApplication app{"Kartolix Version 3.21"};
    TWin32Host host;
    ScopedHost useHost{host};
    calc_document::Scratch scratch;
    const std::string path = scratch.Path("adressen.klx");
    TWindow parent{nullptr, "Kartolix"};
    DialogAnswers answers;
    std::vector<Seen> messages;
    int messageAnswer = IDOK;
    std::unique_ptr<TPlainDocumentOwner> owner;
    std::unique_ptr<TKLXFileDataManager> manager;
};

constexpr char kTitle[] = "Kartolix Version 3.21";

} // namespace dialog_test
