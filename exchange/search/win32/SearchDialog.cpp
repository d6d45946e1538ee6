/*
 * Drives the dialog that searches a document's records, marks the hits and then deletes, prints or
 * exports the marked ones. CmStartSearch takes its query from the controls through BuildQuery or
 * from the saved list, stores the view's record and hands the query to RunSearch, whose marks come
 * back through TListMarks to the list and the counts. CmStartAction then works on whatever is
 * marked. Settings pass from TSearchValues to the controls in SetupWindow and back in
 * CleanupWindow. The view and the list may both be absent, so methods test for them before use.
 */
#include "exchange/search/win32/SearchDialog.h"

#include "app/RecordView.h"
#include "app/SearchValues.h"
#include "calc/BuiltIns.h"
#include "calc/dialogs/CalcMapDialog.h"
#include "calc/dialogs/PrintMapDialog.h"
#include "exchange/search/DialogPlace.h"
#include "exchange/search/MarkedRecords.h"
#include "exchange/search/QueryBuilder.h"
#include "exchange/search/SearchRun.h"
#include "exchange/search/win32/SearchActions.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/FileLookup.h"
#include "storage/utils/ResString.h"
#include "storage/utils/win32/HelpButton.h"
#include "storage/utils/win32/WindowUtils.h"
#include "support/CodePage.h"
#include "views/fields/FieldViewManager.h"
#include "views/list/ListWindow.h"
#include "views/list/ListWindowData.h"
#include "views/list/ListWindowInfo.h"

#include <algorithm>

namespace {

enum : int {
    IdFields = 101, IdInAll = 102, IdWord = 103, IdFirstOperation = 104, IdFirstType = 108,
    IdWholeWord = 111, IdActions = 112, IdSelectAll = 113, IdDeselectAll = 114, IdFirstMarked = 115,
    IdNextMarked = 116, IdPreviousMarked = 117, IdLastMarked = 118, IdStartAction = 119, IdQueries = 120,
    IdExtended = 121, IdStartSearch = 122, IdEditQueries = 123, IdCounts = 124, IdExclusive = 125,
    IdOnlyNumbers = 126, IdOnlyDates = 127, IdCase = 128, IdSaveQuery = 129, IdActionOptions = 130,
};
// The radio buttons of a group have consecutive ids, and code addresses them as first id plus
// offset: operations are 104 to 107, types 108 to 110. Renumbering one of them breaks CheckButton
// and CheckedButton.
constexpr int OperationCount = 4;
constexpr int TypeCount = 3;
constexpr unsigned WordLimit = 256;
constexpr std::int16_t HelpTopic = 1230;

enum : std::uint16_t {
    SCaption = 2654,       // "Suchfunktion: "
    SImportText = 2655,    // "Wählen Sie die zu importierenden Datensätze aus ..."
    SImportCaption = 2656, // "Datensatzauswahl zum Kartolix-Import"
    SExportCaption = 2657, // "Datensatzauswahl zum Kartolix-Export"
    SExportText = 2658,
    SPrintCaption = 2659,  // "Datensatzauswahl zum Drucken"
    SPrintText = 2660,
    SQueryTitle = 2661,    // "Abfrage vom "
    SNoNumber = 2662,      // "Es wird eine Zahl erwartet!"
    SNoDate = 2663,        // "Ungültiges Datum!"
    SErrorStart = 2678,    // "Es ist ein Fehler aufgetreten (Satz Nr. "
    SErrorEnd = 2679,      // ")!\nTesten Sie die Abfrage im Bearbeiten-Dialog!"
    SFound = 2680,         // "Aktuell gef. Sätze: "
    STotal = 2681,         // " Insgesamt: "
    SDeleteWarning = 2682, // "Achtung, die ausgewählten Datensätze werden nun gelöscht!"
};

const char* const AppTitle = "Kartolix Version 3.21";
// The saved-query dialog's controls, driven without showing it.
constexpr int IdMapTitle = 100, IdMapDescription = 101, IdMapStatement = 106;

// The marks through the dialog's list, which keeps the count of marked
// records and repaints the rows; each hit shows the counts.
class TListMarks : public TMarkTarget {
public:
    explicit TListMarks(TSearchDialog& dialog) : Dialog(dialog) {}
    bool IsMarked(std::int32_t record) override { return Manager() && Manager()->Data->IsSelected(record); }
    // SetMarks is not overridden, so a batch of changes from a run also arrives here one record at
    // a time. The range passed on excludes its end: record 5 goes as 5 to 6.
    void SetMark(std::int32_t record, bool mark) override
    {
        if (Manager())
            Manager()->SelectRecords(record, record + 1, mark, false);
    }
    void Found(std::int32_t found) override
    {
        Dialog.FoundCount = found;
        Dialog.ShowCounts(false);
    }

private:
    TListWindowManager* Manager() const { return Dialog.GetList() ? Dialog.GetList()->GetManager() : nullptr; }
    TSearchDialog& Dialog;
};

string Decimal(long long n) { return string(std::to_string(n)); }

// The settings' section is the document's path in the OEM character set.
string SettingsSection(const TKLXFileDataManager& data)
{
    return string(AnsiToOemText(data.Path(TKLXFileDataManager::DataFilePath).str()));
}

void MarkModified(TKartolixSetView* view)
{
    if (view)
        static_cast<TListDataHost*>(view)->MarkDocumentModified();
}

} // namespace

