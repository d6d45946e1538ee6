/*
 * Edits a label sheet's measures together with the alignment and font of one field position. Two
 * tables pair control ids with layout members; the constructor creates the edits from them,
 * SetupWindow fills them and CmOk reads them back. The font is changed in a copy held by the
 * dialog, which CmOk stores with the rest.
 */
#include "exchange/dialogs/win32/LabelOptionsDialog.h"

#include "app/CommonDialogs.h"
#include "exchange/dialogs/OptionNumbers.h"
#include "storage/utils/win32/HelpButton.h"

#include <algorithm>

namespace {

constexpr unsigned kCountChars = 2;

// A row here is enough to have a measure created, shown and stored, as long as the dialog resource
// has an edit with that id.
constexpr MillimetreEdit kMillimetres[] = {
    {101, &TPrintData::LabelWidth},     {102, &TPrintData::LabelHeight},
    {103, &TPrintData::LabelTopMargin}, {104, &TPrintData::LabelLeftMargin},
    {111, &TPrintData::LabelGapX},      {112, &TPrintData::LabelGapY},
    {109, &TPrintData::LabelOffsetX},   {110, &TPrintData::LabelOffsetY},
};

struct CountEdit {
    int id;
    std::int16_t TPrintData::*member;
};
constexpr CountEdit kCounts[] = {{106, &TPrintData::LabelsAcross}, {107, &TPrintData::LabelsDown}};

} // namespace

KX_DEFINE_RESPONSE_TABLE(TEtikettOptDialog, TDialog,
    KX_CHILD_NOTIFY(108, BN_CLICKED, CmFont))

TEtikettOptDialog::TEtikettOptDialog(TWindow* parent, TPrintData& layout, int position, TModule* module)
    : TDialog(parent, ResourceId, module), Layout(layout),
      Position(std::clamp(position, 0, TPrintData::kSlots - 1)), Font(layout.LineFonts[Position])
{
    // The gaps get the millimetre filter too: a letter there would only ever store 0.
    MakeMillimetreEdits(this, kMillimetres);
    for (const CountEdit& e : kCounts)
        LimitedEdit(this, e.id, kCountChars, CountFilter);
    Alignment = new TAlignmentBox(this);
    new THelpButton(this, LayoutHelpTopic);
}

void TEtikettOptDialog::SetupWindow()
{
    TDialog::SetupWindow();
    ShowMillimetres(GetHandle(), kMillimetres, Layout);
    for (const CountEdit& e : kCounts)
        SetDlgItemTextA(GetHandle(), e.id, CountText(Layout.*e.member).c_str());
    // The constructor clamped Position to the slots, so a position of -1 shows and edits slot 0.
    Alignment->Show(Layout.FieldAlign[Position]);
}

void TEtikettOptDialog::CmFont()
{
    // Works on the copy made from LineFonts[Position] in the constructor. Position must stay
    // declared before Font, because that initialiser uses it.
    SelectFont(this, Font);
}

void TEtikettOptDialog::CmOk()
{
    // Leaving before the first write keeps the layout unchanged when closing is refused.
    if (!CanClose())
        return;
    TakeMillimetres(GetHandle(), kMillimetres, Layout);
    for (const CountEdit& e : kCounts)
        Layout.*e.member = ReadCount(ItemText(GetHandle(), e.id));
    Alignment->Take(Layout.FieldAlign[Position]);
    Layout.LineFonts[Position] = Font;
    CloseWindow(IDOK);
}
