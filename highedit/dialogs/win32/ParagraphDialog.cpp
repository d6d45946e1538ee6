// The selected paragraphs' indents, spacing, alignment and tab stops,
// read from the control and given back to it when confirmed.
#include "highedit/dialogs/HEDialogIds.h"
#include "highedit/dialogs/HEDialogs.h"
#include "highedit/dialogs/Measures.h"
#include "highedit/dialogs/win32/KitDialog.h"
#include "highedit/tools/ParagraphTabs.h"

#include <richedit.h>

#include <algorithm>
#include <iterator>

namespace {

// In the order of the editor's alignment numbers; the edit control counts from 1.
constexpr const char* Alignments[] = {"Linksb\xFCndig", "Rechtsb\xFCndig", "Zentriert", "Blocksatz"};
constexpr WORD EditorAlignments[] = {PFA_LEFT, PFA_RIGHT, PFA_CENTER, PFA_JUSTIFY};
constexpr const char* Spacings[] = {"1 Zeilig", "1,5 Zeilig", "2 Zeilig"};
constexpr const char* TabKinds[] = {"Links", "Zentriert", "Rechts", "Dezimal"};
constexpr long LargestIndent = 22 * 1440; // the edit control's widest line
constexpr long LargestSpace = 1584 * 20;

struct TLengthField {
    int Id;
    long Limit;
    bool Points;
    bool MayBeNegative;
};
constexpr TLengthField Lengths[] = {
    {HEID_LEFTINDENT, LargestIndent, false, false}, {HEID_RIGHTINDENT, LargestIndent, false, false},
    {HEID_FIRSTINDENT, LargestIndent, false, true}, {HEID_SPACEBEFORE, LargestSpace, true, false},
    {HEID_SPACEAFTER, LargestSpace, true, false},
};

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
    PARAFORMAT2 Format{};
    HETABLIST Tabs{};
};

void TParagraphDialog::Init()
{
    Format.cbSize = sizeof Format;
    SendMessageA(EditorOf(Control), EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&Format));
    SetText(HEID_LEFTINDENT, CentimetresText(Format.dxStartIndent + Format.dxOffset));
    SetText(HEID_RIGHTINDENT, CentimetresText(Format.dxRightIndent));
    SetText(HEID_FIRSTINDENT, CentimetresText(-Format.dxOffset));
    SetText(HEID_SPACEBEFORE, PointsText(Format.dySpaceBefore));
    SetText(HEID_SPACEAFTER, PointsText(Format.dySpaceAfter));
    const auto alignment = std::find(std::begin(EditorAlignments), std::end(EditorAlignments), Format.wAlignment);
    FillList(Item(HEID_ALIGNMENT), Alignments, std::size(Alignments), size_t(alignment - std::begin(EditorAlignments)));
    FillList(Item(HEID_LINESPACING), Spacings, std::size(Spacings), Format.bLineSpacingRule);
    FillList(Item(HEID_TABKIND), TabKinds, std::size(TabKinds), 0);
    Tabs = GetParagraphTabs(Control);
    ShowTabs();
}

void TParagraphDialog::ShowTabs()
{
    std::sort(Tabs.Tabs, Tabs.Tabs + Tabs.Count,
              [](const HETABSTOP& a, const HETABSTOP& b) { return a.Position < b.Position; });
    HWND list = Item(HEID_TABS);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (std::uint32_t i = 0; i < Tabs.Count; ++i) {
        const HETABSTOP& tab = Tabs.Tabs[i];
        const std::string shown =
            CentimetresText(long(tab.Position)) + " " + TabKinds[std::min<size_t>(tab.Kind, std::size(TabKinds) - 1)];
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
}

std::optional<long> TParagraphDialog::Length(const TLengthField& field) const
{
    const std::string text = Text(field.Id);
    const auto twips = field.Points ? ReadPoints(text, field.Limit) : ReadCentimetres(text, field.Limit);
    if (!twips || (*twips < 0 && !field.MayBeNegative)) {
        Refuse(field.Id, field.Points ? "Bitte einen Abstand in Punkt eingeben (bis 1584)."
                                      : "Bitte eine L\xE4nge in Zentimetern eingeben (bis 55,88).");
        return std::nullopt;
    }
    return twips;
}

void TParagraphDialog::SetTab()
{
    const auto position = Length({HEID_TABPOSITION, LargestIndent, false, false});
    if (!position)
        return;
    const auto kind = std::uint32_t(SendMessageA(Item(HEID_TABKIND), CB_GETCURSEL, 0, 0));
    HETABSTOP* end = Tabs.Tabs + Tabs.Count;
    HETABSTOP* same = std::find_if(Tabs.Tabs, end, [&](const HETABSTOP& tab) { return long(tab.Position) == *position; });
    if (same != end) {
        same->Kind = kind;
    } else if (Tabs.Count == HEMaxTabs) {
        Refuse(HEID_TABPOSITION, "Ein Absatz hat h\xF6" "chstens 32 Tabulatoren.");
        return;
    } else {
        *end = {std::uint32_t(*position), kind};
        ++Tabs.Count;
    }
    ShowTabs();
}

void TParagraphDialog::DeleteTab()
{
    const auto chosen = SendMessageA(Item(HEID_TABS), LB_GETCURSEL, 0, 0);
    if (chosen < 0 || std::uint32_t(chosen) >= Tabs.Count)
        return;
    std::copy(Tabs.Tabs + chosen + 1, Tabs.Tabs + Tabs.Count, Tabs.Tabs + chosen);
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
        const auto chosen = SendMessageA(Item(HEID_TABS), LB_GETCURSEL, 0, 0);
        if (chosen >= 0 && std::uint32_t(chosen) < Tabs.Count) {
            SetText(HEID_TABPOSITION, CentimetresText(long(Tabs.Tabs[chosen].Position)));
            SendMessageA(Item(HEID_TABKIND), CB_SETCURSEL, Tabs.Tabs[chosen].Kind, 0);
        }
    } else
        return false;
    return true;
}

bool TParagraphDialog::Confirm()
{
    long values[std::size(Lengths)];
    for (size_t i = 0; i < std::size(Lengths); ++i) {
        const auto twips = Length(Lengths[i]);
        if (!twips)
            return false;
        values[i] = *twips;
    }
    const long left = values[0], first = values[2];
    if (left + first < 0) {
        Refuse(HEID_FIRSTINDENT, "Die erste Zeile kann nicht links vom Rand beginnen.");
        return false;
    }
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    format.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT | PFM_SPACEBEFORE | PFM_SPACEAFTER |
                    PFM_ALIGNMENT | PFM_LINESPACING;
    format.dxStartIndent = left + first;
    format.dxOffset = -first;
    format.dxRightIndent = values[1];
    format.dySpaceBefore = values[3];
    format.dySpaceAfter = values[4];
    const auto alignment = size_t(SendMessageA(Item(HEID_ALIGNMENT), CB_GETCURSEL, 0, 0));
    format.wAlignment = EditorAlignments[std::min(alignment, std::size(EditorAlignments) - 1)];
    format.bLineSpacingRule = BYTE(SendMessageA(Item(HEID_LINESPACING), CB_GETCURSEL, 0, 0));
    SendMessageA(EditorOf(Control), EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    SetParagraphTabs(Control, Tabs);
    return true;
}

} // namespace

int WINAPI PARAGRAPHDIALOGBOX(HWND owner, HEPARAGRAPHBLOCK* paragraph)
{
    return paragraph && paragraph->Control ? TParagraphDialog(paragraph->Control).Run(owner, HEDLG_PARAGRAPH) : 0;
}