// Controls without an entry, such as the exclusive check box, cause no action when clicked; their
// state is read when a search starts or the settings are stored.
KX_DEFINE_RESPONSE_TABLE(TSearchDialog, TDialog,
    KX_CHILD_NOTIFY(IdExtended, BN_CLICKED, CmExtendedSearch),
    KX_CHILD_NOTIFY(IdStartSearch, BN_CLICKED, CmStartSearch),
    KX_CHILD_NOTIFY(IdSelectAll, BN_CLICKED, CmSelectAll),
    KX_CHILD_NOTIFY(IdDeselectAll, BN_CLICKED, CmDeselectAll),
    KX_CHILD_NOTIFY(IdFirstMarked, BN_CLICKED, CmFirstMarked),
    KX_CHILD_NOTIFY(IdNextMarked, BN_CLICKED, CmNextMarked),
    KX_CHILD_NOTIFY(IdPreviousMarked, BN_CLICKED, CmPreviousMarked),
    KX_CHILD_NOTIFY(IdLastMarked, BN_CLICKED, CmLastMarked),
    KX_CHILD_NOTIFY(IdSaveQuery, BN_CLICKED, CmSaveQuery),
    KX_CHILD_NOTIFY(IdEditQueries, BN_CLICKED, CmEditQueries),
    KX_CHILD_NOTIFY(IdActionOptions, BN_CLICKED, CmActionOptions),
    KX_CHILD_NOTIFY(IdStartAction, BN_CLICKED, CmStartAction),
    KX_CHILD_NOTIFY(IdActions, CBN_SELCHANGE, CbnSelChangeAction),
    KX_MESSAGE(WM_LIST_AFTERMOVE, EvListCurrentChanged))

TSearchDialog::TSearchDialog(TWindow* parent, TKLXFieldViewManager& owner, std::int16_t mode, TModule* module)
    : TDialog(parent, ResourceId, module), DialogMode(mode), Owner(owner)
{
    Fields = new TComboBox(this, IdFields);
    Queries = new TComboBox(this, IdQueries);
    Actions = new TComboBox(this, IdActions);
    Word = new TEdit(this, IdWord, WordLimit);
    Counts = new TStatic(this, IdCounts);
    new THelpButton(this, HelpTopic);
}

// Defined here, where TListWindowInfo is a complete type, which destroying ListInfo needs.
TSearchDialog::~TSearchDialog() = default;

// The pointer is not tested: the owner must have a data manager for as long as the dialog is in
// use.
TKLXFileDataManager& TSearchDialog::GetDataManager() const { return *Owner.GetDataManager(); }

// Null when the owner has no record view or one of another kind; callers have to test it.
TKartolixSetView* TSearchDialog::GetView() const { return dynamic_cast<TKartolixSetView*>(Owner.GetRecordView()); }

TSearchValues* TSearchDialog::GetSearchValues() const
{
    TKartolixSetView* view = GetView();
    return view ? &view->GetSearchValues() : nullptr;
}

// ---- set-up and clean-up

void TSearchDialog::SetupWindow()
{
    TDialog::SetupWindow();
    // The controls' windows exist only after the base class has set up, so everything that fills
    // or checks them follows that call.
    SetCaption((LoadResString(SCaption) + GetDataManager().Path(TKLXFileDataManager::DataFilePath)).c_str());
    FillFieldList();
    AddActions();
    // Defaults come first, because LoadSettings changes nothing when there is no view. Offset 1 is
    // "Gleich"; type offset 0 means neither number nor date.
    CheckButton(IdFirstOperation, OperationCount, 1);
    CheckButton(IdFirstType, TypeCount, 0);
    for (int id : {IdInAll, IdCase, IdWholeWord, IdExtended})
        SetChecked(id, false);
    for (int id : {IdExclusive, IdOnlyNumbers, IdOnlyDates})
        SetChecked(id, true);
    CreateList();
    Fields->SetSelIndex(0);
    // Needs the field list and the actions filled already, since it checks the saved indexes
    // against their counts.
    LoadSettings();
    FillQueryList();
    // Setting a check or a selection from code sends no notification, so the two handlers are
    // called by hand to enable the controls that match the loaded settings.
    CmExtendedSearch();
    CbnSelChangeAction();
    // Comes after the loaded settings so that the action a mode prescribes replaces the saved one.
    ApplyMode();
    TListWindowData* data = List && List->GetManager() ? List->GetManager()->Data : nullptr;
    // The count of marked records is kept with the list's data; it is counted over the document
    // only while it is not yet valid.
    if (data && !data->MarkedCountValid) {
        data->MarkedCount = GetDataManager().CountSelected();
        data->MarkedCountValid = true;
    }
    ShowCounts(false);
}

