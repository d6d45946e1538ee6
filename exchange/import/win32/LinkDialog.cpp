/*
 * Lets the user link source fields to the document's fields, working directly on the caller's
 * target list: a link is the source's key stored in the target's LinkedKeys. Rows of both list
 * boxes carry the entry index as item data, and the handlers go from row to entry through it.
 * SetupWindow fills the lists, and selecting a source row then selects the target linked to it.
 * Cancelling does not undo changes to the links; the result only tells the caller whether to use
 * them.
 */
#include "exchange/import/win32/LinkDialog.h"

#include "app/CommonDialogs.h"
#include "app/ProgramObjects.h"
#include "exchange/import/Import.h"
#include "exchange/import/LinkListFile.h"
#include "storage/utils/ResString.h"
#include "storage/utils/win32/HelpButton.h"

#include <cstdio>

namespace {

constexpr int IdSource = 101, IdTarget = 102, IdLink = 103, IdUnlink = 104, IdSave = 105, IdLoad = 106,
              IdConvert = 107, IdLabel = 108;
constexpr std::uint16_t SSelectFirst = 2627, SOwnLabel = 2628, STextLabel = 2629, SOwnCaption = 2630,
                        STextCaption = 2631, SInfo = 2632, SRight = 2633, SNoLink = 2634, SEndAnyway = 2635,
                        SSaveAnyway = 2636, SLeft = 2766, SCannotOpen = 2787;

// What differs between the modes: the help number, the string resource with the file filter, and
// the extension given to the file chooser. Mode indexes the table, so its rows must follow the
// values of ImportMode.
struct ModeTexts {
    std::int16_t help;
    std::uint16_t filter;
    const char* extension;
};
// By mode: own documents, dBase, text.
constexpr ModeTexts Modes[] = {{870, 2637, "CDK"}, {880, 2639, "CDF"}, {1220, 2638, "CDT"}};

}  // namespace

// The convert box leads straight to FillSourceList, which reads the box itself, so a click needs
// no handler of its own.
KX_DEFINE_RESPONSE_TABLE(TDBaseImportDialog, TDialog,
    KX_CHILD_NOTIFY(IdLink, BN_CLICKED, CmLink),
    KX_CHILD_NOTIFY(IdUnlink, BN_CLICKED, CmUnlink),
    KX_CHILD_NOTIFY(IdSave, BN_CLICKED, CmSaveLinks),
    KX_CHILD_NOTIFY(IdLoad, BN_CLICKED, CmLoadLinks),
    KX_CHILD_NOTIFY(IdConvert, BN_CLICKED, FillSourceList),
    KX_CHILD_NOTIFY(IdSource, LBN_SELCHANGE, SyncTargetSelection))

TDBaseImportDialog::TDBaseImportDialog(TWindow* parent, int mode, TDBASE::TConnectList& source,
                                       TDBASE::TConnectList& target)
    : TDialog(parent, ResourceId), Mode(mode < 0 || mode > 2 ? ImportModeDbase : mode), Source(source),
      Target(target)
{
    SourceList = new TListBox(this, IdSource);
    TargetList = new TListBox(this, IdTarget);
    ConvertBox = new TCheckBox(this, IdConvert);
    // Mode was forced into 0..2 above, an unknown value becoming dBase, so the index stays inside
    // the table.
    new THelpButton(this, Modes[Mode].help);
}

void TDBaseImportDialog::SetupWindow()
{
    TDialog::SetupWindow();
    if (Mode == ImportModeOwn) {
        SetWindowTextA(GetHandle(), LoadResString(SOwnCaption).c_str());
        SetDlgItemTextA(GetHandle(), IdLabel, LoadResString(SOwnLabel).c_str());
        // The flag stays as it is for the next dBase or text import.
        ShowWindow(ConvertBox->GetHandle(), SW_HIDE);
    } else if (Mode == ImportModeText) {
        SetWindowTextA(GetHandle(), LoadResString(STextCaption).c_str());
        SetDlgItemTextA(GetHandle(), IdLabel, LoadResString(STextLabel).c_str());
    }
    // The box must get the stored flag before FillSourceList runs, because that reads the box back
    // into the flag and would otherwise overwrite it with the box's initial state.
    ConvertBox->SetCheck(ImportConvertAnsi);
    FillSourceList();
    for (std::size_t t = 0; t < Target.Count(); ++t)
        TargetList->SetItemData(TargetList->AddString(Target.Names[t].c_str()), LPARAM(t));
    SourceList->SetSelIndex(0);
    // Setting a selection from code sends no LBN_SELCHANGE, so the target side is brought into
    // step by hand.
    SyncTargetSelection();
}

