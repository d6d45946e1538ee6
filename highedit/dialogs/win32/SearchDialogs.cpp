// Search, replace and the question at each place found.
#include "highedit/dialogs/HEDialogIds.h"
#include "highedit/dialogs/HEDialogs.h"
#include "highedit/dialogs/win32/KitDialog.h"

#include <richedit.h>

#include <cstring>

namespace {

struct TOption {
    int Id;
    WPARAM Bit;
};
// One table ties each check box to its bit for showing, storing and searching. An option added
// here takes part in all of these.
constexpr TOption Options[] = {
    {HEID_MATCHCASE, HEFIND_MATCHCASE},
    {HEID_WHOLEWORD, HEFIND_WHOLEWORD},
    {HEID_BACKWARD, HEFIND_UP},
};

std::string SearchText(const HEFINDBLOCK& find)
{
    // The array may be full without a NUL, so the length is bounded by its size.
    return std::string(find.Search, strnlen(find.Search, HESearchTextSize));
}

// The next place of the block's text from the caret, selected; FALSE when
// there is none.
BOOL FindInControl(const HEFINDBLOCK& find)
{
    // A terminated copy, which has to live until SendMessageA returns.
    const std::string text = SearchText(find);
    WPARAM options = 0;
    for (const TOption& option : Options)
        options |= find.Options & option.Bit;
    return SendMessageA(find.Control, HEM_FIND, options, reinterpret_cast<LPARAM>(text.c_str())) == 1;
}

void CopyText(char (&to)[HESearchTextSize], const std::string& text)
{
    // strncpy writes no NUL when the text fills the space it is given, so the last character is
    // set separately. Longer text is cut.
    std::strncpy(to, text.c_str(), HESearchTextSize - 1);
    to[HESearchTextSize - 1] = '\0';
}

// The search text, the replacement when the dialog has one, the options.
class TSearchDialog : public TKitDialog {
public:
    explicit TSearchDialog(HEFINDBLOCK& find) : Find(find) {}

protected:
    void Init() override
    {
        // The limit leaves room for the NUL, so what the user types fits the block uncut.
        for (int id : {HEID_SEARCH, HEID_REPLACE})
            SendMessageA(Item(id), EM_LIMITTEXT, HESearchTextSize - 1, 0);
        SetText(HEID_SEARCH, SearchText(Find));
        SetText(HEID_REPLACE, std::string(Find.Replace, strnlen(Find.Replace, HESearchTextSize)));
        for (const TOption& option : Options)
            Check(option.Id, Find.Options & option.Bit);
    }
    bool Confirm() override
    {
        if (Text(HEID_SEARCH).empty()) {
            Refuse(HEID_SEARCH, "Bitte einen Suchbegriff eingeben.");
            return false;
        }
        CopyText(Find.Search, Text(HEID_SEARCH));
        // A template without the replacement field leaves the block's old replacement as it was.
        if (Item(HEID_REPLACE))
            CopyText(Find.Replace, Text(HEID_REPLACE));
        for (const TOption& option : Options) {
            // Each listed bit is cleared and then set from its box; other bits in Options keep
            // their value.
            Find.Options &= std::uint16_t(~option.Bit);
            if (Checked(option.Id))
                Find.Options |= std::uint16_t(option.Bit);
        }
        return true;
    }
    bool Command(int id, int) override
    {
        // These buttons store the controls just as OK does, but close with their own answer so the
        // caller knows which was pressed. After a refusal the dialog stays open and the command
        // still counts as handled.
        if ((id == HEID_CONFIRM || id == HEID_ALL) && Confirm())
            End(id == HEID_ALL ? HERD_ALL : HERD_CONFIRM);
        return id == HEID_CONFIRM || id == HEID_ALL;
    }

    HEFINDBLOCK& Find;
};

// Searching backwards goes on before the replacement, so that a
// replacement holding the search text is not found again.
void ReplaceSelection(const HEFINDBLOCK& find)
{
    HWND editor = EditorOf(find.Control);
    CHARRANGE selection{};
    // The start is read before replacing, because the replacement changes the selection. Going
    // backwards, a place at 10 to 14 puts the caret back at 10, whatever the length of the new
    // text.
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const std::string replacement(find.Replace, strnlen(find.Replace, HESearchTextSize));
    SendMessageA(find.Control, HEM_REPLACESEL, 0, reinterpret_cast<LPARAM>(replacement.c_str()));
    if (find.Options & HEFIND_UP)
        SendMessageA(editor, EM_SETSEL, selection.cpMin, selection.cpMin);
}

// Asked at each place found: replace it, go on to the next, replace all.
class TQueryReplaceDialog : public TKitDialog {
public:
    explicit TQueryReplaceDialog(const HEFINDBLOCK& find) : Find(find) {}

protected:
    // Expects a found place to be selected when the dialog opens, since confirming replaces the
    // selection before any search.
    bool Command(int id, int) override
    {
        switch (id) {
        case HEID_CONFIRM:
            ReplaceSelection(Find);
            break;
        case HEID_NEXT:
            break;
        case HEID_ALL:
            // The place in question is replaced first, then each further one until the search
            // finds none.
            do
                ReplaceSelection(Find);
            while (FindInControl(Find));
            End(1);
            return true;
        default:
            return false;
        }
        // Reached after both replacing and skipping: the next place is selected and the dialog
        // stays open for it, or closes with 1 when there is none.
        if (!FindInControl(Find))
            End(1);
        return true;
    }

    const HEFINDBLOCK& Find;
};

} // namespace

int WINAPI SEARCHDIALOGBOX(HWND owner, HEFINDBLOCK* find)
{
    return find ? TSearchDialog(*find).Run(owner, HEDLG_SEARCH) : 0;
}

int WINAPI REPLACEDIALOGBOX(HWND owner, HEFINDBLOCK* find)
{
    // The same class serves both dialogs; the template decides whether there is a replacement
    // field.
    return find ? TSearchDialog(*find).Run(owner, HEDLG_REPLACE) : 0;
}

int WINAPI QUERYREPLACEDIALOGBOX(HWND owner, HEFINDBLOCK* find)
{
    // The control is needed here because this dialog searches and replaces by itself, while the
    // other two only fill the block.
    return find && find->Control ? TQueryReplaceDialog(*find).Run(owner, HEDLG_QUERYREPLACE) : 0;
}
