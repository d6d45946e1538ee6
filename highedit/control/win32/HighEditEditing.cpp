// The caret, the selection, searching, undo and the editing options, onto
// the rich-text edit control.
#include "highedit/control/HighEditControl.h"

#include <richedit.h>

#include <string>
#include <vector>

namespace {

CHARRANGE SelectionOf(HWND editor)
{
    // Without a selection both ends are the caret's position.
    CHARRANGE range{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
    return range;
}

void Select(HWND editor, LONG from, LONG to)
{
    CHARRANGE range{from, to};
    SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

BOOL GetCaretPos(HWND editor, HECARETPOS* caret)
{
    if (!caret)
        return FALSE;
    // With text selected, the end of the selection counts as the caret.
    const LONG at = SelectionOf(editor).cpMax;
    const auto line = LONG(SendMessageA(editor, EM_EXLINEFROMCHAR, 0, at));
    // The column is the distance from the line's first character: caret 47 in a line starting at
    // 40 gives column 7. Lines count from 0.
    const auto start = LONG(SendMessageA(editor, EM_LINEINDEX, WPARAM(line), 0));
    *caret = HECARETPOS{std::uint16_t(at - start), 0, std::uint32_t(line)};
    return TRUE;
}

BOOL SetCaretPos(HWND editor, const HECARETPOS* caret)
{
    if (!caret)
        return FALSE;
    const auto start = LONG(SendMessageA(editor, EM_LINEINDEX, WPARAM(caret->Line), 0));
    // EM_LINEINDEX answers -1 for a line the text does not have.
    if (start < 0)
        return FALSE;
    const auto length = LONG(SendMessageA(editor, EM_LINELENGTH, WPARAM(start), 0));
    // EM_LINELENGTH wants a character of the line, not its number. A column past the end is cut to
    // it: column 9 in a line of 5 characters becomes 5.
    const LONG at = start + std::min<LONG>(caret->Column, length);
    Select(editor, at, at);
    return TRUE;
}

bool InWord(char c)
{
    // Asks Windows, so that letters beyond ASCII in the system's code page count too.
    return IsCharAlphaNumericA(c) != 0;
}

// The word around the caret, letters and digits, within its line.
BOOL SelectWord(HWND editor)
{
    const LONG at = SelectionOf(editor).cpMin;
    const auto line = SendMessageA(editor, EM_EXLINEFROMCHAR, 0, at);
    const auto start = LONG(SendMessageA(editor, EM_LINEINDEX, WPARAM(line), 0));
    const auto length = LONG(SendMessageA(editor, EM_LINELENGTH, WPARAM(start), 0));
    // One more than the line, for the terminator that EM_GETTEXTRANGE writes.
    std::vector<char> text(std::size_t(length) + 1);
    TEXTRANGEA range{{start, start + length}, text.data()};
    SendMessageA(editor, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    // Both ends start at the caret and move outwards. In "ab cde" with the caret at 4, from stops
    // at 3 and to at 6, which selects "cde". With no letter or digit on either side the selection
    // is empty.
    LONG from = at - start, to = at - start;
    while (from > 0 && InWord(text[std::size_t(from - 1)]))
        --from;
    while (to < length && InWord(text[std::size_t(to)]))
        ++to;
    Select(editor, start + from, start + to);
    return TRUE;
}

// 1 found and selected, 0 not found, 2 nothing to look for.
LRESULT Find(HWND editor, WPARAM options, const char* text)
{
    if (!text || !*text)
        return 2;
    const CHARRANGE selection = SelectionOf(editor);
    const bool up = (options & HEFIND_UP) != 0;
    FINDTEXTEXA find{};
    // The search starts at the edge of the selection that lies in its direction, so repeating it
    // goes on from the last match instead of finding it again. Upwards the range runs back to 0;
    // downwards -1 stands for the end of the text.
    find.chrg = up ? CHARRANGE{selection.cpMin, 0} : CHARRANGE{selection.cpMax, -1};
    find.lpstrText = text;
    DWORD flags = up ? 0 : FR_DOWN;
    if (options & HEFIND_MATCHCASE)
        flags |= FR_MATCHCASE;
    if (options & HEFIND_WHOLEWORD)
        flags |= FR_WHOLEWORD;
    if (SendMessageA(editor, EM_FINDTEXTEX, flags, reinterpret_cast<LPARAM>(&find)) < 0)
        return 0;
    Select(editor, find.chrgText.cpMin, find.chrgText.cpMax);
    return 1;
}

BOOL Undo(THighEditControl& control, WPARAM steps)
{
    // Undoes one step more than steps says: 0 undoes one, 2 undoes three. It ends early when the
    // editor has nothing left to undo.
    for (WPARAM i = 0; i <= steps && SendMessageA(control.Editor, EM_CANUNDO, 0, 0); ++i) {
        SendMessageA(control.Editor, EM_UNDO, 0, 0);
        // One kind goes with each step undone, to keep the list in line with the editor's own.
        if (!control.UndoKinds.empty())
            control.UndoKinds.pop_back();
    }
    return TRUE;
}

void SetWordWrap(THighEditControl& control, bool on)
{
    control.WordWrap = on;
    // A line width of 0 wraps at the window's edge, and 1 turns wrapping off.
    SendMessageA(control.Editor, EM_SETTARGETDEVICE, 0, on ? 0 : 1);
}

} // namespace

std::optional<LRESULT> HandleEditingMessage(THighEditControl& control, UINT msg, WPARAM wp, LPARAM lp)
{
    HWND editor = control.Editor;
    switch (msg) {
    case HEM_GETCARETPOS:
        return GetCaretPos(editor, reinterpret_cast<HECARETPOS*>(lp));
    case HEM_SETCARETPOS:
        return SetCaretPos(editor, reinterpret_cast<const HECARETPOS*>(lp));
    case HEM_HASSELECTION: {
        const CHARRANGE range = SelectionOf(editor);
        return LRESULT(range.cpMin != range.cpMax);
    }
    case HEM_CANPASTE:
        return SendMessageA(editor, EM_CANPASTE, 0, 0) != 0;
    case HEM_SELECTWORD:
        return SelectWord(editor);
    case HEM_REPLACESEL:
        // Null is taken as empty text, which deletes the selection. TRUE lets the replacement be
        // undone.
        SendMessageA(editor, EM_REPLACESEL, TRUE, lp ? lp : reinterpret_cast<LPARAM>(""));
        return TRUE;
    case HEM_FIND:
        return Find(editor, wp, reinterpret_cast<const char*>(lp));
    case HEM_GETMODIFY:
        // A change in the header or the footer counts as well; either may be null if its window
        // could not be created.
        for (HWND pane : {control.Editor, control.Header, control.Footer})
            if (pane && SendMessageA(pane, EM_GETMODIFY, 0, 0))
                return TRUE;
        return FALSE;
    case HEM_CANUNDO:
        return SendMessageA(editor, EM_CANUNDO, 0, 0) != 0;
    case HEM_UNDO:
        return Undo(control, wp);
    case HEM_SETWORDWRAP:
        SetWordWrap(control, wp != 0);
        return TRUE;
    case HEM_GETWORDWRAP:
        return LRESULT(control.WordWrap);
    case HEM_SETOVERWRITE:
        // EditorClicks reads this at each typed character.
        control.Overwrite = wp != 0;
        // The first word is split because a hex escape takes in all hex digits that follow: the
        // 'b' would become part of \xDC. The 'g' after \xFC is no hex digit.
        SetStatusText(control, control.Overwrite ? "\xDC" "berschreiben" : "Einf\xFCgen");
        return TRUE;
    case HEM_GETOPTIONS:
        return LRESULT(control.Overwrite);
    }
    // Tells HandleMessage to ask the next group.
    return std::nullopt;
}
