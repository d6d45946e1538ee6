// Dialogs from a resource script, their controls and validators, answered
// by the test hook as a user would answer them.
#include <gtest/gtest.h>

#include "common/DialogAnswers.h"
#include "framework/Application.h"
#include "framework/Control.h"
#include "framework/Dialog.h"

namespace {

// Takes its values only when the dialog is confirmed.
class TSettingsDialog : public TDialog {
public:
    // The controls are made before the dialog has a window and find their counterparts in resource
    // 500 by id. They get this dialog as parent, and the class itself does not delete them.
    explicit TSettingsDialog(TWindow* parent) : TDialog(parent, 500)
    {
        Password = new TEdit(this, 102, 11);
        Password->SetValidator(new TFilterValidator("0-9A-Za-z"));
        Step = new TEdit(this, 105, 5);
        Step->SetValidator(new TRangeValidator(1, 1000));
        Active = new TCheckBox(this, 103);
        Kind = new TComboBox(this, 104);
    }
    // The base class goes first, because filling the list and setting the text need the controls'
    // windows.
    void SetupWindow() override
    {
        TDialog::SetupWindow();
        // The entries get 2500, 2501 and 2502 as data. The index comes from AddString, so each
        // number stays with its text even if the list sorts itself.
        int data = 2500;
        for (const char* kind : {"Maske", "Etiketten", "Tabelle"})
            Kind->SetItemData(Kind->AddString(kind), data++);
        Kind->SetSelIndex(0);
        Step->SetText("10");
    }
    // CanClose asks the validators. If one refuses, the method returns before it has taken
    // anything and the dialog stays open. The values are read before CloseWindow, while the
    // controls still have their windows.
    void CmOk() override
    {
        if (!CanClose())
            return;
        TakenPassword = Password->GetText().str();
        TakenStep = Step->GetText().str();
        TakenActive = Active->GetCheck();
        TakenKind = int(Kind->GetItemData(Kind->GetSelIndex()));
        CloseWindow(IDOK);
    }

