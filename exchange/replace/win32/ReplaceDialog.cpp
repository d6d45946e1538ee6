/*
 * Connects the replace run with a modeless dialog and the record view behind it. OpenReplaceDialog
 * lets one dialog exist per view, SetupWindow fills the controls from the shared settings, and
 * CmOk writes them back before it starts RunReplace. During the run DialogSite passes its calls on
 * to the status line, the field windows and the view. The view's ReplaceDialog pointer is the sign
 * that a dialog is open: OpenReplaceDialog sets it and CleanupWindow clears it.
 */
#include "exchange/replace/win32/ReplaceDialog.h"

#include "exchange/replace/ReplaceRun.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/FileLookup.h"
#include "storage/utils/ResString.h"
#include "storage/utils/win32/HelpButton.h"
#include "views/fields/FieldView.h"
#include "views/fields/FieldViewManager.h"

#include <vector>

namespace {

enum : std::uint16_t {
    SCaption = 2604,  // "Ersetzen-Funktion: "
};

constexpr std::int16_t HelpTopic = 1450;
constexpr unsigned TextBuffer = 256;  // at most 255 characters
constexpr COLORREF HighlightColour = RGB(192, 192, 192);

// The run's view of the dialog and its record view.
class DialogSite : public TReplaceSite {
public:
    explicit DialogSite(TKLXReplaceDialog& dialog) : Dialog(dialog), View(dialog.View()) {}

    void SetStatusLine(const string& text) override { Dialog.SetStatusLine(text.c_str()); }
    void MarkDocumentModified() override
    {
        if (View)
            View->ReplaceMarkModified();
    }
    bool HasView() const override { return View != nullptr; }
    std::int32_t ShownRecord() const override { return View->ReplaceShownRecord(); }
    void ShowRecord(std::int32_t position, bool storeFirst) override { View->ReplaceShowRecord(position, storeFirst); }
    void Highlight(int field, const string& value) override { Dialog.HighlightField(field, value.c_str()); }

private:
    TKLXReplaceDialog& Dialog;
    // Null when the manager's record view is not a TReplaceView. The methods that use it without a
    // test rely on the run asking HasView first.
    TReplaceView* View;
};

} // namespace

KX_DEFINE_RESPONSE_TABLE(TKLXReplaceDialog, TDialog)

TKLXReplaceDialog::TKLXReplaceDialog(TWindow* parent, TKLXFieldViewManager& owner)
    : TDialog(parent, ResourceName), Owner(owner)
{
    // The numbers tie each object to its control in the IDD_REPLACE template, so the two must be
    // changed together.
    SearchText = new TEdit(this, 103, TextBuffer);
    Replacement = new TEdit(this, 107, TextBuffer);
    Fields = new TComboBox(this, 101);
    InAllFields = new TCheckBox(this, 102);
    RespectCase = new TCheckBox(this, 104);
    WholeWord = new TCheckBox(this, 105);
    Confirm = new TCheckBox(this, 106);
    Status = new TStatic(this, 120);
    new THelpButton(this, HelpTopic);
}

// Gives null both without a record view and for one of another kind, so callers must test the
// result.
TReplaceView* TKLXReplaceDialog::View() const { return dynamic_cast<TReplaceView*>(Owner.GetRecordView()); }

void TKLXReplaceDialog::SetupWindow()
{
    TDialog::SetupWindow();
    TKLXFileDataManager& data = *Owner.GetDataManager();
    SetCaption((LoadResString(SCaption) + data.Path(TKLXFileDataManager::DataFilePath)).c_str());
    FillFieldList();
    const TReplaceStruct& settings = ReplaceSettings();
    InAllFields->SetCheck(settings.InAllFields);
    RespectCase->SetCheck(settings.RespectCase);
    WholeWord->SetCheck(settings.WholeWord);
    Confirm->SetCheck(settings.Confirm);
    SearchText->SetText(settings.SearchText.c_str());
    Replacement->SetText(settings.Replacement.c_str());
}

