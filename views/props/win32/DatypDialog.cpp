/*
 * Edits the layout of one field. The constructor points Layout at the manager's live record and
 * copies it to Before; SetupWindow fills the controls from it, and CbnTypeChange enables and shows
 * them by the rules of DatypStates. Fonts, background colour and list file go into the live record
 * as soon as they are chosen, the other values only when CmOk calls TakeValues. CmCancel therefore
 * has to copy Before back, and both ways out call SetupField for the slot.
 */
#include "views/props/win32/DatypDialog.h"

#include "app/CommonDialogs.h"
#include "framework/Validator.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/ResString.h"
#include "storage/utils/win32/HelpButton.h"
#include "views/fields/FieldView.h"
#include "views/fields/FieldViewManager.h"
#include "views/props/FieldPropertiesRules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using namespace DatypControl;

enum : std::uint16_t {
    STypeNames = 2000,     // "Text" .. "Liste"
    SPositionNames = 2100, // "Links" .. "Unten rechts"
    SListFilter = 2686,    // "Text-Dateien (*.TXT)|*.TXT|"
};
constexpr int PositionCount = 8;
constexpr std::int16_t HelpContext = 1000;

TEdit* RangeEdit(TWindow* dialog, int id, unsigned limit, std::int32_t min, std::int32_t max)
{
    // The edit is bounded twice: limit applies to its text, and the validator to the number that
    // text stands for.
    auto* edit = new TEdit(dialog, id, limit);
    edit->SetValidator(new TRangeValidator(min, max));
    return edit;
}

string Decimal(long long value)
{
    // The longest value, the smallest 64-bit number, takes 20 characters with its sign, plus the
    // terminator.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    return text;
}

void CopyText(char* out, std::size_t size, const string& text)
{
    // At most size - 1 characters are copied, and the last byte ends the text even when all of
    // them are used.
    std::strncpy(out, text.c_str(), size - 1);
    out[size - 1] = '\0';
}

void SetBit(std::uint32_t& flags, std::uint32_t bit, bool on)
{
    // The other bits are kept, so flags without a box in this dialog survive: 5 with bit 4
    // switched off becomes 1.
    flags = on ? (flags | bit) : (flags & ~bit);
}

}  // namespace

KX_DEFINE_RESPONSE_TABLE(TDatypDialog, TDialog,
    KX_CHILD_NOTIFY(FieldFont, BN_CLICKED, CmFieldFont),
    KX_CHILD_NOTIFY(TitleFont, BN_CLICKED, CmTitleFont),
    KX_CHILD_NOTIFY(BackColor, BN_CLICKED, CmBackColor),
    KX_CHILD_NOTIFY(ListFile, BN_CLICKED, CmListFile),
    KX_CHILD_NOTIFY(DatypControl::RtfFormat, BN_CLICKED, CmRtfFormat),
    KX_CHILD_NOTIFY(DatypControl::Type, CBN_SELCHANGE, CbnTypeChange))

TDatypDialog::TDatypDialog(TWindow* parent, TKLXFieldViewManager* manager, int slot, TModule* module)
    : TDialog(parent, ResourceId, module), Manager(manager), Layout(&manager->GetFieldInfo(slot)), Before(*Layout),
      Slot(slot)
{
    // Before is initialised from what Layout points at, so Layout must stay declared ahead of it
    // in the class; members are initialised in the order of their declaration.
    TypeBox = new TComboBox(this, DatypControl::Type);
    PositionBox = new TComboBox(this, TitlePosition);
    // The ids are written with DatypControl in front where a member has the same name, because
    // inside the class the member hides the id.
    X = RangeEdit(this, DatypControl::X, 5, 0, 32767);
    Y = RangeEdit(this, DatypControl::Y, 5, 0, 32767);
    Width = RangeEdit(this, DatypControl::Width, 5, 0, 32767);
    Height = RangeEdit(this, DatypControl::Height, 5, 0, 32767);
    Lines = RangeEdit(this, DatypControl::Lines, 4, 1, 256);
    Decimals = RangeEdit(this, DatypControl::Decimals, 3, 0, 9);
    TitleEdit = new TEdit(this, DatypControl::Title, FieldTitleSize);
    // Title positions may be negative. The range fits the 16-bit fields into which TakeValues
    // casts them.
    TitleX = RangeEdit(this, DatypControl::TitleX, 5, -32767, 32767);
    TitleY = RangeEdit(this, DatypControl::TitleY, 5, -32767, 32767);
    CounterEdit = RangeEdit(this, CounterValue, 0, 0, 2147483647);
    DefaultTextEdit = new TEdit(this, DefaultText, FieldDefaultTextSize);
    HScroll = new TCheckBox(this, DatypControl::HScroll);
    VScroll = new TCheckBox(this, DatypControl::VScroll);
    FitPicture = new TCheckBox(this, DatypControl::FitPicture);
    ShowTitle = new TCheckBox(this, DatypControl::ShowTitle);
    SortedList = new TCheckBox(this, DatypControl::SortedList);
    TabStop = new TCheckBox(this, DatypControl::TabStop);
    StandardTab = new TCheckBox(this, DatypControl::StandardTab);
    Counter = new TCheckBox(this, DatypControl::Counter);
    RtfFormat = new TCheckBox(this, DatypControl::RtfFormat);
    Assignable = new TCheckBox(this, DatypControl::Assignable);
    new THelpButton(this, HelpContext);
}

