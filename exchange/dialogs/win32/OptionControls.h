// Controls the option and definition dialogs share: number edits with their
// limits and filters, the alignment combo, multiple-selection list boxes and
// the list of a document's fields in use.
#pragma once

#include "framework/Control.h"
#include "storage/lists/PrintData.h"

#include <cstdint>
#include <span>
#include <vector>

class TKLXFileDataManager;

// The help topic of layouts and their options.
inline constexpr std::int16_t LayoutHelpTopic = 1230;

// The characters a millimetre edit takes, and how many.
inline constexpr char MillimetreFilter[] = "0-9.";
inline constexpr unsigned MillimetreChars = 5;
// Counts: every digit, so that 10, 20 or 30 labels can be typed.
inline constexpr char CountFilter[] = "0-9";

// An edit that shows one millimetre member of a layout.
struct MillimetreEdit {
    int id;
    float TPrintData::*member;
};
// The edits of the dialog, five characters of the millimetre filter each.
void MakeMillimetreEdits(TWindow* dialog, std::span<const MillimetreEdit> edits);
// The layout's values into the edits ("%.2f"), and the edits' texts back.
void ShowMillimetres(HWND dialog, std::span<const MillimetreEdit> edits, const TPrintData& layout);
void TakeMillimetres(HWND dialog, std::span<const MillimetreEdit> edits, TPrintData& layout);

// An edit of the dialog taking at most `characters` characters, of the
// filter's set when one is given.
TEdit* LimitedEdit(TWindow* dialog, int id, unsigned characters, const char* filter = nullptr);

// Control 105: "links", "zentriert", "rechts" with the string ids 2550..2552
// as item data; alignment = id - 2550.
class TAlignmentBox : public TComboBox {
public:
    static constexpr int Id = 105;
    explicit TAlignmentBox(TWindow* dialog) : TComboBox(dialog, Id) {}
    // Fills the items and selects the alignment's; none for a value
    // other than 0, 1 or 2.
    void Show(std::uint8_t alignment) const;
    // Stores the selected item's alignment; nothing when none is selected.
    void Take(std::uint8_t& alignment) const;
};

// A list box of the multiple-selection style.
class TMultiSelListBox : public TListBox {
public:
    using TListBox::TListBox;
    // The selected indexes in ascending order, at most `most` of them.
    std::vector<int> GetSelIndexes(int most) const;
    void SetSel(int index, bool selected) const;
};

// Swaps two items of a list, texts and item data; both end unselected.
void SwapItems(const TListControl& list, int a, int b);
// Whether an item of the list carries the data.
bool HoldsItemData(const TListControl& list, LPARAM data);

// The whole text of the dialog's control.
string ItemText(HWND dialog, int id);

// Adds the title of every field in use to the list, its number (0..63) as
// item data.
void AddFieldsInUse(const TListControl& list, const TKLXFileDataManager& manager);
