/*
 * Runs one dialog in three modes on the mask file: it stores the document's field layouts as a
 * template, applies a template to the document, or edits the stored templates. SetupWindow loads
 * the file into Masks and fills the list box, whose indexes are those of Masks; a deletion or
 * change therefore refills the list at once. Such edits stay in memory until CmOk writes the file.
 * When the file cannot be used or has nothing to offer, the window stays hidden and closes itself
 * through a posted WM_CLOSE.
 */
#include "views/mask/win32/MaskDialog.h"

#include "app/ProgramObjects.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"
#include "storage/utils/win32/HelpButton.h"
#include "support/TDate.h"
#include "views/fields/FieldViewManager.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

enum : int { TitleId = 100, DescriptionId = 101, ListId = 102, DeleteId = 103, ChangeId = 104 };
enum : std::uint16_t {
    SReallyDelete = 2688,  // "Soll ich diesen Eintrag wirklich löschen?"
    SChooseCaption = 2711, // "Maskenvorlage auswählen"
    SSaveCaption = 2712,   // "Aktuelle Maske speichern"
    SWriteFailed = 2713,   // "Die Maskendatei konnte nicht geschrieben werden:\n"
    SEditCaption = 2714,   // "Maske(n) editieren"
    SCannotOpen = 2715,    // "Kann Datei nicht öffnen!"
    SNoMaskSaved = 2716,   // "Es wurde noch keine Maske gesichert!"
};
// Indexed by the mode: saving takes 1110, choosing 110 and editing 1120.
constexpr std::int16_t HelpContexts[] = {1110, 110, 1120};

void CopyText(char* out, std::size_t size, const string& text)
{
    // strncpy fills the remainder of a short text with zeros, so no old characters stay behind in
    // the template. It does not end a text that is too long, hence the last byte: with size 4,
    // "abcdef" becomes "abc".
    std::strncpy(out, text.c_str(), size - 1);
    out[size - 1] = '\0';
}

string Lower(const string& text)
{
    std::string out = text.c_str();
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out.c_str();
}

string ProposedTitle()
{
    // Day and month get no leading zeros: day 5 of month 3 starts as "5.3.".
    const TDate today = TDate::Today();
    return ("Maske erstellt am: " + std::to_string(today.Day()) + "." + std::to_string(today.Month()) + "." +
            std::to_string(today.Year())).c_str();
}

void Inform(const string& text)
{
    TheHost().ShowMessage(text.c_str(), AppName, MB_ICONINFORMATION);
}

}  // namespace

KX_DEFINE_RESPONSE_TABLE(TMaskDialog, TDialog,
    KX_CHILD_NOTIFY(ListId, LBN_SELCHANGE, ShowSelection),
    KX_CHILD_NOTIFY(ListId, LBN_DBLCLK, LbnDblClk),
    KX_CHILD_NOTIFY(DeleteId, BN_CLICKED, CmDelete),
    KX_CHILD_NOTIFY(ChangeId, BN_CLICKED, CmChange))

TMaskDialog::TMaskDialog(TWindow* parent, std::uint16_t mode, TKLXFieldViewManager* manager, TModule* module)
    : TDialog(parent, ResourceId, module), Mode(mode), FieldManager(manager),
      WorkMask(std::make_unique<TKLXMaskInfo>()),
      MaskFilePath(manager->GetDataManager()->Path(TKLXFileDataManager::MaskFilePath))
{
    // The initialisers above already call through manager to get the path, so it must not be null.
    TitleEdit = new TEdit(this, TitleId, TKLXMaskInfo::TitleSize);
    DescriptionEdit = new TEdit(this, DescriptionId, TKLXMaskInfo::DescriptionSize);
    MaskList = new TListBox(this, ListId);
    // A mode beyond the table takes the first entry instead of reading past its end.
    new THelpButton(this, HelpContexts[mode <= EditMode ? mode : 0]);
}

TMaskDialog::~TMaskDialog() = default;

bool TMaskDialog::HasTemplates(const char* path)
{
    TFile file(path, TFile::ReadOnly);
    TMaskList masks;
    // The templates are really read, because the count in the file may include some that cannot
    // be. Unlike LoadFile, this creates nothing when the file is missing.
    return file.IsOpen() && masks.Read(file) && masks.Count() > 0;
}

void TMaskDialog::Refuse(const string& text)
{
    Inform(text);
    // Posted and not sent, so SetupWindow can return before the close is handled.
    PostMessage(WM_CLOSE);
}

bool TMaskDialog::LoadFile()
{
    const char* path = MaskFilePath.c_str();
    if (!FileExists(path) && !CreateMaskFile(path)) {
        Refuse(LoadResString(SCannotOpen) + ":\n" + Lower(MaskFilePath));
        return false;
    }
    // Opened for writing too, although it is only read here: a file that cannot be opened that way
    // is refused before the user starts work. The local TFile is gone on return, well before
    // WriteFile replaces the file.
    TFile file(path, TFile::ReadWrite);
    if (!file.IsOpen() || !Masks.Read(file)) {
        Refuse(LoadResString(SCannotOpen));
        return false;
    }
    return true;
}

