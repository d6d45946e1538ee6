/*
 * Lets the author edit the project: categories in one combo box, the files of the chosen category
 * in another, and their texts and options in the controls beside them. One index serves both a
 * combo box and the store, so each insertion and removal is made in both at the same position.
 * Changes travel from the controls through CategoryBuffer and FileBuffer into the store by
 * StoreControls, and back to the screen by ShowFile. The store exists only from SetupWindow on and
 * is written to disk by SaveProject, at the latest in the destructor.
 */
#include "install/author/win32/HauptDialog.h"

#include "install/author/win32/AuthorDialogs.h"
#include "install/author/win32/AuthorIds.h"
#include "install/store/InstallConfig.h"
#include "install/ui/InstallText.h"
#include "install/utils/win32/MessageQueue.h"

#include <cstring>

namespace {

// The item of the list whose text is exactly name, or -1.
int FindExact(const TComboBox& list, const string& name)
{
    // Compared character for character, since the combo box's own search ignores case.
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetString(i).str() == name.str())
            return i;
    return -1;
}

// The control's text, cut to at most length characters.
string TextUpTo(const TControl& control, std::size_t length)
{
    std::string text = control.GetText().str();
    return string(text.substr(0, length));
}

}  // namespace

// The two combo boxes have no entry here, because WindowProc takes their notifications before the
// table is reached.
KX_DEFINE_RESPONSE_TABLE(THauptDialog, TDialog,
    KX_COMMAND(CM_SAVE, CmSave),
    KX_COMMAND(CM_QUIT, CmQuit),
    KX_COMMAND(CM_CREATE_DISKS, CmCreateDisks),
    KX_COMMAND(CM_PARAMETER, CmParameter),
    KX_COMMAND(CM_PREPARE_COPY, CmPrepareCopy),
    KX_COMMAND(CM_ABOUT, CmAbout),
    KX_CHILD_NOTIFY(IDC_ADD_CATEGORY, BN_CLICKED, IdAddCategory),
    KX_CHILD_NOTIFY(IDC_DELETE_CATEGORY, BN_CLICKED, IdDeleteCategory),
    KX_CHILD_NOTIFY(IDC_RENAME_CATEGORY, BN_CLICKED, IdRenameCategory),
    KX_CHILD_NOTIFY(IDC_ADD_FILE, BN_CLICKED, IdAddFile),
    KX_CHILD_NOTIFY(IDC_DELETE_FILE, BN_CLICKED, IdDeleteFile),
    KX_CHILD_NOTIFY(IDC_RENAME_FILE, BN_CLICKED, IdRenameFile),
    KX_CHILD_NOTIFY(IDC_CREATE_ITEM, BN_CLICKED, IdOption),
    KX_CHILD_NOTIFY(IDC_ASK_OVERWRITE, BN_CLICKED, IdOption),
    KX_CHILD_NOTIFY(IDC_COMPRESSED, BN_CLICKED, IdOption),
    KX_MESSAGE(THauptDialog::WMStoreControlsMessage, WMStoreControls),
    KX_MESSAGE(WM_PAINT, WMPaint),
    KX_EV_CTLCOLOR(WMCtlColor),
    KX_EV_TIMER(WMTimer));

LRESULT TNotifyEdit::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    // The edit finishes its own handling of the lost focus first. Then the dialog is told by a
    // sent message, so the text is in the store before the call returns, while the list still has
    // the entry selected to which the text belongs.
    LRESULT result = TEdit::WindowProc(msg, wp, lp);
    if (msg == WM_KILLFOCUS && GetParent())
        GetParent()->SendMessage(THauptDialog::WMStoreControlsMessage);
    return result;
}

// The widths come from the record fields the controls are stored in, so a change to a field's size
// carries over to its control. Store stays null until SetupWindow, which StoreControls and the
// destructor allow for.
THauptDialog::THauptDialog(TWindow* parent, const string& programDirectory)
    : TDialog(parent, "HAUPT_DIALOG"), ProgramDirectory(programDirectory),
      CategoryList(new TComboBox(this, IDC_CATEGORY_LIST, sizeof CategoryRecord::Name)),
      FileList(new TComboBox(this, IDC_FILE_LIST, sizeof FileRecord::SourcePath)),
      Description(new TNotifyEdit(this, IDC_DESCRIPTION, sizeof CategoryRecord::Description)),
      DefaultPath(new TNotifyEdit(this, IDC_DEFAULT_PATH, sizeof CategoryRecord::DefaultPath)),
      ItemTitle(new TNotifyEdit(this, IDC_ITEM_TITLE, sizeof FileRecord::ItemTitle)),
      CreateItem(new TCheckBox(this, IDC_CREATE_ITEM)), AskOverwrite(new TCheckBox(this, IDC_ASK_OVERWRITE)),
      Compressed(new TCheckBox(this, IDC_COMPRESSED))
{
}