void TKLXReplaceDialog::FillFieldList()
{
    TKLXFileDataManager& data = *Owner.GetDataManager();
    for (int f = 0; f < KLXFieldCount; ++f) {
        const KLXFieldInfoStruct& layout = data.Head.Layouts[f];
        if (!layout.IsUsed())
            continue;
        string name;
        MakeIdentifier(layout.Title, name);
        // The field number is kept as item data because a list index is not a field number: with
        // only fields 0 and 2 in use, field 2 can stand at index 1.
        Fields->SetItemData(Fields->AddString(name.c_str()), f);
    }
    // The first entry stays selected when the remembered field is not in the list, which can
    // happen because the settings are shared by all documents.
    Fields->SetSelIndex(0);
    for (int i = 0; i < Fields->GetCount(); ++i)
        if (Fields->GetItemData(i) == ReplaceSettings().Field)
            Fields->SetSelIndex(i);
}

void TKLXReplaceDialog::CleanupWindow()
{
    // Clears the pointer only if it means this dialog, so that closing one cannot make the view
    // forget another.
    if (TReplaceView* view = View(); view && view->ReplaceDialog == this)
        view->ReplaceDialog = nullptr;
    TDialog::CleanupWindow();
}

void TKLXReplaceDialog::TakeSettings()
{
    TReplaceStruct& settings = ReplaceSettings();
    settings.InAllFields = InAllFields->GetCheck();
    // A negative index means that nothing is selected; the earlier field number then stays.
    if (int selected = Fields->GetSelIndex(); selected >= 0)
        settings.Field = std::int16_t(Fields->GetItemData(selected));
    settings.SearchText = SearchText->GetText();
    settings.Replacement = Replacement->GetText();
    settings.RespectCase = RespectCase->GetCheck();
    settings.WholeWord = WholeWord->GetCheck();
    settings.Confirm = Confirm->GetCheck();
}

// TDialog::CmOk is not called, which leaves the dialog open for another run.
void TKLXReplaceDialog::CmOk()
{
    // Taken before the test for an empty search text, so the entries are remembered even when no
    // run starts.
    TakeSettings();
    if (ReplaceSettings().SearchText.is_null())
        return;
    DialogSite site(*this);
    RunReplace(*Owner.GetDataManager(), ReplaceSettings(), site);
}

// Light grey without a border, the value over it from the top left.
void TKLXReplaceDialog::HighlightField(int n, const char* value)
{
    TKLXFieldView* field = Owner.GetFieldView(n);
    // A field without a window has nothing to paint on; the confirmation is still asked.
    if (!field || !field->GetHandle())
        return;
    HWND window = field->GetHandle();
    // The drawing goes straight onto the window and leaves the control's content alone, so a
    // repaint takes it away again. The device context must be given back with ReleaseDC, so no
    // return may come in between.
    HDC dc = GetDC(window);
    RECT rect;
    GetClientRect(window, &rect);
    HBRUSH brush = CreateSolidBrush(HighlightColour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    SetBkMode(dc, TRANSPARENT);
    // The length -1 makes DrawTextA go up to the terminating zero, and DT_NOPREFIX shows an & in
    // the value as itself instead of underlining the next character.
    DrawTextA(dc, value, -1, &rect, DT_LEFT | DT_TOP | DT_NOPREFIX);
    ReleaseDC(window, dc);
}

bool OpenReplaceDialog(TKLXFieldViewManager& owner)
{
    TWindow* window = owner.GetRecordView();
    auto* view = dynamic_cast<TReplaceView*>(window);
    if (!view || view->ReplaceDialog)
        return false;
    // A dialog closed earlier stays a child of the view until now.
    for (TWindow* child : std::vector<TWindow*>(window->GetChildren()))
        if (dynamic_cast<TKLXReplaceDialog*>(child) && !child->GetHandle())
            delete child;
    // The loop above runs over a copy of the child list, because deleting a child may alter the
    // list itself.
    auto* dialog = new TKLXReplaceDialog(window, owner);
    if (!dialog->Create()) {
        delete dialog;
        return false;
    }
    // Set only once the window exists; after a failed Create the pointer is still null and a later
    // call can try again.
    view->ReplaceDialog = dialog;
    ShowWindow(dialog->GetHandle(), SW_SHOW);
    return true;
}