void TMaskDialog::SetupWindow()
{
    TDialog::SetupWindow();
    // Hidden until the list is filled, so that the early returns below never show a half-prepared
    // window.
    ShowWindow(GetHandle(), SW_HIDE);
    if (Mode != EditMode) {
        ShowWindow(GetItem(DeleteId), SW_HIDE);
        ShowWindow(GetItem(ChangeId), SW_HIDE);
    }
    if (Mode == ChooseMode) {
        SetWindowTextA(GetHandle(), LoadResString(SChooseCaption).c_str());
        TitleEdit->SetReadOnly(true);
        DescriptionEdit->SetReadOnly(true);
    } else if (Mode == SaveMode) {
        SetWindowTextA(GetHandle(), LoadResString(SSaveCaption).c_str());
        // When saving, the list only shows the titles that exist already; the new title is
        // proposed in the edit.
        MaskList->EnableWindow(false);
        TitleEdit->SetText(ProposedTitle().c_str());
    } else {
        SetWindowTextA(GetHandle(), LoadResString(SEditCaption).c_str());
    }
    if (!LoadFile())
        return;
    // An empty file is no obstacle to saving. Editing tells the user that there is nothing yet,
    // while choosing closes without a word.
    if (Mode != SaveMode && Masks.Count() == 0) {
        if (Mode == EditMode)
            Inform(LoadResString(SNoMaskSaved));
        PostMessage(WM_CLOSE);
        return;
    }
    FillList(Mode == SaveMode ? -1 : 0);
    ShowWindow(GetHandle(), SW_SHOW);
}

void TMaskDialog::FillList(int select)
{
    MaskList->ClearList();
    for (int i = 0; i < Masks.Count(); ++i)
        MaskList->AddString(Masks.At(i).Title);
    if (Mode == SaveMode)
        return;
    // After a deletion the entry that moved up is selected. If the last of three went, select is 2
    // with a count of 2, and nothing is selected.
    MaskList->SetSelIndex(select < Masks.Count() ? select : -1);
    ShowSelection();
}

void TMaskDialog::ShowSelection()
{
    // When saving, the edits hold the new template's title and description, which must not be
    // overwritten from the list.
    if (Mode == SaveMode)
        return;
    const int i = MaskList->GetSelIndex();
    TitleEdit->SetText("");
    DescriptionEdit->SetText("");
    // Without a selection there is no template to edit, so both fields are empty and disabled.
    TitleEdit->EnableWindow(i >= 0);
    DescriptionEdit->EnableWindow(i >= 0);
    if (i < 0)
        return;
    TitleEdit->SetText(Masks.At(i).Title);
    DescriptionEdit->SetText(Masks.At(i).Description);
}

void TMaskDialog::CmDelete()
{
    const int i = MaskList->GetSelIndex();
    if (i < 0)
        return;
    if (TheHost().ShowMessage(LoadResString(SReallyDelete).c_str(), AppName, MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // Takes the template out of memory only; the file keeps it until OK.
    Masks.Remove(i);
    FillList(i);
}

void TMaskDialog::CmChange()
{
    const int i = MaskList->GetSelIndex();
    if (i < 0)
        return;
    TKLXMaskInfo& mask = Masks.At(i);
    CopyText(mask.Title, sizeof mask.Title, TitleEdit->GetText());
    CopyText(mask.Description, sizeof mask.Description, DescriptionEdit->GetText());
    // A new title can change the sorted place, so the selection follows the index Resort returns.
    // With A, C and E, renaming A to D moves it from 0 to 1.
    FillList(Masks.Resort(i));
}

void TMaskDialog::LbnDblClk()
{
    if (Mode == ChooseMode)
        CmOk();
}

bool TMaskDialog::ApplySelected()
{
    const int i = MaskList->GetSelIndex();
    if (i < 0)
        return false;
    const TKLXMaskInfo& mask = Masks.At(i);
    auto& layouts = FieldManager->GetDataManager()->Head.Layouts;
    // Each layout is put in place before SetupField is called for that field. The whole set is
    // replaced, not just the fields that differ.
    for (int n = 0; n < TKLXMaskInfo::FieldCount; ++n) {
        layouts[std::size_t(n)] = mask.Layouts[std::size_t(n)];
        FieldManager->SetupField(n);
    }
    return true;
}

// The new file is written beside the old one and replaces it whole; a
// failure is told and leaves the old file as it was.
bool TMaskDialog::WriteFile()
{
    if (Masks.Write(MaskFilePath.c_str()))
        return true;
    Inform(LoadResString(SWriteFailed) + Lower(MaskFilePath));
    return false;
}

void TMaskDialog::CmOk()
{
    switch (Mode) {
    case SaveMode:
        // The new template is built from the document's present layouts plus the two edits. Masks
        // takes a copy of it, and it has to be added before the file is written.
        WorkMask->TakeFieldLayouts(FieldManager->GetDataManager()->Head.Layouts);
        CopyText(WorkMask->Title, sizeof WorkMask->Title, TitleEdit->GetText());
        CopyText(WorkMask->Description, sizeof WorkMask->Description, DescriptionEdit->GetText());
        Masks.Add(std::make_unique<TKLXMaskInfo>(*WorkMask));
        // A failed write ends the dialog as cancelled, so the caller sees IDOK only when the file
        // was replaced.
        CloseWindow(WriteFile() ? IDOK : IDCANCEL);
        break;
    case ChooseMode:
        // Nothing is written in this mode; without a selection the document stays unchanged and
        // the result is IDCANCEL.
        CloseWindow(ApplySelected() ? IDOK : IDCANCEL);
        break;
    default:
        CloseWindow(WriteFile() ? IDOK : IDCANCEL);
        break;
    }
}