void TDBaseImportDialog::FillSourceList()
{
    if (Mode != ImportModeOwn)
        ImportConvertAnsi = ConvertBox->GetCheck();
    // The entry is remembered, not the row, since the rows are rebuilt below. On the first fill
    // nothing is selected, and -1 skips the loop that restores the selection.
    int selected = SelectedEntry(*SourceList);
    Shown = ShownSourceNames(Source, Mode, ImportConvertAnsi);
    SourceList->ClearList();
    // Entries without a key cannot be linked and get no row. Rows and entries can therefore
    // differ: with entry 1 left out, entry 2 may stand in row 1.
    for (std::size_t s = 0; s < Source.Count(); ++s)
        if (Source.Keys[s] != TDBASE::TConnectList::NoKey)
            SourceList->SetItemData(SourceList->AddString(Shown[s].c_str()), LPARAM(s));
    for (int item = 0; selected >= 0 && item < SourceList->GetCount(); ++item)
        if (int(SourceList->GetItemData(item)) == selected)
            SourceList->SetSelIndex(item);
}

int TDBaseImportDialog::SelectedEntry(const TListBox& list) const
{
    int item = list.GetSelIndex();
    return item < 0 ? -1 : int(list.GetItemData(item));
}

void TDBaseImportDialog::SyncTargetSelection()
{
    int source = SelectedEntry(*SourceList);
    // Cleared first, so that a source without a link leaves no target selected.
    TargetList->SetSelIndex(-1);
    if (source < 0)
        return;
    for (int item = 0; item < TargetList->GetCount(); ++item)
        if (Target.LinkedKeys[std::size_t(TargetList->GetItemData(item))] == Source.Keys[std::size_t(source)]) {
            TargetList->SetSelIndex(item);
            return;
        }
}

void TDBaseImportDialog::Tell(const char* text) const
{
    MessageBoxA(GetHandle(), text, LoadResString(SInfo).c_str(), MB_OK | MB_ICONINFORMATION);
}

void TDBaseImportDialog::CmLink()
{
    int source = SelectedEntry(*SourceList);
    int target = SelectedEntry(*TargetList);
    if (source < 0 || target < 0) {
        char text[256];
        // The resource text serves as the format and gets one string, the name of the side lacking
        // a selection. When both lack one, the left side is named.
        std::snprintf(text, sizeof text, LoadResString(SSelectFirst).c_str(),
                      LoadResString(source < 0 ? SLeft : SRight).c_str());
        Tell(text);
        return;
    }
    std::int32_t key = Source.Keys[std::size_t(source)];
    // A source feeds at most one target here, so its former link is removed first. With key 5 at
    // target 2, linking it to target 4 sets entry 2 to NoKey and entry 4 to 5; a key that target 4
    // held before is replaced.
    for (int item = 0; item < TargetList->GetCount(); ++item) {
        std::size_t t = std::size_t(TargetList->GetItemData(item));
        if (Target.LinkedKeys[t] == key) {
            Target.LinkedKeys[t] = TDBASE::TConnectList::NoKey;
            break;
        }
    }
    Target.LinkedKeys[std::size_t(target)] = key;
}

void TDBaseImportDialog::CmUnlink()
{
    // Only the target selection counts; the source row may be any.
    int target = SelectedEntry(*TargetList);
    if (target < 0) {
        Tell(LoadResString(SNoLink).c_str());
        return;
    }
    Target.LinkedKeys[std::size_t(target)] = TDBASE::TConnectList::NoKey;
    TargetList->SetSelIndex(-1);
}

// IDOK is given only with at least one link. Without links the user may still leave, but with
// IDCANCEL, so RunLinkDialog returns false; answering no keeps the dialog open.
void TDBaseImportDialog::CmOk()
{
    if (Target.CountLinks() > 0) {
        CloseWindow(IDOK);
        return;
    }
    if (MessageBoxA(GetHandle(), LoadResString(SEndAnyway).c_str(), LoadResString(SInfo).c_str(),
                    MB_YESNO | MB_ICONQUESTION) == IDYES)
        CloseWindow(IDCANCEL);
}

void TDBaseImportDialog::CmSaveLinks()
{
    if (Target.CountLinks() == 0 &&
        MessageBoxA(GetHandle(), LoadResString(SSaveAnyway).c_str(), LoadResString(SInfo).c_str(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    string path;
    if (!SelectFileName(this, path, false, LoadResString(Modes[Mode].filter).c_str(), Modes[Mode].extension,
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT))
        return;
    // Shown holds the names as last filled, so the file gets them converted or not as the box
    // stands.
    if (!SaveLinkList(path.c_str(), Source, Shown, Target))
        MessageBoxA(GetHandle(), LoadResString(SCannotOpen).c_str(), AppName, MB_OK | MB_ICONINFORMATION);
}

void TDBaseImportDialog::CmLoadLinks()
{
    string path;
    if (!SelectFileName(this, path, true, LoadResString(Modes[Mode].filter).c_str(), Modes[Mode].extension,
                        OFN_HIDEREADONLY | OFN_FILEMUSTEXIST))
        return;
    // Loading changes the links behind the list boxes, so the target selection has to be worked
    // out anew.
    LoadLinkList(path.c_str(), Source, Shown, Target);
    SyncTargetSelection();
}

bool RunLinkDialog(TWindow* parent, int mode, TDBASE::TConnectList& source, TDBASE::TConnectList& target)
{
    return TDBaseImportDialog(parent, mode, source, target).Execute() == IDOK;
}