// Saved even when nothing changed; the prepared copies go with Prepared.
THauptDialog::~THauptDialog()
{
    // There is no store when the dialog ended before SetupWindow made one.
    if (Store)
        SaveProject();
}

// Refuses nothing. It carries the controls into the store while their windows still exist, as the
// destructor saves only what the store holds.
bool THauptDialog::CanClose()
{
    StoreControls();
    return true;
}

// Cancel does not discard anything: the controls are stored as on any other close, and the
// destructor saves them.
void THauptDialog::CmCancel()
{
    if (CanClose())
        CloseWindow(IDCANCEL);
}

void THauptDialog::SetupWindow()
{
    TDialog::SetupWindow();
    SetCaption(InstallAppName);
    {
        // Loaded here rather than when constructed: its popup needs the dialog's window.
        THourglass hourglass;
        TPercentPopup progress(this);
        Store = std::make_unique<TProjectStore>(ProgramDirectory, &progress);
    }
    // Comes after the block, so that hourglass and popup are gone before a message can appear.
    ReportStoreLoad(GetHandle(), *Store);
    FillCategoryList();
    if (Store->CategoryCount() > 0) {
        // A selection made by the program sends no CBN_SELCHANGE, so the texts and the file list
        // have to be filled here by hand.
        CategoryList->SetSelIndex(0);
        Description->SetText(Store->Category(0).Record.Description);
        DefaultPath->SetText(Store->Category(0).Record.DefaultPath);
        if (Store->Category(0).FileCount() > 0) {
            FillFileList(0);
            SelectFirstFile(0);
        }
    }
    // Nothing is prepared yet; CmPrepareCopy enables the command once it has succeeded.
    EnableCreateDisks(false);
}

// A non-zero lp marks a notification from a control, so menu commands pass on to the base class
// and the response table.
LRESULT THauptDialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp)
{
    // The combo boxes are told of every notification.
    if (msg == WM_COMMAND && lp) {
        if (LOWORD(wp) == IDC_CATEGORY_LIST) {
            IdCategoryList(HIWORD(wp));
            return 0;
        }
        if (LOWORD(wp) == IDC_FILE_LIST) {
            IdFileList(HIWORD(wp));
            return 0;
        }
    }
    return TDialog::WindowProc(msg, wp, lp);
}

