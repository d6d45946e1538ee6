// Tables and page breaks in the rich-text edit control. Tables are written
// as RTF into the text; a page break is a paragraph's "page break before".
#include "highedit/control/HighEditControl.h"

#include <richedit.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The width of the text that a new table fills, in twips: a sheet of A4
// within margins of 2.5 cm.
constexpr int TableWidth = 9071;

void Select(HWND editor, LONG from, LONG to)
{
    CHARRANGE range{from, to};
    SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

WORD EffectsAt(HWND editor, LONG at)
{
    Select(editor, at, at);
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    SendMessageA(editor, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    return format.wEffects;
}

LONG TextLength(HWND editor)
{
    GETTEXTLENGTHEX ask{GTL_NUMCHARS | GTL_PRECISE, CP_ACP};
    return LONG(SendMessageA(editor, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&ask), 0));
}

std::string EmptyRow(int columns)
{
    std::string row = "\\trowd\\trgaph108";
    for (int i = 1; i <= columns; ++i)
        row += "\\cellx" + std::to_string(TableWidth * i / columns);
    row += "\\intbl";
    for (int i = 0; i < columns; ++i)
        row += "\\cell";
    return row + "\\row";
}

BOOL InsertTable(HWND editor, LPARAM size)
{
    const int columns = LOWORD(size), rows = HIWORD(size);
    if (columns == 0 || rows == 0 || columns > MAX_TABLE_CELLS)
        return FALSE;
    std::string rtf = "{\\rtf1";
    for (int i = 0; i < rows; ++i)
        rtf += EmptyRow(columns);
    StreamInRtf(editor, rtf + "\\pard}", SFF_SELECTION);
    return TRUE;
}

void SetPageBreak(HWND editor);

BOOL InsertPageBreak(HWND editor)
{
    CHARRANGE at{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&at));
    const auto line = SendMessageA(editor, EM_EXLINEFROMCHAR, 0, at.cpMin);
    if (SendMessageA(editor, EM_LINEINDEX, WPARAM(line), 0) != at.cpMin)
        SendMessageA(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("\r"));
    SetPageBreak(editor);
    return TRUE;
}

void SetPageBreak(HWND editor)
{
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    format.dwMask = PFM_PAGEBREAKBEFORE;
    format.wEffects = PFE_PAGEBREAKBEFORE;
    SendMessageA(editor, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
}

} // namespace

std::vector<std::uint32_t> CollectPageBreaks(THighEditControl& control)
{
    HWND editor = control.Editor;
    const LONG length = TextLength(editor);
    std::string text(std::size_t(length) + 1, '\0');
    TEXTRANGEA range{{0, length}, text.data()};
    SendMessageA(editor, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    std::vector<std::uint32_t> breaks;
    TQuietSelection quiet(control);
    for (LONG at = 0; at < length; ++at)
        if ((at == 0 || text[std::size_t(at - 1)] == '\r') && (EffectsAt(editor, at) & PFE_PAGEBREAKBEFORE))
            breaks.push_back(std::uint32_t(at));
    return breaks;
}

void PlacePageBreaks(THighEditControl& control, const std::vector<std::uint32_t>& breaks, LONG offset)
{
    TQuietSelection quiet(control);
    const LONG length = TextLength(control.Editor);
    for (std::uint32_t at : breaks)
        if (offset + LONG(at) < length) {
            Select(control.Editor, offset + LONG(at), offset + LONG(at));
            SetPageBreak(control.Editor);
        }
}

std::optional<LRESULT> HandleTableMessage(THighEditControl& control, UINT msg, WPARAM, LPARAM lp)
{
    switch (msg) {
    case HEM_INSERTTABLE:
        return InsertTable(control.Editor, lp);
    case HEM_ISINTABLE: {
        TQuietSelection quiet(control);
        CHARRANGE at{};
        SendMessageA(control.Editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&at));
        return (EffectsAt(control.Editor, at.cpMin) & PFE_TABLE) != 0;
    }
    case HEM_INSERTPAGEBREAK:
        return InsertPageBreak(control.Editor);
    }
    return std::nullopt;
}
