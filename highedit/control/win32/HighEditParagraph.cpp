// Alignment, line spacing and tab stops of the paragraphs of the selection,
// onto the rich-text edit control's paragraph format.
#include "highedit/control/HighEditControl.h"

#include <richedit.h>

#include <algorithm>

namespace {

// Alignments in the order of their HEALIGN_ numbers.
constexpr WORD Alignments[] = {PFA_LEFT, PFA_RIGHT, PFA_CENTER, PFA_JUSTIFY};
constexpr WPARAM LastSpacing = HESPACING_DOUBLE;
constexpr WPARAM LastTabKind = HETAB_DECIMAL;
// A tab stop's kind sits in the top byte of its entry, its position below.
constexpr int KindShift = 24;
constexpr LONG PositionMask = 0x00FFFFFF;

PARAFORMAT2 SelectionParagraph(HWND editor)
{
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    SendMessageA(editor, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    return format;
}

BOOL SetParagraph(HWND editor, PARAFORMAT2& format)
{
    format.cbSize = sizeof format;
    return SendMessageA(editor, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format)) != 0;
}

BOOL SetAlignment(HWND editor, WPARAM alignment)
{
    if (alignment >= std::size(Alignments))
        return FALSE;
    PARAFORMAT2 format{};
    format.dwMask = PFM_ALIGNMENT;
    format.wAlignment = Alignments[alignment];
    return SetParagraph(editor, format);
}

LRESULT Alignment(HWND editor)
{
    const WORD alignment = SelectionParagraph(editor).wAlignment;
    const auto found = std::find(std::begin(Alignments), std::end(Alignments), alignment);
    return found == std::end(Alignments) ? LRESULT(HEALIGN_LEFT) : LRESULT(found - std::begin(Alignments));
}

BOOL SetLineSpacing(HWND editor, WPARAM spacing)
{
    if (spacing > LastSpacing)
        return FALSE;
    PARAFORMAT2 format{};
    format.dwMask = PFM_LINESPACING;
    format.bLineSpacingRule = BYTE(spacing); // 0, 1 and 2 are single, one and a half and double
    return SetParagraph(editor, format);
}

LONG PositionOf(LONG tab)
{
    return tab & PositionMask;
}

// The tab stops, sorted by position, without the one at the position given.
int Without(PARAFORMAT2& format, LONG position)
{
    const auto end = std::remove_if(format.rgxTabs, format.rgxTabs + format.cTabCount,
                                    [position](LONG tab) { return PositionOf(tab) == position; });
    const int removed = int(format.rgxTabs + format.cTabCount - end);
    format.cTabCount = SHORT(end - format.rgxTabs);
    return removed;
}

BOOL StoreTabs(HWND editor, PARAFORMAT2 format)
{
    std::sort(format.rgxTabs, format.rgxTabs + format.cTabCount,
              [](LONG a, LONG b) { return PositionOf(a) < PositionOf(b); });
    format.dwMask = PFM_TABSTOPS;
    return SetParagraph(editor, format);
}

LRESULT SetTab(HWND editor, WPARAM kind, LPARAM position)
{
    if (kind > LastTabKind || position < 0 || position > PositionMask)
        return -1;
    PARAFORMAT2 format = SelectionParagraph(editor);
    Without(format, LONG(position));
    if (format.cTabCount >= std::min(MAX_TAB_STOPS, HeMaxTabs))
        return -1;
    format.rgxTabs[format.cTabCount++] = LONG(position) | LONG(kind << KindShift);
    return StoreTabs(editor, format) ? position : -1;
}

BOOL DeleteTab(HWND editor, LPARAM position)
{
    PARAFORMAT2 format = SelectionParagraph(editor);
    if (Without(format, LONG(position)) == 0)
        return FALSE;
    return StoreTabs(editor, format);
}

BOOL MoveTab(HWND editor, const HEMOVE* move)
{
    if (!move || move->To > std::uint32_t(PositionMask))
        return FALSE;
    PARAFORMAT2 format = SelectionParagraph(editor);
    LONG* found = std::find_if(format.rgxTabs, format.rgxTabs + format.cTabCount,
                               [move](LONG tab) { return PositionOf(tab) == LONG(move->From); });
    if (found == format.rgxTabs + format.cTabCount)
        return FALSE;
    const LONG moved = (*found & ~PositionMask) | LONG(move->To);
    Without(format, LONG(move->From));
    Without(format, LONG(move->To));
    format.rgxTabs[format.cTabCount++] = moved;
    return StoreTabs(editor, format);
}

// The lines' width in twips: the page's between its margins.
LONG LineWidth(const THighEditControl& control)
{
    const HEPAGEFORMAT& page = control.View.Page;
    return std::max<LONG>(LONG(page.PaperWidth) - page.LeftMargin - page.RightMargin, 1);
}

// First line from the left edge, the other lines from there by the offset,
// the right indent from the lines' end.
BOOL MoveIndent(const THighEditControl& control, HEMOVEINDENT* move)
{
    if (!move)
        return FALSE;
    PARAFORMAT2 format = SelectionParagraph(control.Editor);
    const LONG width = LineWidth(control);
    const LONG to = std::clamp<LONG>(LONG(std::min<std::uint32_t>(move->To, std::uint32_t(width))), 0, width);
    LONG first = format.dxStartIndent, left = format.dxStartIndent + format.dxOffset;
    switch (move->Marker) {
    case HEINDENT_FIRSTLINE:
        first = to;
        move->Other = std::uint32_t(left);
        break;
    case HEINDENT_LEFT: // the first line keeps its distance
        first = std::clamp<LONG>(first + to - left, 0, width);
        left = to;
        move->Other = std::uint32_t(first);
        break;
    case HEINDENT_RIGHT:
        format.dxRightIndent = width - to;
        move->Other = 0;
        break;
    default:
        return FALSE;
    }
    move->To = std::uint32_t(to);
    format.dwMask = PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT;
    format.dxStartIndent = first;
    format.dxOffset = left - first;
    return SetParagraph(control.Editor, format);
}

LRESULT GetTabs(const THighEditControl& control, HETABS* tabs)
{
    if (!tabs)
        return 0;
    const PARAFORMAT2 format = SelectionParagraph(control.Editor);
    *tabs = HETABS{};
    tabs->Count = std::uint32_t(std::clamp<int>(format.cTabCount, 0, HeMaxTabs));
    for (std::uint32_t i = 0; i < tabs->Count; ++i) {
        tabs->Position[i] = std::uint32_t(PositionOf(format.rgxTabs[i]));
        tabs->Kind[i] = std::uint8_t(std::uint32_t(format.rgxTabs[i]) >> KindShift);
    }
    tabs->FirstLine = std::uint32_t(std::max<LONG>(format.dxStartIndent, 0));
    tabs->Left = std::uint32_t(std::max<LONG>(format.dxStartIndent + format.dxOffset, 0));
    tabs->Right = std::uint32_t(std::max<LONG>(LineWidth(control) - format.dxRightIndent, 0));
    return LRESULT(tabs->Count);
}

} // namespace

std::optional<LRESULT> HandleParagraphMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case HEM_SETALIGNMENT:
        return SetAlignment(control.Editor, wp);
    case HEM_GETALIGNMENT:
        return Alignment(control.Editor);
    case HEM_SETLINESPACING:
        return SetLineSpacing(control.Editor, wp);
    case HEM_GETLINESPACING:
        return LRESULT(std::min<BYTE>(SelectionParagraph(control.Editor).bLineSpacingRule, LastSpacing));
    case HEM_SETTAB:
        return SetTab(control.Editor, wp, lp);
    case HEM_DELETETAB:
        return DeleteTab(control.Editor, lp);
    case HEM_MOVETAB:
        return MoveTab(control.Editor, reinterpret_cast<const HEMOVE*>(lp));
    case HEM_GETTABS:
        return GetTabs(control, reinterpret_cast<HETABS*>(lp));
    case HEM_MOVEINDENT:
        return MoveIndent(control, reinterpret_cast<HEMOVEINDENT*>(lp));
    }
    return std::nullopt;
}