void THauptDialog::EnableCreateDisks(bool enable)
{
    EnableMenuItem(GetMenu(GetHandle()), CM_CREATE_DISKS, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

int THauptDialog::Ask(UINT textId, const char* caption, UINT style)
{
    return MessageBoxA(GetHandle(), InstallText(textId).Text(), caption, style);
}

// Fills all of both buffers that has a control. The category's name and the file's path are keys
// and are left alone here.
void THauptDialog::ReadControls()
{
    FileBuffer.CreateItem = CreateItem->GetCheck();
    FileBuffer.AskOverwrite = AskOverwrite->GetCheck();
    FileBuffer.Compressed = Compressed->GetCheck();
    SetRecordText(FileBuffer.ItemTitle, ItemTitle->GetText().c_str());
    SetRecordText(CategoryBuffer.Description, Description->GetText().c_str());
    SetRecordText(CategoryBuffer.DefaultPath, DefaultPath->GetText().c_str());
}

// Writes the controls into the selected category and, when a file is selected too, into that file.
// Without a store or a valid category it does nothing, so it can be called at any time while the
// controls exist.
void THauptDialog::StoreControls()
{
    if (!Store)
        return;
    int c = CategoryList->GetSelIndex(), f = FileList->GetSelIndex();
    if (c < 0 || c >= Store->CategoryCount())
        return;
    ReadControls();
    TDataSetClass2& category = Store->Category(c);
    // The two texts are copied one by one and the name is left out, because the store keeps its
    // categories ordered by it.
    std::memcpy(category.Record.Description, CategoryBuffer.Description, sizeof CategoryBuffer.Description);
    std::memcpy(category.Record.DefaultPath, CategoryBuffer.DefaultPath, sizeof CategoryBuffer.DefaultPath);
    if (f < 0 || f >= category.FileCount())
        return;
    // GetFile overwrites the buffer with the stored record, which brings in the values that have
    // no control. The controls are therefore read a second time to lay their state over it.
    category.GetFile(f, FileBuffer);
    ReadControls();
    // The item's text is the file's path: the key stays as it is.
    SetRecordText(FileBuffer.SourcePath, FileList->GetString(f).c_str());
    category.SetFile(f, FileBuffer);
}

// Works in two stages: a valid category shows its texts, and only a valid file index goes on to
// the options. The shown record stays in FileBuffer.
void THauptDialog::ShowFile(int c, int f)
{
    if (c < 0 || c >= Store->CategoryCount()) {
        MessageBeep(0);
        return;
    }
    const TDataSetClass2& category = Store->Category(c);
    Description->SetText(category.Record.Description);
    DefaultPath->SetText(category.Record.DefaultPath);
    if (f < 0 || f >= category.FileCount()) {
        MessageBeep(0);
        return;
    }
    category.GetFile(f, FileBuffer);
    CreateItem->SetCheck(FileBuffer.CreateItem);
    AskOverwrite->SetCheck(FileBuffer.AskOverwrite);
    Compressed->SetCheck(FileBuffer.Compressed);
    ItemTitle->SetText(FileBuffer.ItemTitle);
}

void THauptDialog::FillCategoryList()
{
    // Added in the store's order, since the other methods use a list position directly as a
    // category number.
    for (int c = 0; c < Store->CategoryCount(); ++c)
        CategoryList->AddString(Store->Category(c).Record.Name);
}

void THauptDialog::FillFileList(int c)
{
    // Emptied before the index is checked, so that a bad category leaves an empty list and not the
    // files of another one.
    FileList->ClearList();
    if (c < 0 || c >= Store->CategoryCount()) {
        MessageBeep(0);
        return;
    }
    const TDataSetClass2& category = Store->Category(c);
    for (int f = 0; f < category.FileCount(); ++f) {
        FileRecord record;
        category.GetFile(f, record);
        FileList->AddString(record.SourcePath);
    }
}

void THauptDialog::SelectFirstFile(int c)
{
    // An empty category leaves the controls as they are, so callers clear them beforehand.
    if (Store->Category(c).FileCount() == 0)
        return;
    FileList->SetSelIndex(0);
    ShowFile(c, 0);
}

void THauptDialog::ClearFileOptions()
{
    CreateItem->SetCheck(false);
    AskOverwrite->SetCheck(false);
    Compressed->SetCheck(false);
    ItemTitle->SetText("");
}

// Empties only the controls and leaves the store as it is. Whoever still needs what was typed must
// call StoreControls first, as IdRenameCategory does.
void THauptDialog::ClearAll()
{
    ClearFileOptions();
    FileList->ClearList();
    FileList->SetText("");
    Description->SetText("");
    DefaultPath->SetText("");
}

// The result matters to CmCreateDisks, which gives up on false so that no disk gets an outdated
// project.
bool THauptDialog::SaveProject()
{
    THourglass hourglass;
    if (Store->Save())
        return true;
    cString text = InstallText(IDS_CANNOT_SAVE);
    text.Append(Store->Path().c_str());
    MessageBoxA(GetHandle(), text.Text(), InstallAppName, MB_OK | MB_ICONSTOP);
    return false;
}

void THauptDialog::CmParameter()
{
    TParameterDialog dialog(this, InstallParameters);
    if (dialog.Execute() == IDOK)
        WriteInstallCfg(ProgramDirectory, InstallParameters);
}

void THauptDialog::CmAbout()
{
    TDialog(this, "UEBER_DIALOG").Execute();
}

// Remembers the name last selected, which IdRenameCategory needs once the author has typed over
// it. Edit notifications are left out, because the text is then already changing. The controls are
// filled again only on a real change of selection.
void THauptDialog::IdCategoryList(UINT code)
{
    int c = CategoryList->GetSelIndex();
    if (c >= 0 && code != CBN_EDITCHANGE && code != CBN_EDITUPDATE)
        OldCategoryName = CategoryList->GetString(c);
    if (code != CBN_SELCHANGE || c < 0 || c >= Store->CategoryCount())
        return;
    ClearAll();
    Description->SetText(Store->Category(c).Record.Description);
    DefaultPath->SetText(Store->Category(c).Record.DefaultPath);
    FillFileList(c);
    SelectFirstFile(c);
}

void THauptDialog::IdFileList(UINT code)
{
    int f = FileList->GetSelIndex();
    // Kept for IdRenameFile in the same way: the old path must still be known when the edit field
    // shows the new one.
    if (f >= 0 && code != CBN_EDITCHANGE && code != CBN_EDITUPDATE)
        OldFileName = FileList->GetString(f);
    int c = CategoryList->GetSelIndex();
    if (code == CBN_SELCHANGE && c >= 0 && f >= 0)
        ShowFile(c, f);
}

void THauptDialog::IdAddCategory()
{
    // Cut to one character less than the field holds, which leaves room for the terminating zero.
    SetRecordText(CategoryBuffer.Name, TextUpTo(*CategoryList, sizeof CategoryBuffer.Name - 1).c_str());
    if (!*CategoryBuffer.Name)
        return;
    // The result is the position in the order of names, or a negative number when the name is
    // taken.
    int c = Store->AddCategory(std::make_unique<TDataSetClass2>(CategoryBuffer));
    if (c < 0) {
        Ask(IDS_CATEGORY_EXISTS, CategoryBuffer.Name, MB_OK | MB_ICONINFORMATION);
        return;
    }
    ClearAll();
    // The list takes the position the store gave, not the end, or the two would no longer agree.
    CategoryList->InsertString(CategoryBuffer.Name, c);
    CategoryList->SetSelIndex(c);
}

void THauptDialog::IdDeleteCategory()
{
    int c = CategoryList->GetSelIndex();
    if (c < 0 || c >= Store->CategoryCount())
        return;
    string name = Store->Category(c).Record.Name;
    if (Ask(IDS_DELETE_CATEGORY, name.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The store goes first; if it removes nothing, the list keeps its entry as well.
    if (!Store->RemoveCategoryAt(c))
        return;
    CategoryList->DeleteString(c);
    ClearAll();
    if (Store->CategoryCount() == 0)
        return;
    CategoryList->SetSelIndex(0);
    if (Store->Category(0).FileCount() > 0) {
        FillFileList(0);
        SelectFirstFile(0);
    }
}

void THauptDialog::IdRenameCategory()
{
    // The edit field already holds the new name, so the old entry is looked up by the name
    // remembered at its selection.
    int old = OldCategoryName.is_null() ? -1 : FindExact(*CategoryList, OldCategoryName);
    if (old < 0)
        return;
    SetRecordText(CategoryBuffer.Name, TextUpTo(*CategoryList, sizeof CategoryBuffer.Name - 1).c_str());
    if (!*CategoryBuffer.Name)
        return;
    // The renamed category keeps the description and directory it has,
    // whatever the buffer held last.
    StoreControls();
    const CategoryRecord& before = Store->Category(old).Record;
    std::memcpy(CategoryBuffer.Description, before.Description, sizeof before.Description);
    std::memcpy(CategoryBuffer.DefaultPath, before.DefaultPath, sizeof before.DefaultPath);
    auto renamed = std::make_unique<TDataSetClass2>(CategoryBuffer);
    // Checked while the old category is still in place, so that a refused name changes nothing.
    if (Store->HasCategory(*renamed)) {
        string caption = OldCategoryName + InstallText(IDS_CHANGE_TO).Text() + CategoryBuffer.Name;
        Ask(IDS_CATEGORY_NAME_EXISTS, caption.c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The combo box holds the store's names in the store's order.
    const TDataSetClass2& from = Store->Category(old);
    // A new name means a new place in the order, so renaming builds a second category with copies
    // of all the files and then swaps the two.
    for (int f = 0; f < from.FileCount(); ++f) {
        FileRecord record;
        from.GetFile(f, record);
        renamed->AddFile(TDataSetClass1(record));
    }
    // From here on neither from nor before may be used, since both refer to the category removed
    // here.
    if (!Store->RemoveCategoryAt(old))
        return;
    CategoryList->DeleteString(old);
    ClearAll();
    // The position can differ from the old one: in A, B, C the category B leaves position 1 and
    // comes back as Z at position 2.
    int c = Store->AddCategory(std::move(renamed));
    CategoryList->InsertString(CategoryBuffer.Name, c);
    CategoryList->SetSelIndex(c);
    FillFileList(c);
    SelectFirstFile(c);
}

void THauptDialog::IdAddFile()
{
    int c = CategoryList->GetSelIndex();
    if (c < 0 || c >= Store->CategoryCount())
        return;
    // Declared outside the loop, so that each further round opens in the directory of the last
    // choice. The loop runs until the author cancels, which allows several files to be added in a
    // row.
    string path = "*.*";
    while (TFileDialog(this, path).Execute() == IDOK) {
        // A longer path would be cut to a wrong one in the record.
        if (path.length() >= sizeof FileRecord::SourcePath) {
            cString text = InstallText(IDS_PATH_TOO_LONG);
            text.Append(path.c_str());
            MessageBoxA(GetHandle(), text.Text(), InstallAppName, MB_OK | MB_ICONINFORMATION);
            continue;
        }
        FileRecord record;
        SetRecordText(record.SourcePath, path.c_str());
        int f = Store->Category(c).AddFile(TDataSetClass1(record));
        // A negative position means that the category already has this path; the dialog then opens
        // again for another choice.
        if (f < 0) {
            Ask(IDS_FILE_EXISTS, path.c_str(), MB_OK | MB_ICONINFORMATION);
            continue;
        }
        FileList->InsertString(path.c_str(), f);
        FileList->SetSelIndex(f);
        ClearFileOptions();
    }
}

void THauptDialog::IdDeleteFile()
{
    int c = CategoryList->GetSelIndex(), f = FileList->GetSelIndex();
    if (c < 0 || c >= Store->CategoryCount() || f < 0 || f >= Store->Category(c).FileCount())
        return;
    // Asked before anything is touched; afterwards the store and the list lose the same position
    // f.
    if (Ask(IDS_DELETE_FILE, FileList->GetString(f).c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Store->Category(c).RemoveFileAt(f);
    FileList->DeleteString(f);
    ClearFileOptions();
    // Shows the first file that is left; when there is none, the cleared options remain.
    SelectFirstFile(c);
}

void THauptDialog::IdRenameFile()
{
    int c = CategoryList->GetSelIndex();
    int old = OldFileName.is_null() ? -1 : FindExact(*FileList, OldFileName);
    if (c < 0 || c >= Store->CategoryCount() || old < 0)
        return;
    TDataSetClass2& category = Store->Category(c);
    // Loads the whole old record, so that the renamed file keeps its title and options and only
    // the path is replaced.
    category.GetFile(old, FileBuffer);
    string path = TextUpTo(*FileList, sizeof FileBuffer.SourcePath - 1);
    if (path.is_null())
        return;
    SetRecordText(FileBuffer.SourcePath, path.c_str());
    // Tested before the removal, so that a path already present leaves the old entry untouched.
    if (category.HasFile(TDataSetClass1(FileBuffer))) {
        string caption = OldFileName + InstallText(IDS_CHANGE_TO).Text() + path;
        Ask(IDS_FILE_EXISTS, caption.c_str(), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!category.RemoveFileAt(old))
        return;
    FileList->DeleteString(old);
    ClearFileOptions();
    // The files are kept by path, so the new one may land elsewhere; the list, the selection and
    // the display all follow the returned position.
    int f = category.AddFile(TDataSetClass1(FileBuffer));
    FileList->InsertString(path.c_str(), f);
    FileList->SetSelIndex(f);
    ShowFile(c, f);
}

LRESULT THauptDialog::WMStoreControls(WPARAM, LPARAM)
{
    StoreControls();
    return 0;
}

LRESULT THauptDialog::WMPaint(WPARAM, LPARAM)
{
    PAINTSTRUCT ps;
    // BeginPaint and EndPaint mark the area as painted; without them Windows would send WM_PAINT
    // again and again.
    HDC dc = BeginPaint(GetHandle(), &ps);
    RECT r;
    GetClientRect(GetHandle(), &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    EndPaint(GetHandle(), &ps);
    return 0;
}

// Labels and check boxes stand on the grey of the dialog.
HBRUSH THauptDialog::WMCtlColor(HDC dc, HWND child, UINT ctlType)
{
    // Edit fields and lists are not among these types and keep their default colours.
    if (ctlType != CTLCOLOR_STATIC && ctlType != CTLCOLOR_BTN && ctlType != CTLCOLOR_DLG)
        return DefaultCtlColor(dc, child, ctlType);
    // The same grey as the brush below, so that no box of another colour shows behind the text.
    // The stock brush belongs to the system and needs no deletion.
    SetBkColor(dc, RGB(192, 192, 192));
    return static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
}