void TSearchDialog::AddActions()
{
    Actions->ClearList();
    // An action's number is also the id of its string. It is kept as item data too, so the
    // position in the combo box carries no meaning.
    for (std::int32_t action : {DeleteAction, PrintAction, SaveAsAction, ClipboardAction})
        Actions->SetItemData(Actions->AddString(LoadResString(std::uint16_t(action)).c_str()), action);
}

// The list takes the place of static 666, cut to whole rows.
void TSearchDialog::CreateList()
{
    TKartolixSetView* view = GetView();
    RECT rect;
    // Without a view or placeholder the dialog goes on with List null.
    if (!view || !TakeStaticPlaceholder(GetHandle(), TListWindow::ControlId, rect))
        return;
    ListInfo = std::make_unique<TListWindowInfo>(GetDataManager().Head.SearchList);
    // At least 1, because the next line divides by it.
    const int row = std::max<int>(1, ListInfo->RowHeight);
    // Integer division drops the part row: a height of 205 with rows of 16 gives 12 rows, or 192.
    rect.bottom = rect.top + (rect.bottom - rect.top) / row * row;
    // The list receives a bare pointer to ListInfo, which therefore has to stay alive as long as
    // the list does.
    List = new TListWindow(this, TRect(rect.left, rect.top, rect.right, rect.bottom), TListWindow::ControlId,
                           &view->GetListData(), ListInfo.get());
    // Styles must be added before Create, which uses them to make the window.
    List->Attr.Style |= WS_BORDER | WS_TABSTOP;
    List->Create();
    if (List->GetManager())
        List->GetManager()->MultiSelect = true;
    ShowWindow(List->GetHandle(), SW_SHOW);
    // The list opens on the record the view is showing.
    if (view->CurrentRecord >= 0 && List->GetManager())
        List->GetManager()->SetCurrentRecord(view->CurrentRecord, false);
}

