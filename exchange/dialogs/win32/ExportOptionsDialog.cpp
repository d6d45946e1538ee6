/*
 * Edits the format bit and two conversion bits of a layout's ExportFlags. SetupWindow turns the
 * flags into control states, CbnSelChangeFormat adapts the check boxes to the chosen format, and
 * CmOk builds the flags again from the controls. PreviousFormat connects the first two: it tells
 * the handler whether the format really changed.
 */
#include "exchange/dialogs/win32/ExportOptionsDialog.h"

#include "exchange/dialogs/win32/OptionControls.h"
#include "storage/utils/ResString.h"
#include "storage/utils/win32/HelpButton.h"

namespace {

// The format box's items in their order: string id (item data) and format bit.
struct FormatItem {
    std::uint16_t stringId;
    std::uint32_t bit;
};
// These values index both kFormats and the box's items, so they must follow the table's order, and
// the box must keep the order in which SetupWindow adds the strings.
enum { ItemRtf, ItemDbase, ItemDocument, ItemTextFile };
constexpr FormatItem kFormats[] = {
    {2400, TPrintData::ExportRtf},       // "RTF"
    {2401, TPrintData::ExportDbase},     // "dBase"
    {2402, TPrintData::ExportDocument},  // "Kartolix"
    {2403, TPrintData::ExportText},      // "Text"
};
constexpr std::uint32_t kFormatBits =
    TPrintData::ExportRtf | TPrintData::ExportDbase | TPrintData::ExportDocument | TPrintData::ExportText;

} // namespace

KX_DEFINE_RESPONSE_TABLE(TOptExportDialog, TDialog,
    KX_CHILD_NOTIFY(101, CBN_SELCHANGE, CbnSelChangeFormat))

TOptExportDialog::TOptExportDialog(TWindow* parent, TPrintData& layout, TModule* module)
    : TDialog(parent, ResourceId, module), Layout(layout)
{
    Format = new TComboBox(this, 101);
    Oem = new TCheckBox(this, 102);
    DatesAsText = new TCheckBox(this, 103);
    new THelpButton(this, LayoutHelpTopic);
}

// With several format bits set the last of them in the box's order is
// shown; with none, RTF.
void TOptExportDialog::SetupWindow()
{
    TDialog::SetupWindow();
    for (const FormatItem& f : kFormats)
        Format->SetItemData(Format->AddString(LoadResString(f.stringId).c_str()), f.stringId);
    Format->SetSelIndex(ItemRtf);
    for (int k = 0; k < int(std::size(kFormats)); ++k)
        if (Layout.ExportFlags & kFormats[k].bit)
            Format->SetSelIndex(k);
    // Must be set before the CbnSelChangeFormat call below. The handler then sees no change and
    // merely shows or hides the boxes, instead of replacing the layout's stored ticks with the
    // format's defaults.
    PreviousFormat = std::int16_t(Format->GetSelIndex());
    Oem->SetCheck(Layout.ExportFlags & TPrintData::ExportOem);
    DatesAsText->SetCheck(Layout.ExportFlags & TPrintData::ExportDatesAsText);
    CbnSelChangeFormat();
}

void TOptExportDialog::CbnSelChangeFormat()
{
    int item = Format->GetSelIndex();
    ShowWindow(Oem->GetHandle(), item == ItemDocument ? SW_HIDE : SW_SHOW);
    ShowWindow(DatesAsText->GetHandle(), item == ItemDbase ? SW_SHOW : SW_HIDE);
    if (item == PreviousFormat)
        return;
    PreviousFormat = std::int16_t(item);
    // Text leaves DatesAsText as it was, and RTF and Kartolix leave both boxes alone. Going from
    // dBase to Text thus clears Oem but keeps a tick in the now hidden DatesAsText.
    if (item == ItemTextFile) {
        Oem->SetCheck(false);
    } else if (item == ItemDbase) {
        Oem->SetCheck(true);
        DatesAsText->SetCheck(true);
    }
}

// A hidden box's state is stored as well.
void TOptExportDialog::CmOk()
{
    // Bits outside this mask pass through unchanged. The old format bits go as a group, so a
    // layout that came with two formats leaves with the selected one.
    std::uint32_t flags = Layout.ExportFlags & ~(kFormatBits | TPrintData::ExportOem | TPrintData::ExportDatesAsText);
    if (Oem->GetCheck())
        flags |= TPrintData::ExportOem;
    if (DatesAsText->GetCheck())
        flags |= TPrintData::ExportDatesAsText;
    int item = Format->GetSelIndex();
    if (item >= 0 && item < int(std::size(kFormats)))
        flags |= kFormats[item].bit;
    Layout.ExportFlags = flags;
    CloseWindow(IDOK);
}
