/*
 * Edits the options of the open document and of the program in one dialog. SetupWindow fills the
 * controls from the document header and the program settings; CmOk checks them and writes them
 * back to both in memory. The password is guarded twice, by a length check when its field loses
 * the focus and again on OK, and by a second entry when it has changed. The switch-off box and the
 * password field depend on each other, so CmPasswordOff has to follow each change of the box made
 * by code.
 */
#include "app/GeneralOptionsDialog.h"
#include "app/CommonDialogs.h"
#include "app/ProgramObjects.h"
#include "framework/InputDialog.h"
#include "framework/Validator.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/InfoStruct.h"
#include "storage/utils/ResString.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum : std::uint16_t {
    SConfirmPassword = 2600,  // "Geben Sie zur Kontrolle d. Passwort nochmals ein!"
    SPasswordTooShort = 2601, // "Passwort ungültig!\nDas Passwortfeld muß mindestens 4 Zeichen enthalten!"
    SProgramFilter = 2602,    // "Ausführbare-Dateien (*.EXE)|*.EXE|"
};

// Text limits count the terminator.
constexpr unsigned DescriptionLimit = sizeof KLXFileHeader::Description;
constexpr unsigned PasswordLimit = 11;
// Five digits, enough for the largest step of 32000.
constexpr unsigned RecordStepLimit = 6;
constexpr unsigned GridWidthLimit = 4;

void CopyText(char* out, std::size_t size, const string& text)
{
    // Text that is too long is cut to size - 1 characters, and the result is terminated in either
    // case.
    std::snprintf(out, size, "%s", text.c_str());
}

string Decimal(long value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    return text;
}

} // namespace

KX_DEFINE_RESPONSE_TABLE(TAllgemOptDialog, TDialog,
    KX_CHILD_NOTIFY(PasswordOffId, BN_CLICKED, CmPasswordOff),
    KX_CHILD_NOTIFY(ImageEditorId, BN_CLICKED, CmChooseImageEditor),
    KX_CHILD_NOTIFY(DataPathId, BN_CLICKED, CmChooseDataPath),
    KX_CHILD_NOTIFY(PasswordId, EN_KILLFOCUS, EvPasswordKillFocus))

TAllgemOptDialog::TAllgemOptDialog(TWindow* parent, TKLXFileDataManager& data)
    : TDialog(parent, ResourceName), Data(data), PasswordOff(this, PasswordOffId),
      Duplicates(this, DuplicatesId), Palette(this, PaletteId), GridUse(this, GridUseId),
      Description(this, DescriptionId, DescriptionLimit), Password(this, PasswordId, PasswordLimit),
      RecordStep(this, RecordStepId, RecordStepLimit), GridWidth(this, GridWidthId, GridWidthLimit),
      Help(this, 1390)
{
    // CanClose in CmOk runs these validators. The range up to 32000 also ensures that the step
    // fits the 16-bit header field.
    Password.SetValidator(new TFilterValidator("0-9A-Za-z"));
    RecordStep.SetValidator(new TRangeValidator(1, 32000));
    GridWidth.SetValidator(new TRangeValidator(MinGridWidth, MaxGridWidth));
}

void TAllgemOptDialog::SetupWindow()
{
    TDialog::SetupWindow();
    const KLXFileHeader& header = Data.Head.Header;
    // The box says "off" while the header says "active", so the value is turned round here and
    // again in CmOk.
    PasswordOff.SetCheck(!header.PasswordActive);
    Duplicates.SetCheck(header.AllowDuplicates);
    Description.SetText(header.Description);
    // The header's array need not end in a zero when it is full; the extra byte of this copy does
    // so.
    char password[sizeof header.Password + 1] = "";
    std::memcpy(password, header.Password, sizeof header.Password);
    Password.SetText(password);
    RecordStep.SetText(Decimal(header.RecordStep).c_str());
    const TProgramSettings& settings = ProgramSettings();
    Palette.SetCheck(settings.Palette);
    GridUse.SetCheck(settings.GridUse);
    GridWidth.SetText(Decimal(settings.GridWidth).c_str());
    // Setting a check by code sends no click, so the password field is enabled or disabled here by
    // hand.
    CmPasswordOff();
}

void TAllgemOptDialog::CmPasswordOff()
{
    // Disabling the field leaves its text in place, and CmOk stores that text even with the
    // protection off.
    Password.EnableWindow(!PasswordOff.GetCheck());
}