void TDatypDialog::FillCombo(TComboBox* box, std::uint16_t firstString, int count)
{
    for (int i = 0; i < count; ++i) {
        const string text = LoadResString(std::uint16_t(firstString + i));
        // A missing string adds no entry and would shift the ones behind it. The list index serves
        // as the type or position number, so the strings have to be complete and in order.
        if (!text.is_null())
            box->AddString(text.str().substr(0, 255).c_str());
    }
}

void TDatypDialog::SetupWindow()
{
    TDialog::SetupWindow();
    FillCombo(TypeBox, STypeNames, FieldTypeCount);
    FillCombo(PositionBox, SPositionNames, PositionCount);
    TitleEdit->SetText(Layout->Title);
    DefaultTextEdit->SetText(Layout->DefaultText);
    TypeBox->SetSelIndex(Layout->Type);
    PositionBox->SetSelIndex(std::int16_t(Layout->TitlePosition));
    ShowNumbers();
    ShowChecks();
    // Needs the type selection and the RTF tick, so it follows both. SetupDone is set only
    // afterwards, which keeps this first call from asking for a list file or changing ticks.
    CbnTypeChange();
    SetupDone = 1;
}

void TDatypDialog::ShowNumbers()
{
    const TRect& r = Layout->WindowRect;
    X->SetText(Decimal(r.left).c_str());
    Y->SetText(Decimal(r.top).c_str());
    // The record holds edges while the dialog shows extents: left 20 and right 120 appear as a
    // width of 100. TakeValues does the reverse.
    Width->SetText(Decimal(r.right - r.left).c_str());
    Height->SetText(Decimal(r.bottom - r.top).c_str());
    Lines->SetText(Decimal(Layout->LineCount).c_str());
    Decimals->SetText(Decimal(Layout->Decimals).c_str());
    TitleX->SetText(Decimal(Layout->TitleX).c_str());
    TitleY->SetText(Decimal(Layout->TitleY).c_str());
    CounterEdit->SetText(Decimal(Layout->Counter).c_str());
}

void TDatypDialog::ShowChecks()
{
    HScroll->SetCheck(Layout->HScroll != 0);
    VScroll->SetCheck(Layout->VScroll != 0);
    FitPicture->SetCheck(Layout->FitPicture != 0);
    ShowTitle->SetCheck(Layout->ShowTitle != 0);
    SortedList->SetCheck(Layout->SortedList != 0);
    TabStop->SetCheck(Layout->TabStop != 0);
    StandardTab->SetCheck(Layout->Has(FieldFlag::StandardTab));
    Counter->SetCheck(Layout->Has(FieldFlag::Counter));
    RtfFormat->SetCheck(Layout->Has(FieldFlag::RtfFormat));
    Assignable->SetCheck(Layout->Has(FieldFlag::Assignable));
}

void TDatypDialog::CbnTypeChange()
{
    // Without a selection there is no type to apply rules for, and the controls keep their state.
    const int type = TypeBox->GetSelIndex();
    if (type < 0)
        return;
    TDatypControlState states[DatypStateCount];
    DatypStates(std::uint16_t(type), RtfFormat->GetCheck(), states);
    for (const auto& state : states) {
        HWND control = GetItem(state.Id);
        ::EnableWindow(control, state.Enabled);
        ::ShowWindow(control, state.Visible ? SW_SHOW : SW_HIDE);
    }
    // What follows is meant for a change made by the user; during setup the ticks have just been
    // taken from the layout and must stay.
    if (!SetupDone)
        return;
    // A formatted text document gets both scroll bars ticked when the user switches to it.
    if (type == FieldTextDocument && RtfFormat->GetCheck()) {
        HScroll->SetCheck(true);
        VScroll->SetCheck(true);
    }
    // Switching to a list asks for its file at once. If that is cancelled, the type stays selected
    // and the layout keeps its former file name.
    if (type == FieldList) {
        CmListFile();
        VScroll->SetCheck(true);
    }
}

void TDatypDialog::CmRtfFormat()
{
    // The tick affects just these two controls here, so the full table is not applied again and
    // the scroll bar ticks stay as the user left them.
    const int type = TypeBox->GetSelIndex();
    if (type < 0)
        return;
    ::EnableWindow(GetItem(BackColor), DatypBackColorEnabled(std::uint16_t(type), RtfFormat->GetCheck()));
    Assignable->EnableWindow(DatypAssignableEnabled(std::uint16_t(type), RtfFormat->GetCheck()));
}

