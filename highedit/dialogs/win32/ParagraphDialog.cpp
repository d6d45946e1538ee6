// The selected paragraphs' indents, spacing, alignment and tab stops,
// read from the control and given back to it when confirmed.
#include "highedit/dialogs/HEDialogIds.h"
#include "highedit/dialogs/HEDialogs.h"
#include "highedit/dialogs/Measures.h"
#include "highedit/dialogs/win32/KitDialog.h"

#include <richedit.h>

#include <algorithm>
#include <iterator>

namespace {

// In the order of the control's numbers (HEALIGN_, HESPACING_, HETAB_).
constexpr const char* Alignments[] = {"Linksb\xFCndig", "Rechtsb\xFCndig", "Zentriert", "Blocksatz"};
constexpr const char* Spacings[] = {"1 Zeilig", "1,5 Zeilig", "2 Zeilig"};
constexpr const char* TabKinds[] = {"Links", "Rechts", "Zentriert", "Dezimal"};
// 22 inches are 31680 twips, the 55.88 centimetres named in the message of Length.
constexpr long LargestIndent = 22 * 1440; // the edit control's widest line
// 1584 points are likewise 31680 twips.
constexpr long LargestSpace = 1584 * 20;

// Limit is in twips whatever the unit typed; Points chooses between reading points and
// centimetres.
struct TLengthField {
    int Id;
    long Limit;
    bool Points;
    bool MayBeNegative;
};
// Confirm picks the values by their place in this table: left, right, first line, before, after.
// Reordering the rows means changing its indices too.
constexpr TLengthField Lengths[] = {
    {HEID_LEFTINDENT, LargestIndent, false, false}, {HEID_RIGHTINDENT, LargestIndent, false, false},
    {HEID_FIRSTINDENT, LargestIndent, false, true}, {HEID_SPACEBEFORE, LargestSpace, true, false},
    {HEID_SPACEAFTER, LargestSpace, true, false},
};

// A number outside the list selects the first entry. A negative answer from the control turns into
// a huge size_t and ends there as well.
void FillList(HWND combo, const char* const* texts, size_t count, size_t chosen)
{
    for (size_t i = 0; i < count; ++i)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i]));
    SendMessageA(combo, CB_SETCURSEL, chosen < count ? chosen : 0, 0);
}

class TParagraphDialog : public TKitDialog {
public:
    explicit TParagraphDialog(HWND control) : Control(control) {}

protected:
    void Init() override;
    bool Command(int id, int code) override;
    bool Confirm() override;

private:
    void ShowTabs();
    void SetTab();
    void DeleteTab();
    // The length typed into the field, or none after telling the user.
    std::optional<long> Length(const TLengthField& field) const;

    HWND Control;
    HETABS Shown{}; // the paragraph's stops as the dialog found them
    // The working copy that the buttons edit. The control's own stops change only in Confirm, so
    // cancelling drops these edits.
    HETABS Tabs{};
};