// Only the dialog changes here: the document keeps its protection unless
// OK takes the switch-off.
void TAllgemOptDialog::EvPasswordKillFocus()
{
    // Not while its own message has the focus, nor on the way to Abbruch.
    HWND focus = GetFocus();
    // The focus is null when it went to another program's window, and outside this dialog when
    // another window of the program took it; the check then waits for OK.
    if (Checking || !focus || !IsChild(GetHandle(), focus) || focus == GetItem(IDCANCEL))
        return;
    CheckPasswordLength();
}

bool TAllgemOptDialog::CheckPasswordLength()
{
    if (PasswordOff.GetCheck() || Password.GetText().length() >= MinPasswordLength)
        return true;
    // The message box takes the focus and can set off EN_KILLFOCUS again; the flag stops a second
    // message on top of the first.
    Checking = true;
    MessageBoxA(GetHandle(), LoadResString(SPasswordTooShort).c_str(), AppName, MB_OK | MB_ICONINFORMATION);
    Checking = false;
    // A password that is too short switches the protection off in the dialog. The false result
    // also stops CmOk, so the user sees the change and has to press OK again to accept it.
    PasswordOff.SetCheck(true);
    CmPasswordOff();
    return false;
}

bool TAllgemOptDialog::ConfirmPassword(const string& password)
{
    const string prompt = LoadResString(SConfirmPassword);
    // Asks until the entry matches exactly, upper and lower case included, or the user cancels.
    // Each round starts with an empty buffer.
    for (;;) {
        char typed[PasswordLimit] = "";
        // The mode is a static member shared by all input dialogs, so it is set before each one is
        // made.
        TInputDialog::PasswordMode = 1;
        if (TInputDialog(this, AppName, prompt.c_str(), typed, sizeof typed).Execute() != IDOK)
            return false;
        if (std::strcmp(typed, password.c_str()) == 0)
            return true;
    }
}

// Every check first (the validators, the password's length, its
// confirmation); only then is anything written, so a refused dialog
// leaves the document and the settings as they were.
void TAllgemOptDialog::CmOk()
{
    if (!CanClose() || !CheckPasswordLength())
        return;
    KLXFileHeader& header = Data.Head.Header;
    char oldPassword[sizeof header.Password + 1] = "";
    std::memcpy(oldPassword, header.Password, sizeof header.Password);
    const string password = Password.GetText();
    bool active = !PasswordOff.GetCheck();
    bool takePassword = true;
    // Asks again only for a new password with protection on: "abcd1" changed to "abcd2" is
    // confirmed, an untouched "abcd1" is not. Cancelling drops only the password change; the other
    // options are still written below.
    if (active && password.length() && std::strcmp(password.c_str(), oldPassword) != 0 &&
        !ConfirmPassword(password)) {
        // The old password and its protection stay as they were.
        takePassword = false;
        active = header.PasswordActive;
    }
    header.PasswordActive = active;
    header.AllowDuplicates = Duplicates.GetCheck();
    CopyText(header.Description, sizeof header.Description, Description.GetText());
    if (takePassword) {
        // Cleared first, so that no end of a longer old password remains. At most size - 1
        // characters are copied, which leaves a terminating zero.
        std::memset(header.Password, 0, sizeof header.Password);
        std::memcpy(header.Password, password.c_str(),
                    std::min(password.length(), sizeof header.Password - 1));
    }
    header.RecordStep = std::uint16_t(std::atol(RecordStep.GetText().c_str()));
    TProgramSettings& settings = ProgramSettings();
    settings.Palette = Palette.GetCheck();
    settings.GridUse = GridUse.GetCheck();
    settings.GridWidth = std::int16_t(std::atol(GridWidth.GetText().c_str()));
    CloseWindow(IDOK);
}

// The chosen program and data path take effect at once, also when the
// dialog is then cancelled.
void TAllgemOptDialog::CmChooseImageEditor()
{
    string editor = ProgramSettings().BitmapEditor;
    // The setting is replaced only after OK; a cancelled file dialog keeps the old editor.
    if (SelectFileName(this, editor, true, LoadResString(SProgramFilter).c_str(), "EXE", OFN_FILEMUSTEXIST))
        ProgramSettings().BitmapEditor = editor;
}

void TAllgemOptDialog::CmChooseDataPath()
{
    string path = ProgramSettings().DataPath;
    if (!SelectDirectory(this, path))
        return;
    // The path is held in three places, the settings, the info structure if there is one, and the
    // data manager; they are set together so that they agree.
    ProgramSettings().DataPath = path;
    if (TInfoStruct* info = ProgramObjects().Info)
        info->DataPath = path;
    TKLXFileDataManager::SetDataPath(path);
}