void TSearchDialog::LoadSettings()
{
    TSearchValues* values = GetSearchValues();
    if (!values)
        return;
    values->Load(SettingsSection(GetDataManager()).c_str());
    // Fields may have been removed since the index was saved; one past the end selects nothing
    // instead.
    Fields->SetSelIndex(values->SearchIndex < Fields->GetCount() ? values->SearchIndex : -1);
    SetChecked(IdInAll, values->SearchInAll);
    Word->SetText(values->SearchWord.c_str());
    // A stored -1 matches no offset and leaves the whole group unchecked.
    CheckButton(IdFirstOperation, OperationCount, values->SearchOp);
    CheckButton(IdFirstType, TypeCount, values->FieldType);
    SetChecked(IdCase, values->BigSmall);
    SetChecked(IdWholeWord, values->WholeWord);
    SetChecked(IdOnlyNumbers, values->OnlyNumbers);
    SetChecked(IdOnlyDates, values->OnlyDate);
    SetChecked(IdExtended, values->ExtendedSearch);
    SetChecked(IdExclusive, values->Exclusiv);
    Actions->SetSelIndex(values->ActionIndex < Actions->GetCount() ? values->ActionIndex : -1);
    RECT own;
    GetWindowRect(GetHandle(), &own);
    MONITORINFO monitor{};
    // GetMonitorInfoA fails unless the size is filled in first.
    monitor.cbSize = sizeof monitor;
    POINT saved{values->DlgX, values->DlgY};
    // The nearest monitor is taken, so a position saved on a screen that is no longer connected
    // still yields a work area to place the dialog in.
    GetMonitorInfoA(MonitorFromPoint(saved, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const TPlace place = PlaceInArea(TPlace{values->DlgX, values->DlgY}, own.right - own.left, own.bottom - own.top,
                                     area.left, area.top, area.right, area.bottom);
    // Only the position changes: SWP_NOSIZE makes the two zeros for the size irrelevant.
    SetWindowPos(GetHandle(), nullptr, place.X, place.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Reads the live controls and the window's rectangle, so it has to run before the window is
// destroyed. Missing selections are stored as -1, which LoadSettings accepts.
void TSearchDialog::StoreSettings()
{
    TSearchValues* values = GetSearchValues();
    if (!values)
        return;
    values->SearchIndex = std::int16_t(Fields->GetSelIndex());
    values->SearchInAll = IsChecked(IdInAll);
    values->SearchWord = Word->GetText();
    values->SearchOp = std::int16_t(CheckedButton(IdFirstOperation, OperationCount));
    values->FieldType = std::int16_t(CheckedButton(IdFirstType, TypeCount));
    values->BigSmall = IsChecked(IdCase);
    values->WholeWord = IsChecked(IdWholeWord);
    values->OnlyNumbers = IsChecked(IdOnlyNumbers);
    values->OnlyDate = IsChecked(IdOnlyDates);
    values->ExtendedSearch = IsChecked(IdExtended);
    values->Exclusiv = IsChecked(IdExclusive);
    values->ActionIndex = std::int16_t(Actions->GetSelIndex());
    RECT own;
    GetWindowRect(GetHandle(), &own);
    values->DlgX = std::int16_t(own.left);
    values->DlgY = std::int16_t(own.top);
    values->Save(SettingsSection(GetDataManager()).c_str());
}

void TSearchDialog::ApplyMode()
{
    // Selects the given action, whatever its place in the combo box, and then locks the box so
    // that it cannot be changed. CbnSelChangeAction is called directly because a selection made
    // from code sends no CBN_SELCHANGE.
    auto fix = [&](std::int32_t action, std::uint16_t caption, std::uint16_t text) {
        for (int i = 0; i < Actions->GetCount(); ++i)
            if (Actions->GetItemData(i) == action)
                Actions->SetSelIndex(i);
        CbnSelChangeAction();
        SetCaption(LoadResString(caption).c_str());
        MessageBoxA(GetHandle(), LoadResString(text).c_str(), AppTitle, MB_OK);
        Actions->EnableWindow(false);
    };
    switch (DialogMode) {
    case ImportMode:
        // An import only needs the marks, so no action can be chosen or started.
        // CbnSelChangeAction tests for this mode as well and keeps both buttons disabled.
        for (int id : {IdActions, IdStartAction, IdActionOptions})
            ::EnableWindow(GetItem(id), FALSE);
        MessageBoxA(GetHandle(), LoadResString(SImportText).c_str(), AppTitle, MB_OK);
        SetCaption(LoadResString(SImportCaption).c_str());
        break;
    case ExportMode:
        fix(SaveAsAction, SExportCaption, SExportText);
        break;
    case PrintMode:
        fix(PrintAction, SPrintCaption, SPrintText);
        break;
    default:
        break;
    }
}

void TSearchDialog::CleanupWindow()
{
    // Has to precede the base class's clean-up, while the controls can still be read.
    StoreSettings();
    // Only the dialog the view has registered clears the pointer; one run in another mode was
    // never entered there and leaves it alone.
    if (TKartolixSetView* view = GetView(); view && view->SearchDialog == this)
        view->SearchDialog = nullptr;
    TDialog::CleanupWindow();
}

void TSearchDialog::CmOk()
{
    CloseWindow(IDOK);
}

// ---- the field list and the settings

void TSearchDialog::FillFieldList()
{
    // The selection is carried over by position. On the first fill there is none, and SetupWindow
    // selects the first entry itself.
    const int selected = Fields->GetSelIndex();
    Fields->ClearList();
    const TKLXFileDataManager& data = GetDataManager();
    for (int n = 0; n < KLXFieldCount; ++n) {
        const auto& layout = data.Head.Layouts[n];
        // Unused fields and fields without a title cannot be named in a query and are left out.
        if (!layout.InUse || !*layout.Title)
            continue;
        string name;
        MakeIdentifier(layout.Title, name);
        // The field number goes along as item data, because positions in the box differ from field
        // numbers once a field is skipped or the names are sorted.
        Fields->SetItemData(Fields->AddString(name.c_str()), n);
    }
    if (selected >= 0)
        Fields->SetSelIndex(selected < Fields->GetCount() ? selected : -1);
}

TSearchSettings TSearchDialog::ReadSettings() const
{
    TSearchSettings s;
    const TKLXFileDataManager& data = GetDataManager();
    // One entry per line of the combo box in the same order, so that Selected is a valid index
    // into Fields as well.
    for (int i = 0; i < Fields->GetCount(); ++i) {
        const int n = int(Fields->GetItemData(i));
        s.Fields.push_back(TSearchField{Fields->GetString(i), n, data.Head.Layouts[n].Type});
    }
    s.Selected = Fields->GetSelIndex();
    s.SearchInAll = IsChecked(IdInAll);
    s.Word = Word->GetText();
    s.Operation = CheckedButton(IdFirstOperation, OperationCount);
    // Ids 109 and 110; with 108 checked both flags are false and the word is taken as text.
    s.AsNumber = IsChecked(IdFirstType + 1);
    s.AsDate = IsChecked(IdFirstType + 2);
    s.CaseSensitive = IsChecked(IdCase);
    s.WholeWord = IsChecked(IdWholeWord);
    s.OnlyNumbers = IsChecked(IdOnlyNumbers);
    s.OnlyDates = IsChecked(IdOnlyDates);
    return s;
}

bool TSearchDialog::BuildQuery()
{
    // Cleared before anything can fail, so that CmSaveQuery never saves the query of an earlier
    // search after a failed build.
    QueryText = string();
    QueryDescription = string();
    // An extended search takes its statement from the saved queries, not from these controls.
    if (IsChecked(IdExtended))
        return false;
    const TSearchSettings settings = ReadSettings();
    // The leading :: calls the free function of QueryBuilder.h; without it the name would mean
    // this method.
    switch (::BuildQuery(settings, QueryText, QueryDescription)) {
    case TQueryOutcome::Built:
        return true;
    case TQueryOutcome::NotANumber:
        // The word typed is the box's text and the complaint is its title.
        MessageBoxA(GetHandle(), settings.Word.c_str(), LoadResString(SNoNumber).c_str(), MB_OK | MB_ICONINFORMATION);
        return false;
    case TQueryOutcome::NotADate:
        MessageBoxA(GetHandle(), settings.Word.c_str(), LoadResString(SNoDate).c_str(), MB_OK | MB_ICONINFORMATION);
        return false;
    // NoQuery ends up here: with nothing to search for, the search does not start and no message
    // appears.
    default:
        return false;
    }
}

void TSearchDialog::ShowCounts(bool reset)
{
    if (reset)
        FoundCount = 0;
    TListWindowData* data = List && List->GetManager() ? List->GetManager()->Data : nullptr;
    TKLXFileDataManager& manager = GetDataManager();
    // After records were removed the kept count may be wrong, so it is taken anew once and the
    // flag is reset. Without a list there is no kept count, and every call counts the whole
    // document.
    if (data && manager.RecordsRemoved) {
        data->MarkedCount = manager.CountSelected();
        manager.RecordsRemoved = 0;
    }
    const std::int32_t marked = data ? data->MarkedCount : manager.CountSelected();
    Counts->SetText((LoadResString(SFound) + Decimal(FoundCount) + LoadResString(STotal) + Decimal(marked)).c_str());
}

LRESULT TSearchDialog::EvListCurrentChanged(WPARAM, LPARAM)
{
    ShowCounts(false);
    return 0;
}

// ---- saved queries

void TSearchDialog::FillQueryList()
{
    Queries->ClearList();
    TKLXMapFile& list = *GetDataManager().Lists[TKLXFileDataManager::QueryList];
    // Read again on each fill, so that queries added or edited in the other dialogs appear.
    list.Read();
    // Entries must keep the order of the list, since CmStartSearch uses the selected position
    // directly as an index into it.
    for (int i = 0; i < list.Count(); ++i)
        Queries->AddString(list.Entry(i)->Title.c_str());
    Queries->SetSelIndex(list.IsValidIndex(list.CurrentIndex) ? list.CurrentIndex : -1);
}

// Exactly one of the two groups of controls is enabled. The word field belongs to neither, and
// CmStartSearch reads it in both kinds of search.
void TSearchDialog::CmExtendedSearch()
{
    const bool extended = IsChecked(IdExtended);
    for (int id : {IdQueries, IdEditQueries})
        ::EnableWindow(GetItem(id), extended);
    for (int id : {IdFields, IdInAll, IdCase, IdWholeWord, IdOnlyNumbers, IdOnlyDates, IdSaveQuery})
        ::EnableWindow(GetItem(id), !extended);
    // One loop covers both radio groups: i = 3 gives 104 + 3 = 107, the last operation, and i = 4
    // gives 108 + 4 - 4 = 108, the first type.
    for (int i = 0; i < OperationCount + TypeCount; ++i)
        ::EnableWindow(GetItem(i < OperationCount ? IdFirstOperation + i : IdFirstType + i - OperationCount),
                       !extended);
}

void TSearchDialog::CmSaveQuery()
{
    // Nothing to save until a search has left a query text behind.
    if (QueryText.is_null())
        return;
    TKLXFileDataManager& data = GetDataManager();
    SYSTEMTIME now;
    GetLocalTime(&now);
    // The numbers are not padded with zeros: five past nine and three seconds reads 9:5:3.
    const string title = LoadResString(SQueryTitle) + Decimal(now.wDay) + "." + Decimal(now.wMonth) + "." +
                         Decimal(now.wYear) + ", " + Decimal(now.wHour) + ":" + Decimal(now.wMinute) + ":" +
                         Decimal(now.wSecond);
    TKartolixSetView* view = GetView();
    // The saved-query dialog does the storing: it is created hidden, its fields are filled from
    // here and CmOk finishes it. Create is used rather than Execute, so no modal loop waits for
    // the user.
    auto* dialog = new TKLXCalcMapDialog(this, data, *data.Lists[TKLXFileDataManager::QueryList],
                                         view ? view->CurrentRecord : -1);
    if (dialog->Create()) {
        HWND d = dialog->GetHandle();
        ShowWindow(d, SW_HIDE);
        // The title is in place before AddEntry is called; the statement and description are
        // written only once the new entry exists.
        SetDlgItemTextA(d, IdMapTitle, title.c_str());
        if (dialog->AddEntry()) {
            SetDlgItemTextA(d, IdMapStatement, QueryText.c_str());
            SetDlgItemTextA(d, IdMapDescription, QueryDescription.c_str());
            // Text set from code does not move the focus. Passing it through both fields and away
            // again gives each the focus change that typing by hand would bring.
            SetFocus(GetDlgItem(d, IdMapStatement));
            SetFocus(GetDlgItem(d, IdMapDescription));
            SetFocus(d);
            dialog->CmOk();
        }
    }
    delete dialog;
    MarkModified(view);
    FillQueryList();
}

void TSearchDialog::CmEditQueries()
{
    TKartolixSetView* view = GetView();
    // The document counts as modified only when the definitions dialog reports so, but the combo
    // box is refilled either way.
    if (RunCalcDefinitions(this, GetDataManager(), TKLXFileDataManager::QueryList, view ? view->CurrentRecord : -1))
        MarkModified(view);
    FillQueryList();
}

// ---- the search run

void TSearchDialog::CmStartSearch()
{
    // Taken over for both kinds of search, before either can return early.
    SearchWord = Word->GetText();
    string query;
    if (IsChecked(IdExtended)) {
        TKLXMapFile& list = *GetDataManager().Lists[TKLXFileDataManager::QueryList];
        const int index = Queries->GetSelIndex();
        // With no saved query selected, the search ends silently and the earlier marks and counts
        // stay.
        if (!list.IsValidIndex(index))
            return;
        const TCalcData* calc = list.Entry(index)->Calc();
        // An entry without a calculation gives an empty statement, which is still handed to
        // RunSearch.
        query = calc ? calc->Statement : string();
        QueryText = query;
    } else {
        if (!BuildQuery())
            return;
        query = QueryText;
    }
    // The run reads the stored records, so changes still in the view must be saved first; if that
    // fails, no search takes place.
    if (!StoreViewRecord())
        return;
    Counts->SetText("");
    // Declared outside the block so that it outlives the wait cursor, which must be gone before an
    // error box opens.
    TSearchResult result;
    FoundCount = 0;
    MarkedPosition = 0;
    {
        TWaitCursor wait(GetHandle());
        TListMarks marks(*this);
        result = RunSearch(GetDataManager(), query.c_str(), IsChecked(IdExclusive), marks);
    }
    // No return here: hits found before the failing record keep their marks, and the steps below
    // show them. After a compile error First is -1 and the list does not move.
    if (result.Error)
        ShowSearchError(result.Error, result.ErrorRecord);
    // The run went through the records on the same data manager, so the view loads its own record
    // again.
    if (TKartolixSetView* view = GetView())
        view->GoToRecord(view->CurrentRecord, true, false);
    if (result.First >= 0 && List && List->GetManager())
        List->GetManager()->SetCurrentRecord(result.First, true);
    ShowCounts(false);
    if (List)
        InvalidateRect(List->GetHandle(), nullptr, TRUE);
}

// Shown once the mouse is free again, so that the box can be answered.
void TSearchDialog::ShowSearchError(const char* error, std::int32_t record)
{
    // Positions count from 0 and the message from 1: position 4 is reported as record 5, and a
    // compile error as record 1.
    const string text = LoadResString(SErrorStart) + Decimal(record + 1) + LoadResString(SErrorEnd);
    MessageBoxA(GetHandle(), text.c_str(), error, MB_OK | MB_ICONINFORMATION);
}

// ---- marks and moves among the marked records

void TSearchDialog::SelectAll(bool mark)
{
    TListWindowManager* list = List ? List->GetManager() : nullptr;
    if (!list)
        return;
    {
        TWaitCursor wait(GetHandle());
        const std::int32_t count = GetDataManager().RecordCount();
        list->SelectRecords(0, count, mark, true);
        // The found count follows the marks here: all records after marking, 0 after clearing.
        FoundCount = mark ? count : 0;
    }
    ShowCounts(false);
}

// The search begins at start itself, going up or down. When no marked record lies that way, the
// list stays where it is but still receives the focus.
void TSearchDialog::GoToMarked(std::int32_t start, bool forward)
{
    TListWindowManager* list = List ? List->GetManager() : nullptr;
    if (!list)
        return;
    TWaitCursor wait(GetHandle());
    TListMarks marks(*this);
    const std::int32_t found = FindMarked(marks, GetDataManager().RecordCount(), start, forward);
    if (found >= 0) {
        MarkedPosition = found;
        list->SetCurrentRecord(found, true);
    }
    ::SetFocus(List->GetHandle());
}

void TSearchDialog::CmFirstMarked() { GoToMarked(0, true); }

void TSearchDialog::CmNextMarked()
{
    // One past the current record, or the same one would be found again: from 7 it starts at 8,
    // and with no current record (-1) at 0.
    if (List && List->GetManager())
        GoToMarked(List->GetManager()->Current + 1, true);
}

void TSearchDialog::CmPreviousMarked()
{
    // Mirrors CmNextMarked: from 7 the search starts at 6 and goes down.
    if (List && List->GetManager())
        GoToMarked(List->GetManager()->Current - 1, false);
}

// Starts one past the last position and walks backwards.
void TSearchDialog::CmLastMarked() { GoToMarked(GetDataManager().RecordCount(), false); }

// ---- actions

std::int32_t TSearchDialog::SelectedAction() const
{
    const int index = Actions->GetSelIndex();
    // Returns the action's number rather than its position, or -1 with nothing selected.
    return index < 0 ? -1 : std::int32_t(Actions->GetItemData(index));
}

// Deleting is done by the dialog itself and needs no entry in the table. No selection (-1) falls
// to the default and is unavailable.
bool TSearchDialog::ActionAvailable(std::int32_t action) const
{
    switch (action) {
    case DeleteAction:
        return true;
    case PrintAction:
        return SearchActions().Print != nullptr;
    case SaveAsAction:
        return CanSaveAs();
    case ClipboardAction:
        return SearchActions().ExportClipboard != nullptr;
    default:
        return false;
    }
}

void TSearchDialog::CbnSelChangeAction()
{
    const std::int32_t action = SelectedAction();
    // The options button also stays disabled for deleting, which has no layouts to define.
    const bool usable = DialogMode != ImportMode && ActionAvailable(action);
    ::EnableWindow(GetItem(IdActionOptions), usable && action != DeleteAction);
    ::EnableWindow(GetItem(IdStartAction), usable);
}

void TSearchDialog::CmActionOptions()
{
    int list = -1;
    // Print, export and clipboard each keep their layouts in a separate list of the document;
    // anything else has none and returns.
    switch (SelectedAction()) {
    case PrintAction: list = TKLXFileDataManager::PrintList; break;
    case SaveAsAction: list = TKLXFileDataManager::ExportList; break;
    case ClipboardAction: list = TKLXFileDataManager::ClipboardList; break;
    default: return;
    }
    RunLayoutDefinitions(this, GetDataManager(), list);
}

void TSearchDialog::CmStartAction()
{
    const std::int32_t action = SelectedAction();
    // This test is what allows the print and clipboard entries to be called below without checking
    // them for null again.
    if (action < 0 || !ActionAvailable(action))
        return;
    // The view's changes are saved first, so that the action works on the record as it is shown; a
    // failed save cancels the action.
    if (!StoreViewRecord())
        return;
    switch (action) {
    case DeleteAction:
        DeleteSelectedRecords();
        break;
    case ClipboardAction:
        SearchActions().ExportClipboard(*this);
        break;
    case SaveAsAction:
        SaveSelectedRecords();
        break;
    case PrintAction:
        PrintSelectedRecords();
        break;
    default:
        break;
    }
    // Needed after deleting, when the view's position may belong to another record or to none.
    ShowViewRecord();
}

// Each export whose bit the .FIL work entry sets, in this order.
void TSearchDialog::SaveSelectedRecords()
{
    const TPrintData* layout = GetDataManager().Lists[TKLXFileDataManager::ExportList]->WorkEntry.Layout();
    if (!layout)
        return;
    const TSearchActions& a = SearchActions();
    const std::pair<std::uint16_t, TSearchAction> exports[] = {
        {0x04, a.ExportKlxFile}, {0x01, a.ExportDbase}, {0x02, a.ExportRtfTable}, {0x10, a.ExportText}};
    // Several bits may be set: flags 0x05 run the Kartolix export and then dBASE. A set bit whose
    // entry is null is passed over.
    for (const auto& [bit, run] : exports)
        if ((layout->ExportFlags & bit) && run)
            run(*this);
}

void TSearchDialog::PrintSelectedRecords()
{
    // Relies on CmStartAction having found the entry non-null.
    SearchActions().Print(*this);
}

void TSearchDialog::DeleteSelectedRecords()
{
    if (MessageBoxA(GetHandle(), LoadResString(SDeleteWarning).c_str(), AppTitle, MB_OKCANCEL) != IDOK)
        return;
    TKLXFileDataManager& data = GetDataManager();
    TDeleteResult result;
    {
        TWaitCursor wait(GetHandle());
        result = DeleteMarkedRecords(data);
    }
    // Nothing was removed, so the list, the view and the modified state stay as they are.
    if (result.Deleted == 0)
        return;
    if (TListWindowManager* list = List ? List->GetManager() : nullptr) {
        // The old position may lie past the new end, so it is dropped before the layout is worked
        // out again.
        list->Current = -1;
        list->UpdateLayout();
        InvalidateRect(List->GetHandle(), nullptr, TRUE);
    }
    TKartolixSetView* view = GetView();
    // A document emptied by the deletion gets a new record in the view, and the dialog closes.
    // WM_CLOSE is posted, not sent, so that this method and CmStartAction finish before the window
    // goes.
    if (view && data.RecordCount() == 0) {
        view->CurrentRecord = -1;
        view->InsertRecord(false);
        PostMessage(WM_CLOSE);
    }
    MarkModified(view);
    ShowCounts(false);
}

bool TSearchDialog::StoreViewRecord()
{
    TKartolixSetView* view = GetView();
    // No view means nothing to save and counts as success; false tells the caller to give up.
    return !view || view->SaveRecord(view->CurrentRecord);
}

void TSearchDialog::ShowViewRecord()
{
    TKartolixSetView* view = GetView();
    if (!view)
        return;
    // The position is adjusted to the present record count before the record is loaded.
    view->CurrentRecord = PositionAfterDelete(view->CurrentRecord, view->RecordCount());
    view->GoToRecord(view->CurrentRecord, true, false);
}

// ---- controls

int TSearchDialog::CheckedButton(int first, int count) const
{
    // Returns the offset within the group, not the id: 106 checked in the group from 104 gives 2.
    for (int i = 0; i < count; ++i)
        if (IsChecked(first + i))
            return i;
    return -1;
}

void TSearchDialog::CheckButton(int first, int count, int index)
{
    // CheckDlgButton does not clear the other buttons of a group, so each is set in turn; an index
    // of -1 clears them all.
    for (int i = 0; i < count; ++i)
        SetChecked(first + i, i == index);
}

bool TSearchDialog::IsChecked(int id) const { return IsDlgButtonChecked(GetHandle(), id) == BST_CHECKED; }

void TSearchDialog::SetChecked(int id, bool check) { CheckDlgButton(GetHandle(), id, check ? BST_CHECKED : BST_UNCHECKED); }

// ---- how the record view opens it

int RunSearchDialog(TWindow* parent, TKLXFieldViewManager& owner, std::int16_t mode)
{
    // Import, export and print selections run modally on a local object, and the caller gets
    // Execute's result.
    if (mode != TSearchDialog::SearchMode)
        return TSearchDialog(parent, owner, mode).Execute();
    auto* view = dynamic_cast<TKartolixSetView*>(owner.GetRecordView());
    // A view has at most one search dialog open at a time; a second request returns 0.
    if (!view || view->SearchDialog)
        return 0;
    // A dialog closed earlier stays a child of the view until now.
    for (TWindow* child : std::vector<TWindow*>(view->GetChildren()))
        if (dynamic_cast<TSearchDialog*>(child) && !child->GetHandle())
            delete child;
    // The search dialog is modeless and a child of the view, not of the parent passed in.
    auto* dialog = new TSearchDialog(view, owner, mode);
    if (!dialog->Create()) {
        delete dialog;
        return 0;
    }
    // Registered only once the window exists; CleanupWindow takes the pointer out again.
    view->SearchDialog = dialog;
    ShowWindow(dialog->GetHandle(), SW_SHOW);
    return 1;
}
