/*
 * Lets the user choose one of six separators for the end of a field and of a record. The
 * constructor copies both codes into the public members, SetupWindow fills the two boxes and
 * selects from them, and CmOk writes the choices back to the same members.
 */
#include "exchange/dialogs/win32/ClipboardOptionsDialog.h"

#include "storage/utils/ResString.h"
#include "storage/utils/win32/HelpButton.h"

namespace {

constexpr std::uint16_t kSeparatorStrings = 2300;   // "Zeilenumbruch" .. "Kein Trennzeichen"
constexpr int kSeparators = 6;

// The boxes sort their items: the code travels as item data.
void ShowSeparators(const TComboBox& box, std::int16_t code)
{
    for (int k = 0; k < kSeparators; ++k)
        box.SetItemData(box.AddString(LoadResString(std::uint16_t(kSeparatorStrings + k)).c_str()), k);
    // Starting from no selection leaves the box empty when the loop finds no match. The search
    // goes by item data because after sorting code 3 may well stand at item 0.
    box.SetSelIndex(-1);
    for (int item = 0; item < box.GetCount(); ++item)
        if (box.GetItemData(item) == code)
            box.SetSelIndex(item);
}

void TakeSeparator(const TComboBox& box, std::int16_t& code)
{
    int item = box.GetSelIndex();
    // Without a selection the index is negative and the old code stays.
    if (item >= 0)
        code = std::int16_t(box.GetItemData(item));
}

} // namespace

TOptClipbDialog::TOptClipbDialog(TWindow* parent, std::int16_t fieldEnd, std::int16_t recordEnd,
                                 std::int16_t helpTopic, TModule* module)
    : TDialog(parent, ResourceId, module), FieldEnd(fieldEnd), RecordEnd(recordEnd)
{
    FieldEndBox = new TComboBox(this, 101);
    RecordEndBox = new TComboBox(this, 102);
    new THelpButton(this, helpTopic);
}

void TOptClipbDialog::SetupWindow()
{
    TDialog::SetupWindow();
    ShowSeparators(*FieldEndBox, FieldEnd);
    ShowSeparators(*RecordEndBox, RecordEnd);
}

void TOptClipbDialog::CmOk()
{
    TakeSeparator(*FieldEndBox, FieldEnd);
    TakeSeparator(*RecordEndBox, RecordEnd);
    CloseWindow(IDOK);
}
