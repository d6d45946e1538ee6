/*
 * Edits a page layout through Working, a private copy made in the constructor. SetupWindow shows
 * the copy with TransferToControls, and the font buttons act on the copy at once. CmOk gathers the
 * remaining controls with TransferFromControls and then copies Working over the layout.
 */
#include "exchange/dialogs/win32/PageSetupDialog.h"

#include "app/CommonDialogs.h"
#include "exchange/dialogs/win32/OptionControls.h"

namespace {

constexpr unsigned kTitleChars = 31;
constexpr MillimetreEdit kMargins[] = {
    {7801, &TPrintData::MarginLeft}, {7802, &TPrintData::MarginRight},
    {7800, &TPrintData::MarginTop},  {7803, &TPrintData::MarginBottom},
};

// The radio buttons of an alignment: left, right, centred.
struct AlignmentRadio {
    int id;
    std::int16_t value;
};
// The ids do not run in the order of the values, so the tables pair them explicitly instead of
// computing one from the other.
constexpr AlignmentRadio kTitleRadios[] = {{7819, 0}, {7818, 2}, {7820, 6}};
constexpr AlignmentRadio kPageNumberRadios[] = {{7810, 0}, {7811, 2}, {7809, 6}};

// Ticks the button of the value; none for another value.
void ShowAlignment(HWND dialog, const AlignmentRadio (&radios)[3], std::int16_t value)
{
    // CheckDlgButton sets one button and leaves its neighbours alone, so the others must be
    // unticked here. A value of 1 matches no row and leaves all three unticked.
    for (const AlignmentRadio& r : radios)
        CheckDlgButton(dialog, r.id, r.value == value ? BST_CHECKED : BST_UNCHECKED);
}

// The value of the ticked button; unchanged when none is.
void TakeAlignment(HWND dialog, const AlignmentRadio (&radios)[3], std::int16_t& value)
{
    // With no button ticked, a value that ShowAlignment could not show survives OK unchanged.
    for (const AlignmentRadio& r : radios)
        if (IsDlgButtonChecked(dialog, r.id) == BST_CHECKED)
            value = r.value;
}

} // namespace

KX_DEFINE_RESPONSE_TABLE(TDruckDialog, TDialog,
    KX_CHILD_NOTIFY(7821, BN_CLICKED, CmTitleFont),
    KX_CHILD_NOTIFY(7822, BN_CLICKED, CmPageNumberFont))

TDruckDialog::TDruckDialog(TWindow* parent, TPrintData& layout, TModule* module)
    : TDialog(parent, ResourceId, module), Layout(layout), Working(std::make_unique<TPrintData>())
{
    // The copy dates from construction. OK writes it back whole, so changes made to the layout
    // elsewhere while the dialog exists would be overwritten.
    Working->CopyFrom(&layout);
    PageTitle = LimitedEdit(this, 7805, kTitleChars);
    ShowTitle = new TCheckBox(this, 7812);
    ShowPageNumber = new TCheckBox(this, 7813);
    MakeMillimetreEdits(this, kMargins);
}

void TDruckDialog::SetupWindow()
{
    TDialog::SetupWindow();
    TransferToControls();
}

void TDruckDialog::TransferToControls()
{
    ShowMillimetres(GetHandle(), kMargins, *Working);
    PageTitle->SetText(Working->PageTitle);
    ShowAlignment(GetHandle(), kTitleRadios, Working->TitleAlign);
    ShowAlignment(GetHandle(), kPageNumberRadios, Working->PageNumberAlign);
    // A nonzero value shows as a tick but is stored as 1, so a 2 becomes 1 after OK.
    ShowTitle->SetCheck(Working->ShowTitle != 0);
    ShowPageNumber->SetCheck(Working->ShowPageNumber != 0);
}

void TDruckDialog::TransferFromControls()
{
    TakeMillimetres(GetHandle(), kMargins, *Working);
    // Writes the parsed margins back so that the edits show what was taken: "5" becomes "5.00",
    // and "1.2.3" becomes "1.20" because reading stops at the second point.
    ShowMillimetres(GetHandle(), kMargins, *Working);
    Working->SetPageTitle(PageTitle->GetText().c_str());
    TakeAlignment(GetHandle(), kTitleRadios, Working->TitleAlign);
    TakeAlignment(GetHandle(), kPageNumberRadios, Working->PageNumberAlign);
    Working->ShowTitle = ShowTitle->GetCheck() ? 1 : 0;
    Working->ShowPageNumber = ShowPageNumber->GetCheck() ? 1 : 0;
}

void TDruckDialog::CmTitleFont()
{
    SelectFont(this, Working->PageTitleFont);
}

void TDruckDialog::CmPageNumberFont()
{
    SelectFont(this, Working->PageNumberFont);
}

void TDruckDialog::CmOk()
{
    // A refused close leaves both Working and the layout as they were.
    if (!CanClose())
        return;
    // The controls must be gathered before the copy below, or the layout would receive the
    // margins, title and alignments as they stood when the dialog opened.
    TransferFromControls();
    Layout.CopyFrom(Working.get());
    CloseWindow(IDOK);
}