    TEdit* Password;
    TEdit* Step;
    TCheckBox* Active;
    TComboBox* Kind;
    // Copies that can still be read when the windows are gone. After a Cancel they keep their
    // initial values.
    std::string TakenPassword, TakenStep;
    bool TakenActive = false;
    int TakenKind = 0;
};

class Dialogs : public ::testing::Test {
protected:
    TApplication app{"Kartolix Version 3.21"};
    DialogAnswers answers;
};

TEST_F(Dialogs, ControlsBindToTheResourceAndConfirmTakesTheirValues)
{
    answers.On(500, [](HWND dialog) {
        // The exclamation mark and the hyphen are dropped. In the filter "0-9A-Za-z" the hyphens
        // only mark ranges and do not allow the character itself.
        DialogAnswers::TypeText(GetDlgItem(dialog, 102), "ab1!x-Z");
        SendDlgItemMessageA(dialog, 103, BM_CLICK, 0, 0);
        // CB_SETCURSEL sends no selection notice to the dialog. That does no harm, since CmOk asks
        // for the selection at the end: index 2 has the data 2502.
        SendDlgItemMessageA(dialog, 104, CB_SETCURSEL, 2, 0);
        DialogAnswers::Click(dialog, IDOK);
    });
    TSettingsDialog dialog(nullptr);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(dialog.TakenPassword, "ab1xZ") << "the filter swallows what it does not allow";
    EXPECT_EQ(dialog.TakenStep, "10");
    EXPECT_TRUE(dialog.TakenActive);
    EXPECT_EQ(dialog.TakenKind, 2502);
}

TEST_F(Dialogs, AValueOutOfRangeKeepsTheDialogOpen)
{
    std::string caption;
    // The box appears while the first click on OK is being handled, so this runs before that click
    // returns.
    answers.OnMessageBox([&](const std::string&, const std::string& seen) {
        caption = seen;
        return IDOK;
    });
    int attempts = 0;
    answers.On(500, [&](HWND dialog) {
        DialogAnswers::TypeText(GetDlgItem(dialog, 105), "5000");
        DialogAnswers::Click(dialog, IDOK);
        // Counts 1 only if the window outlived the refused 5000. The second value, 500, lies
        // within 1 to 1000 and ends the dialog without another box.
        attempts += IsWindow(dialog) ? 1 : 0;
        DialogAnswers::TypeText(GetDlgItem(dialog, 105), "500");
        DialogAnswers::Click(dialog, IDOK);
    });
    TSettingsDialog dialog(nullptr);
    EXPECT_EQ(dialog.Execute(), IDOK);
    EXPECT_EQ(attempts, 1);
    ASSERT_EQ(answers.MessageBoxTexts().size(), 1u);
    EXPECT_NE(answers.MessageBoxTexts()[0].find("1 bis 1000"), std::string::npos);
    EXPECT_EQ(caption, "Kartolix Version 3.21");
    EXPECT_EQ(dialog.TakenStep, "500");
}

TEST_F(Dialogs, CancelAndClosingTakeNothing)
{
    // Two lambdas have two different types, so both are wrapped in std::function to stand in one
    // list.
    for (auto end : {std::function<void(HWND)>([](HWND d) { DialogAnswers::Click(d, IDCANCEL); }),
                     std::function<void(HWND)>([](HWND d) { SendMessageA(d, WM_CLOSE, 0, 0); })}) {
        answers.On(500, [&](HWND dialog) {
            // "geheim" passes the filter, so an empty result is due to the way the dialog ended
            // and not to the validator.
            DialogAnswers::TypeText(GetDlgItem(dialog, 102), "geheim");
            end(dialog);
        });
        TSettingsDialog dialog(nullptr);
        EXPECT_EQ(dialog.Execute(), IDCANCEL);
        EXPECT_EQ(dialog.TakenPassword, "");
    }
}

// Gives the password field its own background.
class TColouredDialog : public TSettingsDialog {
public:
    using TSettingsDialog::TSettingsDialog;
    // The control paints with this brush but does not own it. It therefore lives as long as the
    // dialog object and is deleted here.
    ~TColouredDialog() override { DeleteObject(Brush); }
    HBRUSH EvCtlColor(HDC dc, HWND child, UINT ctlType)
    {
        if (GetDlgCtrlID(child) != 102)
            return DefaultCtlColor(dc, child, ctlType);
        // The background colour fills the area behind the text and the brush fills the rest, so
        // both have to be the same yellow.
        SetBkColor(dc, RGB(255, 255, 0));
        return Brush;
    }
    HBRUSH Brush = CreateSolidBrush(RGB(255, 255, 0));
    KX_RESPONSE_TABLE(TColouredDialog);
};
KX_DEFINE_RESPONSE_TABLE(TColouredDialog, TSettingsDialog,
    KX_EV_CTLCOLOR(EvCtlColor))

TEST_F(Dialogs, AColourHandlersBrushIsWhatTheControlPaintsWith)
{
    COLORREF coloured = 0, other = 0;
    answers.On(500, [&](HWND dialog) {
        // Paints everything at once instead of waiting for the message loop, which does not run
        // while this answer is at work.
        RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The control paints into a bitmap of its own, so that nothing on
        // the screen (a window above it, a dialog not shown yet) decides.
        auto pixel = [](HWND control) {
            HDC screen = GetDC(control);
            HDC memory = CreateCompatibleDC(screen);
            // The bitmap is made from the screen's DC. A new memory DC holds a monochrome bitmap,
            // and one compatible with that would lose the colours.
            HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
            HGDIOBJ old = SelectObject(memory, bitmap);
            // Only the client area is printed, so the pixel at 2, 2 is not part of the frame.
            PrintWindow(control, memory, PW_CLIENTONLY);
            COLORREF value = GetPixel(memory, 2, 2);
            // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
            // first.
            SelectObject(memory, old);
            DeleteObject(bitmap);
            DeleteDC(memory);
            ReleaseDC(control, screen);
            return value;
        };
        coloured = pixel(GetDlgItem(dialog, 102));
        // Field 105 is an edit control too, but it takes the default path and has to show the
        // system's window colour.
        other = pixel(GetDlgItem(dialog, 105));
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    TColouredDialog dialog(nullptr);
    EXPECT_EQ(dialog.Execute(), IDCANCEL);
    EXPECT_EQ(coloured, RGB(255, 255, 0));
    EXPECT_EQ(other, GetSysColor(COLOR_WINDOW));
}

TEST_F(Dialogs, AModelessDialogLivesUntilItIsClosed)
{
    // Create returns at once, unlike Execute. Closing destroys the window and clears the handle,
    // but the object remains and belongs to the test, which deletes it.
    auto* dialog = new TSettingsDialog(nullptr);
    ASSERT_TRUE(dialog->Create());
    EXPECT_EQ(TDialog::ResourceIdOf(dialog->GetHandle()), 500);
    EXPECT_EQ(dialog->Kind->GetCount(), 3);
    // Kept because GetHandle gives null after the close, and IsWindow needs the old value.
    HWND handle = dialog->GetHandle();
    SendMessageA(handle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_EQ(dialog->GetHandle(), nullptr);
    delete dialog;
}

} // namespace