void TDatypDialog::CmFieldFont()
{
    // The font in the live layout is handed over directly; a later cancel of the whole dialog
    // takes the change back through Before.
    SelectFont(this, Layout->FieldFont);
}

void TDatypDialog::CmTitleFont()
{
    SelectFont(this, Layout->TitleFont);
}

void TDatypDialog::CmBackColor()
{
    // Chosen in a local variable, so the layout changes only when the colour dialog is confirmed.
    COLORREF color = Layout->BackColor;
    if (SelectColor(this, color))
        Layout->BackColor = color;
}

void TDatypDialog::CmListFile()
{
    string path = Layout->FileName;
    const string filter = LoadResString(SListFilter);
    // The flags do not demand an existing file, so the user can type the name of a new one.
    if (!SelectFileName(this, path, true, filter.c_str(), "*.TXT", OFN_HIDEREADONLY))
        return;
    // A new name gets an empty file first. If that cannot be written, the layout keeps its
    // previous file name.
    if (!FileExists(path.c_str()) && !WriteFileWhole(path.c_str(), "", 0))
        return;
    Layout->FileName = path;
}

// The edits are checked first: a value the dialog refuses never reaches the
// layout, so the field view's reorganisation check sees what stays.
void TDatypDialog::CmOk()
{
    if (!CanClose())
        return;
    // The layout must hold the new values before the manager sets the field up again.
    TakeValues();
    Manager->SetupField(Slot);
    CloseWindow(IDOK);
}

void TDatypDialog::CmCancel()
{
    // The live layout is put back before the base class ends the dialog, because the font, colour
    // and file choices may already have changed it.
    Restore();
    TDialog::CmCancel();
}

void TDatypDialog::Restore()
{
    *Layout = Before;
    Manager->SetupField(Slot);
}

void TDatypDialog::TakeValues()
{
    // Without a selection the field keeps its type.
    const int type = TypeBox->GetSelIndex();
    if (type >= 0)
        Layout->Type = std::uint16_t(type);
    Layout->TitlePosition = std::uint16_t(PositionBox->GetSelIndex());
    CopyText(Layout->Title, sizeof Layout->Title, TitleEdit->GetText());
    CopyText(Layout->DefaultText, sizeof Layout->DefaultText, DefaultTextEdit->GetText());
    TRect& r = Layout->WindowRect;
    r.left = DatypNumber(X->GetText().c_str());
    r.top = DatypNumber(Y->GetText().c_str());
    // Width and height are added to the edges just read, so left and top must be set first.
    // Extents below 10 are raised: left 20 with a width of 4 gives right 30.
    r.right = r.left + std::max(MinFieldExtent, int(DatypNumber(Width->GetText().c_str())));
    r.bottom = r.top + std::max(MinFieldExtent, int(DatypNumber(Height->GetText().c_str())));
    // An empty edit reads as 0, which is raised to one line.
    Layout->LineCount = std::uint16_t(std::max(MinLineCount, int(DatypNumber(Lines->GetText().c_str()))));
    Layout->TitleX = std::int16_t(DatypNumber(TitleX->GetText().c_str()));
    Layout->TitleY = std::int16_t(DatypNumber(TitleY->GetText().c_str()));
    Layout->Counter = DatypNumber(CounterEdit->GetText().c_str());
    // Disabled and hidden controls are read as well, so values of other types, such as the
    // decimals of a former number, stay in the layout after a change of type.
    Layout->HScroll = HScroll->GetCheck();
    Layout->VScroll = VScroll->GetCheck();
    Layout->FitPicture = FitPicture->GetCheck();
    Layout->ShowTitle = ShowTitle->GetCheck();
    Layout->SortedList = SortedList->GetCheck();
    Layout->TabStop = TabStop->GetCheck();
    // These four ticks share one flags word and are set bit by bit; the ones above have fields of
    // their own.
    SetBit(Layout->Flags, FieldFlag::StandardTab, StandardTab->GetCheck());
    SetBit(Layout->Flags, FieldFlag::Counter, Counter->GetCheck());
    SetBit(Layout->Flags, FieldFlag::RtfFormat, RtfFormat->GetCheck());
    SetBit(Layout->Flags, FieldFlag::Assignable, Assignable->GetCheck());
    Layout->Decimals = std::uint16_t(DatypNumber(Decimals->GetText().c_str()));
}

bool RunFieldPropertiesDialog(TKLXFieldView& view, int slot)
{
    TDatypDialog dialog(view.GetParent(), view.GetManager(), slot);
    // True means that the checks in CmOk passed and the values are in the layout of this slot.
    // After a cancel the result is false and the former layout is back.
    return dialog.Execute() == IDOK;
}
