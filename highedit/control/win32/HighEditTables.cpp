// Tables and page breaks in the rich-text edit control. Tables are written
// as RTF into the text; a page break is a paragraph's "page break before".
//
// Rows are added and removed in the whole document's RTF, which is then
// read back: RTF of a row streamed into a selection inside a table (or at a
// row's start) makes a table within the table there, not a new row.
#include "highedit/control/HighEditControl.h"

#include <richedit.h>

#include "highedit/control/HedFile.h"
#include "highedit/control/RtfRows.h"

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

std::string TextOf(HWND editor)
{
    const LONG length = TextLength(editor);
    std::string text(std::size_t(length) + 1, '\0');
    TEXTRANGEA range{{0, length}, text.data()};
    text.resize(std::size_t(std::max<LRESULT>(SendMessageA(editor, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)), 0)));
    return text;
}

// In the editor's text every table row is "\r\n", its cells each ended by a
// tab, "\r\n"; no other "\r\n" stands in the text. The places of the row
// delimiters, in order.
std::vector<LONG> RowDelimiters(const std::string& text)
{
    std::vector<LONG> delimiters;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        delimiters.push_back(LONG(at));
    return delimiters;
}

// The fields and page breaks keep their places in the text when length
// characters come in at from (or go, when negative).
void ShiftExtras(THedExtras& extras, LONG from, LONG length)
{
    std::vector<THedPlace> kept;
    for (THedPlace place : extras.Places) {
        if (LONG(place.Start) >= from) {
            if (length < 0 && LONG(place.Start) < from - length)
                continue;
            place.Start = std::uint32_t(LONG(place.Start) + length);
        }
        kept.push_back(place);
    }
    extras.Places = kept;
    std::vector<std::uint32_t> breaks;
    for (std::uint32_t at : extras.PageBreaks)
        if (LONG(at) < from)
            breaks.push_back(at);
        else if (length >= 0 || LONG(at) >= from - length)
            breaks.push_back(std::uint32_t(LONG(at) + length));
    extras.PageBreaks = breaks;
}

// A row like the caret's after it, or the caret's row removed.
BOOL ChangeRow(THighEditControl& control, bool insert)
{
    HWND editor = control.Editor;
    CHARRANGE caret{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    THedExtras extras;
    std::string rtf;
    std::vector<LONG> delimiters;
    {
        TQuietSelection quiet(control);
        if (!(EffectsAt(editor, caret.cpMin) & PFE_TABLE))
            return FALSE;
        delimiters = RowDelimiters(TextOf(editor));
        CollectFields(control, extras);
        extras.PageBreaks = CollectPageBreaks(control);
        rtf = StreamOutRtf(editor, 0);
    }
    const auto before = std::size_t(std::lower_bound(delimiters.begin(), delimiters.end(), caret.cpMin) - delimiters.begin());
    const std::size_t index = before / 2;
    const TRtfRow row = FindRtfRow(rtf, index);
    if (row.Start == std::string::npos || 2 * index + 1 >= delimiters.size())
        return FALSE;
    const LONG rowStart = delimiters[2 * index], rowEnd = delimiters[2 * index + 1] + 2;
    LONG place = rowStart;
    if (insert) {
        rtf.insert(row.End, EmptyRowLike(rtf, row));
        ShiftExtras(extras, rowEnd, 4 + row.Cells);
        place = rowEnd + 2;
    } else {
        rtf.erase(row.Start, row.End - row.Start);
        ShiftExtras(extras, rowStart, rowStart - rowEnd);
    }
    StreamInRtf(editor, rtf, 0);
    control.Fields.clear();
    PlaceFields(control, extras, 0);
    PlacePageBreaks(control, extras.PageBreaks, 0);
    place = std::min(place, TextLength(editor));
    Select(editor, place, place);
    SendMessageA(editor, EM_SETMODIFY, TRUE, 0);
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
    const std::string text = TextOf(editor);
    const LONG length = LONG(text.size());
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
    case HEM_INSERTTABLEROW:
        return ChangeRow(control, true);
    case HEM_DELETETABLEROW:
        return ChangeRow(control, false);
    }
    return std::nullopt;
}
