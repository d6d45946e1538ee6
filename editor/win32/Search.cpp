// Find, find next and replace on the active document. The find block's
// options are the control's search bits; 0x0020 marks a failed last search,
// after which F3 waits for a new successful search.
#include "editor/EditorIds.h"
#include "editor/win32/Editor.h"

#include <cstring>

namespace {

constexpr std::uint16_t LastSearchFailed = 0x0020;

WPARAM SearchBits(std::uint16_t options)
{
    return options & (HEFIND_MATCHCASE | HEFIND_WHOLEWORD | HEFIND_UP);
}

int Answer(EditorWindowBlock& block, std::uint16_t options, int found, bool messages)
{
    block.Find.Options = options | LastSearchFailed;
    if (found == 1)
        block.Find.Options &= ~LastSearchFailed;
    else if (found == 0 && messages)
        ResMessageBox(MB_ICONEXCLAMATION, IDS_NOTFOUND);
    else if (found == 2 && messages)
        ResMessageBox(MB_ICONEXCLAMATION, IDS_BADSEARCH);
    return found;
}

int Search(const EditorWindowBlock& block, std::uint16_t options, const char* text)
{
    return int(SendMessageA(block.Control, HEM_FIND, SearchBits(options), reinterpret_cast<LPARAM>(text)));
}

bool Before(const HECARETPOS& a, const HECARETPOS& b)
{
    return a.Line < b.Line || (a.Line == b.Line && a.Column < b.Column);
}

// Every match from the caret on (or back from it) becomes the replacement.
// Each search starts beyond the text just put in, so a replacement that
// holds the search text is never found again; a match that does not lie
// beyond the last one ends the run.
void ReplaceAll(EditorWindowBlock& block)
{
    HWND control = block.Control;
    block.Find.SavedOptions = block.Find.Options;
    const bool up = (block.Find.Options & HEFIND_UP) != 0;
    const auto searchLength = std::uint16_t(strnlen(block.Find.Search, HESearchTextSize));
    SendMessageA(control, HEM_SETREDRAW, 0, 0);
    if (FindText(block, block.Find.Options, block.Find.Search, true) == 1) {
        HECARETPOS beyond{};
        bool first = true;
        do {
            HECARETPOS match{};
            SendMessageA(control, HEM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&match));
            if (!first && (up ? Before(beyond, match) : Before(match, beyond)))
                break;
            first = false;
            SendMessageA(control, HEM_REPLACESEL, 0, reinterpret_cast<LPARAM>(block.Find.Replace));
            block.Find.Options |= LastSearchFailed;
            if (up) {
                // Back to the match's start, before the replacement.
                match.Column = match.Column >= searchLength ? std::uint16_t(match.Column - searchLength) : 0;
                SendMessageA(control, HEM_SETCARETPOS, 0, reinterpret_cast<LPARAM>(&match));
                beyond = match;
            } else {
                SendMessageA(control, HEM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&beyond));
            }
        } while (FindNext(block, false, true) == 1);
    }
    block.Find.Options = block.Find.SavedOptions | LastSearchFailed;
    SendMessageA(control, HEM_SETREDRAW, 1, 0);
}

} // namespace

int FindText(EditorWindowBlock& block, std::uint16_t options, const char* text, bool messages)
{
    const int found = Search(block, options, text);
    if (text != block.Find.Search)
        lstrcpynA(block.Find.Search, text, HESearchTextSize);
    return Answer(block, options, found, messages);
}

int FindNext(EditorWindowBlock& block, bool messages, bool forced)
{
    if (!forced && (block.Find.Options & LastSearchFailed))
        return 2;
    const int found = Search(block, block.Find.Options, block.Find.Search);
    if (found < 0 || found > 2)
        return found;
    return Answer(block, block.Find.Options, found, messages);
}

void ReplaceDialog(EditorWindowBlock& block)
{
    switch (REPLACEDIALOGBOX(Editor.Frame, &block.Find)) {
    case HERD_CONFIRM:
        if (FindText(block, block.Find.Options, block.Find.Search, true) == 1)
            QUERYREPLACEDIALOGBOX(Editor.Frame, &block.Find);
        break;
    case HERD_ALL:
        ReplaceAll(block);
        break;
    }
}