void TParagraphDialog::Init()
{
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    SendMessageA(EditorOf(Control), EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    // The edit control stores the first line's indent and, as dxOffset, how far the later lines
    // lie from it. The dialog shows the later lines' indent and the first line relative to that. A
    // start of 720 with an offset of 720 is shown as a left indent of 1440 and a first line of
    // -720 twips, each in centimetres.
    SetText(HEID_LEFTINDENT, CentimetresText(format.dxStartIndent + format.dxOffset));
    SetText(HEID_RIGHTINDENT, CentimetresText(format.dxRightIndent));
    SetText(HEID_FIRSTINDENT, CentimetresText(-format.dxOffset));
    SetText(HEID_SPACEBEFORE, PointsText(format.dySpaceBefore));
    SetText(HEID_SPACEAFTER, PointsText(format.dySpaceAfter));
    FillList(Item(HEID_ALIGNMENT), Alignments, std::size(Alignments), size_t(SendMessageA(Control, HEM_GETALIGNMENT, 0, 0)));
    FillList(Item(HEID_LINESPACING), Spacings, std::size(Spacings), size_t(SendMessageA(Control, HEM_GETLINESPACING, 0, 0)));
    FillList(Item(HEID_TABKIND), TabKinds, std::size(TabKinds), HETAB_LEFT);
    SendMessageA(Control, HEM_GETTABS, 0, reinterpret_cast<LPARAM>(&Shown));
    // The count bounds every loop over the arrays, so it is cut to their size before use.
    Shown.Count = std::min<std::uint32_t>(Shown.Count, HeMaxTabs);
    Tabs = Shown;
    ShowTabs();
}

// Rebuilds the list in array order, because DeleteTab and Command use a row's number as the index
// into Tabs. Clearing it also drops the selection.
void TParagraphDialog::ShowTabs()
{
    HWND list = Item(HEID_TABS);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (std::uint32_t i = 0; i < Tabs.Count; ++i) {
        // A kind beyond the table is shown with the last name instead of reading past the end.
        const std::string shown = CentimetresText(long(Tabs.Position[i])) + " " +
                                  TabKinds[std::min<size_t>(Tabs.Kind[i], std::size(TabKinds) - 1)];
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
}

std::optional<long> TParagraphDialog::Length(const TLengthField& field) const
{
    const std::string text = Text(field.Id);
    const auto twips = field.Points ? ReadPoints(text, field.Limit) : ReadCentimetres(text, field.Limit);
    // Unreadable text and a forbidden minus sign get the same message. The caller only has to stop
    // on an empty result.
    if (!twips || (*twips < 0 && !field.MayBeNegative)) {
        Refuse(field.Id, field.Points ? "Bitte einen Abstand in Punkt eingeben (bis 1584)."
                                      : "Bitte eine L\xE4nge in Zentimetern eingeben (bis 55,88).");
        return std::nullopt;
    }
    return twips;
}

void TParagraphDialog::SetTab()
{
    // The position isn't in Lengths, so its field is described here: centimetres, up to the widest
    // line, not negative.
    const auto position = Length({HEID_TABPOSITION, LargestIndent, false, false});
    if (!position)
        return;
    const auto kind = std::uint8_t(SendMessageA(Item(HEID_TABKIND), CB_GETCURSEL, 0, 0));
    std::uint32_t* end = Tabs.Position + Tabs.Count;
    // The binary search needs the positions in ascending order, and inserting at its result keeps
    // them so. With stops at 720, 1440 and 2880, a new one at 2000 gets index 2 and 2880 moves to
    // index 3.
    std::uint32_t* at = std::lower_bound(Tabs.Position, end, std::uint32_t(*position));
    const auto index = size_t(at - Tabs.Position);
    // A stop already at this position only gets the new kind, which works even when the table is
    // full.
    if (at == end || *at != std::uint32_t(*position)) {
        if (Tabs.Count == HeMaxTabs) {
            Refuse(HEID_TABPOSITION, "Ein Absatz hat h\xF6" "chstens 32 Tabulatoren.");
            return;
        }
        // The ranges overlap with the target further right, so they are copied from the back.
        // Position and Kind are parallel arrays and must shift together, before Count grows.
        std::copy_backward(at, end, end + 1);
        std::copy_backward(Tabs.Kind + index, Tabs.Kind + Tabs.Count, Tabs.Kind + Tabs.Count + 1);
        *at = std::uint32_t(*position);
        ++Tabs.Count;
    }
    Tabs.Kind[index] = kind;
    ShowTabs();
}

void TParagraphDialog::DeleteTab()
{
    const auto chosen = SendMessageA(Item(HEID_TABS), LB_GETCURSEL, 0, 0);
    // LB_GETCURSEL gives a negative number when no row is selected.
    if (chosen < 0 || std::uint32_t(chosen) >= Tabs.Count)
        return;
    // Closes the gap in both arrays. Deleting index 1 of 3 moves index 2 down; for the last stop
    // nothing is copied.
    std::copy(Tabs.Position + chosen + 1, Tabs.Position + Tabs.Count, Tabs.Position + chosen);
    std::copy(Tabs.Kind + chosen + 1, Tabs.Kind + Tabs.Count, Tabs.Kind + chosen);
    --Tabs.Count;
    ShowTabs();
}

bool TParagraphDialog::Command(int id, int code)
{
    if (id == HEID_SETTAB)
        SetTab();
    else if (id == HEID_DELETETAB)
        DeleteTab();
    else if (id == HEID_TABS && code == LBN_SELCHANGE) {
        // Loads the chosen stop into the fields, so its kind can be changed and set again. Setting
        // another position adds a second stop and doesn't move this one.
        const auto chosen = SendMessageA(Item(HEID_TABS), LB_GETCURSEL, 0, 0);
        if (chosen >= 0 && std::uint32_t(chosen) < Tabs.Count) {
            SetText(HEID_TABPOSITION, CentimetresText(long(Tabs.Position[chosen])));
            SendMessageA(Item(HEID_TABKIND), CB_SETCURSEL, Tabs.Kind[chosen], 0);
        }
    } else
        return false;
    return true;
}

bool TParagraphDialog::Confirm()
{
    // Every field is read before anything is sent, so a refused entry leaves the paragraphs
    // unchanged.
    long values[std::size(Lengths)];
    for (size_t i = 0; i < std::size(Lengths); ++i) {
        const auto twips = Length(Lengths[i]);
        if (!twips)
            return false;
        values[i] = *twips;
    }
    const long left = values[0], first = values[2];
    // The sum is where the first line starts. A left indent of 720 with a first line of -1000
    // would start at -280 and is refused, though each value passes alone.
    if (left + first < 0) {
        Refuse(HEID_FIRSTINDENT, "Die erste Zeile kann nicht links vom Rand beginnen.");
        return false;
    }
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    // Only the members named in the mask are applied. Alignment, line spacing and tab stops go
    // through the outer control's own messages below.
    format.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT | PFM_SPACEBEFORE | PFM_SPACEAFTER;
    // Reverses the conversion in Init: left 1440 and first line -720 give a start of 720 and an
    // offset of 720.
    format.dxStartIndent = left + first;
    format.dxOffset = -first;
    format.dxRightIndent = values[1];
    format.dySpaceBefore = values[3];
    format.dySpaceAfter = values[4];
    SendMessageA(EditorOf(Control), EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    // The list's index is sent as the value itself, so the order of the texts must match the
    // control's numbers.
    SendMessageA(Control, HEM_SETALIGNMENT, SendMessageA(Item(HEID_ALIGNMENT), CB_GETCURSEL, 0, 0), 0);
    SendMessageA(Control, HEM_SETLINESPACING, SendMessageA(Item(HEID_LINESPACING), CB_GETCURSEL, 0, 0), 0);
    // The stops gone first, so that the paragraph has room for the new ones.
    for (std::uint32_t i = 0; i < Shown.Count; ++i)
        if (!std::binary_search(Tabs.Position, Tabs.Position + Tabs.Count, Shown.Position[i]))
            SendMessageA(Control, HEM_DELETETAB, 0, LPARAM(Shown.Position[i]));
    // Every remaining stop is sent, not just the new ones, because a stop at an old position may
    // have a new kind.
    for (std::uint32_t i = 0; i < Tabs.Count; ++i)
        SendMessageA(Control, HEM_SETTAB, Tabs.Kind[i], LPARAM(Tabs.Position[i]));
    return true;
}

} // namespace

int WINAPI PARAGRAPHDIALOGBOX(HWND owner, HEPARAGRAPHBLOCK* paragraph)
{
    // A missing block or control gives 0, the same answer as a cancelled dialog.
    return paragraph && paragraph->Control ? TParagraphDialog(paragraph->Control).Run(owner, HEDLG_PARAGRAPH) : 0;
}
